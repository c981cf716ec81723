# The trainer hub is driven through the desktop host's runner; its
# requests run on the network threads.
target_link_libraries(trainer_tests PRIVATE hostlib)
set(trainer_EXTRA_LABELS threads)
