# Plays a file through the application's video surface and prints dropped frames and CPU time.
qt_add_executable(player_bench player_bench.cpp)
target_link_libraries(player_bench PRIVATE vorna_player)
vorna_link_qml(player_bench)
