# The screens run through the desktop host's library against the stand-in
# server in the same process (its full club made by scripts/make-full-club.sh).
target_link_libraries(bench_screens PRIVATE hostlib standin)
add_dependencies(bench_screens sample_data full_club_scenario)
target_compile_definitions(bench_screens PRIVATE BENCH_SAMPLE_DATA="${SAMPLE_DATA_DIR}" BENCH_FULL_CLUB="${FULL_CLUB_SCENARIO_FILE}"
  BENCH_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_include_directories(bench_screens PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
target_sources(bench_screens PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/PngWriter.cpp)
file(GLOB _screen_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/screens/*.cpp)
target_sources(bench_screens PRIVATE ${_screen_sources})
target_include_directories(bench_screens PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
