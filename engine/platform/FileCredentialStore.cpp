/*
 * Keeps credentials in memory as one dictionary and mirrors them to a property-list file. The file
 * is read once, at construction; lookups then use memory alone, and each change writes the whole
 * dictionary out again under the mutex and checks the new file's owner and mode. A file that
 * cannot be used leaves the store empty.
 */
#include "platform/FileCredentialStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/Log.h"
#include "platform/PlistReader.h"

namespace engine {
namespace {

// Narrows an existing file back to owner-only access; false when the file
// is not ours (then nothing in it is trusted).
bool checkOwnerOnly(int fd, const std::string& path) {
    struct stat st;
    // Asks the open descriptor, not the path, so the file checked is the one that is read.
    if (::fstat(fd, &st) != 0) return false;
    if (!S_ISREG(st.st_mode)) {
        log("CredentialStore: \"%s\" is not a regular file, ignored", path.c_str());
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        log("CredentialStore: \"%s\" belongs to another user, ignored", path.c_str());
        return false;
    }
    if ((st.st_mode & 0777) != FileCredentialStore::kFileMode) {
        log("CredentialStore: \"%s\" was not owner-only, narrowed", path.c_str());
        if (::fchmod(fd, FileCredentialStore::kFileMode) != 0) return false;
    }
    return true;
}

}  // namespace

FileCredentialStore::FileCredentialStore(std::string path) : path_(std::move(path)), values_(Value::Dictionary()) {
    // No lock is needed here, as no other thread can know the object yet.
    load();
}

void FileCredentialStore::load() {
    // Without blocking: a FIFO in the file's place must not hold up start-up.
    int fd = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is the normal first run and is not logged.
        if (errno != ENOENT) log("CredentialStore: cannot open \"%s\": %s", path_.c_str(), std::strerror(errno));
        return;
    }
    std::string text;
    bool ok = checkOwnerOnly(fd, path_);
    char buf[4096];
    while (ok) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal can interrupt a read before any data arrives; it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    // After a read error the part already read is dropped, not parsed.
    if (!ok) return;
    Value loaded = PlistReader::readBytes(text);
    if (!loaded.isDictionary()) {
        log("CredentialStore: \"%s\" is unreadable, starting empty", path_.c_str());
        return;
    }
    values_ = std::move(loaded);
}

bool FileCredentialStore::hasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.hasKey(key);
}

std::string FileCredentialStore::getString(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.hasKey(key) ? values_.objectForKey(key).stringValue() : defaultValue;
}

bool FileCredentialStore::setString(const std::string& key, const std::string& value) {
    if (!PlistReader::canStoreKey(key)) {
        log("CredentialStore: a key with characters a property list cannot hold is refused");
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Memory changes before the file, so after a failed write getString() still returns the new
    // value during this run.
    values_.setObject(key, Value(value));
    return writeLocked();
}

bool FileCredentialStore::remove(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!values_.hasKey(key)) return true;
    values_.removeObjectForKey(key);
    return writeLocked();
}

// Needs mutex_ held by the caller. The rename puts a new file at the path, so its mode and owner
// are checked afresh.
bool FileCredentialStore::writeLocked() {
    if (!AtomicFile::write(path_, PlistReader::toXml(values_), kFileMode, stop_)) return false;
    int fd = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = checkOwnerOnly(fd, path_);
    ::close(fd);
    return ok;
}

void FileCredentialStore::setStopBeforeRenameForTesting(bool stop) {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = stop ? AtomicFile::Stop::BeforeRename : AtomicFile::Stop::Never;
}

}  // namespace engine
