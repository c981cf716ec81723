# The stand-in server is driven in-process, through real loopback sockets;
# its matches are replayed through the desktop host's replay mode.
target_link_libraries(server_tests PRIVATE standin hostlib)
set(server_EXTRA_LABELS threads)
# The full club of scripts/make-full-club.sh, made at build time for the
# full-club test.
add_dependencies(server_tests full_club_scenario)
target_compile_definitions(server_tests PRIVATE FULL_CLUB_SCENARIO="${FULL_CLUB_SCENARIO_FILE}")
