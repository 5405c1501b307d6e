vorna_add_test(NAME test_controls_kit LABEL controls SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_controls_kit.cpp
  LIBS vorna_controls QML)
