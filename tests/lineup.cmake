# The line-up editor's screens run through the desktop host's runner; their
# requests run on the network threads.
target_link_libraries(lineup_tests PRIVATE hostlib)
set(lineup_EXTRA_LABELS threads)
