# The development hub is driven through the desktop host's runner; its
# requests run on the network threads.
target_link_libraries(development_tests PRIVATE hostlib)
set(development_EXTRA_LABELS threads)
# The stand-in's development requests are exercised in-process, with the
# server tests' one-request client.
target_link_libraries(development_tests PRIVATE standin)
target_sources(development_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/server/StandInClient.cpp)
target_include_directories(development_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/server)
