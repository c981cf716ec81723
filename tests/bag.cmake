# The bag is driven through the desktop host's runner; its requests run on
# the network threads.
target_link_libraries(bag_tests PRIVATE hostlib)
set(bag_EXTRA_LABELS threads)
