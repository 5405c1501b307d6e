vorna_add_test(NAME test_records LABEL catalogue SOURCES ${CMAKE_CURRENT_LIST_DIR}/records_catalogue.cpp LIBS vorna_catalogue)
