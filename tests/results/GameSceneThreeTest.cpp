#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../game/MatchSceneFixture.h"
#include "game/dev/EditorSprite.h"
#include "game/replay/GameInfoTabLayer.h"
#include "game/replay/GameClock.h"
#include "game/replay/GameSceneThree.h"
#include "game/replay/PlayerSprite.h"
#include "game/results/ThreeWinOrOverScene.h"
#include "label/TextHolder.h"
#include "net/records/MatchRecords.h"
#include "platform/MessageBox.h"

using replaytest::possession;

namespace {

constexpr uint16_t kThreeASide = 41003;

// Every way a possession ends on half a court, in an order the scene's own
// alternation of sides agrees with (side 1: the first team attacks).
// Players are one-based: attackers 1-3, defenders 4-6.
std::vector<WirePossession> firstPeriod() {
    WirePossession subs = possession(2, 0, 5, 0, 0, 0, 1);
    // A swap whatever the rotation field says; the second entry is beyond
    // what one possession may carry.
    subs.home = {{2, 4, 3}, {1, 5, 0}};
    subs.away = {{3, 5, 0}};
    return {
        possession(1, 2, 4, 0, 0, 0, 1),      // made two, assisted
        possession(3, 0, 5, 1, 3, 1, 0),      // missed, offensive rebound by 3
        possession(3, 0, 5, 0, 0, 29, 0, 2),  // second attack: made three
        possession(2, 1, 6, 1, 5, 2, 1),      // missed, defensive rebound by 5
        possession(1, 2, 4, 2, 0, 0, 0),      // blocked
        possession(1, 2, 5, 3, 0, 0, 1),      // pass to the passer stolen
        possession(2, 3, 6, 4, 0, 0, 0),      // pass to the attacker stolen
        subs,                                 // made, with substitutions
    };
}

std::vector<WirePossession> secondPeriod() {
    WirePossession helped = possession(1, 0, 4, 0, 0, 21, 1);
    helped.players[3] = 6;
    return {helped, possession(2, 3, 5, 0, 0, 22, 0), possession(3, 1, 6, 1, 4, 11, 1)};
}

class ThreeMatchTest : public matchtest::ThreeMatchSceneTest {
protected:
    std::string label(engine::Node* on, int tag) const {
        auto* text = on ? dynamic_cast<engine::TextHolder*>(on->getChildByTag(tag)) : nullptr;
        return text ? text->getString() : "<none>";
    }
    std::string scoreLabel(int tag) const { return label(game()->getChildByTag(GameClock::kTagBoard), tag); }
    int players() const {
        int n = 0;
        for (int j = 0; j < 10; ++j) n += game()->getPlayer(GameClass::kTagFirstPlayer + j) != nullptr;
        return n;
    }
    bool boxShown(const std::string& text) const {
        for (const auto& call : engine::MessageBox::calls())
            if (call.text == text && call.title == "错误") return true;
        return false;
    }
};

// The whole match at the fixed step: every possession is ended by its own
// action, once; the boards follow; the banner comes after the first period
// only; the substitution overlay after the made basket that carries one.
TEST_F(ThreeMatchTest, AWholeReplayReachesTheThreeASideResult) {
    auto report = replaytest::report(kThreeASide, 5, {firstPeriod(), secondPeriod()});
    ASSERT_NE(report, nullptr);
    report->bPvp = ThreeWinOrOverScene::kKindTasks;  // as the script writes it
    const int expected = matchtest::boxScore(*report);
    GameSceneThree* scene = open(std::move(report));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(calls.taken, 1);
    EXPECT_EQ(label(scene, GameClock::kTagClock), "05 : 00");
    constexpr long kPossessionCap = 60 * 20;  // frames one possession (with its overlays) may take
    int period = 0;
    int possessionNo = 0;
    long sinceChange = 0;
    int banners = 0;
    int overlays = 0;
    bool bannerUp = false;
    bool overlayUp = false;
    size_t steps = 0;
    while (result() == nullptr) {
        frames(1);
        ASSERT_LT(++sinceChange, kPossessionCap) << "stuck at period " << period << " possession " << possessionNo;
        if (result() != nullptr) break;
        EXPECT_LE(players(), 6);
        const bool banner = scene->getChildByTag(GameSceneThree::kTagBanner) != nullptr;
        if (banner && !bannerUp) {
            ++banners;
            EXPECT_EQ(players(), 0) << "the players leave with the period";
        }
        bannerUp = banner;
        const bool overlay = scene->getChildByTag(GameSceneThree::kTagTurn) != nullptr;
        if (overlay && !overlayUp) {
            ++overlays;
            // One swap a side: exactly offPos and onPos of the first entry.
            EXPECT_EQ(scene->secondTeam.cardAt(2), 3);
            EXPECT_EQ(scene->secondTeam.cardAt(4), 1);
            EXPECT_EQ(scene->secondTeam.cardAt(1), 0);
            EXPECT_EQ(scene->secondTeam.cardAt(3), 2);
            EXPECT_EQ(scene->firstTeam.cardAt(3), 4);
            EXPECT_EQ(scene->firstTeam.cardAt(5), 2);
        }
        overlayUp = overlay;
        if (scene->getQuarter() != period || scene->getPossession() != possessionNo) {
            if (scene->getQuarter() == period) EXPECT_EQ(scene->getPossession(), possessionNo + 1);
            else EXPECT_EQ(scene->getPossession(), 0);
            period = scene->getQuarter();
            possessionNo = scene->getPossession();
            ++steps;
            sinceChange = 0;
            EXPECT_EQ(scoreLabel(GameClock::kTagFirstScore), std::to_string(scene->getFirstScore()));
            EXPECT_EQ(scoreLabel(GameClock::kTagSecondScore), std::to_string(scene->getSecondScore()));
            EXPECT_EQ(label(scene, GameClock::kTagQuarter), period == 0 ? "1st" : "2nd");
        }
    }
    ThreeWinOrOverScene* over = result();
    EXPECT_EQ(over->iScore, expected);
    EXPECT_EQ(over->iMode, ThreeWinOrOverScene::kModeMatch);
    EXPECT_EQ(over->getZOrder(), GameSceneThree::kZOverlay);
    EXPECT_EQ(scene->getQuarter(), 2);
    EXPECT_EQ(label(scene, GameClock::kTagQuarter), "2nd");
    EXPECT_EQ(banners, 1);
    EXPECT_EQ(overlays, 1);
    EXPECT_EQ(steps, size_t(8 + 3 - 1));  // the result comes instead of the last step
    for (const std::string& line : logs.lines()) EXPECT_EQ(line.find("watchdog"), std::string::npos) << line;

    // The result's box-score button opens the three-a-side box score over the scene.
    ASSERT_TRUE(script("tap 1/2004/1000/3001/2000"));
    auto* box = dynamic_cast<GameInfoTabLayer*>(scene->getChildren().back());
    ASSERT_NE(box, nullptr) << dump();
    EXPECT_EQ(box->bThree, 1);
    EXPECT_EQ(box->getZOrder(), GameSceneThree::kZOverlay);
}

TEST_F(ThreeMatchTest, AMadeBasketScoresTwoAndModeTwentyNineThree) {
    // Side 1 is the first team, whose score is the left one (tag 2000).
    const std::vector<WirePossession> period = {possession(1, 0, 4, 0, 0, 0, 1), possession(2, 0, 5, 0, 0, 29, 0)};
    GameSceneThree* scene = open(replaytest::report(kThreeASide, 3, {period}));
    ASSERT_NE(scene, nullptr);
    long frame = 0;
    while (scene->getPossession() < 1 && frame++ < 60 * 20) frames(1);
    EXPECT_EQ(scene->getFirstScore(), 2);
    EXPECT_EQ(scoreLabel(GameClock::kTagFirstScore), "2");
    while (scene->getQuarter() < 1 && frame++ < 60 * 40) frames(1);
    EXPECT_EQ(scene->getSecondScore(), 3);
}

TEST_F(ThreeMatchTest, TheButtonsCutThePeriodsShort) {
    struct Row {
        const char* name;
        bool skip;         // "跳过比赛" (else "下一节")
        int pressesLeft;   // periods before the press
        bool banner;
    };
    const Row rows[] = {
        {"skip in the first period", true, 0, false},
        {"next period in the first", false, 0, true},
        {"next period in the second", false, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        allowSkipping();
        engine::MessageBox::reset();
        auto report = replaytest::report(kThreeASide, 5, {firstPeriod(), secondPeriod()});
        const int expected = matchtest::boxScore(*report);
        GameSceneThree* scene = open(std::move(report));
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(script("frames 30"));
        if (row.pressesLeft == 1) {
            ASSERT_TRUE(script("tap 1/8888/8000"));
            ASSERT_EQ(scene->getQuarter(), 1);
            ASSERT_TRUE(script("wait 3"));
        }
        ASSERT_TRUE(script(row.skip ? "tap 1/8888/9000" : "tap 1/8888/8000"));
        EXPECT_EQ(scene->getChildByTag(GameSceneThree::kTagBanner) != nullptr, row.banner);
        EXPECT_EQ(result() != nullptr, !row.banner);
        if (row.skip) {
            ASSERT_NE(result(), nullptr);
            EXPECT_EQ(result()->iScore, expected);
            EXPECT_EQ(result()->iMode, 1000);
            // The skipped substitution lists are cut to one entry, and said so.
            EXPECT_TRUE(boxShown("主队换人人数超过1"));
            EXPECT_FALSE(boxShown("客队换人人数超过1"));
        }
    }
}

TEST_F(ThreeMatchTest, AQuickAttackIsNotPlayedOnHalfACourt) {
    const std::vector<WirePossession> period = {possession(1, 0, 4, 0, 0, 0, 1, 1), possession(2, 0, 5, 0, 0, 0, 0)};
    GameSceneThree* scene = open(replaytest::report(kThreeASide, 3, {period}));
    ASSERT_NE(scene, nullptr);
    long frame = 0;
    while (result() == nullptr && frame++ < 60 * 60) frames(1);
    ASSERT_NE(result(), nullptr);
    // Ended at once, with the made basket's bookkeeping; the next one plays.
    EXPECT_EQ(scene->getFirstScore(), 2);
    EXPECT_EQ(scene->getSecondScore(), 2);
    int watchdogLines = 0;
    for (const std::string& line : logs.lines()) watchdogLines += line.find("watchdog") != std::string::npos;
    EXPECT_EQ(watchdogLines, 1);
}

TEST_F(ThreeMatchTest, AWayPointIsTheSameScreenPointForBothSidesAndPeriods) {
    const std::vector<WirePossession> first = {possession(1, 0, 4, 2, 0, 0, 1), possession(1, 0, 4, 2, 0, 0, 0)};
    const std::vector<WirePossession> second = {possession(1, 0, 4, 2, 0, 0, 0)};
    GameSceneThree* scene = open(replaytest::report(kThreeASide, 3, {first, second}));
    ASSERT_NE(scene, nullptr);
    // Script 0's first way point is (300, 150) of the 960 x 640 layout.
    const engine::Vec2 expected(kWinWidth / 2 + (300 - 480), kWinHeight / 2 + (150 - 320));
    std::vector<std::pair<int, int>> seen;  // (period, side) while it was checked
    long frame = 0;
    while (result() == nullptr && frame++ < 60 * 60) {
        frames(1);
        auto* script0 = dynamic_cast<EditorSprite*>(scene->getChildByTag(GameSceneThree::kTagScripts));
        if (!scene->isPossessionLive() || !script0 || !script0->bLoaded) continue;
        const std::pair<int, int> now(scene->getQuarter(), scene->getAttackSide());
        if (!seen.empty() && seen.back() == now) continue;
        seen.push_back(now);
        EXPECT_FLOAT_EQ(script0->arrScreenPoint[0].x, expected.x);
        EXPECT_FLOAT_EQ(script0->arrScreenPoint[0].y, expected.y);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 1}, {0, 0}, {1, 0}}));
}

}  // namespace
