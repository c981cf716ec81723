#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../public/ToolkitFixture.h"
#include "ReplayFixtures.h"
#include "game/replay/BasketSprite.h"
#include "game/replay/GameClass.h"
#include "game/replay/PlayerSprite.h"
#include "game/replay/TeamGameDate.h"
#include "label/TextLabel.h"
#include "net/records/MatchRecords.h"
#include "platform/PlistReader.h"
#include "public/tables/PlayerAttributeUtils.h"

using engine::Vec2;

namespace {

// The scene as the actions see it: side 1 (the first team attacks), and the
// end callbacks counted.
class EndCounter : public GameClass {
public:
    static EndCounter* create() { return engine::createAutoreleased<EndCounter>(); }
    void chgAttackTeam(engine::Node*, engine::Node* shooter) override {
        ++shotEnds;
        lastShooter = shooter;
    }
    void attackAgain() override { ++again; }
    void chgAttackTeamByOther() override { ++turnovers; }
    int getAttackSide() const override { return 1; }
    bool isQuarterStarted() const override { return true; }
    const TeamGameDate* getTeamDate(bool firstTeam) const override { return firstTeam ? &first : &second; }
    int shotEnds = 0;
    int again = 0;
    int turnovers = 0;
    engine::Node* lastShooter = nullptr;
    TeamGameDate first;
    TeamGameDate second;
};

class PlayerActionTest : public toolkittest::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        PlayerAttributeUtils::destoryPlist();
        for (int colour = 1; colour <= 7; ++colour) image("gcard_" + std::to_string(colour) + ".png", 60, 80);
        for (const char* picture : {"image11.png", "image13.png", "image16.png", "300.png"}) image(picture, 12, 12);
        // Skill 300 (the first team's first card has it in its third slot)
        // shows when a shot starts with nothing before it (trigger 5).
        engine::Value::Dictionary skill;
        skill["quality"] = 2;
        skill["show_time"] = 5;
        engine::Value::Dictionary skills;
        skills["300"] = engine::Value(skill);
        write("Skill.plist", engine::PlistReader::toXml(engine::Value(skills)));
        start();
        engine::SettingsStore::getInstance()->setBoolForKey("bAudio", true);
        game = EndCounter::create();
        screen->addChild(game, 0, 555);
        game->setReport(replaytest::report(43001, 10, {}));
        game->first = TeamGameDate::fromReport(*game->pReport, true);
        game->second = TeamGameDate::fromReport(*game->pReport, false);
        record.arrPlayer[0] = 0;  // the shooter, tag 100005
        record.arrPlayer[1] = 0;
        record.arrPlayer[2] = 5;  // his defender, tag 100000
        record.arrPlayer[3] = MSG_GAMEINFO_RESPONSE::kNobody;
        game->pCurrent = &record;
        // Ten players: the first team attacks the right basket.
        for (int j = 0; j < 10; ++j) {
            const bool firstTeam = j >= 5;
            const MSG_GAMECARD_INFO& c = firstTeam ? game->pReport->arrAwayCard[size_t(j - 5)]
                                                   : game->pReport->arrHomeCard[size_t(j)];
            PlayerSprite* p = PlayerSprite::createWithMsg(c, firstTeam ? -1 : 1, !firstTeam);
            ASSERT_NE(p, nullptr);
            p->setGame(game);
            p->setAnchorPoint(Vec2(0.5f, 0));
            p->setPosition(500 + 40 * float(j % 5), 150 + 20 * float(j));
            p->pRecord = &record;
            game->addChild(p, 10, 100000 + j);
            players.push_back(p);
        }
        shooter()->setPosition(800, 300);
        players[0]->setPosition(760, 300);  // the defender, in reach
    }
    void TearDown() override {
        PlayerAttributeUtils::destoryPlist();
        ToolkitTest::TearDown();
    }
    PlayerSprite* shooter() const { return players[5]; }
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (const auto& e : engine::AudioEngine::getInstance()->events())
            if (e.kind == engine::AudioEngine::EventKind::PlayEffect) out.push_back(e.file);
        return out;
    }
    bool played(const std::string& file) const {
        for (const std::string& e : effects())
            if (e == file) return true;
        return false;
    }
    bool floating(const std::string& text) const {
        for (engine::Node* child : game->getChildren())
            if (auto* label = dynamic_cast<engine::TextLabel*>(child))
                if (label->getString() == text) return true;
        return false;
    }
    int holderOfBall() const {
        for (PlayerSprite* p : players)
            if (p->heldBall() != nullptr) return p->getTag();
        return 0;
    }
    EndCounter* game = nullptr;
    MSG_GAMEINFO_RESPONSE record;
    std::vector<PlayerSprite*> players;
};

