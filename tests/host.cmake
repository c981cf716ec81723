# The host's script mode is tested through its own library.
target_link_libraries(host_tests PRIVATE hostlib)
