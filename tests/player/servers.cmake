# Local servers, playlist parser and advertisement filter.
if(NOT TARGET Qt6::WebSockets)
  find_package(Qt6 REQUIRED COMPONENTS WebSockets)
endif()
vorna_add_test(NAME test_m3u8_rewrite LABEL player
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/m3u8_rewrite_test.cpp
  LIBS vorna_player)
vorna_add_test(NAME test_servers_proxy LABEL player
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/servers_proxy_test.cpp
  LIBS vorna_player TIMEOUT 300)
vorna_add_test(NAME test_servers_input LABEL player
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/servers_input_test.cpp
  LIBS vorna_player Qt6::WebSockets TIMEOUT 180)
