vorna_add_test(NAME test_api LABEL catalogue SOURCES ${CMAKE_CURRENT_LIST_DIR}/api_test.cpp
  LIBS vorna_catalogue TIMEOUT 180)
