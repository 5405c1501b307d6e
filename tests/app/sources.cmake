vorna_add_test(NAME test_sources_app LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/sources_app_import.cpp
  LIBS vorna_app QML GUI TIMEOUT 180)
target_compile_definitions(test_sources_app PRIVATE VORNA_VERSION="${PROJECT_VERSION}")
