# The development hub is driven through the desktop host's runner; its
# requests run on the network threads.
target_link_libraries(development_tests PRIVATE hostlib)
set(development_EXTRA_LABELS threads)
