# The random walk over the bound script interface (fuzz/script_walk.cpp):
# built with the tests, under their sanitizers, and run for a bounded time
# by scripts/test-fuzz.sh.
add_executable(script_walk ${CMAKE_CURRENT_LIST_DIR}/script_walk.cpp)
target_compile_options(script_walk PRIVATE ${PROJECT_WARNINGS})
target_link_libraries(script_walk PRIVATE testsupport gamecore engine)
