#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/Value.h"

namespace engine {

// The settings store: typed values under text keys, kept as an XML property
// list named "settings.xml" in the writable path (read once, when the
// instance is created).
//
// Every change is written at once, atomically (platform/AtomicFile.h), so a
// crash loses at most the change being written and never the store; a
// failed write leaves the change in memory and the next change or flush()
// retries. A missing or unreadable store, or something other than a
// regular file in its place (a FIFO, a device, a folder: never read),
// starts empty with one log line, as does a link in its place or a file
// larger than kMaxFileBytes. Texts are stored whole; a key a property
// list cannot hold (NUL, control characters, not UTF-8) is refused with a
// log line.
//
// Reads convert between kinds the way Value does ("12" reads as 12); a
// missing key reads as the given default. Safe to call from any thread.
class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.xml";
    // Owner-only: the user id and the partner user name are in it.
    static constexpr unsigned kFileMode = 0600;
    // Settings are small: a larger file is not read (the store starts empty).
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    static SettingsStore* getInstance();
    // Drops the instance; the next getInstance() reads the store again from
    // the writable path of that moment.
    static void destroyInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = std::string()) const;
    bool hasKey(const std::string& key) const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // Writes the store if a change is not on disk yet; true when the file
    // holds every change.
    bool flush();

    const std::string& getFilePath() const { return path_; }

    // Test hook: writes stop after the temporary file, as a crash would.
    void setStopBeforeRenameForTesting(bool stop);

private:
    explicit SettingsStore(std::string path);

    void setLocked(const std::string& key, Value value);
    bool flushLocked();

    mutable std::mutex mutex_;
    const std::string path_;
    Value values_;
    bool dirty_ = false;
    AtomicFile::Stop stop_ = AtomicFile::Stop::Never;
};

}  // namespace engine
