/*
 * Checks where SecureSettings keeps secrets: in the protected credential store, with the plain
 * settings store only as a source of older values. A read that finds a value in plain settings
 * moves it over and deletes the plain copy, but only once the protected store has accepted it.
 * resetPlatform() stands in for a restart, as it drops the singletons and keeps the files, and
 * RefusingStore replaces the credential store to exercise failed writes.
 */
#include "PlatformFixture.h"

#include "app/SecureSettings.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using apptest::PlatformTest;

class SecureSettingsTest : public PlatformTest {};

// Looks into both stores directly, because a correct getString() alone would not show which of
// them holds the value.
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
        // Written past SecureSettings straight into the plain store and flushed, so the value is
        // on disk there before the first read.
        engine::SettingsStore::getInstance()->setStringForKey(key, "legacy-value");
        engine::SettingsStore::getInstance()->flush();

        // This read does the move; the checks after it depend on it having run.
        EXPECT_EQ(SecureSettings::getString(key), "legacy-value");
        EXPECT_FALSE(engine::SettingsStore::getInstance()->hasKey(key));
        EXPECT_EQ(engine::CredentialStore::getInstance()->getString(key), "legacy-value");

        // The plain settings file no longer holds it after a restart.
        resetPlatform();
        EXPECT_FALSE(engine::SettingsStore::getInstance()->hasKey(key));
        EXPECT_EQ(SecureSettings::getString(key), "legacy-value");
    }
}

// A protected store that cannot keep anything (a locked key store, a full disk).
class RefusingStore : public engine::CredentialStore {
public:
    bool hasKey(const std::string&) override { return false; }
    // Giving back the caller's default makes each lookup look like a missing key, which sends
    // SecureSettings on to the plain copy.
    std::string getString(const std::string&, const std::string& defaultValue) override { return defaultValue; }
    // False is the only sign of the failure, so callers must check the result before they delete
    // another copy.
    bool setString(const std::string&, const std::string&) override { return false; }
    bool remove(const std::string&) override { return false; }
};

TEST_F(SecureSettingsTest, AMoveTheProtectedStoreRefusesKeepsThePlainCopy) {
    // The center of the test is this swap: the store takes over the object, and the next SetUp()
    // drops it through resetPlatform().
    engine::CredentialStore::setInstance(std::make_unique<RefusingStore>());
    for (const char* key : {SecureSettings::kPassword, SecureSettings::kPartnerToken}) {
        SCOPED_TRACE(key);
        engine::SettingsStore::getInstance()->setStringForKey(key, "legacy-value");
        engine::SettingsStore::getInstance()->flush();

        EXPECT_EQ(SecureSettings::getString(key), "legacy-value");
        // Dropping it now would lose the secret: it stays until a move succeeds.
        EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey(key, ""), "legacy-value");
        // A second read gives the value again, so a failed move can be repeated without harm.
        EXPECT_EQ(SecureSettings::getString(key), "legacy-value");
    }
}

TEST_F(SecureSettingsTest, AWriteTheProtectedStoreRefusesIsReportedWithoutItsValue) {
    engine::CredentialStore::setInstance(std::make_unique<RefusingStore>());
    // Capturing starts before the write, since the message is logged during the call.
    testutil::LogCapture log;
    EXPECT_FALSE(SecureSettings::setString(SecureSettings::kPassword, "s3cr3t"));
    EXPECT_TRUE(log.contains("refused"));
    EXPECT_FALSE(log.contains("s3cr3t"));
}

TEST_F(SecureSettingsTest, WritingReplacesAStalePlainCopy) {
    engine::SettingsStore::getInstance()->setStringForKey(SecureSettings::kPassword, "old");
    EXPECT_TRUE(SecureSettings::setString(SecureSettings::kPassword, "new"));
    // The write deletes the old plain copy too, so that the replaced secret does not stay readable
    // in the settings file.
    EXPECT_FALSE(engine::SettingsStore::getInstance()->hasKey(SecureSettings::kPassword));
    EXPECT_EQ(SecureSettings::getString(SecureSettings::kPassword), "new");
}

// Reading a missing secret gives an empty string and must not create an entry as a side effect.
TEST_F(SecureSettingsTest, NothingStoredReadsEmpty) {
    EXPECT_EQ(SecureSettings::getString(SecureSettings::kPassword), "");
    EXPECT_FALSE(engine::CredentialStore::getInstance()->hasKey(SecureSettings::kPassword));
}

}  // namespace
