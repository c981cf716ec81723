# The result screens are driven through the desktop host's runner.
target_link_libraries(results_tests PRIVATE hostlib)
# Play again and the refill send their requests on the network threads.
set(results_EXTRA_LABELS threads)
