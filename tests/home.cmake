# The home hub is driven through the desktop host's runner; its requests run
# on the network threads.
target_link_libraries(home_tests PRIVATE hostlib)
set(home_EXTRA_LABELS threads)
