# The club profile runs through the desktop host's runner; its requests run
# on the network threads.
target_link_libraries(profile_tests PRIVATE hostlib)
set(profile_EXTRA_LABELS threads)
