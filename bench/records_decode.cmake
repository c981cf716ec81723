# The decoding benchmark builds its frames with the tests' frame builder.
target_sources(bench_records_decode PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/../tests/support/FrameBuilder.cpp)
target_include_directories(bench_records_decode PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/../tests/support ${CMAKE_CURRENT_SOURCE_DIR}/../tests/records)
