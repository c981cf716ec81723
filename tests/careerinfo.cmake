# The career information screens are driven through the desktop host's
# runner against a loopback server; the stand-in's requests in-process.
target_link_libraries(careerinfo_tests PRIVATE hostlib standin)
set(careerinfo_EXTRA_LABELS threads)
target_sources(careerinfo_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/server/StandInClient.cpp)
target_include_directories(careerinfo_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/server)
