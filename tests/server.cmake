# The stand-in server is driven in-process, through real loopback sockets.
target_link_libraries(server_tests PRIVATE standin)
set(server_EXTRA_LABELS threads)
