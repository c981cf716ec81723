# Script requests go through real sockets and threads: run them under
# ThreadSanitizer too. The return through the router runs the desktop host.
set(script_EXTRA_LABELS threads)
target_link_libraries(script_tests PRIVATE hostlib)
