# The pre-match screens and the pop-ups are driven through the desktop host's runner.
target_link_libraries(prematch_tests PRIVATE hostlib)
