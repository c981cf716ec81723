/*
 * Checks how secrets are kept on disk: in a file of their own, readable by the owner alone,
 * replaced whole and never quoted in the log. Most tests write through the singleton, drop it with
 * relaunch() and read again, so the answer has to come from the file. The fixture points the
 * writable folder into a temporary directory before a store is created, and the tests then inspect
 * that file directly. One test swaps in a store held in memory to show that callers depend on the
 * interface only.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>

#include "PlatformTestUtil.h"
#include "platform/CredentialStore.h"
#include "platform/FileCredentialStore.h"
#include "platform/FileUtils.h"
#include "platform/SettingsStore.h"

namespace {

using engine::CredentialStore;
using engine::FileCredentialStore;

const char kDigest[] = "e10adc3949ba59abbe56e057f20f883e";
const char kToken[] = "partner-token-7f3a";

// Uses lstat, so a symbolic link reports its own mode and not its target's. The failure value lies
// outside 0777 and cannot equal an expected mode, so a missing file fails the comparison.
unsigned modeOf(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0xFFFF;
}

class CredentialStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::destroyInstance();
        engine::SettingsStore::destroyInstance();
        CredentialStore::destroyInstance();
        // Has to come before the first use of either store, so that their files land in the
        // temporary folder and match the path kept in file.
        engine::FileUtils::getInstance()->setWritablePath(dir.path() + "w");
        file = dir.path() + "w/" + FileCredentialStore::kFileName;
    }
    void TearDown() override {
        CredentialStore::destroyInstance();
        engine::SettingsStore::destroyInstance();
        engine::FileUtils::destroyInstance();
    }
    // Stands in for a restart of the program: values held only in memory are lost. Pointers to the
    // previous store are dead after this call.
    CredentialStore* relaunch() {
        CredentialStore::destroyInstance();
        return CredentialStore::getInstance();
    }
    testutil::TempDir dir;
    std::string file;
};

TEST_F(CredentialStoreTest, OwnerOnlyFileWhateverTheUmask) {
    for (mode_t mask : {mode_t(0), mode_t(022), mode_t(0277)}) {
        // Each round must create the file anew, or the mode from the round before would be tested.
        // The mask 0277 is the hard case: applied to 0600 it leaves 0400, so the mode cannot be
        // left to the creating call alone.
        engine::FileUtils::removeFile(file);
        const mode_t old = ::umask(mask);
        // The umask belongs to the whole process, so it is put back before an assertion can leave
        // the test.
        const bool stored = relaunch()->setString("KEY_PASSWORD", kDigest);
        ::umask(old);
        ASSERT_TRUE(stored) << "umask " << mask;
        EXPECT_EQ(modeOf(file), 0600u) << "umask " << mask;
        EXPECT_EQ(relaunch()->getString("KEY_PASSWORD"), kDigest);
    }
}

TEST_F(CredentialStoreTest, KeptApartFromTheSettingsStore) {
    engine::SettingsStore::getInstance()->setStringForKey("KEY_USERNAME", "player1");
    CredentialStore::getInstance()->setString("KEY_PASSWORD", kDigest);
    CredentialStore::getInstance()->setString("KEY_KELDTOKEN", kToken);

    // Read as raw text, so a secret would be found wherever in the settings file it ended up.
    const std::string settings = dir.read("w/settings.xml");
    EXPECT_NE(settings.find("player1"), std::string::npos);
    EXPECT_EQ(settings.find(kDigest), std::string::npos);
    EXPECT_EQ(settings.find(kToken), std::string::npos);
    EXPECT_FALSE(engine::SettingsStore::getInstance()->hasKey("KEY_PASSWORD"));
    EXPECT_NE(engine::SettingsStore::getInstance()->getFilePath(), file);

    CredentialStore* store = relaunch();
    EXPECT_EQ(store->getString("KEY_KELDTOKEN"), kToken);
    EXPECT_TRUE(store->remove("KEY_KELDTOKEN"));
    EXPECT_TRUE(store->remove("KEY_KELDTOKEN"));  // gone already
    // A fresh store shows that the removal reached the disk and left the other key alone.
    store = relaunch();
    EXPECT_FALSE(store->hasKey("KEY_KELDTOKEN"));
    EXPECT_EQ(store->getString("KEY_KELDTOKEN", "none"), "none");
    EXPECT_EQ(store->getString("KEY_PASSWORD"), kDigest);
}

TEST_F(CredentialStoreTest, AWidenedFileIsNarrowedOnRead) {
    relaunch()->setString("KEY_PASSWORD", kDigest);
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    testutil::LogCapture log;
    EXPECT_EQ(relaunch()->getString("KEY_PASSWORD"), kDigest);
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_TRUE(log.contains("narrowed"));
}

TEST_F(CredentialStoreTest, APlantedLinkAtTheTemporaryNameIsNotFollowed) {
    // Writing through the link would overwrite this file, which lies outside the store's folder.
    const std::string target = dir.write("elsewhere/target", "untouched");
    // No store has run yet, so the folder that is to hold the link has to be made first.
    engine::FileUtils::createDirectory(dir.path() + "w");
    ASSERT_EQ(::symlink(target.c_str(), (file + ".tmp").c_str()), 0);
    EXPECT_TRUE(relaunch()->setString("KEY_PASSWORD", kDigest));
    EXPECT_EQ(dir.read("elsewhere/target"), "untouched");
    EXPECT_EQ(modeOf(file), 0600u);
}

TEST_F(CredentialStoreTest, ACrashBeforeTheRenameKeepsTheOldValues) {
    // The raw pointer stays usable only while the singleton owns the store; relaunch() below
    // destroys it.
    auto* store = new FileCredentialStore(file);
    CredentialStore::setInstance(std::unique_ptr<CredentialStore>(store));
    ASSERT_TRUE(store->setString("KEY_PASSWORD", "old-digest"));
    store->setStopBeforeRenameForTesting(true);
    EXPECT_FALSE(store->setString("KEY_PASSWORD", kDigest));
    EXPECT_EQ(modeOf(file + ".tmp"), 0600u);  // even the unfinished copy is private
    // The unfinished copy is still lying beside the real file, and loading must ignore it.
    EXPECT_EQ(relaunch()->getString("KEY_PASSWORD"), "old-digest");
}

TEST_F(CredentialStoreTest, NoValueReachesTheLog) {
    testutil::LogCapture log;
    CredentialStore* store = relaunch();
    store->setString("KEY_PASSWORD", kDigest);
    ::chmod(file.c_str(), 0666);
    store = relaunch();
    store->getString("KEY_PASSWORD");
    // The closing tags are missing, so parsing fails with the digest in the input. A parse message
    // that quoted the text around the error would be caught below.
    dir.write("w/Credentials.plist", std::string("<plist><dict><key>KEY_PASSWORD</key><string>") + kDigest);
    store = relaunch();  // unreadable: starts empty
    EXPECT_FALSE(store->hasKey("KEY_PASSWORD"));
    EXPECT_FALSE(log.lines().empty());
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find(kDigest), std::string::npos) << line;
}

// The host can put its own protected storage in place of the file.
TEST_F(CredentialStoreTest, TheHostCanReplaceTheStore) {
    struct MemoryStore : CredentialStore {
        std::map<std::string, std::string> values;
        bool hasKey(const std::string& k) override { return values.count(k) != 0; }
        std::string getString(const std::string& k, const std::string& d) override {
            return hasKey(k) ? values[k] : d;
        }
        bool setString(const std::string& k, const std::string& v) override {
            values[k] = v;
            return true;
        }
        bool remove(const std::string& k) override {
            values.erase(k);
            return true;
        }
    };
    // Ownership passes to the singleton on the next line; this pointer is kept to look into the
    // map and is valid until the fixture destroys the instance.
    auto* memory = new MemoryStore();
    CredentialStore::setInstance(std::unique_ptr<CredentialStore>(memory));
    CredentialStore::getInstance()->setString("KEY_PASSWORD", kDigest);
    EXPECT_EQ(memory->values["KEY_PASSWORD"], kDigest);
    EXPECT_FALSE(dir.exists("w/Credentials.plist"));
}

TEST_F(CredentialStoreTest, WhatIsNotAFileIsRefusedAndTheStoreStartsEmpty) {
    for (testutil::NotAFile kind :
         {testutil::NotAFile::Fifo, testutil::NotAFile::EndlessDevice, testutil::NotAFile::Folder}) {
        SCOPED_TRACE(testutil::nameOf(kind));
        // The previous round left a loaded store; without dropping it, the newly planted object
        // would not be read.
        CredentialStore::destroyInstance();
        ASSERT_TRUE(testutil::plant(kind, file));
        testutil::LogCapture log;
        // Opening a FIFO for reading normally waits for a writer, and an endless device has no end
        // to read to, so loading must return without either.
        EXPECT_TRUE(testutil::returnsWithoutAWriter([] { CredentialStore::getInstance(); }, file));
        EXPECT_FALSE(CredentialStore::getInstance()->hasKey("KEY_PASSWORD"));
        EXPECT_FALSE(log.lines().empty());
    }
}

TEST_F(CredentialStoreTest, SecretsAreStoredWholeAndUnstorableKeysRefused) {
    // The value goes on after a NUL, so storing it as a C string would lose the tail.
    const std::string withNul(std::string(kToken) + '\0' + "tail");
    EXPECT_TRUE(relaunch()->setString("KEY_KELDTOKEN", withNul));
    testutil::LogCapture log;
    // The explicit length of 5 keeps the NUL and the X in the key.
    EXPECT_FALSE(CredentialStore::getInstance()->setString(std::string("KEY\0X", 5), kDigest));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_FALSE(log.contains(kDigest));
    CredentialStore* store = relaunch();
    EXPECT_EQ(store->getString("KEY_KELDTOKEN"), withNul);
    // A key cut at its NUL would have been saved under this name.
    EXPECT_FALSE(store->hasKey("KEY"));
}

}  // namespace
