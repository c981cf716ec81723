# The replay runs through the desktop host's replay mode.
target_link_libraries(bench_match_replay PRIVATE hostlib)
