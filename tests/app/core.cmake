vorna_add_test(NAME test_app_core LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_app_core.cpp LIBS vorna_app QML)
add_test(NAME test_app_smoke COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/smoke_test.sh $<TARGET_FILE:vorna>)
set_tests_properties(test_app_smoke PROPERTIES LABELS app TIMEOUT 120
  ENVIRONMENT "QT_QUICK_CONTROLS_STYLE=Material")