// How each shot ends its possession: the shot motion always reports its end
// (the scene scores made baskets only), a miss goes on to the rebound, a
// blocked shot to the defender's block.
TEST_F(PlayerActionTest, EveryShotEndsThePossessionThroughItsOwnCallback) {
    struct Row {
        int code;
        int result;
        int rebounder;
        int shotEnds, again, turnovers;
        int ballWith;       // player tag holding the ball at the end (0: nobody)
        const char* sound;  // the ending's own sound
    };
    const Row rows[] = {
        {3000, 0, 0, 1, 0, 0, 0, "sound_in.mp3"},          // jump shot in
        {3029, 0, 0, 1, 0, 0, 0, "sound_in.mp3"},          // three-pointer, played as a jump shot
        {3001, 1, 2, 1, 1, 0, 100007, "sound_bound.mp3"},  // fadeaway missed, offensive rebound
        {3002, 1, 7, 1, 0, 1, 100002, "sound_bound.mp3"},  // floater missed, defensive rebound
        {3003, 2, 0, 1, 0, 1, 100000, "sound_closeover.mp3"},
        {3010, 0, 0, 1, 0, 0, 0, "sound_in.mp3"},
        {3011, 0, 0, 1, 0, 0, 0, "sound_in.mp3"},  // euro step, then the lay-up
        {3020, 0, 0, 1, 0, 0, 0, "sound_dunk.mp3"},
        {3021, 1, 8, 1, 0, 1, 100003, "sound_bound.mp3"},
        {3022, 0, 0, 1, 0, 0, 0, "sound_dunk.mp3"},
        {3023, 0, 0, 1, 0, 0, 0, "sound_dunk.mp3"},  // standing dunk
        {3024, 0, 0, 1, 0, 0, 0, "sound_dunk.mp3"},
        {3026, 0, 0, 1, 0, 0, 0, "sound_dunk.mp3"},
        {3027, 0, 0, 1, 0, 0, 0, "sound_dunk.mp3"},
        {3028, 0, 0, 1, 0, 0, 0, "sound_dunk.mp3"},
        {3005, 0, 0, 0, 0, 0, 100005, nullptr},  // no such shot: nothing happens
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        game->shotEnds = game->again = game->turnovers = 0;
        engine::AudioEngine::getInstance()->clearEvents();
        for (PlayerSprite* p : players) p->removeChildByTag(PlayerSprite::kTagBall, true);
        game->removeChildByTag(GameClass::kTagBall, true);
        record.iResult = uint8_t(row.result);
        record.iExtraPlayer = uint8_t(row.rebounder);
        record.iPlayArg2 = uint8_t(row.code - 3000);
        shooter()->stopAllActions();
        shooter()->setPosition(800, 300);
        shooter()->iActionCode = 2005;
        shooter()->addBasket();
        shooter()->doAction(row.code);
        bool blockText = false;
        for (int f = 0; f < 60 * 5; ++f) {
            frames(1);
            blockText |= floating("盖帽");
        }
        EXPECT_EQ(game->shotEnds, row.shotEnds);
        EXPECT_EQ(game->again, row.again);
        EXPECT_EQ(game->turnovers, row.turnovers);
        EXPECT_EQ(holderOfBall(), row.ballWith);
        if (row.sound != nullptr) {
            EXPECT_TRUE(played(row.sound)) << row.sound;
        }
        if (row.shotEnds == 1) {
            EXPECT_EQ(game->lastShooter, shooter());
        }
        if (row.result == 0 && row.shotEnds == 1) {
            EXPECT_EQ(game->getChildByTag(GameClass::kTagBall), nullptr) << "in and gone";
        }
        if (row.result == 2) {
            EXPECT_TRUE(blockText);
        }
    }
}

