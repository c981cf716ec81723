# The trainer growth tabs are driven through the desktop host's runner;
# their requests run on the network threads.
target_link_libraries(trainerdev_tests PRIVATE hostlib)
set(trainerdev_EXTRA_LABELS threads)
# The stand-in's trainer development requests are exercised in-process,
# with the server tests' one-request client.
target_link_libraries(trainerdev_tests PRIVATE standin)
target_sources(trainerdev_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/server/StandInClient.cpp)
target_include_directories(trainerdev_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/server)
