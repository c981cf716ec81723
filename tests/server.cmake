# The stand-in server is driven in-process, through real loopback sockets;
# its matches are replayed through the desktop host's replay mode.
target_link_libraries(server_tests PRIVATE standin hostlib)
set(server_EXTRA_LABELS threads)
