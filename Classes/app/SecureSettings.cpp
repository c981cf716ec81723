#include "app/SecureSettings.h"

#include "base/Log.h"
#include "platform/CredentialStore.h"
#include "platform/SettingsStore.h"

std::string SecureSettings::getString(const char* key) {
    engine::CredentialStore* store = engine::CredentialStore::getInstance();
    if (store->hasKey(key)) return store->getString(key);

    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    if (!settings->hasKey(key)) return std::string();
    const std::string legacy = settings->getStringForKey(key, "");
    // Only drop the plain copy once the protected one is stored.
    if (store->setString(key, legacy)) {
        settings->deleteValueForKey(key);
        settings->flush();
    }
    return legacy;
}

bool SecureSettings::setString(const char* key, const std::string& value) {
    const bool stored = engine::CredentialStore::getInstance()->setString(key, value);
    if (!stored) {
        // The caller's value is gone; say so (never what it was).
        engine::logAt(engine::LogLevel::Error, "SecureSettings: the protected store refused \"%s\"", key);
    }
    // A plain copy is stale either way: the caller meant to replace it.
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    if (settings->hasKey(key)) {
        settings->deleteValueForKey(key);
        settings->flush();
    }
    return stored;
}
