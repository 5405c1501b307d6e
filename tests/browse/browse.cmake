vorna_add_test(NAME test_browse_controllers LABEL browse SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_browse_controllers.cpp
  LIBS vorna_browse QML)
vorna_add_test(NAME test_browse_screens LABEL browse SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_browse_screens.cpp
  LIBS vorna_browse QML)
