/*
 * Checks that settings written through the store come back after a restart, and that a damaged,
 * foreign or half-written file never stops start-up. A restart is played by destroying the
 * singleton and asking for it again, which makes it load the file from a temporary folder. Tests
 * plant files at the store's name or interrupt its writing, then look at the values, the files on
 * disk and the log. Pointers to the store die with each restart.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "PlatformTestUtil.h"
#include "platform/FileUtils.h"
#include "platform/SettingsStore.h"

namespace {

using engine::SettingsStore;

class SettingsStoreTest : public ::testing::Test {
protected:
    // Both singletons are dropped so nothing carries over between tests. The writable path has to
    // be set before the store is first asked for, since the store takes its file location from it.
    void SetUp() override {
        engine::FileUtils::destroyInstance();
        SettingsStore::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(dir.path() + "w");
    }
    void TearDown() override {
        SettingsStore::destroyInstance();
        engine::FileUtils::destroyInstance();
    }
    // What the next launch sees.
    SettingsStore* relaunch() {
        // Deletes the current store, so any pointer taken before this call is dead and callers
        // must use the one returned.
        SettingsStore::destroyInstance();
        return SettingsStore::getInstance();
    }
    testutil::TempDir dir;
};

TEST_F(SettingsStoreTest, ValuesSurviveARelaunchWithTheirKinds) {
    SettingsStore* settings = SettingsStore::getInstance();
    EXPECT_EQ(settings->getFilePath(), dir.path() + "w/settings.xml");
    // No flush() follows these setters: the values have to reach the file by the time the store is
    // destroyed.
    settings->setBoolForKey("bMusic", true);
    settings->setBoolForKey("bAudio", false);
    settings->setIntegerForKey("DUNGEON_REMIND", -3);
    settings->setFloatForKey("f", 0.25f);
    settings->setDoubleForKey("d", 1234567.125);
    settings->setStringForKey("KEY_USERNAME", "球员 <&>");
    settings->setStringForKey("server_id", "12");

    settings = relaunch();
    EXPECT_TRUE(settings->getBoolForKey("bMusic"));
    // The default is true, so false can only come from the file and not from a missing key.
    EXPECT_FALSE(settings->getBoolForKey("bAudio", true));
    EXPECT_EQ(settings->getIntegerForKey("DUNGEON_REMIND"), -3);
    EXPECT_FLOAT_EQ(settings->getFloatForKey("f"), 0.25f);
    EXPECT_DOUBLE_EQ(settings->getDoubleForKey("d"), 1234567.125);
    EXPECT_EQ(settings->getStringForKey("KEY_USERNAME"), "球员 <&>");
    EXPECT_EQ(settings->getIntegerForKey("server_id"), 12);  // text read as a number
    // Kinds convert in the other direction too: a stored integer reads as its decimal text.
    EXPECT_EQ(settings->getStringForKey("DUNGEON_REMIND"), "-3");

    // Missing keys give the caller's default, not the kind's zero.
    EXPECT_TRUE(settings->getBoolForKey("b109First", true));
    EXPECT_EQ(settings->getIntegerForKey("absent", 7), 7);
    EXPECT_EQ(settings->getStringForKey("absent", "dflt"), "dflt");
    EXPECT_FALSE(settings->hasKey("absent"));

    settings->deleteValueForKey("bMusic");
    EXPECT_TRUE(relaunch()->getBoolForKey("bMusic", true));
    // The deleted value was true, like the default above, so it is hasKey that proves the deletion
    // lasted.
    EXPECT_FALSE(SettingsStore::getInstance()->hasKey("bMusic"));
}

TEST_F(SettingsStoreTest, ACrashBetweenWriteAndRenameKeepsTheOldStore) {
    SettingsStore* settings = SettingsStore::getInstance();
    settings->setStringForKey("KEY_USERNAME", "old");
    settings->setBoolForKey("KEY_LOGIN", true);

    // Writing goes to settings.xml.tmp first and a rename then puts it in place. Stopping between
    // the two stands for a crash: flush() reports failure and the old file is untouched.
    settings->setStopBeforeRenameForTesting(true);
    settings->setStringForKey("KEY_USERNAME", "new");
    EXPECT_FALSE(settings->flush());
    EXPECT_TRUE(dir.exists("w/settings.xml.tmp"));  // the new content was written...
    EXPECT_NE(dir.read("w/settings.xml.tmp").find("new"), std::string::npos);

    settings = relaunch();  // ...but never replaced the store
    EXPECT_EQ(settings->getStringForKey("KEY_USERNAME"), "old");
    EXPECT_TRUE(settings->getBoolForKey("KEY_LOGIN"));

    // The next write replaces the stale temporary file and completes.
    settings->setStringForKey("KEY_USERNAME", "again");
    // The new store was never told to stop, so the setting went with the old instance and this
    // write completes.
    EXPECT_TRUE(settings->flush());
    EXPECT_FALSE(dir.exists("w/settings.xml.tmp"));
    EXPECT_EQ(relaunch()->getStringForKey("KEY_USERNAME"), "again");
}

TEST_F(SettingsStoreTest, AFailedWriteIsRetriedByFlush) {
    SettingsStore* settings = SettingsStore::getInstance();
    settings->setStopBeforeRenameForTesting(true);
    settings->setIntegerForKey("kAnim", 1);
    EXPECT_FALSE(settings->flush());
    settings->setStopBeforeRenameForTesting(false);
    // No value is set again here: the store has to remember that the earlier write failed and
    // still owes the file its content.
    EXPECT_TRUE(settings->flush());
    EXPECT_EQ(relaunch()->getIntegerForKey("kAnim"), 1);
}

TEST_F(SettingsStoreTest, ACorruptOrMissingStoreStartsEmpty) {
    const std::string good = "<plist version=\"1.0\"><dict><key>bFirst</key><true/></dict></plist>";
    struct Case {
        const char* what;
        std::string content;
    } cases[] = {
        {"garbage", "\x01\x02 not a plist"},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"array root", "<plist version=\"1.0\"><array><true/></array></plist>"},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        // The file is planted while the previous case's store still exists. That store has nothing
        // left to write, so relaunch() must not let it overwrite the planted content with its own
        // bFirst.
        dir.write("w/settings.xml", c.content);
        testutil::LogCapture log;
        SettingsStore* settings = relaunch();
        EXPECT_FALSE(settings->hasKey("bFirst")) << c.what;
        EXPECT_TRUE(log.contains("settings.xml")) << c.what;
        // A rejected file must not leave the store read-only: the next set replaces it with a good
        // one.
        settings->setBoolForKey("bFirst", true);
        EXPECT_TRUE(relaunch()->getBoolForKey("bFirst")) << c.what;
    }

    engine::FileUtils::removeFile(dir.path() + "w/settings.xml");
    testutil::LogCapture log;
    EXPECT_FALSE(relaunch()->hasKey("bFirst"));
    EXPECT_TRUE(log.contains("starting empty"));
}

// Whatever sits at the store's name, start-up goes on: what is not a
// regular file is refused with a line and the store starts empty.
TEST_F(SettingsStoreTest, WhatIsNotAFileIsRefusedAndTheStoreStartsEmpty) {
    const std::string path = dir.path() + "w/settings.xml";
    for (testutil::NotAFile kind :
         {testutil::NotAFile::Fifo, testutil::NotAFile::EndlessDevice, testutil::NotAFile::Folder}) {
        SCOPED_TRACE(testutil::nameOf(kind));
        // The old store is gone before the object is planted, so it cannot write over it.
        SettingsStore::destroyInstance();
        ASSERT_TRUE(testutil::plant(kind, path));
        testutil::LogCapture log;
        // Opening a FIFO for reading can block until a writer appears, and an endless device has
        // no end to read to, so creating the store has to return by itself.
        EXPECT_TRUE(testutil::returnsWithoutAWriter([] { SettingsStore::getInstance(); }, path));
        EXPECT_FALSE(SettingsStore::getInstance()->hasKey("bFirst"));
        EXPECT_TRUE(log.contains("not a regular file")) << (log.lines().empty() ? "" : log.lines()[0]);
    }
}

// A link at the store's name is not followed, and a file far larger than
// any settings is not read: either way the store starts empty.
TEST_F(SettingsStoreTest, ALinkOrAnOversizedFileIsNotRead) {
    const std::string good = "<plist version=\"1.0\"><dict><key>bFirst</key><true/></dict></plist>";
    // This is a valid file holding bFirst as true; the padding alone equals the limit, so the
    // markup around it pushes the whole over. Size is the only reason to refuse it.
    const std::string padded = "<plist version=\"1.0\"><dict><key>bFirst</key><true/><key>pad</key><string>" +
                               std::string(SettingsStore::kMaxFileBytes, 'p') + "</string></dict></plist>";
    // The last case is the control: the same content as behind the link is read when it is a
    // regular file. Since bFirst is true in all three contents, `read` is also the value to
    // expect.
    struct Case {
        const char* what;
        std::string content;  // at the store's name, or at the link's target
        bool link;
        bool read;
        const char* logged;
    } cases[] = {
        {"a link to good settings", good, true, false, "is a link"},
        {"larger than the limit", padded, false, false, "larger than"},
        {"good settings", good, false, true, nullptr},
    };
    const std::string path = dir.path() + "w/settings.xml";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsStore::destroyInstance();
        // symlink() fails if the name is taken, and writing through a leftover link would change
        // its target, so each case starts with the name free.
        engine::FileUtils::removeFile(path);
        if (c.link) {
            dir.write("elsewhere.xml", c.content);
            // symlink() does not create folders, so the store's folder has to be there first.
            engine::FileUtils::createDirectory(dir.path() + "w");
            ASSERT_EQ(::symlink((dir.path() + "elsewhere.xml").c_str(), path.c_str()), 0);
        } else {
            dir.write("w/settings.xml", c.content);
        }
        testutil::LogCapture log;
        EXPECT_EQ(SettingsStore::getInstance()->getBoolForKey("bFirst"), c.read);
        if (c.logged) EXPECT_TRUE(log.contains(c.logged));
    }
}

// The user id and the partner's user name are kept here.
TEST_F(SettingsStoreTest, TheFolderAndTheFileAreTheUsersAlone) {
    // With an empty umask the modes come from the store alone; the usual mask could hide bits it
    // left open. The old mask is put back right after the write.
    const mode_t old = ::umask(0);
    SettingsStore::getInstance()->setStringForKey("KEY_USERNAME", "someone");
    ::umask(old);
    struct stat folder;
    struct stat file;
    ASSERT_EQ(::stat((dir.path() + "w").c_str(), &folder), 0);
    ASSERT_EQ(::stat((dir.path() + "w/settings.xml").c_str(), &file), 0);
    // 0777 keeps the permission bits and drops the file type. The owner needs the execute bit on
    // the folder to enter it, but not on the file.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
}

// A text is stored whole or not at all; a key that cannot be stored is
// refused with a line and changes nothing.
TEST_F(SettingsStoreTest, TextsAreStoredWholeAndUnstorableKeysRefused) {
    // The length is given because a string built from the literal alone would end at the NUL.
    const std::string withNul("a\0b", 3);
    SettingsStore* settings = SettingsStore::getInstance();
    settings->setStringForKey("name", withNul);
    // XML parsers turn a carriage return and line feed into a single line feed, so this text
    // survives only if the store protects it.
    settings->setStringForKey("cr", "one\r\ntwo");
    testutil::LogCapture log;
    settings->setStringForKey(std::string("k\0x", 3), "v");
    settings->setIntegerForKey(std::string("n\0", 2), 3);
    // The capture began after the two accepted texts, so these are one line for each refused key.
    EXPECT_EQ(log.lines().size(), 2u);

    settings = relaunch();
    EXPECT_EQ(settings->getStringForKey("name"), withNul);
    EXPECT_EQ(settings->getStringForKey("cr"), "one\r\ntwo");
    EXPECT_FALSE(settings->hasKey(std::string("k\0x", 3)));
    // A key cut at its NUL would have been stored as "k" or "n"; neither may exist.
    EXPECT_FALSE(settings->hasKey("k"));
    EXPECT_FALSE(settings->hasKey("n"));
}

}  // namespace
