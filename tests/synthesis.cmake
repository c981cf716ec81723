# The synthesis tab is driven through the desktop host's runner; its
# requests run on the network threads.
target_link_libraries(synthesis_tests PRIVATE hostlib)
set(synthesis_EXTRA_LABELS threads)
# The stand-in server's synthesis requests, through the server tests' one-request client.
target_sources(synthesis_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/server/StandInClient.cpp)
target_include_directories(synthesis_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/server)
target_link_libraries(synthesis_tests PRIVATE standin)
