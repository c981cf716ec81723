#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "MatchSceneFixture.h"
#include "game/replay/GameClock.h"
#include "game/replay/MeterLayer.h"
#include "game/replay/PlayerSprite.h"
#include "game/replay/TurnLayer.h"
#include "game/results/WinOrOverScene.h"
#include "game/replay/GameInfoTabLayer.h"
#include "game/replay/VsLayer.h"
#include "net/CCQueue.h"
#include "net/records/MatchRecords.h"
#include "platform/Clock.h"
#include "platform/Random.h"

using matchtest::MatchSceneTest;
using replaytest::possession;

namespace {

constexpr uint16_t kFullCourt = 43001;

// Every way a possession ends, in an order the scene's own alternation of
// sides agrees with (side 1: the first team attacks).
std::vector<WirePossession> everyEnding() {
    WirePossession subs = possession(2, 0, 7, 0, 0, 0, 0);
    subs.home = {{2, 7, 0}};
    WirePossession helped = possession(4, 3, 9, 0, 0, 10, 1);
    helped.players[3] = 8;
    return {
        possession(1, 2, 6, 0, 0, 0, 1),      // made two, assisted
        possession(3, 0, 8, 1, 3, 1, 0),      // missed fadeaway, offensive rebound by 3
        possession(3, 0, 8, 0, 0, 29, 0, 2),  // second attack: made three
        possession(2, 1, 7, 1, 8, 2, 1),      // missed floater, defensive rebound by 8
        possession(1, 2, 6, 0, 0, 20, 0, 1),  // quick attack: made dunk
        possession(5, 0, 10, 2, 0, 0, 1),     // blocked
        possession(1, 2, 7, 3, 0, 0, 0),      // pass to the passer stolen
        possession(2, 4, 8, 4, 0, 0, 1),      // pass to the attacker stolen
        subs,                                 // made, with a substitution
        helped,                               // made lay-up with a help defender
    };
}

std::vector<std::vector<WirePossession>> fullMatch() {
    std::vector<WirePossession> later = {possession(1, 0, 6, 0, 0, 21, 1), possession(2, 3, 7, 0, 0, 22, 0),
                                         possession(4, 5, 9, 1, 6, 11, 1)};
    return {everyEnding(), later, later, later};
}

TEST_F(MatchSceneTest, SkipButtonGoesStraightToTheResultWithEveryMadeBasket) {
    allowSkipping();
    auto report = replaytest::report(kFullCourt, 10, fullMatch());
    ASSERT_NE(report, nullptr);
    const int expected = matchtest::boxScore(*report);
    const MSG_GAMEINFO_RESPONSE_LIST* handed = report.get();
    GameScene* scene = open(std::move(report));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(calls.taken, 1);
    EXPECT_EQ(intro->getParent(), scene) << "the intro stays over the court until the match starts";
    EXPECT_EQ(intro->getZOrder(), GameScene::kZOverlay);
    ASSERT_TRUE(script("frames 30"));
    EXPECT_EQ(calls.opened, 1);
    EXPECT_EQ(scene->getChildByTag(GameScene::kZOverlay), nullptr);
    EXPECT_NE(running()->getTag(), 0);
    EXPECT_EQ(running()->getTag(), GameScene::kSceneTag);

    ASSERT_TRUE(script("tap 1/8888/9000"));
    WinOrOverScene* over = result();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->iScore, expected);
    EXPECT_EQ(over->iMode, WinOrOverScene::kModeMatch);
    EXPECT_EQ(over->pReport, handed);
    EXPECT_EQ(over->getZOrder(), GameScene::kZOverlay);
    EXPECT_EQ(scene->getChildByTag(GameScene::kTagBanner), nullptr) << "skipping the match shows no banner";
    EXPECT_EQ(scene->getQuarter(), 4);
    EXPECT_EQ(scoreLabel(GameClock::kTagFirstScore), std::to_string(expected / 10000));
    EXPECT_EQ(scoreLabel(GameClock::kTagSecondScore), std::to_string(expected % 10000));
}

