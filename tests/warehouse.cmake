# The card warehouse runs through the desktop host's runner inside the
# line-up scene; its requests run on the network threads.
target_link_libraries(warehouse_tests PRIVATE hostlib)
set(warehouse_EXTRA_LABELS threads)
