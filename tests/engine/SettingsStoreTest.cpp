#include <gtest/gtest.h>

#include <string>

#include "PlatformTestUtil.h"
#include "platform/FileUtils.h"
#include "platform/SettingsStore.h"

namespace {

using engine::SettingsStore;

class SettingsStoreTest : public ::testing::Test {
protected:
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
        SettingsStore::destroyInstance();
        return SettingsStore::getInstance();
    }
    testutil::TempDir dir;
};

TEST_F(SettingsStoreTest, ValuesSurviveARelaunchWithTheirKinds) {
    SettingsStore* ud = SettingsStore::getInstance();
    EXPECT_EQ(ud->getFilePath(), dir.path() + "w/settings.xml");
    ud->setBoolForKey("bMusic", true);
    ud->setBoolForKey("bAudio", false);
    ud->setIntegerForKey("DUNGEON_REMIND", -3);
    ud->setFloatForKey("f", 0.25f);
    ud->setDoubleForKey("d", 1234567.125);
    ud->setStringForKey("KEY_USERNAME", "球员 <&>");
    ud->setStringForKey("server_id", "12");

    ud = relaunch();
    EXPECT_TRUE(ud->getBoolForKey("bMusic"));
    EXPECT_FALSE(ud->getBoolForKey("bAudio", true));
    EXPECT_EQ(ud->getIntegerForKey("DUNGEON_REMIND"), -3);
    EXPECT_FLOAT_EQ(ud->getFloatForKey("f"), 0.25f);
    EXPECT_DOUBLE_EQ(ud->getDoubleForKey("d"), 1234567.125);
    EXPECT_EQ(ud->getStringForKey("KEY_USERNAME"), "球员 <&>");
    EXPECT_EQ(ud->getIntegerForKey("server_id"), 12);  // text read as a number
    EXPECT_EQ(ud->getStringForKey("DUNGEON_REMIND"), "-3");

    // Missing keys give the caller's default, not the kind's zero.
    EXPECT_TRUE(ud->getBoolForKey("b109First", true));
    EXPECT_EQ(ud->getIntegerForKey("absent", 7), 7);
    EXPECT_EQ(ud->getStringForKey("absent", "dflt"), "dflt");
    EXPECT_FALSE(ud->hasKey("absent"));

    ud->deleteValueForKey("bMusic");
    EXPECT_TRUE(relaunch()->getBoolForKey("bMusic", true));
    EXPECT_FALSE(SettingsStore::getInstance()->hasKey("bMusic"));
}

TEST_F(SettingsStoreTest, ACrashBetweenWriteAndRenameKeepsTheOldStore) {
    SettingsStore* ud = SettingsStore::getInstance();
    ud->setStringForKey("KEY_USERNAME", "old");
    ud->setBoolForKey("KEY_LOGIN", true);

    ud->setStopBeforeRenameForTesting(true);
    ud->setStringForKey("KEY_USERNAME", "new");
    EXPECT_FALSE(ud->flush());
    EXPECT_TRUE(dir.exists("w/settings.xml.tmp"));  // the new content was written...
    EXPECT_NE(dir.read("w/settings.xml.tmp").find("new"), std::string::npos);

    ud = relaunch();  // ...but never replaced the store
    EXPECT_EQ(ud->getStringForKey("KEY_USERNAME"), "old");
    EXPECT_TRUE(ud->getBoolForKey("KEY_LOGIN"));

    // The next write replaces the stale temporary file and completes.
    ud->setStringForKey("KEY_USERNAME", "again");
    EXPECT_TRUE(ud->flush());
    EXPECT_FALSE(dir.exists("w/settings.xml.tmp"));
    EXPECT_EQ(relaunch()->getStringForKey("KEY_USERNAME"), "again");
}

TEST_F(SettingsStoreTest, AFailedWriteIsRetriedByFlush) {
    SettingsStore* ud = SettingsStore::getInstance();
    ud->setStopBeforeRenameForTesting(true);
    ud->setIntegerForKey("kAnim", 1);
    EXPECT_FALSE(ud->flush());
    ud->setStopBeforeRenameForTesting(false);
    EXPECT_TRUE(ud->flush());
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
        dir.write("w/settings.xml", c.content);
        testutil::LogCapture log;
        SettingsStore* ud = relaunch();
        EXPECT_FALSE(ud->hasKey("bFirst")) << c.what;
        EXPECT_TRUE(log.contains("settings.xml")) << c.what;
        ud->setBoolForKey("bFirst", true);
        EXPECT_TRUE(relaunch()->getBoolForKey("bFirst")) << c.what;
    }

    engine::FileUtils::removeFile(dir.path() + "w/settings.xml");
    testutil::LogCapture log;
    EXPECT_FALSE(relaunch()->hasKey("bFirst"));
    EXPECT_TRUE(log.contains("starting empty"));
}

}  // namespace
