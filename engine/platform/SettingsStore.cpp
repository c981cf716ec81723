/*
 * Holds the application's settings as a dictionary in memory and mirrors it to one property-list
 * file in the writable folder. The constructor loads that file, or starts empty when it is absent
 * or unfit. Getters read memory only; each change marks the store dirty and writes the whole
 * dictionary at once through AtomicFile. If that write fails, the mark stays and a later change or
 * flush() tries again. One mutex guards the shared instance, another the contents.
 */
#include "platform/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/PlistReader.h"

namespace engine {
namespace {

std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}

std::unique_ptr<SettingsStore>& instanceSlot() {
    static std::unique_ptr<SettingsStore> instance;
    return instance;
}

// Refused has already been logged with its cause, while Missing is left for the caller to report,
// so each start logs one line at most.
enum class ReadResult { Read, Missing, Refused };

// Opened without blocking and checked before reading: a FIFO, a device or
// a folder at the store's name must not hold up start-up. A link is not
// followed (the store is ours, not whatever the link names), and a file
// larger than kMaxFileBytes is not read: it is no store of ours either.
ReadResult readStoreFile(const std::string& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        // O_NOFOLLOW makes open() fail with ELOOP when the last part of the path is a symbolic
        // link. Links among the parent folders are still followed.
        if (errno == ELOOP) {
            log("SettingsStore: \"%s\" is a link, not a regular file, starting empty", path.c_str());
            return ReadResult::Refused;
        }
        log("SettingsStore: cannot open \"%s\": %s, starting empty", path.c_str(), std::strerror(errno));
        return ReadResult::Refused;
    }
    struct stat st;
    // Asks the open descriptor, not the path, so the file checked is the file read even if the
    // name is replaced in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        log("SettingsStore: \"%s\" is not a regular file, starting empty", path.c_str());
        return ReadResult::Refused;
    }
    if (st.st_size > static_cast<off_t>(SettingsStore::kMaxFileBytes)) {
        ::close(fd);
        log("SettingsStore: \"%s\" is larger than %zu bytes, starting empty", path.c_str(),
            SettingsStore::kMaxFileBytes);
        return ReadResult::Refused;
    }
    char buf[16 * 1024];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the call before any data came; this is no failure, so it must be
        // tested before the error branch below.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        // Zero is the end of the file; a negative count has just cleared ok.
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
        // It may grow while it is read.
        if (out.size() > SettingsStore::kMaxFileBytes) ok = false;
    }
    ::close(fd);
    if (!ok) {
        log("SettingsStore: cannot read \"%s\", starting empty", path.c_str());
        return ReadResult::Refused;
    }
    return ReadResult::Read;
}

}  // namespace

// The lock is held through construction, so racing first callers load the file once and get the
// same object. The path is fixed at that moment: changing the writable folder later has no effect
// until destroyInstance() and a new first call.
SettingsStore* SettingsStore::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    if (!instanceSlot()) {
        instanceSlot().reset(new SettingsStore(FileUtils::getInstance()->getWritablePath() + kFileName));
    }
    return instanceSlot().get();
}

// Pointers obtained from getInstance() earlier are invalid after this.
void SettingsStore::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    instanceSlot().reset();
}

// values_ begins as an empty dictionary, so each early return below leaves a usable store.
SettingsStore::SettingsStore(std::string path) : path_(std::move(path)), values_(Value::Dictionary()) {
    // Our own file, never a shipped resource: it is not passed through the
    // resource decode hook.
    std::string text;
    switch (readStoreFile(path_, text)) {
        case ReadResult::Read: break;
        case ReadResult::Missing: log("SettingsStore: no settings at \"%s\", starting empty", path_.c_str()); return;
        case ReadResult::Refused: return;
    }
    Value loaded = PlistReader::readBytes(text);
    // An empty file ends up here too, because readBytes gives null for no bytes.
    if (!loaded.isDictionary()) {
        log("SettingsStore: settings at \"%s\" are unreadable, starting empty", path_.c_str());
        return;
    }
    values_ = std::move(loaded);
}

// As in the other typed getters, the default stands in only for an absent key. A value stored
// under another type is converted, and the look-up and conversion happen under one lock.
bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.hasKey(key) ? values_.objectForKey(key).boolValue() : defaultValue;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.hasKey(key) ? values_.objectForKey(key).intValue() : defaultValue;
}

float SettingsStore::getFloatForKey(const std::string& key, float defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.hasKey(key) ? values_.objectForKey(key).floatValue() : defaultValue;
}

double SettingsStore::getDoubleForKey(const std::string& key, double defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.hasKey(key) ? values_.objectForKey(key).doubleValue() : defaultValue;
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.hasKey(key) ? values_.objectForKey(key).stringValue() : defaultValue;
}

bool SettingsStore::hasKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.hasKey(key);
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) { setLocked(key, Value(value)); }
void SettingsStore::setIntegerForKey(const std::string& key, int value) { setLocked(key, Value(value)); }
void SettingsStore::setFloatForKey(const std::string& key, float value) {
    // Widening is exact, so the stored double still stands for precisely the float that was given.
    setLocked(key, Value(static_cast<double>(value)));
}
void SettingsStore::setDoubleForKey(const std::string& key, double value) { setLocked(key, Value(value)); }
void SettingsStore::setStringForKey(const std::string& key, const std::string& value) { setLocked(key, Value(value)); }

// The common path of all setters. Despite the name it takes mutex_ itself, so it must not be
// called with that mutex held: std::mutex is not recursive.
void SettingsStore::setLocked(const std::string& key, Value value) {
    // Stored whole or not at all: a key the file cannot hold is never cut.
    if (!PlistReader::canStoreKey(key)) {
        log("SettingsStore: a key with characters a property list cannot hold is refused");
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Setting an equal value costs no disk write, unless an earlier write failed. If 5 was stored
    // but not saved, dirty_ is still set, and setting 5 again retries the save.
    if (values_.hasKey(key) && values_.objectForKey(key) == value && !dirty_) return;
    values_.setObject(key, std::move(value));
    dirty_ = true;
    flushLocked();
}

void SettingsStore::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!values_.hasKey(key)) return;
    values_.removeObjectForKey(key);
    dirty_ = true;
    flushLocked();
}

bool SettingsStore::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    return flushLocked();
}

// The caller must hold mutex_. True means nothing is left to save, which includes the case where
// there was nothing to write.
bool SettingsStore::flushLocked() {
    if (!dirty_) return true;
    std::string xml = PlistReader::toXml(values_);
    // The mark is cleared only after a successful write; on failure memory keeps the new values
    // and stays ahead of the file.
    if (AtomicFile::write(path_, xml, kFileMode, stop_)) dirty_ = false;
    return !dirty_;
}

void SettingsStore::setStopBeforeRenameForTesting(bool stop) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Takes effect at the next write and lasts until it is switched back.
    stop_ = stop ? AtomicFile::Stop::BeforeRename : AtomicFile::Stop::Never;
}

}  // namespace engine
