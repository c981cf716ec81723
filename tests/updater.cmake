# The update step's screens are driven through the desktop host's runner.
target_link_libraries(updater_tests PRIVATE hostlib)
# Checks and runs happen on the updater's worker thread.
set(updater_EXTRA_LABELS threads)
