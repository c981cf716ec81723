# Evolution, strengthening and dismantling are driven through the desktop
# host's runner; their requests run on the network threads.
target_link_libraries(evolution_tests PRIVATE hostlib)
set(evolution_EXTRA_LABELS threads)
