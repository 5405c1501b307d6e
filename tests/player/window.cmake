# The player inside the real application window (Main.qml) under the X display.
vorna_add_test(NAME player_window_test LABEL player
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/player_window_test.cpp ${CMAKE_CURRENT_LIST_DIR}/app_window.h
          ${CMAKE_CURRENT_LIST_DIR}/app_window.cpp ${CMAKE_CURRENT_LIST_DIR}/player_fixtures.h
          ${CMAKE_CURRENT_LIST_DIR}/player_fixtures.cpp
  LIBS vorna_player vorna_storage QML GUI TIMEOUT 240)
