/*
 * Checks the banner that announces newly won titles, given as a bracketed list of ids such as
 * "[3,5,9]". Most tests create it directly and add it under tag 20000; others go through GameApp's
 * string value 2 and then look for the banner in the running scene. The checks are tied to time:
 * titles follow each other 1.3 s apart, and the banner removes itself at about 2.7 s for one
 * title, 4.0 s for two and 5.3 s for three. Touches neither pass through it nor shorten its stay.
 */
#include <gtest/gtest.h>

#include <string>

#include "PopupFixture.h"
#include "app/GameApp.h"
#include "game/results/TitleGetLayer.h"
#include "game/results/ResultScreens.h"

namespace {

class TitleGetLayerTest : public popuptest::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        registerResultScreens();
        // The qualities 1 to 3 pick the frame picture: title 7 has quality 3 and is expected with
        // title_quality3.png.
        addTable("TitleModel.plist",
                 {{"3", "<key>ID</key><integer>3</integer><key>quality</key><integer>1</integer>"
                        "<key>name</key><string>初出茅庐</string>"},
                  {"5", "<key>ID</key><integer>5</integer><key>quality</key><integer>2</integer>"
                        "<key>name</key><string>百战百胜</string>"},
                  {"7", "<key>ID</key><integer>7</integer><key>quality</key><integer>3</integer>"
                        "<key>name</key><string>联赛霸主</string>"},
                  {"9", "<key>ID</key><integer>9</integer><key>quality</key><integer>3</integer>"
                        "<key>name</key><string>传奇球队</string>"}});
    }
    TitleGetLayer* open(const std::string& text) {
        TitleGetLayer* banner = TitleGetLayer::createWithID(text);
        // A list too short to name a title gives null, and then nothing is added.
        if (banner) running()->addChild(banner, TitleGetLayer::kZOrder, 20000);
        return banner;
    }
    bool isOpen() const { return running()->getChildByTag(20000) != nullptr; }
    // The opacity of the title name now, -1 once it left.
    int nameOpacity(const std::string& name) const {
        engine::Node* banner = running()->getChildByTag(20000);
        engine::TextLabel* l = banner ? label(banner, name) : nullptr;
        return l ? l->getOpacity() : -1;
    }
};

TEST_F(TitleGetLayerTest, ThreeTitlesFollowOneAnotherThenTheBannerGoes) {
    open("[3,5,9]");
    frames(1);
    EXPECT_NE(dump().find("title_getlabel.png"), std::string::npos) << dump();
    // Each title rises in 1.3 s after the one before and holds 0.8 s.
    struct Row {
        float waitTo;  // seconds after creation
        int first, second, third;
    };
    const Row rows[] = {
        {1.0f, 0, 0, 0},
        {1.9f, 255, 0, 0},
        {3.2f, -1, 255, 0},
        {4.5f, -1, -1, 255},
        {5.25f, -1, -1, -1},
    };
    // One frame has already run, so the clock starts there. Each wait is the difference to the
    // next mark, for instance 1.9 - 1.0 = 0.9 s, which keeps the marks counted from creation.
    float now = 1.0f / 60;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.waitTo);
        ASSERT_TRUE(play("wait " + std::to_string(row.waitTo - now) + "\n"));
        now = row.waitTo;
        // Holds for the last row too: at 5.25 s all names are gone but the banner itself remains
        // until about 5.3 s.
        ASSERT_TRUE(isOpen());
        EXPECT_EQ(nameOpacity("初出茅庐"), row.first);
        EXPECT_EQ(nameOpacity("百战百胜"), row.second);
        EXPECT_EQ(nameOpacity("传奇球队"), row.third);
    }
    EXPECT_EQ(dump().find("title_getlabel.png"), std::string::npos) << dump();
    ASSERT_TRUE(play("wait 0.1\n"));
    EXPECT_FALSE(isOpen());
}

TEST_F(TitleGetLayerTest, OneTitleShowsItsFrameAndNameAndIsGoneAfterTwoSevenTenths) {
    open("[7]");
    ASSERT_TRUE(play("wait 1.8\n"));
    const std::string d = dump();
    EXPECT_NE(d.find("title_quality3.png"), std::string::npos) << d;
    EXPECT_EQ(nameOpacity("联赛霸主"), 255);
    engine::TextLabel* name = label(running()->getChildByTag(20000), "联赛霸主");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getPosition(), engine::Vec2(480, 320 - 97 + 100));
    // Brackets the end from both sides: 2.65 s is still open and 2.75 s is closed.
    ASSERT_TRUE(play("wait 0.85\n"));
    EXPECT_TRUE(isOpen());
    ASSERT_TRUE(play("wait 0.1\n"));
    EXPECT_FALSE(isOpen());
}

TEST_F(TitleGetLayerTest, SwallowsEveryTouchAndNoTouchClosesIt) {
    open("[3,5]");
    // The waits add up to 3 s, well before a two-title banner ends at about 4 s, so a banner
    // missing here would have been closed by a tap.
    ASSERT_TRUE(play("tap 20000\nwait 1\ntap 10000\nwait 2\ntap 20000\n"));
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(under->touches, 0);
    ASSERT_TRUE(play("wait 1\n"));
    EXPECT_FALSE(isOpen());
    ASSERT_TRUE(play("tap 10000\n"));
    EXPECT_EQ(under->touches, 1);
}

TEST_F(TitleGetLayerTest, TwoSparklesInARowNeverShareAPlace) {
    TitleGetLayer* banner = open("[3,5,9]");
    // Stays below the 5.3 s lifetime of three titles, so the banner is still attached when its
    // children are read.
    ASSERT_TRUE(play("wait 5\n"));
    const std::vector<engine::Vec2> places = sparkles(banner);
    ASSERT_GE(places.size(), 10u);
    for (size_t i = 1; i < places.size(); ++i) EXPECT_NE(places[i], places[i - 1]) << i;
    for (const engine::Vec2& p : places) {
        EXPECT_TRUE(p == engine::Vec2(580, 620) || p == engine::Vec2(280, 500) || p == engine::Vec2(780, 500)) << p.x;
    }
}

TEST_F(TitleGetLayerTest, ATextTooShortToListATitleShowsNothing) {
    for (const char* text : {"", "[", "[]"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TitleGetLayer::createWithID(text), nullptr);
        // The same text also goes the way a script would send it, with a frame run for a banner to
        // appear.
        GameApp::getInstance()->setStringValue(2, text);
        frames(1);
        EXPECT_EQ(dump().find("TitleGetLayer"), std::string::npos);
    }
}

TEST_F(TitleGetLayerTest, ScriptsShowTheBannerOverTheRunningScene) {
    GameApp::getInstance()->setStringValue(2, "[3,5,9]");
    frames(1);
    TitleGetLayer* banner = nullptr;
    // Here the banner was not added by open(), so it is found by its type instead of by tag 20000.
    for (engine::Node* child : running()->getChildren()) {
        if (auto* b = dynamic_cast<TitleGetLayer*>(child)) banner = b;
    }
    ASSERT_NE(banner, nullptr) << dump();
    EXPECT_EQ(banner->getZOrder(), 10);
    // By now the second title has taken over from the first. The further 2.8 s below bring the
    // total to just over 5.4 s, past the end of a three-title banner.
    ASSERT_TRUE(play("tap 10000\nwait 2.6\n"));
    EXPECT_EQ(under->touches, 0);
    EXPECT_NE(dump().find("百战百胜"), std::string::npos);
    ASSERT_TRUE(play("wait 2.8\n"));
    EXPECT_EQ(dump().find("TitleGetLayer"), std::string::npos);
}

}  // namespace
