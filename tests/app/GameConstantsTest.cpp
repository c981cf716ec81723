/*
 * Pins the display name tables, the quality colours and the host and port settings. The table
 * tests compare single entries with literals. The settings tests write keys to the SettingsStore
 * singleton, call applyHostSettings() and then read the result from NetConfig. NetConfig outlives
 * a single test, so the HostSettings fixture resets it on the way out.
 */
#include "PlatformFixture.h"

#include "app/GameConstants.h"
#include "net/NetConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using apptest::PlatformTest;

TEST(GameConstants, NameTables) {
    struct Case {
        const char* table;
        const char* value;
        const char* expected;
    };
    // arrCardColorName holds two scales in one array: index 4 is still a grade, 5 is already a
    // colour. An entry inserted before them would shift the later ones and fail here.
    const Case cases[] = {
        {"grade 0", arrCardColorName[0], "默认"},
        {"grade 4", arrCardColorName[4], "S"},
        {"colour 5", arrCardColorName[5], "绿"},
        {"colour 10", arrCardColorName[10], "红"},
        {"limited", arrCardColorName[11], "限"},
        {"first stage", arrMatchStageName[0], "表演赛"},
        {"stage 8", arrMatchStageName[8], "传说赛 II"},
        {"last stage", arrMatchStageName[9], "神话赛"},
        {"position 0", arrPosName[0], "控卫"},
        {"position 4", arrPosName[4], "中锋"},
        {"league 0", arrLeagueName[0], "业余联赛"},
        {"league 3", arrLeagueName[3], "职业联盟"},
        {"squad 0", arrSquadRoleName[0], "预备役"},
        {"squad 3", arrSquadRoleName[3], "MVP"},
        {"quality 0", arrQualityName[0], "灰"},
        {"quality 6", arrQualityName[6], "红"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.value, c.expected) << c.table;
}

TEST(GameConstants, QualityColours) {
    struct Case {
        int quality;
        engine::Rgb text;
        engine::Rgb dark;
    };
    // Qualities 4 and 5 share the dark colour {99, 43, 6} and differ only in their text colour.
    const Case cases[] = {
        {0, {196, 208, 215}, {48, 48, 48}}, {1, {174, 255, 0}, {39, 64, 14}}, {2, {78, 190, 255}, {1, 54, 99}},
        {3, {238, 49, 255}, {70, 32, 97}},  {4, {255, 156, 0}, {99, 43, 6}},  {5, {255, 252, 0}, {99, 43, 6}},
        {6, {255, 45, 29}, {112, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(arrQualityRGB[c.quality], c.text) << c.quality;
        EXPECT_EQ(arrQualityDarkRGB[c.quality], c.dark) << c.quality;
    }
}

class HostSettings : public PlatformTest {
protected:
    void TearDown() override {
        NetConfig::reset();
        PlatformTest::TearDown();
    }
};

TEST_F(HostSettings, ComeFromConfigurationOnly) {
    EXPECT_EQ(GATE_HOST(), "");
    EXPECT_EQ(CROSS_HOST(), "");

    engine::SettingsStore::getInstance()->setStringForKey("GATE_HOST", "gate.test");
    engine::SettingsStore::getInstance()->setStringForKey("CROSS_HOST", "cross.test");
    // applyHostSettings() has not run yet: the functions pick up the stored value by themselves.
    EXPECT_EQ(GATE_HOST(), "gate.test");
    EXPECT_EQ(CROSS_HOST(), "cross.test");

    applyHostSettings();
    EXPECT_EQ(NetConfig::get().gateHost, "gate.test");
    EXPECT_EQ(NetConfig::get().crossHost, "cross.test");
}

TEST_F(HostSettings, PortsAreSettingsWithTheProtocolsPortsAsDefaults) {
    // Ports from 1 to 65535 are taken; 0, -5, 65536 and 70000 give way to the defaults 5577 and
    // 5599. CROSS_PORT ends up in nationalPort.
    const struct {
        const char* gate;   // null: unset
        const char* cross;
        int gatePort;
        int nationalPort;
    } rows[] = {
        {nullptr, nullptr, 5577, 5599},
        {"40001", "40002", 40001, 40002},
        {"0", "-5", 5577, 5599},
        {"65536", "70000", 5577, 5599},
        {"65535", "1", 65535, 1},
    };
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << (row.gate ? row.gate : "unset") << " " << (row.cross ? row.cross : "unset"));
        settings->deleteValueForKey("GATE_PORT");
        settings->deleteValueForKey("CROSS_PORT");
        if (row.gate) settings->setIntegerForKey("GATE_PORT", std::atoi(row.gate));
        if (row.cross) settings->setIntegerForKey("CROSS_PORT", std::atoi(row.cross));
        // The third row follows one that applied 40001 and 40002, so an unusable port must bring
        // the default back, not leave the earlier value standing.
        applyHostSettings();
        EXPECT_EQ(NetConfig::get().gatePort, row.gatePort);
        EXPECT_EQ(NetConfig::get().nationalPort, row.nationalPort);
    }
}

}  // namespace
