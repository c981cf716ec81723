# The card views and pickers are driven through the desktop host's runner.
target_link_libraries(cards_tests PRIVATE hostlib)
