# The match views are driven through the desktop host's runner.
target_link_libraries(game_tests PRIVATE hostlib)
