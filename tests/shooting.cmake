# Screens are driven through the desktop host's runner; the stand-in's
# shooting requests are exercised in-process.
target_link_libraries(shooting_tests PRIVATE hostlib standin)
# The requests run on the network threads.
set(shooting_EXTRA_LABELS threads)
# The server tests' one-request client, for the stand-in's shooting requests.
target_sources(shooting_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/server/StandInClient.cpp)
target_include_directories(shooting_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/server)
