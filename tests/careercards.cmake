# The career card screens run through the desktop host's runner; their
# requests run on the network threads. The stand-in's career card requests
# go through the server tests' one-request client.
target_link_libraries(careercards_tests PRIVATE hostlib standin)
target_sources(careercards_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/server/StandInClient.cpp)
target_include_directories(careercards_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/server)
set(careercards_EXTRA_LABELS threads)
