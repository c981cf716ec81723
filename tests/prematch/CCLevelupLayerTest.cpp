/*
 * Drives the level-up pop-up through its four create functions inside a running scene and checks
 * what a player would notice: swallowed touches, closing, sound, row texts, slide-in timing and
 * sparkle places. The pop-up takes only the old level; the new one is expected to match the role
 * or career record that SetUp puts into the GameApp singleton, so those records must be in place
 * before anything is created. Scripts passed to play() advance time and send taps by node tag,
 * 20000 for the pop-up and 10000 for the counting screen beneath. Since the pop-up tag is reused,
 * a test with several forms takes one away before opening the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "PopupFixture.h"
#include "app/GameApp.h"
#include "audio/AudioEngine.h"
#include "game/results/CCLevelupLayer.h"
#include "net/records/CardRecords.h"
#include "platform/SettingsStore.h"
#include "sprite/Sprite.h"

namespace {

class CCLevelupLayerTest : public popuptest::PopupTest {
protected:
    // The base set-up comes first because it starts the scene that open() adds to. The levels 30
    // and 12 are one above the 29 and 11 the tests pass as old levels, which gives the pairs 29 --
    // 30 and 11 -- 12.
    void SetUp() override {
        PopupTest::SetUp();
        auto role = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        role->iLevel = 30;
        GameApp::getInstance()->roleInfo = std::move(role);
        auto career = std::make_unique<MSG_CAREERPLAYER_INFO>();
        career->iLevel = 12;
        GameApp::getInstance()->careerPlayerInfo = std::move(career);
    }
    // Order 20 puts the pop-up above the counting screen, which sits at order 0. The returned
    // pointer is for reading while the pop-up is still attached; after a close, ask isOpen()
    // instead.
    CCLevelupLayer* open(CCLevelupLayer* popup) {
        running()->addChild(popup, 20, 20000);
        return popup;
    }
    bool isOpen() const { return running()->getChildByTag(20000) != nullptr; }
    MSG_ROLEINFO_RESPONSE& role() { return *GameApp::getInstance()->roleInfo; }
    // The row bars, top first.
    static std::vector<engine::Sprite*> bars(CCLevelupLayer* popup) {
        std::vector<engine::Sprite*> out;
        for (engine::Node* child : popup->getChildren()) {
            // Only the row bar is 600 x 70 in this fixture.
            if (auto* s = dynamic_cast<engine::Sprite*>(child); s && s->getContentSize() == engine::Size(600, 70)) {
                out.push_back(s);
            }
        }
        return out;
    }
    // Children that are not text labels are skipped, so the result holds the strings alone, in the
    // order they were added.
    static std::vector<std::string> texts(engine::Node* bar) {
        std::vector<std::string> out;
        for (engine::Node* child : bar->getChildren()) {
            if (auto* l = dynamic_cast<engine::TextLabel*>(child)) out.push_back(l->getString());
        }
        return out;
    }
};

TEST_F(CCLevelupLayerTest, EachFormSwallowsTouchesAndClosesAsItShould) {
    struct Row {
        const char* name;
        std::function<CCLevelupLayer*()> create;
        // True for the form that leaves without a tap once its time is up; the others wait for
        // one.
        bool goesByItself;
    };
    const Row rows[] = {
        {"club", [] { return CCLevelupLayer::createWithLv(29, 5); }, false},
        {"career player", [] { return CCLevelupLayer::createWithCareerLv(11); }, false},
        {"career hub banner", [] { return CCLevelupLayer::createCareerGuild(); }, false},
        {"team buff", [] { return CCLevelupLayer::createWithTeamBuffLv(4); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CCLevelupLayer* popup = open(row.create());
        // Both taps fall within the first 1.9 s or so, when no form may close yet. One is aimed at
        // the pop-up and one at the screen below, and neither may reach the counter.
        ASSERT_TRUE(play("frames 1\ntap 20000\nwait 1.5\ntap 10000\nwait 0.4\n"));
        EXPECT_TRUE(isOpen());
        EXPECT_FALSE(popup->bQuit);
        EXPECT_EQ(under->touches, 0);
        // This step crosses the 2 s mark: the buff form is gone by now, while the others only
        // raise bQuit and stay until tapped.
        ASSERT_TRUE(play("wait 0.15\n"));
        if (row.goesByItself) {
            EXPECT_FALSE(isOpen());
        } else {
            EXPECT_TRUE(popup->bQuit);
            ASSERT_TRUE(play("tap 20000\n"));
            EXPECT_FALSE(isOpen());
            // The tap that closes the pop-up is swallowed too; the screen below gets the next one.
            EXPECT_EQ(under->touches, 0);
        }
        ASSERT_TRUE(play("tap 10000\n"));
        EXPECT_EQ(under->touches, 1);
        // The counting screen lives through all rows of the loop, so its count goes back to zero
        // for the next form.
        under->touches = 0;
    }
}

TEST_F(CCLevelupLayerTest, OpeningPlaysTheLevelUpSound) {
    // Switched on before the pop-up is created, so the setting already holds when it opens.
    engine::SettingsStore::getInstance()->setBoolForKey("bAudio", true);
    open(CCLevelupLayer::createCareerGuild());
    bool played = false;
    for (const auto& e : engine::AudioEngine::getInstance()->events()) {
        played = played || (e.kind == engine::AudioEngine::EventKind::PlayEffect && e.file == "sound_lvup.mp3");
    }
    EXPECT_TRUE(played);
}

TEST_F(CCLevelupLayerTest, TheClubRowsSlideInWithTheOldAndNewValues) {
    CCLevelupLayer* popup = open(CCLevelupLayer::createWithLv(29, 5));
    EXPECT_EQ(popup->iOldLevel, 29);
    EXPECT_EQ(popup->iEnergyGain, 5);
    std::vector<engine::Sprite*> rows = bars(popup);
    ASSERT_EQ(rows.size(), 3u);
    const float ys[] = {330, 250, 170};
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->getPosition(), engine::Vec2(-300, ys[i])) << i;
    EXPECT_EQ(texts(rows[0]), (std::vector<std::string>{"球队等级:", "29", "--", "30"}));
    // Without VIP the salary cap is 100 a level over 1900.
    EXPECT_EQ(texts(rows[1]), (std::vector<std::string>{"加工资帽:", "4800", "--", "4900"}));
    EXPECT_EQ(texts(rows[2]), (std::vector<std::string>{"获得体力:", "5"}));

    // Old values white, the dash and the new values yellow; each 5 after the one before.
    const engine::Rgb yellow(255, 255, 0);
    std::vector<engine::TextLabel*> labels;
    for (engine::Node* child : rows[0]->getChildren()) labels.push_back(dynamic_cast<engine::TextLabel*>(child));
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0]->getPosition(), engine::Vec2(50, 35));
    EXPECT_FALSE(labels[1]->getColor() == yellow);
    EXPECT_TRUE(labels[2]->getColor() == yellow);
    EXPECT_TRUE(labels[3]->getColor() == yellow);
    // The first label starts at 50 and the gap is 5, hence 55 plus its width; every later label
    // builds on the one before.
    EXPECT_FLOAT_EQ(labels[1]->getPositionX(), labels[0]->getContentSize().width + 55);
    EXPECT_FLOAT_EQ(labels[2]->getPositionX(), labels[1]->getPositionX() + labels[1]->getContentSize().width + 5);

    // Row i starts 0.5 + 0.2 i s in and takes 0.5 s.
    ASSERT_TRUE(play("wait 1.05\n"));
    EXPECT_EQ(rows[0]->getPosition(), engine::Vec2(480, 330));
    EXPECT_LT(rows[2]->getPositionX(), 480);
    ASSERT_TRUE(play("wait 0.4\n"));
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->getPosition(), engine::Vec2(480, ys[i])) << i;
}

TEST_F(CCLevelupLayerTest, TheCareerFormHasOneRowAndTheBannersNone) {
    CCLevelupLayer* career = open(CCLevelupLayer::createWithCareerLv(11));
    std::vector<engine::Sprite*> rows = bars(career);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(texts(rows[0]), (std::vector<std::string>{"球员等级:", "11", "--", "12"}));
    // Frees tag 20000 before the next form takes it.
    career->removeFromParent();
    EXPECT_TRUE(bars(open(CCLevelupLayer::createCareerGuild())).empty());
    running()->removeChildByTag(20000);
    CCLevelupLayer* buff = open(CCLevelupLayer::createWithTeamBuffLv(4));
    EXPECT_TRUE(bars(buff).empty());
    EXPECT_EQ(buff->iBuffLevel, 4);
    frames(1);
    EXPECT_NE(dump().find("buff_teamup_show.png"), std::string::npos);
}

TEST_F(CCLevelupLayerTest, ReachingLevelThirtyWithoutVipGivesTenAutomaticPlayers) {
    struct Row {
        int level;
        int vip;
        int autoCountAfter;
    };
    // Level and VIP must both match exactly: level 31 without VIP keeps its 3, so this is no "30
    // or above" rule.
    const Row rows[] = {{30, 0, 10}, {30, 1, 3}, {29, 0, 3}, {31, 0, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level * 100 + row.vip);
        role().iLevel = uint8_t(row.level);
        role().iVip = row.vip;
        role().iAutoCount = 3;
        // The result is never added to the scene, which shows that creating the pop-up is enough
        // to change the count.
        CCLevelupLayer::createWithLv(row.level - 1, 2);
        EXPECT_EQ(role().iAutoCount, row.autoCountAfter);
    }
}

TEST_F(CCLevelupLayerTest, TwoSparklesInARowNeverShareAPlace) {
    const std::function<CCLevelupLayer*()> forms[] = {[] { return CCLevelupLayer::createWithLv(29, 5); },
                                                      [] { return CCLevelupLayer::createWithTeamBuffLv(2); }};
    for (const auto& form : forms) {
        CCLevelupLayer* popup = open(form());
        // Just short of the 2 s at which the buff form removes itself, so popup is still attached
        // when its children are read.
        ASSERT_TRUE(play("wait 1.9\n"));
        const std::vector<engine::Vec2> places = sparkles(popup);
        ASSERT_GE(places.size(), 4u);
        for (size_t i = 1; i < places.size(); ++i) EXPECT_NE(places[i], places[i - 1]) << i;
        // The buff form counts its first place as taken already.
        if (popup->iForm == 4) { EXPECT_NE(places[0], engine::Vec2(580, 620)); }
        running()->removeChildByTag(20000);
    }
}

}  // namespace
