# The screens run through the desktop host's library against the stand-in
# server in the same process (its full club made by scripts/make-full-club.sh).
target_link_libraries(bench_screens PRIVATE hostlib standin)
set(_bench_sample ${CMAKE_CURRENT_BINARY_DIR}/bench-sample-data)
set(_bench_club ${CMAKE_CURRENT_BINARY_DIR}/full-club.txt)
add_custom_command(OUTPUT ${_bench_sample}/Team.plist
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/make-sample-data.sh ${_bench_sample}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/make-sample-data.sh
  COMMENT "Sample game data for the screen benchmarks")
add_custom_command(OUTPUT ${_bench_club}
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/make-full-club.sh ${_bench_club}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/make-full-club.sh ${PROJECT_SOURCE_DIR}/server/scenario.txt
  COMMENT "The full club of the screen benchmarks")
add_custom_target(bench_screens_data DEPENDS ${_bench_sample}/Team.plist ${_bench_club})
add_dependencies(bench_screens bench_screens_data)
target_compile_definitions(bench_screens PRIVATE BENCH_SAMPLE_DATA="${_bench_sample}" BENCH_FULL_CLUB="${_bench_club}"
  BENCH_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_include_directories(bench_screens PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
target_sources(bench_screens PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/PngWriter.cpp)
file(GLOB _screen_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/screens/*.cpp)
target_sources(bench_screens PRIVATE ${_screen_sources})
target_include_directories(bench_screens PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
