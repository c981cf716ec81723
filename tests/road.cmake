# The main road end to end: the desktop host's library drives the whole
# client against the stand-in server through real sockets; the requests run
# on the network threads.
target_link_libraries(road_tests PRIVATE hostlib standin)
set(road_EXTRA_LABELS threads)
# The tables ./run.sh plays with, made by the same script.
set(_road_sample ${CMAKE_CURRENT_BINARY_DIR}/road-sample-data)
add_custom_command(OUTPUT ${_road_sample}/Team.plist
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/make-sample-data.sh ${_road_sample}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/make-sample-data.sh
  COMMENT "Sample game data for the road tests")
add_custom_target(road_sample_data DEPENDS ${_road_sample}/Team.plist)
add_dependencies(road_tests road_sample_data)
target_compile_definitions(road_tests PRIVATE ROAD_SAMPLE_DATA="${_road_sample}" ROAD_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# The full club (every list as long as its reply frame allows) that the
# FullClub* road tests open the screens with, made by the benchmarks' script.
set(_road_full_club ${CMAKE_CURRENT_BINARY_DIR}/road-full-club.txt)
add_custom_command(OUTPUT ${_road_full_club}
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/make-full-club.sh ${_road_full_club}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/make-full-club.sh ${PROJECT_SOURCE_DIR}/server/scenario.txt
  COMMENT "The full club of the road tests")
add_custom_target(road_full_club DEPENDS ${_road_full_club})
add_dependencies(road_tests road_full_club)
target_compile_definitions(road_tests PRIVATE ROAD_FULL_CLUB="${_road_full_club}")
