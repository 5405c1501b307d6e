# Local servers, playlist parser and advertisement filter.
set(servers_sources
  ${CMAKE_SOURCE_DIR}/src/player/hls_playlist.cpp
  ${CMAKE_SOURCE_DIR}/src/player/hls_rewrite.cpp
  ${CMAKE_SOURCE_DIR}/src/player/parser_m3u8.cpp
  ${CMAKE_SOURCE_DIR}/src/player/local_serve.cpp
  ${CMAKE_SOURCE_DIR}/src/player/local_serve.h)
vorna_add_test(NAME test_m3u8_rewrite LABEL player
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/m3u8_rewrite_test.cpp ${servers_sources}
  LIBS vorna_base Qt6::HttpServer OpenSSL::Crypto)
vorna_add_test(NAME test_servers_proxy LABEL player
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/servers_proxy_test.cpp ${servers_sources}
  LIBS vorna_base Qt6::HttpServer OpenSSL::Crypto TIMEOUT 300)
if(NOT TARGET Qt6::WebSockets)
  find_package(Qt6 REQUIRED COMPONENTS WebSockets)
endif()
vorna_add_test(NAME test_servers_input LABEL player
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/servers_input_test.cpp ${servers_sources}
  LIBS vorna_base Qt6::HttpServer Qt6::WebSockets OpenSSL::Crypto TIMEOUT 180)
