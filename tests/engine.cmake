# Work reaches the render thread from other threads through the director's
# queue: run these under ThreadSanitizer too.
set(engine_EXTRA_LABELS threads)
# A second, independent writer of binary property lists for the reader's tests.
target_link_libraries(engine_tests PRIVATE PkgConfig::PLIST)
