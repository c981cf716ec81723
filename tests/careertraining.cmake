# The training lobby and the treadmill game are driven through the desktop
# host's runner against a loopback server; the stand-in's training requests
# are exercised in-process.
target_link_libraries(careertraining_tests PRIVATE hostlib standin)
# The requests run on the network threads.
set(careertraining_EXTRA_LABELS threads)
# The server tests' one-request client, for the stand-in's training requests.
target_sources(careertraining_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/server/StandInClient.cpp)
target_include_directories(careertraining_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/server)
