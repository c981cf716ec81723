# The stand-in server is driven in-process, through real loopback sockets;
# its matches are replayed through the desktop host's replay mode.
target_link_libraries(server_tests PRIVATE standin hostlib)
set(server_EXTRA_LABELS threads)
# The full club of scripts/make-full-club.sh, made at build time for the
# full-club test.
set(_server_full_club ${CMAKE_CURRENT_BINARY_DIR}/server-full-club.txt)
add_custom_command(OUTPUT ${_server_full_club}
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/make-full-club.sh ${_server_full_club}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/make-full-club.sh ${PROJECT_SOURCE_DIR}/server/scenario.txt
  COMMENT "The full club of the server tests")
add_custom_target(server_tests_full_club DEPENDS ${_server_full_club})
add_dependencies(server_tests server_tests_full_club)
target_compile_definitions(server_tests PRIVATE FULL_CLUB_SCENARIO="${_server_full_club}")
