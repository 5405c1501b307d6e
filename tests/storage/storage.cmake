vorna_add_test(NAME test_store_pattern LABEL storage SOURCES ${CMAKE_CURRENT_LIST_DIR}/store_pattern.cpp LIBS vorna_storage SQLiteCpp)
vorna_add_test(NAME test_store_sources LABEL storage SOURCES ${CMAKE_CURRENT_LIST_DIR}/store_sources.cpp LIBS vorna_storage)
vorna_add_test(NAME test_store_settings LABEL storage SOURCES ${CMAKE_CURRENT_LIST_DIR}/store_settings.cpp LIBS vorna_storage SQLiteCpp)
vorna_add_test(NAME test_store_error_page LABEL storage SOURCES ${CMAKE_CURRENT_LIST_DIR}/store_error_page.cpp
  LIBS vorna_storage vorna_baseplugin vorna_controlsplugin vorna_storageplugin)
