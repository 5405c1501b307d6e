# Script call round trip; not built by default: ninja script_bench
add_executable(script_bench EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/script_bench.cpp)
target_link_libraries(script_bench PRIVATE vorna_script)
target_compile_definitions(script_bench PRIVATE
  VORNA_BENCH_NODE_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/script_bench_node.js")
