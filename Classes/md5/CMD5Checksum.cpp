/*
 * Computes MD5 digests as hexadecimal text, either of a file streamed through a small block or of
 * a string already in memory.
 */
#include "md5/CMD5Checksum.h"

#include <cstdio>
#include <memory>

#include "md5/MD5.h"

namespace {
constexpr size_t kBlock = 1024;
}

std::string CMD5Checksum::GetMD5(const std::string& path) {
    // The deleter closes the file on each return path; it is not called for null.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return std::string();
    MD5 md5;
    unsigned char block[kBlock];
    size_t got;
    while ((got = std::fread(block, 1, kBlock, file.get())) > 0) md5.update(block, got);
    // A read error (a directory, a failing device) is no digest.
    if (std::ferror(file.get())) return std::string();
    return md5.toString();
}

std::string CMD5Checksum::GetMD5OfString(const std::string& text) {
    return MD5(text).toString();
}
