vorna_add_test(NAME test_app_screens LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/screens_home_test.cpp
  LIBS vorna_storage GUI TIMEOUT 180)
target_compile_definitions(test_app_screens PRIVATE VORNA_VERSION="${PROJECT_VERSION}")
add_dependencies(test_app_screens vorna)
