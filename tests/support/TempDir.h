/*
 * Gives a test its own folder, made by the constructor and deleted with its contents by the
 * destructor, and reads, writes and looks up files by paths relative to it. The stored path ends
 * in a slash, so read and exists can simply append to it.
 */
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace testutil {

// A fresh folder under the system's temporary directory, removed at the end.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X characters in place, so it needs a writable, null-terminated
        // copy.
        std::string pattern = (std::filesystem::temp_directory_path() / "court-test-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        // An empty path marks a failed creation, and the destructor then removes nothing.
        path_ = ::mkdtemp(buf.data()) ? std::string(buf.data()) + "/" : std::string();
    }
    ~TempDir() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }

    // Writes a file (creating its folders) and returns its full path.
    std::string write(const std::string& relative, const std::string& content) const {
        std::filesystem::path full = std::filesystem::path(path_) / relative;
        std::filesystem::create_directories(full.parent_path());
        std::FILE* f = std::fopen(full.c_str(), "wb");
        if (f) {
            std::fwrite(content.data(), 1, content.size(), f);
            std::fclose(f);
        }
        return full.string();
    }

    std::string read(const std::string& relative) const {
        // A file that cannot be opened reads as an empty string, just like an empty file.
        std::string out;
        std::FILE* f = std::fopen((path_ + relative).c_str(), "rb");
        if (!f) return out;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        std::fclose(f);
        return out;
    }

    bool exists(const std::string& relative) const { return std::filesystem::exists(path_ + relative); }

private:
    std::string path_;
};

}  // namespace testutil
