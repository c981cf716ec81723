# Screens are driven through the desktop host's runner.
target_link_libraries(router_tests PRIVATE hostlib)
