# The menu screens are driven through the desktop host's runner; their
# requests run on the network threads.
target_link_libraries(more_tests PRIVATE hostlib)
set(more_EXTRA_LABELS threads)
