#pragma once

#include <string>

// Digests for the script updater, which compares each downloaded resource
// file with the digest listed for it: 32 lowercase hexadecimal characters.
class CMD5Checksum {
public:
    // Empty text when the file cannot be opened or read.
    static std::string GetMD5(const std::string& path);
    static std::string GetMD5OfString(const std::string& text);
};
