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

#include "LogCapture.h"
#include "TempDir.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace testutil {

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
