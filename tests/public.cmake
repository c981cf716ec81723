# The toolkit's views are driven through the desktop host's runner.
target_link_libraries(public_tests PRIVATE hostlib)
