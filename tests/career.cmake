# The figure registry is driven through the desktop host's runner.
target_link_libraries(career_tests PRIVATE hostlib)