TEST_F(PlayerActionTest, AMissLandsBesideTheRimAndEvenAShortReboundTakesItsTime) {
    record.iResult = 1;
    record.iExtraPlayer = 7;  // defensive: tag 100002
    record.iPlayArg2 = 0;
    PlayerSprite* rebounder = players[2];
    const Vec2 rim = shooter()->getShootPoint();
    rebounder->setPosition(rim.x + 25, rim.y + 22 - rebounder->getContentSize().height - 30);  // right under the miss
    shooter()->addBasket();
    shooter()->doAction(3000);
    // The rebound starts where the miss lands.
    const auto rebounding = [&] {
        for (const std::string& call : shooter()->recordedCalls())
            if (call == "doRebound") return true;
        return false;
    };
    long frame = 0;
    Vec2 landed;
    while (!rebounding() && frame < 600) {
        frames(1);
        ++frame;
    }
    ASSERT_TRUE(rebounding());
    if (engine::Node* ball = game->getChildByTag(GameClass::kTagBall)) landed = ball->getPosition();
    // The first team attacks the right basket (direction -1): 25 to the left.
    EXPECT_NEAR(landed.x, rim.x - 25, 0.5f);
    EXPECT_NEAR(landed.y, rim.y + 22, 0.5f);
    // 0.3 s at least to the rebounder, who catches 0.1 s before and lands 0.5 s later.
    long toEnd = 0;
    while (game->turnovers == 0 && toEnd < 600) {
        frames(1);
        ++toEnd;
    }
    EXPECT_NEAR(double(toEnd), 60 * 0.7, 3);
    EXPECT_EQ(rebounder->iActionCode, 7003);
}

TEST_F(PlayerActionTest, OnlyTheBallCarrierActsButTheDefenderContests) {
    record.iResult = 0;
    shooter()->doAction(3000);  // no ball
    frames(120);
    EXPECT_EQ(game->shotEnds, 0);
    PlayerSprite* defender = players[0];
    defender->doAction(3030);
    EXPECT_EQ(defender->iActionCode, 3030);
    frames(60);
    // Up 50 and 30 back from the shooter, then straight down.
    EXPECT_NEAR(defender->getPosition().distance(Vec2(760 - 30, 300)), 0, 0.5f) << "jumped and landed";
    players[1]->setPosition(100, 100);
    players[1]->iActionCode = 2005;
    players[1]->doAction(3030);
    EXPECT_EQ(players[1]->iActionCode, 3030) << "the code is taken";
    frames(30);
    EXPECT_EQ(players[1]->getPosition(), Vec2(100, 100)) << "too far from the shooter to jump";
}

