# The career player wizard runs through the desktop host's runner; its
# requests run on the network threads. The stand-in's wizard requests go
# through the server tests' one-request client.
target_link_libraries(careerwizard_tests PRIVATE hostlib standin)
target_sources(careerwizard_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/server/StandInClient.cpp)
target_include_directories(careerwizard_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/server)
set(careerwizard_EXTRA_LABELS threads)
