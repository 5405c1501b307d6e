vorna_add_test(NAME test_home_sources LABEL sources SOURCES ${CMAKE_CURRENT_LIST_DIR}/home_test.cpp
  LIBS vorna_sources TIMEOUT 120)
