vorna_add_test(NAME test_detail_app LABEL app
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/detail_app_test.cpp ${CMAKE_SOURCE_DIR}/tests/player/player_fixtures.cpp
  LIBS vorna_app vorna_detail QML GUI TIMEOUT 240)
target_compile_definitions(test_detail_app PRIVATE VORNA_VERSION="${PROJECT_VERSION}")
