# The career hub is driven through the desktop host's runner; its requests
# run on the network threads.
target_link_libraries(careerhub_tests PRIVATE hostlib)
set(careerhub_EXTRA_LABELS threads)
# The stand-in server's career requests, through the server tests' one-request client.
target_sources(careerhub_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/server/StandInClient.cpp)
target_include_directories(careerhub_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/server)
target_link_libraries(careerhub_tests PRIVATE standin)
