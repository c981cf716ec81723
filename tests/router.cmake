# Screens are driven through the desktop host's runner.
target_link_libraries(router_tests PRIVATE hostlib)
# The refill dialog's requests run on the network threads.
set(router_EXTRA_LABELS threads)
