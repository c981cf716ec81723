# The store screens are driven through the desktop host's runner; their
# requests run on the network threads, and payments arrive on the host's.
target_link_libraries(store_tests PRIVATE hostlib)
set(store_EXTRA_LABELS threads)
# The stand-in server's store requests, through the server tests' one-request client.
target_sources(store_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/server/StandInClient.cpp)
target_include_directories(store_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/server)
target_link_libraries(store_tests PRIVATE standin)
