# The trainer growth tabs are driven through the desktop host's runner;
# their requests run on the network threads.
target_link_libraries(trainerdev_tests PRIVATE hostlib)
set(trainerdev_EXTRA_LABELS threads)
