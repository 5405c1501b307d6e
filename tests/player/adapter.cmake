vorna_add_test(NAME player_adapter_test LABEL player SOURCES player_adapter_test.cpp player_fixtures.h player_fixtures.cpp
  LIBS vorna_player TIMEOUT 240)
