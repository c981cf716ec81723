#pragma once

#include <stdlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace testutil {

// A fresh folder under the system's temporary directory, removed at the end.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "platform-test-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        path_ = ::mkdtemp(buf.data()) ? std::string(buf.data()) + "/" : std::string();
    }
    ~TempDir() {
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

// Captures the platform log for the lifetime of the object.
class LogCapture {
public:
    LogCapture() {
        previous_ = engine::setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    ~LogCapture() { engine::setLogSink(previous_); }
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& part) const {
        for (const std::string& l : lines_) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }

private:
    engine::LogSink previous_;
    std::vector<std::string> lines_;
};

// Something that is not a regular file, planted where a store keeps its
// file: a FIFO (whose open blocks a plain reader until a writer comes), a
// link to an endless device, or a folder.
enum class NotAFile { Fifo, EndlessDevice, Folder };

inline const char* nameOf(NotAFile kind) {
    return kind == NotAFile::Fifo ? "fifo" : kind == NotAFile::EndlessDevice ? "endless device" : "folder";
}

inline bool plant(NotAFile kind, const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::filesystem::remove_all(path, ec);
    switch (kind) {
        case NotAFile::Fifo: return ::mkfifo(path.c_str(), 0600) == 0;
        case NotAFile::EndlessDevice: return ::symlink("/dev/zero", path.c_str()) == 0;
        case NotAFile::Folder: return ::mkdir(path.c_str(), 0700) == 0;
    }
    return false;
}

// Runs `step` on another thread and gives whether it came back while
// nothing fed the FIFO at `fifo`. A step stuck on the FIFO is freed by
// opening and closing its write end (the reader then sees the end), so a
// regression fails the test instead of hanging it.
template <typename Step>
bool returnsWithoutAWriter(Step step, const std::string& fifo) {
    auto done = std::async(std::launch::async, step);
    if (done.wait_for(std::chrono::seconds(60)) == std::future_status::ready) return true;
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    done.wait();
    return false;
}

}  // namespace testutil