TEST_F(MatchSceneTest, WithoutRechargeThereIsNoSkipButtonButNextQuarterFastForwards) {
    auto report = replaytest::report(kFullCourt, 10, fullMatch());
    const int expected = matchtest::boxScore(*report);
    GameScene* scene = open(std::move(report));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(script("frames 30"));
    EXPECT_FALSE(script("tap 1/8888/9000"));
    for (int quarter = 1; quarter <= 3; ++quarter) {
        SCOPED_TRACE(quarter);
        ASSERT_TRUE(script("tap 1/8888/8000"));
        auto* banner = dynamic_cast<MeterLayer*>(scene->getChildByTag(GameScene::kTagBanner));
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->iQuarter, quarter - 1) << "the banner announces quarter " << quarter + 1;
        EXPECT_EQ(scene->getQuarter(), quarter);
        ASSERT_TRUE(script("wait 2.1"));
        EXPECT_EQ(scene->getChildByTag(GameScene::kTagBanner), nullptr);
        EXPECT_TRUE(scene->isPossessionLive()) << "the next quarter plays";
    }
    ASSERT_TRUE(script("tap 1/8888/8000"));
    ASSERT_NE(result(), nullptr) << "the fourth quarter's end is the match's";
    EXPECT_EQ(result()->iScore, expected);
    EXPECT_EQ(scene->getChildByTag(GameScene::kTagBanner), nullptr);
}

// The whole match at the fixed step: every possession is ended by its own
// action, once, the score boards follow, banners come between quarters and
// the substitution overlay only after the made basket that carries one.
TEST_F(MatchSceneTest, FullReplayEndsEveryPossessionOnceAndScoresAsTheSkipPath) {
    auto report = replaytest::report(kFullCourt, 10, fullMatch());
    const int expected = matchtest::boxScore(*report);
    GameScene* scene = open(std::move(report));
    ASSERT_NE(scene, nullptr);
    constexpr long kPossessionCap = 60 * 20;  // frames one possession (with its overlays) may take
    int quarter = 0;
    int possession = 0;
    long sinceChange = 0;
    int banners = 0;
    int overlays = 0;
    bool bannerUp = false;
    bool overlayUp = false;
    std::vector<std::pair<int, int>> seen;
    while (result() == nullptr) {
        frames(1);
        ASSERT_LT(++sinceChange, kPossessionCap) << "stuck at quarter " << quarter << " possession " << possession;
        if (result() != nullptr) break;
        const bool banner = scene->getChildByTag(GameScene::kTagBanner) != nullptr;
        if (banner && !bannerUp) ++banners;
        bannerUp = banner;
        const bool overlay = scene->getChildByTag(GameScene::kTagTurn) != nullptr;
        if (overlay && !overlayUp) {
            ++overlays;
            ASSERT_NE(scene->pCurrent, nullptr);
            EXPECT_EQ(scene->pCurrent->iResult, 0) << "substitutions show after made baskets only";
            EXPECT_GT(scene->pCurrent->iHomeTurnNum + scene->pCurrent->iAwayTurnNum, 0);
        }
        overlayUp = overlay;
        if (scene->getQuarter() != quarter || scene->getPossession() != possession) {
            // One step at a time: a doubled end callback would skip a possession.
            if (scene->getQuarter() == quarter) EXPECT_EQ(scene->getPossession(), possession + 1);
            else EXPECT_EQ(scene->getPossession(), 0);
            quarter = scene->getQuarter();
            possession = scene->getPossession();
            seen.emplace_back(quarter, possession);
            sinceChange = 0;
            if (quarter < 4) {
                EXPECT_EQ(scoreLabel(GameClock::kTagFirstScore), std::to_string(scene->getFirstScore()));
                EXPECT_EQ(scoreLabel(GameClock::kTagSecondScore), std::to_string(scene->getSecondScore()));
            }
        }
    }
    EXPECT_EQ(result()->iScore, expected);
    EXPECT_EQ(banners, 3);
    EXPECT_EQ(overlays, 1);
    EXPECT_EQ(seen.size(), size_t(10 + 3 * 3 - 1));  // the result comes instead of the last step
    for (const std::string& line : logs.lines())
        EXPECT_EQ(line.find("watchdog"), std::string::npos) << line;
}

