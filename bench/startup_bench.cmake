qt_add_executable(startup_bench ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp)
target_link_libraries(startup_bench PRIVATE vorna_storage Qt6::Network)
target_include_directories(startup_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/app ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(startup_bench PRIVATE VORNA_VERSION="${PROJECT_VERSION}"
  VORNA_BINARY="$<TARGET_FILE:vorna>")
add_dependencies(startup_bench vorna)
