# The trainer tactics tab is driven through the desktop host's runner; its
# requests run on the network threads.
target_link_libraries(trainertactics_tests PRIVATE hostlib)
set(trainertactics_EXTRA_LABELS threads)
