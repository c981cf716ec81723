# The MD5 benchmark compares with OpenSSL's digest (benchmark only).
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
target_link_libraries(bench_md5 PRIVATE OpenSSL::Crypto)
