# The decoding benchmark builds its frames with the shared frame writer.
target_link_libraries(bench_records_decode PRIVATE framewriter)
target_include_directories(bench_records_decode PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/../tests/support ${CMAKE_CURRENT_SOURCE_DIR}/../tests/records)
