# Skills and skill-card synthesis are driven through the desktop host's runner;
# their requests run on the network threads.
target_link_libraries(skills_tests PRIVATE hostlib)
set(skills_EXTRA_LABELS threads)
