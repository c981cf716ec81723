#pragma once

#include <memory>
#include <string>

namespace engine {

// Protected storage for the few secrets the application keeps between runs
// (a partner login token, a password digest), apart from the plain
// settings store. The host may install its own implementation (a platform
// key store); by default it is a FileCredentialStore in the writable path.
//
// Implementations never log values, and keys only where needed.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    virtual bool hasKey(const std::string& key) = 0;
    // The stored text, or `defaultValue` when the key is not stored.
    virtual std::string getString(const std::string& key, const std::string& defaultValue = std::string()) = 0;
    // False when the value could not be stored durably.
    virtual bool setString(const std::string& key, const std::string& value) = 0;
    // False when the removal could not be stored durably; a missing key is
    // removed already.
    virtual bool remove(const std::string& key) = 0;

    // The process's store: the one installed, or on first use the file
    // store at writable path + FileCredentialStore::kFileName.
    static CredentialStore* getInstance();
    // Installs the host's store (replacing and destroying the current one).
    static void setInstance(std::unique_ptr<CredentialStore> store);
    // Drops the store; the next getInstance() creates the default again.
    static void destroyInstance();
};

}  // namespace engine
