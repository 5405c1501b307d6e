vorna_add_test(NAME test_js_runtime LABEL script SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_js_runtime.cpp
  LIBS vorna_script TIMEOUT 180)
vorna_add_test(NAME test_web_api LABEL script SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_web_api.cpp
  LIBS vorna_script TIMEOUT 120)
