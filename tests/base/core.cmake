vorna_add_test(NAME test_base_tools LABEL base SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_tools.cpp LIBS vorna_base)
vorna_add_test(NAME test_base_registry LABEL base SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_registry.cpp LIBS vorna_base QML)
