# The host's calls arrive on threads of their own: run these under ThreadSanitizer too.
set(bridge_EXTRA_LABELS threads)
