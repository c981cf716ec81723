# The main road end to end: the desktop host's library drives the whole
# client against the stand-in server through real sockets; the requests run
# on the network threads.
target_link_libraries(road_tests PRIVATE hostlib standin)
set(road_EXTRA_LABELS threads)
add_dependencies(road_tests sample_data)
target_compile_definitions(road_tests PRIVATE ROAD_SAMPLE_DATA="${SAMPLE_DATA_DIR}" ROAD_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# The full club (every list as long as its reply frame allows) that the
# FullClub* road tests open the screens with.
add_dependencies(road_tests full_club_scenario)
target_compile_definitions(road_tests PRIVATE ROAD_FULL_CLUB="${FULL_CLUB_SCENARIO_FILE}")