// Reports the replay cannot play end with a result all the same: the
// watchdog ends what nothing else ends, with a log line.
TEST_F(MatchSceneTest, MalformedReportsStillReachTheResult) {
    WirePossession unknownKind = possession(1, 0, 6, 0, 0, 0, 1, 7);
    WirePossession outOfRange = possession(9, 0, 6, 0, 0, 0, 1);
    WirePossession noShot = possession(1, 0, 6, 0, 0, 5, 1);  // code 3005: no shot motion
    WirePossession nobodyRebounds = possession(1, 0, 6, 1, 0, 0, 1);
    WirePossession quickFirst = possession(1, 0, 6, 0, 0, 0, 1, 1);
    // The result's score, read off the rows by hand: a made basket the box
    // score could credit to nobody scores nothing.
    struct Row {
        const char* name;
        std::vector<std::vector<WirePossession>> periods;
        bool watchdog;
        int score;
    };
    const Row rows[] = {
        {"an unknown possession kind", {{unknownKind, possession(1, 0, 6, 0, 0, 0, 0)}}, true, 20002},
        {"numbers out of range", {{outOfRange}, {outOfRange}}, true, 0},
        {"a shot that never starts", {{noShot}}, true, 20000},
        {"a miss nobody rebounds", {{nobodyRebounds}}, true, 0},
        {"a quarter opening with a quick attack", {{}, {quickFirst}}, true, 20000},
        {"empty quarters", {}, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const size_t before = logs.lines().size();
        auto report = replaytest::report(kFullCourt, 10, row.periods);
        ASSERT_NE(report, nullptr);
        const int expected = row.score;
        GameScene* scene = open(std::move(report));
        ASSERT_NE(scene, nullptr);
        long frame = 0;
        while (result() == nullptr && frame < 60 * 60) {
            frames(1);
            ++frame;
        }
        ASSERT_NE(result(), nullptr);
        EXPECT_EQ(result()->iScore, expected);
        bool logged = false;
        const std::vector<std::string> lines = logs.lines();
        for (size_t i = before; i < lines.size(); ++i) logged |= lines[i].find("watchdog") != std::string::npos;
        EXPECT_EQ(logged, row.watchdog);
    }
}

TEST_F(MatchSceneTest, TheSceneTakesOnlyAReportItsIntroHandsOver) {
    // A record of another type is no report, whatever a script wrote into it.
    auto other = std::make_unique<MSG_ROLEINFO_RESPONSE>();
    EXPECT_EQ(open(std::move(other)), nullptr);
    EXPECT_EQ(calls.taken, 1);
    EXPECT_EQ(open(nullptr), nullptr);

    // A dungeon report is a report, by its type.
    FrameBuilder b = ordinaryReport(45001, 5, 1, possession(1, 0, 6, 0, 0, 29, 1));
    b.u8(3).u8(1).u8(0).text16("");
    auto dungeon = decodeAs<MSG_DUNGEON_GAME_RESPONSE>(b.frame());
    ASSERT_NE(dungeon, nullptr);
    dungeon->bPvp = 0;
    allowSkipping();
    ASSERT_NE(open(std::move(dungeon)), nullptr);
    ASSERT_TRUE(script("frames 30\ntap 1/8888/9000"));
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(result()->iScore, 4 * 30000);
}

}  // namespace