TEST_F(PlayerActionTest, PassesLandWithTheReceiverAndStealsTakeTheBall) {
    PlayerSprite* passer = players[6];
    PlayerSprite* receiver = players[7];
    passer->addBasket();
    const float flight = passer->doPassByTime(100, receiver, receiver->getPosition() + Vec2(0, 40), 0.4f);
    EXPECT_FLOAT_EQ(flight, 0.4f);
    ASSERT_NE(game->getChildByTag(GameClass::kTagBall), nullptr) << "in the air";
    frames(60 * 0.5 + 2);
    EXPECT_EQ(holderOfBall(), receiver->getTag());
    EXPECT_EQ(receiver->iBallState, PlayerSprite::kHeldLow);
    EXPECT_EQ(receiver->recordedCalls().back(), "addSkillEffect 27") << "the arrival's skill check";

    // The thief takes the ball wherever it is and the possession changes.
    PlayerSprite* thief = players[3];
    thief->doSteal();
    EXPECT_EQ(holderOfBall(), thief->getTag());
    EXPECT_TRUE(floating("抢断"));
    EXPECT_TRUE(played("sound_steal.mp3"));
    EXPECT_EQ(game->turnovers, 0);
    frames(60 * 0.4 + 2);
    EXPECT_EQ(game->turnovers, 1);

    // A passer without the ball throws nothing.
    passer->doPassByTime(101, receiver, receiver->getPosition(), 0.3f);
    EXPECT_EQ(game->getChildByTag(GameClass::kTagBall), nullptr);
}

TEST_F(PlayerActionTest, ASkillShowsAtItsTriggerWithItsIconAndSound) {
    // The shot cascade stops at trigger 5, the first team's first card's skill.
    record.iResult = 0;
    shooter()->addBasket();
    shooter()->doAction(3000);
    const std::vector<std::string>& calls = shooter()->recordedCalls();
    std::vector<int> tried;
    for (const std::string& c : calls)
        if (c.rfind("addSkillEffect ", 0) == 0) tried.push_back(std::stoi(c.substr(15)));
    EXPECT_EQ(tried, (std::vector<int>{28, 14, 19, 5}));
    EXPECT_TRUE(played("sound_skill.mp3"));
    bool icon = false;
    for (engine::Node* child : shooter()->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite != nullptr && sprite->getTexture() != nullptr &&
            sprite->getTexture()->getKey().find("300.png") != std::string::npos)
            icon = true;
    }
    EXPECT_TRUE(icon);
    // A player whose cards carry no such skill shows nothing and goes on.
    EXPECT_FALSE(players[0]->addSkillEffect(5));
}

}  // namespace

namespace {

// A bounce pass bounces halfway, and 30% further across, between where the
// passer stands and the point, wherever the ball sits in his hands.
TEST_F(PlayerActionTest, ABouncePassBouncesBetweenThePasserAndThePoint) {
    PlayerSprite* passer = players[6];
    PlayerSprite* receiver = players[7];
    passer->setPosition(400, 300);
    passer->addBasket();
    passer->doPassByTime(101, receiver, Vec2(600, 340), 0.4f);
    engine::Node* ball = game->getChildByTag(GameClass::kTagBall);
    ASSERT_NE(ball, nullptr);
    // 0.1 s to the hand, 0.3 s held, then 0.2 s to the bounce: the ball
    // passes through it about 0.6 s after the throw.
    const Vec2 bounce(400 + 1.3f * 100, 300 + 20);
    frames(60 * 0.5);
    float closest = ball->getPosition().distance(bounce);
    for (int f = 0; f < 12; ++f) {
        frames(1);
        closest = std::min(closest, ball->getPosition().distance(bounce));
    }
    EXPECT_LT(closest, 1.0f);
}

// The windmill's ball swings 0.6 s into the dunk even when there was no
// gather (the ball already high in his hands).
TEST_F(PlayerActionTest, TheWindmillSwingsTheBallWithoutAGatherToo) {
    record.iResult = 0;
    shooter()->addBasket();
    engine::Node* ball = shooter()->heldBall();
    ASSERT_NE(ball, nullptr);
    shooter()->iBallState = PlayerSprite::kHeldHigh;
    const Vec2 before = ball->getPosition();
    shooter()->doAction(3022);
    frames(60 * 0.55);
    ASSERT_EQ(shooter()->heldBall(), ball);
    EXPECT_EQ(ball->getPosition(), before) << "nothing moves the ball before the swing";
    frames(60 * 0.15);
    ASSERT_EQ(shooter()->heldBall(), ball) << "still in his hands before the release";
    EXPECT_GT(ball->getPosition().distance(before), 5.0f);
}

}  // namespace
