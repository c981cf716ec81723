# The login screens are driven through the desktop host's runner; their
# requests run on the network threads.
target_link_libraries(login_tests PRIVATE hostlib)
set(login_EXTRA_LABELS threads)
# The whole login road also runs against the stand-in server.
target_link_libraries(login_tests PRIVATE standin)
