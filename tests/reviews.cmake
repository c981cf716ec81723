# The review wall is driven through the desktop host's runner; its requests
# run on the network threads.
target_link_libraries(reviews_tests PRIVATE hostlib)
set(reviews_EXTRA_LABELS threads)
