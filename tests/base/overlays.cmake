vorna_add_test(NAME test_base_http LABEL base SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_http.cpp LIBS vorna_base TIMEOUT 120)
vorna_add_test(NAME test_base_overlays LABEL base SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_overlays.cpp LIBS vorna_base vorna_baseplugin)