namespace {

std::vector<std::string> tunes() {
    std::vector<std::string> out;
    for (const auto& e : engine::AudioEngine::getInstance()->events())
        if (e.kind == engine::AudioEngine::EventKind::PlayMusic) out.push_back(e.file);
    return out;
}

// The wall clock decides when a tune has run out; the test steps it.
struct SteppedClock {
    SteppedClock() {
        engine::Clock::setSource([this] { return now; });
    }
    ~SteppedClock() { engine::Clock::reset(); }
    int64_t now = 1700000000000;
};

TEST_F(MatchSceneTest, TheMatchTunesTakeTurnsAndTheMenuTuneComesBackAfterwards) {
    engine::SettingsStore::getInstance()->setBoolForKey("bMusic", true);
    SteppedClock clock;
    engine::Random::seed(7);
    GameScene* scene = open(replaytest::report(kFullCourt, 10, fullMatch()));
    ASSERT_NE(scene, nullptr);
    frames(2);
    EXPECT_EQ(scene->iBgTrack, 3);
    const size_t before = tunes().size();
    clock.now += 15000;  // the third tune lasts 16 s
    frames(6);
    EXPECT_EQ(tunes().size(), before);
    clock.now += 1000;
    frames(6);
    const std::vector<std::string> after = tunes();
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_EQ(after.back(), "bg_game" + std::to_string(scene->iBgTrack) + ".mp3");
    EXPECT_NE(scene->iBgTrack, 3) << "another tune than the one that ended";
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    frames(2);
    EXPECT_EQ(tunes().back(), "bg_main.mp3");
}

// The pre-match screen built from the queue hands over the record it showed,
// even when a newer one came in meanwhile; the newer one stays queued.
TEST_F(MatchSceneTest, TheSceneTakesTheRecordThePreMatchScreenShowedNotTheNewest) {
    auto report = replaytest::report(kFullCourt, 10, fullMatch());
    const MSG_GAMEINFO_RESPONSE_LIST* shown = report.get();
    CCQueue::shareCCQueue()->pushMsg(std::move(report));
    VsLayer* vs = VsLayer::createByLua();
    ASSERT_NE(vs, nullptr);
    screen->addChild(vs, 5);
    auto newer = std::make_unique<MSG_ROLEINFO_RESPONSE>();
    const MSG_HEAD* later = newer.get();
    CCQueue::shareCCQueue()->pushMsg(std::move(newer));
    ASSERT_TRUE(script("wait 2.5"));
    ASSERT_NE(game(), nullptr) << "the pre-match screen started the match";
    EXPECT_EQ(game()->pReport.get(), shown);
    EXPECT_EQ(CCQueue::shareCCQueue()->getCurrentMsg(), later);
}

// The result layer's box-score button reaches the scene's own box score.
TEST_F(MatchSceneTest, TheBoxScoreOpensOverTheFinishedMatch) {
    allowSkipping();
    GameScene* scene = open(replaytest::report(kFullCourt, 10, fullMatch()));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(script("frames 30\ntap 1/8888/9000"));
    ASSERT_NE(result(), nullptr);
    static_cast<GameClass*>(scene)->showGameInfo();
    GameInfoTabLayer* box = nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* found = dynamic_cast<GameInfoTabLayer*>(child)) box = found;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getZOrder(), GameScene::kZOverlay);
    EXPECT_EQ(box->gameDate.arrTeam[GameDate::kFirstTeam].sName, "Away");
}

}  // namespace

