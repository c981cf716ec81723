# The match views are driven through the desktop host's runner.
target_link_libraries(game_tests PRIVATE hostlib standin)

# The tool that writes the replay mode's sample report (tests/data/match).
add_executable(make_match_report ${CMAKE_CURRENT_SOURCE_DIR}/game/tools/MakeMatchReport.cpp)
target_compile_options(make_match_report PRIVATE ${PROJECT_WARNINGS})
target_link_libraries(make_match_report PRIVATE testsupport gamecore engine)
