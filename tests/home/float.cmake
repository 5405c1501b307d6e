# The floating player over the home page of the real application window, under the X display.
vorna_add_test(NAME test_home_float LABEL home
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_home_float.cpp
          ${CMAKE_CURRENT_LIST_DIR}/../player/app_window.h ${CMAKE_CURRENT_LIST_DIR}/../player/app_window.cpp
          ${CMAKE_CURRENT_LIST_DIR}/../player/player_fixtures.h ${CMAKE_CURRENT_LIST_DIR}/../player/player_fixtures.cpp
  LIBS vorna_home QML GUI TIMEOUT 180)
