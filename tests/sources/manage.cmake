vorna_add_test(NAME test_manage_logic LABEL sources
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/manage_logic.cpp LIBS vorna_sources)
