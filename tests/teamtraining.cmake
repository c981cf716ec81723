# The club profile's pages are driven through the desktop host's runner;
# their requests run on the network threads.
target_link_libraries(teamtraining_tests PRIVATE hostlib)
set(teamtraining_EXTRA_LABELS threads)
