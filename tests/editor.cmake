# The editors and the armature match are driven through the desktop host's runner.
target_link_libraries(editor_tests PRIVATE hostlib)
