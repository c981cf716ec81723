# The league, the dungeon and the ladder, driven through the desktop host's runner.
target_link_libraries(league_tests PRIVATE hostlib)
# Their requests run on the network threads.
set(league_EXTRA_LABELS threads)
