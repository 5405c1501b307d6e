vorna_add_test(NAME test_manage_logic LABEL sources
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/manage_logic.cpp LIBS vorna_sources)
vorna_add_test(NAME test_manage_controller LABEL sources
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/manage_controller.cpp LIBS vorna_sources QML)
vorna_add_test(NAME test_manage_views LABEL sources
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/manage_views.cpp LIBS vorna_sources QML)
