# The store screens are driven through the desktop host's runner; their
# requests run on the network threads, and payments arrive on the host's.
target_link_libraries(store_tests PRIVATE hostlib)
set(store_EXTRA_LABELS threads)
