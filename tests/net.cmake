# The network tests run real threads and sockets: run them under ThreadSanitizer too.
set(net_EXTRA_LABELS threads)
