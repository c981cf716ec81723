#include "PlatformFixture.h"

#include "app/SecureSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using apptest::PlatformTest;

class SecureSettingsTest : public PlatformTest {};

TEST_F(SecureSettingsTest, SecretsLiveInProtectedStorageOnly) {
    for (const char* key : {SecureSettings::kPassword, SecureSettings::kPartnerToken}) {
        SCOPED_TRACE(key);
        SecureSettings::setString(key, "s3cr3t");
        EXPECT_EQ(SecureSettings::getString(key), "s3cr3t");
        EXPECT_FALSE(engine::SettingsStore::getInstance()->hasKey(key));
        EXPECT_EQ(engine::CredentialStore::getInstance()->getString(key), "s3cr3t");

        // Another process over the same files still finds it.
        resetPlatform();
        EXPECT_EQ(SecureSettings::getString(key), "s3cr3t");
        EXPECT_FALSE(engine::SettingsStore::getInstance()->hasKey(key));
    }
}

TEST_F(SecureSettingsTest, ValueLeftInPlainSettingsMovesOnFirstRead) {
    for (const char* key : {SecureSettings::kPassword, SecureSettings::kPartnerToken}) {
        SCOPED_TRACE(key);
        engine::SettingsStore::getInstance()->setStringForKey(key, "legacy-value");
        engine::SettingsStore::getInstance()->flush();

        EXPECT_EQ(SecureSettings::getString(key), "legacy-value");
        EXPECT_FALSE(engine::SettingsStore::getInstance()->hasKey(key));
        EXPECT_EQ(engine::CredentialStore::getInstance()->getString(key), "legacy-value");

        // The plain settings file no longer holds it after a restart.
        resetPlatform();
        EXPECT_FALSE(engine::SettingsStore::getInstance()->hasKey(key));
        EXPECT_EQ(SecureSettings::getString(key), "legacy-value");
    }
}

TEST_F(SecureSettingsTest, WritingReplacesAStalePlainCopy) {
    engine::SettingsStore::getInstance()->setStringForKey(SecureSettings::kPassword, "old");
    SecureSettings::setString(SecureSettings::kPassword, "new");
    EXPECT_FALSE(engine::SettingsStore::getInstance()->hasKey(SecureSettings::kPassword));
    EXPECT_EQ(SecureSettings::getString(SecureSettings::kPassword), "new");
}

TEST_F(SecureSettingsTest, NothingStoredReadsEmpty) {
    EXPECT_EQ(SecureSettings::getString(SecureSettings::kPassword), "");
    EXPECT_FALSE(engine::CredentialStore::getInstance()->hasKey(SecureSettings::kPassword));
}

}  // namespace
