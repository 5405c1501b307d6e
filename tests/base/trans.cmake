vorna_add_test(NAME test_base_trans LABEL base SOURCES ${CMAKE_CURRENT_LIST_DIR}/trans_test_messages.cpp LIBS vorna_base)
