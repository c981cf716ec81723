/*
 * Replaces a file's content in one step: the new content goes to a ".tmp" file beside the target,
 * is flushed to disk, then is renamed over the target. Up to the rename, a failure leaves the
 * target as it was. The temporary name is fixed for each path, so writes to one path must not
 * overlap.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace engine {
namespace {

// write() may take only part of the data: if it takes 4 of 10 bytes, the next pass sends the other
// 6 from offset 4.
bool writeAll(int fd, const std::string& content) {
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// "a/b" gives "a", "/b" gives "/" and "b" gives ".".
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

bool AtomicFile::write(const std::string& path, const std::string& content, unsigned mode, Stop stop) {
    const std::string folder = folderOf(path);
    if (!FileUtils::createDirectory(folder)) {
        log("AtomicFile: cannot create folder \"%s\"", folder.c_str());
        return false;
    }
    const std::string tmp = path + ".tmp";
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) {
        log("AtomicFile: cannot remove stale \"%s\": %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    // O_EXCL fails if the name exists, hence the unlink of any leftover first.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) {
        log("AtomicFile: cannot create \"%s\": %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    // open() applied the umask; the caller's mode is the contract.
    bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && writeAll(fd, content) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    // close() comes first in the expression so that the descriptor is released even after a failed
    // write.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        log("AtomicFile: cannot write \"%s\": %s", tmp.c_str(), std::strerror(savedErrno));
        ::unlink(tmp.c_str());
        return false;
    }
    // Leaves the complete temporary file beside the untouched target; the next write to this path
    // unlinks it.
    if (stop == Stop::BeforeRename) return false;
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        log("AtomicFile: cannot replace \"%s\": %s", path.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself must reach the disk, or a crash could bring back
    // the old name pointing at nothing.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace engine
