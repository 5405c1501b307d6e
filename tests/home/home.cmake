vorna_add_test(NAME test_home_shell LABEL home SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_home_shell.cpp
  LIBS vorna_home QML TIMEOUT 120)
