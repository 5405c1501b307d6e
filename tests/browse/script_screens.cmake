vorna_add_test(NAME test_browse_script_screens LABEL browse
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_browse_script_screens.cpp ${CMAKE_CURRENT_LIST_DIR}/script_source.h
  LIBS vorna_browse QML TIMEOUT 180)
