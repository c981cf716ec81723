# The synthesis tab is driven through the desktop host's runner; its
# requests run on the network threads.
target_link_libraries(synthesis_tests PRIVATE hostlib)
set(synthesis_EXTRA_LABELS threads)
