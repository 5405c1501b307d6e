vorna_add_test(NAME player_adapter_test LABEL player SOURCES player_adapter_test.cpp player_fixtures.h player_fixtures.cpp
  LIBS vorna_player TIMEOUT 240)
vorna_add_test(NAME player_controll_test LABEL player SOURCES player_controll_test.cpp player_fixtures.h player_fixtures.cpp
  LIBS vorna_player QML TIMEOUT 120)
vorna_add_test(NAME player_surface_test LABEL player SOURCES player_surface_test.cpp player_fixtures.h player_fixtures.cpp
  LIBS vorna_player QML GUI TIMEOUT 120)
