# Skills and skill-card synthesis are driven through the desktop host's runner;
# their requests run on the network threads.
target_link_libraries(skills_tests PRIVATE hostlib)
set(skills_EXTRA_LABELS threads)
# The stand-in's skill requests are exercised in-process, with the server
# tests' one-request client.
target_link_libraries(skills_tests PRIVATE standin)
target_sources(skills_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/server/StandInClient.cpp)
target_include_directories(skills_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/server)
