#pragma once

#include <mutex>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/CredentialStore.h"
#include "platform/Value.h"

namespace engine {

// Credentials in a property-list file only its owner can read or write
// (mode 0600, set at creation whatever the umask). The mode is checked
// again when the file is read and after every write; a file that has
// become readable by others is narrowed back to 0600, and one owned by
// another user is not trusted (the store starts empty). Writes replace the
// file atomically, as the settings store does. Safe from any thread.
class FileCredentialStore : public CredentialStore {
public:
    static constexpr const char* kFileName = "Credentials.plist";
    static constexpr unsigned kFileMode = 0600;

    explicit FileCredentialStore(std::string path);

    bool hasKey(const std::string& key) override;
    std::string getString(const std::string& key, const std::string& defaultValue = std::string()) override;
    bool setString(const std::string& key, const std::string& value) override;
    bool remove(const std::string& key) override;

    const std::string& getFilePath() const { return path_; }

    // Test hook: writes stop after the temporary file, as a crash would.
    void setStopBeforeRenameForTesting(bool stop);

private:
    void load();
    bool writeLocked();

    std::mutex mutex_;
    const std::string path_;
    Value values_;
    AtomicFile::Stop stop_ = AtomicFile::Stop::Never;
};

}  // namespace engine