namespace {

// A possession the court cannot play, in the middle of a quarter: the
// watchdog ends it, and the side, the holder and the inbound of the next one
// are what its record says. The second team (side 0) attacks it, after the
// first team's opening basket.
TEST_F(MatchSceneTest, AWatchdogEndingInMidQuarterHandsTheBallAsTheRecordSays) {
    constexpr uint8_t kUnknownKind = 7;
    struct Row {
        const char* what;
        WirePossession record;
        int side;
        int holder;
        bool inbound;
    };
    WirePossession stolenFromAttacker = possession(5, 1, 7, 4, 0, 0, 0, kUnknownKind);
    const Row rows[] = {
        {"made", possession(1, 0, 6, 0, 0, 29, 0, kUnknownKind), 1, 0, true},
        {"offensive rebound by 4", possession(1, 0, 6, 1, 4, 0, 0, kUnknownKind), 0, 3, false},
        {"defensive rebound by 8", possession(1, 0, 6, 1, 8, 0, 0, kUnknownKind), 1, 2, false},
        {"a miss nobody rebounds", possession(1, 0, 6, 1, 0, 0, 0, kUnknownKind), 1, 0, false},
        {"blocked by 9", possession(1, 0, 9, 2, 0, 0, 0, kUnknownKind), 1, 3, false},
        {"the pass to passer 2 stolen", possession(4, 2, 7, 3, 0, 0, 0, kUnknownKind), 1, 1, false},
        {"the pass to attacker 5 stolen", stolenFromAttacker, 1, 4, false},
        {"a result the court does not know", possession(1, 0, 6, 6, 0, 0, 0, kUnknownKind), 1, 0, false},
        {"a quick attack without its tactic, its rebounder byte an attacker", possession(1, 0, 7, 1, 2, 0, 0, 1), 1, 1,
         false},
    };
    ASSERT_EQ(std::remove((dir + "TacticsQuick1.plist").c_str()), 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        WirePossession next = possession(2, 0, 7, 1, 7, 0, uint8_t(row.side));
        auto report = replaytest::report(kFullCourt, 10,
                                         {{possession(1, 0, 6, 0, 0, 0, 1), row.record, next, next}, {}, {}, {}});
        ASSERT_NE(report, nullptr);
        GameScene* scene = open(std::move(report));
        ASSERT_NE(scene, nullptr);
        long frame = 0;
        while (!(scene->getPossession() == 2 && scene->isPossessionLive()) && frame < 60L * 60) {
            frames(1);
            ++frame;
        }
        ASSERT_EQ(scene->getPossession(), 2);
        EXPECT_EQ(scene->iAttackSide, row.side);
        EXPECT_EQ(scene->iBallHolder, row.holder);
        EXPECT_EQ(scene->bInbound, row.inbound);
        EXPECT_EQ(scene->getFirstScore(), 2);
        EXPECT_EQ(scene->getSecondScore(), row.record.result == 0 ? 3 : 0);
    }
}

// "下一节" pressed while a basket's substitution overlay is up: the basket
// counts once, and the next quarter starts from its own first record.
TEST_F(MatchSceneTest, SkippingAQuarterUnderTheSubstitutionOverlayCountsItsBasketOnce) {
    WirePossession subs = possession(1, 0, 6, 0, 0, 0, 1);
    subs.home = {{2, 7, 0}};
    const std::vector<WirePossession> second = {possession(2, 0, 7, 0, 0, 29, 0), possession(1, 0, 6, 1, 6, 0, 1)};
    auto report = replaytest::report(kFullCourt, 10, {{subs, possession(1, 0, 6, 0, 0, 0, 0)}, second, {}, {}});
    ASSERT_NE(report, nullptr);
    const MSG_GAMEINFO_RESPONSE* secondQuarter = &report->arrMatter[1].arrGameInfo[0];
    GameScene* scene = open(std::move(report));
    ASSERT_NE(scene, nullptr);
    long frame = 0;
    while (!scene->isPossessionLive() && frame < 60L * 30) {
        frames(1);
        ++frame;
    }
    // The finger is down on the button before the overlay opens: the
    // button has the touch, and it comes up over the overlay.
    const std::string at = std::to_string(kWinWidth - 150) + " 35";
    ASSERT_TRUE(script("down " + at));
    while (scene->getChildByTag(GameScene::kTagTurn) == nullptr && frame < 60L * 30) {
        frames(1);
        ++frame;
    }
    ASSERT_NE(scene->getChildByTag(GameScene::kTagTurn), nullptr) << "the overlay of the first basket";
    EXPECT_EQ(scene->getFirstScore(), 2);
    ASSERT_TRUE(script("up " + at + "\nframes 1"));
    EXPECT_EQ(scene->getQuarter(), 1);
    EXPECT_EQ(scene->getFirstScore(), 2);
    EXPECT_EQ(scene->getSecondScore(), 2) << "the quarter's second basket, skipped";
    EXPECT_EQ(scene->getChildByTag(GameScene::kTagTurn), nullptr) << "the overlay went with its quarter";
    while (!scene->isPossessionLive() && frame < 60L * 30) {
        frames(1);
        ++frame;
    }
    EXPECT_EQ(scene->getPossession(), 0);
    EXPECT_EQ(scene->pCurrent, secondQuarter);
}

}  // namespace
