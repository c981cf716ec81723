/*
 * Holds the process's one credential store behind a mutex and creates the file-backed default when
 * none is there on request.
 */
#include "platform/CredentialStore.h"

#include <mutex>

#include "platform/FileCredentialStore.h"
#include "platform/FileUtils.h"

namespace engine {
namespace {

std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}

std::unique_ptr<CredentialStore>& instanceSlot() {
    static std::unique_ptr<CredentialStore> instance;
    return instance;
}

}  // namespace

CredentialStore* CredentialStore::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    if (!instanceSlot()) {
        instanceSlot() = std::make_unique<FileCredentialStore>(FileUtils::getInstance()->getWritablePath() +
                                                               FileCredentialStore::kFileName);
    }
    // The slot keeps ownership: the pointer is valid only until setInstance() or destroyInstance()
    // replaces the store, so callers should not hold on to it.
    return instanceSlot().get();
}

void CredentialStore::setInstance(std::unique_ptr<CredentialStore> store) {
    std::lock_guard<std::mutex> lock(instanceMutex());
    instanceSlot() = std::move(store);
}

void CredentialStore::destroyInstance() { setInstance(nullptr); }

}  // namespace engine
