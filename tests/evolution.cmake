# Evolution, strengthening and dismantling are driven through the desktop
# host's runner; their requests run on the network threads.
target_link_libraries(evolution_tests PRIVATE hostlib)
set(evolution_EXTRA_LABELS threads)
# The stand-in's evolution, strengthening and dismantling are exercised
# in-process, with the server tests' one-request client.
target_link_libraries(evolution_tests PRIVATE standin)
target_sources(evolution_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/server/StandInClient.cpp)
target_include_directories(evolution_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/server)
