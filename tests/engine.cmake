# Work reaches the render thread from other threads through the director's
# queue: run these under ThreadSanitizer too.
set(engine_EXTRA_LABELS threads)
