# Screens are driven through the desktop host's runner.
target_link_libraries(modes_tests PRIVATE hostlib)
# The map's requests run on the network threads.
set(modes_EXTRA_LABELS threads)
