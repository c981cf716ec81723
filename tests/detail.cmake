# The card detail views are driven through the desktop host's runner.
target_link_libraries(detail_tests PRIVATE hostlib)
