/*
 * Runs the replay's views frame by frame and checks what is on the screen at given moments: cards,
 * ball, clock, quarter banner and substitution overlay. The fixture writes small pictures and a
 * model table, starts the window and hangs a FakeGame in it. The views ask that object for side,
 * quarter and teams, and call back into counters it keeps. Tests move time on with frames(), so
 * their waits add up, and a check depends on all the frames run before it in the same test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../public/ToolkitFixture.h"
#include "career/CareerPlayerItem.h"
#include "game/replay/BasketSprite.h"
#include "game/dev/EditorSprite.h"
#include "game/replay/GameClass.h"
#include "game/replay/GameClock.h"
#include "game/replay/MeterLayer.h"
#include "game/replay/PlayerSprite.h"
#include "game/replay/TacticFile.h"
#include "game/replay/TeamGameDate.h"
#include "game/replay/TurnLayer.h"
#include "label/TextLabel.h"
#include "net/records/MatchRecords.h"
#include "platform/PlistReader.h"
#include "public/tables/PlayerAttributeUtils.h"

using engine::Vec2;

namespace {

constexpr long kFramesPerSecond = 60;
// An action started in a frame takes its first step, at its start, in the
// next one; a step started from inside a running sequence starts a frame
// later again.
constexpr long kStartFrame = 1;

// Rounds instead of cutting off, because a difference of two float times can land a hair under a
// whole number of frames. 0.55 s gives 33 frames.
long framesFor(float seconds) {
    return long(std::lround(seconds * kFramesPerSecond));
}

// The match scene as the views see it: its state set by the test, the
// calls they make counted.
class FakeGame : public GameClass {
public:
    static FakeGame* create() { return engine::createAutoreleased<FakeGame>(); }
    void playByTactics() override { ++possessions; }
    int checkMeter() override {
        ++meterChecks;
        // A fixed answer; the overlay test looks only at how often the call is made.
        return 1;
    }
    bool isQuarterStarted() const override { return started; }
    int getAttackSide() const override { return side; }
    int getQuarter() const override { return quarter; }
    // Hands out this object's own teams, so the views see a change a test makes to them, and the
    // pointer is good only while the game lives.
    const TeamGameDate* getTeamDate(bool firstTeam) const override { return firstTeam ? &first : &second; }

    int possessions = 0;
    int meterChecks = 0;
    bool started = false;
    // 1 while the first team attacks, 0 while the second does. Players created with host set
    // belong to the second team.
    int side = 0;
    // Counts from 0, so 2 is the first quarter after the ends have changed.
    int quarter = 0;
    TeamGameDate first;
    TeamGameDate second;
};

MSG_GAMECARD_INFO card(uint16_t model, uint8_t colour) {
    MSG_GAMECARD_INFO c;
    c.modelId = model;
    c.color = colour;
    return c;
}

// Gives the bare file name. For a key without a slash, find_last_of returns npos, and npos + 1
// wraps round to 0, which keeps the whole key. A null node or one that is no sprite gives an empty
// string.
std::string textureOf(engine::Node* node) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (sprite == nullptr || sprite->getTexture() == nullptr) return "";
    const std::string& key = sprite->getTexture()->getKey();
    return key.substr(key.find_last_of('/') + 1);
}

std::string textOf(engine::Node* node) {
    auto* holder = dynamic_cast<engine::TextHolder*>(node);
    return holder != nullptr ? holder->getString() : "<none>";
}

class GameViewTest : public toolkittest::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        PlayerAttributeUtils::destoryPlist();
        // Models 1000 (portrait 7, with a kit), 1001 (portrait 8: missing),
        // 1002 (a career player).
        engine::Value::Dictionary models;
        for (const auto& [model, resid, type] : std::vector<std::tuple<int, int, int>>{
                 {1000, 7, 1}, {1001, 8, 1}, {1002, 9, 255}}) {
            engine::Value::Dictionary entry;
            entry["resid"] = std::to_string(resid);
            entry["type"] = type;
            entry["name"] = "Name" + std::to_string(model);
            models[std::to_string(model)] = engine::Value(entry);
        }
        write("PlayerModel.plist", engine::PlistReader::toXml(engine::Value(models)));
        // The frame sizes come back in expected positions: 60 by 80 in the ball and hold point
        // tests, 62 by 82 for the career figure. Colours end at 3, so a card of colour 6 finds no
        // frame.
        for (int colour = 1; colour <= 3; ++colour) {
            image("gcard_" + std::to_string(colour) + ".png", 60, 80);
            image("gcard_career_" + std::to_string(colour) + ".png", 62, 82);
        }
        // The content is no picture; the tests ask only for the file name of the portrait.
        write("mplayer_7.pvr.ccz", "x");
        image("mcard_player_1.png", 66, 66);
        image("clothes_7.png", 66, 40);
        image("image11.png", 12, 12);
        for (const char* picture : {"turn_on.png", "turn_off.png", "line.png"}) image(picture, 10, 10);
        start();
        // The game is autoreleased, so it is added to the screen at once, which keeps it alive for
        // the test.
        game = FakeGame::create();
        screen->addChild(game, 0, 555);
    }
    void TearDown() override {
        PlayerAttributeUtils::destoryPlist();
        ToolkitTest::TearDown();
    }
    // Makes a player ready to move. He knows his game before he joins the tree, and the anchor at
    // the bottom centre makes his position the spot he stands on. Returns null when the card has
    // no frame picture, so callers assert on it.
    PlayerSprite* player(const MSG_GAMECARD_INFO& c, int direction, bool host, int tag = 100005) {
        PlayerSprite* p = PlayerSprite::createWithMsg(c, direction, host);
        if (p == nullptr) return nullptr;
        p->setGame(game);
        p->setAnchorPoint(Vec2(0.5f, 0));
        game->addChild(p, 0, tag);
        return p;
    }
    FakeGame* game = nullptr;
};

TEST_F(GameViewTest, EveryCreatorBuildsItsCardFace) {
    struct Row {
        const char* name;
        MSG_GAMECARD_INFO c;
        int direction;
        bool host;
        bool half;
        const char* frame;
        const char* portrait;  // "" when the face holds a career figure
        bool kit;
        bool mirrored;
    };
    const Row rows[] = {
        {"portrait, second team's kit, mirrored", card(1000, 1), 1, true, false, "gcard_1.png", "mplayer_7.pvr.ccz",
         true, true},
        {"first team wears no kit", card(1000, 2), -1, false, false, "gcard_2.png", "mplayer_7.pvr.ccz", false, false},
        {"missing portrait falls back", card(1001, 3), 1, true, true, "gcard_3.png", "mcard_player_1.png", false,
         true},
        {"career player", card(1002, 2), 1, false, false, "gcard_career_2.png", "", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlayerSprite* p = row.half ? PlayerSprite::createThreeWithMsg(row.c, row.direction, row.host)
                                   : PlayerSprite::createWithMsg(row.c, row.direction, row.host);
        ASSERT_NE(p, nullptr);
        // The two creators differ in court, team size and dunk height; the card face is built to
        // the same rules.
        EXPECT_EQ(p->iCourt, row.half ? 1 : 0);
        EXPECT_EQ(p->iTeamSize, row.half ? 3 : 5);
        EXPECT_EQ(p->iDunkHeight, row.half ? 200 : 180);
        EXPECT_EQ(p->iNowDirection, row.direction);
        EXPECT_EQ(p->bHost, row.host);
        engine::Node* face = p->getChildByTag(PlayerSprite::kTagFace);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(textureOf(face), row.frame);
        EXPECT_EQ(p->getContentSize(), face->getContentSize());
        EXPECT_EQ(face->getPosition(), Vec2(face->getContentSize().width / 2, face->getContentSize().height / 2));
        ASSERT_EQ(face->getChildrenCount(), 1u);
        engine::Node* inner = face->getChildren()[0];
        if (row.portrait[0] != '\0') {
            EXPECT_EQ(textureOf(inner), row.portrait);
            // The 66 point wide fallback picture thus appears 66 x 25 / 33 = 50 points wide.
            EXPECT_NEAR(inner->getScale(), 25.0f / 33.0f, 1e-6);
            EXPECT_EQ(static_cast<engine::Sprite*>(inner)->isFlipX(), row.mirrored);
            // A kit needs both a second-team player and his own portrait: the third row is a host
            // as well, but its fallback portrait goes without.
            EXPECT_EQ(inner->getChildrenCount(), row.kit ? 1u : 0u);
            if (row.kit) {
                EXPECT_EQ(textureOf(inner->getChildren()[0]), "clothes_7.png");
                EXPECT_EQ(inner->getChildren()[0]->getAnchorPoint(), Vec2(0, 0));
            }
        } else {
            EXPECT_NE(dynamic_cast<CareerPlayerItem*>(inner), nullptr);
            EXPECT_NEAR(inner->getScale(), 0.22f, 1e-6);
            // The middle of the 62 by 82 frame, raised by 15.
            EXPECT_EQ(inner->getPosition(), Vec2(31, 41 + 15));
        }
    }
    PlayerSprite* fromFile = PlayerSprite::spriteWithFile("image11.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->iNowDirection, 1);
    EXPECT_EQ(fromFile->iTeamSize, 5);
    EXPECT_EQ(PlayerSprite::createWithMsg(card(1000, 6), 1, true), nullptr) << "no frame picture";
}

TEST_F(GameViewTest, ClockTicksEverySixTenthsAndResetsToTheExactTimeLeft) {
    // The clock puts its labels and its timer on the game node, which is why the test looks for
    // both there.
    GameClock clock(game);
    engine::Node* label = game->getChildByTag(GameClock::kTagClock);
    engine::Node* quarter = game->getChildByTag(GameClock::kTagQuarter);
    EXPECT_EQ(textOf(quarter), "1St");
    EXPECT_EQ(label->getZOrder(), 4);
    clock.startQuarter();
    struct Tick {
        float at;
        const char* shown;
    };
    // A game second passes every 0.6 s. Nothing has ticked at 0.55 s, once at 0.65, twice at 1.25
    // and ten times at 6.05, which takes 12:00 down to 11:50.
    const Tick ticks[] = {{0.55f, "12 : 00"}, {0.65f, "11 : 59"}, {1.15f, "11 : 59"}, {1.25f, "11 : 58"},
                          {6.05f, "11 : 50"}};
    float now = 0;
    for (const Tick& tick : ticks) {
        // The times in the table count from the start, so only the gap since the last check is
        // run.
        frames(framesFor(tick.at - now));
        now = tick.at;
        EXPECT_EQ(textOf(label), tick.shown) << tick.at;
    }
    struct Possession {
        int duration;
        float thenWait;
        const char* atStart;
        const char* afterWait;
    };
    clock.iClockStart = 360;
    // The order matters, as each possession counts from the start of the one before. 360 - 0 shows
    // 6:00, and two ticks make it 5:58; 360 - 24 = 336 shows 5:36; 336 - 400 is held at 0, and
    // later ticks do not take it lower.
    const Possession possessions[] = {
        {0, 1.25f, "06 : 00", "05 : 58"},
        {24, 0, "05 : 36", "05 : 36"},  // not 5:34: the possession's start less its length
        {400, 1.25f, "00 : 00", "00 : 00"},
    };
    for (const Possession& p : possessions) {
        clock.nextPossession(p.duration);
        EXPECT_EQ(textOf(label), p.atStart) << p.duration;
        frames(framesFor(p.thenWait));
        EXPECT_EQ(textOf(label), p.afterWait) << p.duration;
    }
    clock.stopQuarter();
    EXPECT_FALSE(game->isScheduled("timeMeter"));

    const char* const names[] = {"1st", "2nd", "3rd", "4th", "4th"};
    // Index 4 lies past the fourth quarter and keeps its name.
    for (int q = 0; q <= 4; ++q) {
        clock.chgGameInfo(q, 10 + q, 20 + q);
        EXPECT_EQ(textOf(quarter), names[q]);
    }
}

TEST_F(GameViewTest, QuarterBannerLivesTwoSecondsSwallowingEveryTouch) {
    struct Row {
        int finished;
        const char* number;
    };
    // The banner announces the coming quarter, while the finished one counts from 0: 0 gives 2 and
    // 2 gives 4.
    for (const Row& row : {Row{0, "2"}, Row{2, "4"}}) {
        SCOPED_TRACE(row.number);
        MeterLayer* banner = MeterLayer::createWithMeter(row.finished);
        ASSERT_NE(banner, nullptr);
        banner->setGame(game);
        // The counter runs on through both rows, so each row compares with its own starting value.
        const int before = game->possessions;
        game->addChild(banner, 1500, 77);
        EXPECT_EQ(engine::TouchDispatcher::getInstance()->getPriority(banner), kPriorityBlocker);
        EXPECT_EQ(textOf(banner->getChildByTag(MeterLayer::kTagNumber)), row.number);
        EXPECT_EQ(banner->getRgba(), engine::Rgba(0, 0, 0, 190));
        EXPECT_NE(dump().find("MeterLayer"), std::string::npos);

        // The tap is taken by something, yet the screen has no touch on record: it went no further
        // than the banner.
        ASSERT_TRUE(tapAt(300, 200));
        EXPECT_TRUE(screen->began.empty()) << "the screen under the banner saw a touch";
        // 1.85 s is just short of the banner's life and the next 0.2 s just past it. The call to
        // playByTactics has to come with the removal, not earlier.
        frames(framesFor(1.85f));
        ASSERT_NE(game->getChildByTag(77), nullptr);
        EXPECT_EQ(game->possessions, before);
        frames(framesFor(0.2f));
        EXPECT_EQ(game->getChildByTag(77), nullptr);
        EXPECT_EQ(game->possessions, before + 1) << "the replay goes on once";
        ASSERT_TRUE(tapAt(300, 200));
        EXPECT_EQ(screen->began.size(), 1u);
        screen->began.clear();
    }
}

TEST_F(GameViewTest, SubstitutionOverlayFlipsToTheNewcomersAndClosesAfterThreeAndAHalfSeconds) {
    const MSG_GAMECARD_INFO in = card(1000, 2);
    const MSG_GAMECARD_INFO out = card(1001, 1);
    TurnInfo info;
    info.sFirstName = "Away";
    info.sSecondName = "Home";
    info.iFirstNum = 1;
    // Each pair holds the newcomer first and the card going off second. These are addresses of the
    // two locals above, which have to outlive every use of the info.
    info.arrFirst[0] = {&in, &out};
    info.iSecondNum = 2;
    info.arrSecond[0] = {&in, &out};
    info.arrSecond[1] = {&out, &in};
    TurnLayer* overlay = TurnLayer::createWithInfo(info, 0);
    ASSERT_NE(overlay, nullptr);
    overlay->setGame(game);
    game->addChild(overlay, 2000, 88);
    EXPECT_EQ(engine::TouchDispatcher::getInstance()->getPriority(overlay), kPriorityWaitLayer);

    auto* firstCard = dynamic_cast<PlayerSprite*>(overlay->getChildByTag(TurnLayer::kTagFirstCards));
    auto* secondCard = dynamic_cast<PlayerSprite*>(overlay->getChildByTag(TurnLayer::kTagSecondCards + 1));
    ASSERT_NE(firstCard, nullptr);
    ASSERT_NE(secondCard, nullptr);
    EXPECT_FALSE(firstCard->bHost);
    EXPECT_TRUE(secondCard->bHost);
    EXPECT_EQ(textureOf(firstCard->getChildByTag(PlayerSprite::kTagFace)), "gcard_1.png") << "the outgoing card";
    EXPECT_EQ(textOf(firstCard->getChildByTag(TurnLayer::kTagName)), "Name1001");
    // On the 1136 by 640 window the two places work out as (188, 290) and (803, 290).
    EXPECT_EQ(firstCard->getPosition(), Vec2(1136 / 2 - 380, 320 - 30));
    EXPECT_EQ(secondCard->getPosition(), Vec2(1136 / 2 + 90 + 290 - 145, 320 - 30));

    ASSERT_TRUE(tapAt(300, 200));
    EXPECT_TRUE(screen->began.empty());
    frames(framesFor(2.0f));
    EXPECT_EQ(textureOf(firstCard->getChildByTag(PlayerSprite::kTagFace)), "gcard_2.png") << "flipped";
    EXPECT_EQ(textOf(firstCard->getChildByTag(TurnLayer::kTagName)), "Name1000");
    EXPECT_NE(firstCard->getChildByTag(TurnLayer::kTagName)->getChildByTag(TurnLayer::kTagArrow), nullptr);
    // 2.0 + 1.4 = 3.4 s, so the overlay is still open. Another 0.2 s passes its end, when it
    // leaves the tree and makes its single call to checkMeter.
    frames(framesFor(1.4f));
    EXPECT_NE(game->getChildByTag(88), nullptr);
    EXPECT_EQ(game->meterChecks, 0);
    frames(framesFor(0.2f));
    EXPECT_EQ(game->getChildByTag(88), nullptr);
    EXPECT_EQ(game->meterChecks, 1);
    EXPECT_TRUE(engine::MessageBox::calls().empty());

    info.iSecondNum = 4;  // more than the overlay can show
    TurnLayer* tooMany = TurnLayer::createWithInfo(info, 1);
    ASSERT_NE(tooMany, nullptr);
    game->addChild(tooMany, 2000, 89);
    frames(framesFor(1.1f));
    ASSERT_EQ(engine::MessageBox::calls().size(), 1u);
    EXPECT_EQ(engine::MessageBox::calls()[0], (engine::MessageBox::Call{"换人数量超过三", "错误"}));
    // One team over the limit holds up the flip for both: the first team has a single pair, yet
    // its card has no new face when the message is up.
    auto* unflipped = dynamic_cast<PlayerSprite*>(tooMany->getChildByTag(TurnLayer::kTagFirstCards));
    ASSERT_NE(unflipped, nullptr);
    EXPECT_EQ(unflipped->getChildByTag(PlayerSprite::kTagNewFace), nullptr);
}

TEST_F(GameViewTest, PlayerWalksAFixtureScriptAndArrivesOnEveryWayPointOnTime) {
    // One role: three moves over the way points, legs of 1, 0.5 and 0.75 s.
    engine::Value::Array codes = {0, 0, 0};
    // Four points, written as x and y in turn, bound three legs, so a script has one point more
    // than it has codes or times.
    engine::Value::Array points = {100, 100, 400, 100, 400, 300, 200, 300};
    engine::Value::Array entry = {engine::Value(codes), engine::Value(engine::Value::Array{}), engine::Value(points)};
    engine::Value::Dictionary root;
    // Times may be written as text or as numbers; the mix checks that both are read.
    root["Times"] = engine::Value(engine::Value::Array{"1", 0.5, "0.75"});
    root["Player"] = engine::Value(engine::Value::Array{engine::Value(entry)});
    write("Tactics5.plist", engine::PlistReader::toXml(engine::Value(root)));

    EditorSprite* script = EditorSprite::createWithSort(1);
    game->addChild(script, 0, 10000);
    TacticFile file;
    ASSERT_TRUE(file.load(TacticFile::normalFile(5)));
    file.applyTo(&script, 1, game->fLegTimes);
    script->reset();
    for (int i = 0; i < 3; ++i) {
        script->addActionByTactics(0);
        script->appendAct(0);
    }
    // The player runs on arrScreenPoint and fTimes, so the loaded points and leg times are copied
    // there before he gets the script.
    for (int i = 0; i < 4; ++i) script->arrScreenPoint[i] = script->arrPoint[i];
    for (int i = 0; i < 3; ++i) script->fTimes[i] = game->fLegTimes[i];

    PlayerSprite* p = player(card(1000, 1), 1, false);
    ASSERT_NE(p, nullptr);
    p->setPosition(script->arrScreenPoint[0]);
    p->setScript(script);
    p->startMoveOther(nullptr);
    struct Arrival {
        float at;
        Vec2 point;
        float perFrame;  // how far one frame's run goes on the leg
    };
    // The due times add up the legs. A frame's run is 300 points in 60 frames, or 5; 200 in 30,
    // about 6.7; and 200 in 45, about 4.5.
    const Arrival arrivals[] = {{1, Vec2(400, 100), 5}, {1.5f, Vec2(400, 300), 6.7f}, {2.25f, Vec2(200, 300), 4.5f}};
    float now = 0;
    for (const Arrival& a : arrivals) {
        frames(framesFor(a.at - now));
        now = a.at;
        // Each new leg can begin a frame late, so he may trail by two frames' run here. The ten
        // frames after the loop let him settle exactly on the last point.
        EXPECT_LE(p->getPosition().distance(a.point), 2 * a.perFrame + 0.01f) << a.at;
    }
    frames(10);
    EXPECT_LT(p->getPosition().distance(Vec2(200, 300)), 0.01f);
    EXPECT_EQ(p->iLeg, 3);
    EXPECT_EQ(p->iStep, 3);
    EXPECT_EQ(p->iActionCode, 2005);
    EXPECT_EQ(p->getZOrder(), 640 - 300) << "sorted by height while running";
}

TEST_F(GameViewTest, DefendersTurnRoundOnlyOnceTheQuarterHasStarted) {
    struct Row {
        const char* name;
        bool started;
        int side;
        bool host;
        bool turns;
    };
    // A host defends when the side is 1, a first-team player when it is 0. The second row has a
    // defender too, but he stays as he is because the quarter has not started.
    const Row rows[] = {
        {"defender, quarter started", true, 1, true, true},
        {"defender, first possession", false, 1, true, false},
        {"attacker", true, 0, true, false},
        {"first-team defender", true, 0, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        game->started = row.started;
        game->side = row.side;
        EditorSprite* script = EditorSprite::createWithSort(1);
        game->addChild(script);
        script->reset();
        for (int i = 0; i < 3; ++i) script->appendAct(0);
        for (int i = 0; i < 3; ++i) script->fTimes[i] = 0.5f;
        for (int i = 0; i < 4; ++i) script->arrScreenPoint[i] = Vec2(100 + 50 * float(i), 100);
        PlayerSprite* p = player(card(1000, 1), -1, row.host, 100001);
        ASSERT_NE(p, nullptr);
        p->setPosition(100, 100);
        p->setScript(script);
        p->startMoveOther(nullptr);
        // 0.3 s lies inside the first leg of half a second, and the next 0.5 s leads to 0.8 s,
        // inside the second. Both turns must be complete by the time they are checked.
        frames(framesFor(0.3f));
        EXPECT_NEAR(p->getOrbitAngleZ(), row.turns ? -180 : 0, 1e-3) << "faces his own basket on leg 1";
        frames(framesFor(0.5f));
        EXPECT_NEAR(p->getOrbitAngleZ(), 0, 1e-3) << "turned back on leg 2";
        // Both nodes go before the next row, which adds another player under the same tag.
        p->removeFromParent();
        script->removeFromParent();
    }
}

TEST_F(GameViewTest, BallDribblesAtItsCodesPeriod) {
    PlayerSprite* p = player(card(1000, 1), 1, false);
    ASSERT_NE(p, nullptr);
    p->setPosition(500, 200);
    p->addBasket();
    auto* ball = dynamic_cast<BasketSprite*>(p->getChildByTag(PlayerSprite::kTagBall));
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(p->iBallState, PlayerSprite::kHeldSide);
    // 20 points in from the right edge of the 60 wide card, at half its height of 80.
    EXPECT_EQ(ball->getPosition(), Vec2(60 - 20, 40));
    const Vec2 floor(20, 0);   // a third of the card's width, on the floor
    const Vec2 side(50, 40);   // the side hold point when attacking left
    p->doMove(2002, Vec2(900, 200));  // every dribble starts with the run's bounce
    EXPECT_EQ(p->iBallState, PlayerSprite::kDribbling);
    // Spent once before the loop, so that the sample times count from the start of the bounce
    // itself.
    frames(kStartFrame);
    struct Sample {
        float at;
        Vec2 point;
    };
    float now = 0;
    // Down in 0.25 s and up again in 0.25 s, although the code passed to doMove has a half bounce
    // of only 0.15 s.
    for (const Sample& s : {Sample{0.25f, floor}, Sample{0.5f, side}, Sample{0.75f, floor}, Sample{1.0f, side}}) {
        frames(framesFor(s.at - now));
        now = s.at;
        EXPECT_LT(ball->getPosition().distance(s.point), 0.01f) << s.at;
    }

    struct Row {
        int code;
        float half;
    };
    // Half is the time for one way, down or up; 0 stands for a code without a dribble, where the
    // ball must stay put.
    for (const Row& row : {Row{2002, 0.15f}, Row{2001, 0.25f}, Row{2000, 0.25f}, Row{2005, 0.25f}, Row{2003, 0},
                           Row{3000, 0}}) {
        SCOPED_TRACE(row.code);
        EXPECT_FLOAT_EQ(BasketSprite::getDribbleTime(row.code), row.half);
        BasketSprite* loose = BasketSprite::spriteWithFile("image11.png");
        ASSERT_NE(loose, nullptr);
        loose->setPosition(0, 100);
        game->addChild(loose);
        // The ball waits at the upper point, so it should be at the lower one after one half and
        // back after two.
        loose->doAction(row.code, Vec2(0, 0), Vec2(0, 100));
        frames(kStartFrame);
        if (row.half == 0) {
            frames(5);
            EXPECT_EQ(loose->getPosition(), Vec2(0, 100)) << "no dribble";
        } else {
            frames(framesFor(row.half));
            EXPECT_LT(loose->getPosition().distance(Vec2(0, 0)), 0.01f);
            frames(framesFor(row.half));
            EXPECT_LT(loose->getPosition().distance(Vec2(0, 100)), 0.01f);
        }
        loose->removeFromParent();
    }
    EXPECT_EQ(BasketSprite::spriteWithFile("missing.png"), nullptr);
}

TEST_F(GameViewTest, BallGoesInWithStarsAndADunkShakesTheCourt) {
    image("image13.png", 8, 8);
    image("image16.png", 8, 8);
    struct Row {
        const char* name;
        bool dunk;
    };
    for (const Row& row : {Row{"jump shot", false}, Row{"dunk", true}}) {
        SCOPED_TRACE(row.name);
        BasketSprite* ball = BasketSprite::spriteWithFile("image11.png");
        ASSERT_NE(ball, nullptr);
        ball->setPosition(300, 300);
        game->addChild(ball);
        const size_t before = game->getChildrenCount();
        row.dunk ? ball->duckIn() : ball->shootIn();
        EXPECT_EQ(game->getChildrenCount(), before + 5) << "a flash and four stars";
        // Runners are ordered by 640 less their height, at most 640 from the floor up, so 641
        // keeps the burst in front of them.
        EXPECT_EQ(game->getChildren().back()->getZOrder(), 641);
        // One frame to start and one to move: by then a dunk has shifted the game node itself,
        // while a jump shot has left it alone. A quarter of a second later the node must be back
        // at (0, 0), or the shift would stay for good.
        frames(kStartFrame + 1);
        EXPECT_EQ(game->getPosition() != Vec2(0, 0), row.dunk);
        frames(framesFor(0.25f));
        EXPECT_EQ(game->getChildrenCount(), before) << "the burst is gone";
        EXPECT_EQ(game->getPosition(), Vec2(0, 0)) << "the court is back in place";
        ball->removeFromParent();
    }
}

TEST_F(GameViewTest, RunnersAreSortedByHeightInFrontOfTheRimLine) {
    struct Row {
        int code;
        float y;
        int z;
    };
    // Heights from 274 to 278 count as 274 and give 366, while 279 is taken as it is and gives
    // 361. Fractions are dropped, so 273.5 gives 367. Code 3000 is no run, so the order 7 set
    // beforehand must survive the frame.
    const Row rows[] = {
        {2005, 276, 640 - 274}, {2005, 274, 640 - 274}, {2005, 278, 640 - 274}, {2001, 279, 640 - 279},
        {2002, 300, 340},       {2005, 273.5f, 640 - 273}, {3000, 100, 7},
    };
    PlayerSprite* p = player(card(1000, 1), 1, false);
    ASSERT_NE(p, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.y);
        p->setZOrder(7);
        p->iActionCode = row.code;
        p->setPosition(200, row.y);
        frames(1);
        EXPECT_EQ(p->getZOrder(), row.z);
    }
}

TEST_F(GameViewTest, CardFlipTurnsToTheNewCardAndTheBenchNewcomerShowsHisSkill) {
    // With ten cards, position 7 has one to bring on.
    game->first.iPlayerNum = 10;
    MSG_TURNINFO swap;
    swap.offPos = 1;
    swap.onPos = 7;
    swap.bValid = true;
    ASSERT_TRUE(game->first.applyTurn(swap, 5));  // position 1 now holds card 6, from the bench
    PlayerSprite* p = player(card(1000, 1), 1, false, 100005);
    ASSERT_NE(p, nullptr);
    p->setPosition(300, 200);
    p->doTurnPlayer(card(1000, 3));
    engine::Node* incoming = p->getChildByTag(PlayerSprite::kTagNewFace);
    ASSERT_NE(incoming, nullptr);
    // The new face waits behind the old one. About half way through the flip it comes to the front
    // and takes over kTagFace, so a lookup by that tag finds the new card from then on, even
    // before the old face is removed.
    EXPECT_EQ(incoming->getZOrder(), -1);
    frames(framesFor(0.55f));
    EXPECT_EQ(p->getChildByTag(PlayerSprite::kTagFace), incoming);
    EXPECT_EQ(incoming->getZOrder(), 1);
    EXPECT_TRUE(p->bFaceSwapped);
    frames(framesFor(0.5f));
    EXPECT_EQ(textureOf(p->getChildByTag(PlayerSprite::kTagFace)), "gcard_3.png");
    EXPECT_FALSE(incoming->isShowingBack());
    size_t faces = 0;
    // Searching backwards from 0 can match only at the start, which makes this a prefix test; each
    // match adds 1.
    for (engine::Node* child : p->getChildren()) faces += textureOf(child).rfind("gcard_", 0) == 0;
    EXPECT_EQ(faces, 1u) << "the old face is gone";
    EXPECT_TRUE(p->recordedCalls().empty());
    // At 1.05 s the flip is over and no effect has been asked for; by 3.05 s it must have been
    // asked for exactly once.
    frames(framesFor(2.0f));
    EXPECT_EQ(p->recordedCalls(), (std::vector<std::string>{"addSkillEffect 1"}));
}

}  // namespace

namespace {

TEST_F(GameViewTest, MovesRunAtTheirCodesSpeedAndFillersDriftAlongTheCourt) {
    struct Row {
        int code;
        float seconds;  // for 100 points
    };
    PlayerSprite* p = player(card(1000, 1), 1, false);
    ASSERT_NE(p, nullptr);
    // Each run is looked at from both sides of its due time. 100 points at code 2005 take 36
    // frames: after 34 he must still be short of the goal, after 37 he must be on it.
    for (const Row& row : {Row{2005, 0.6f}, Row{2001, 0.4f}, Row{2002, 0.2f}}) {
        SCOPED_TRACE(row.code);
        p->setPosition(100, 100);
        p->doMove(row.code, Vec2(200, 100));
        frames(framesFor(row.seconds) - 2);
        EXPECT_GT(p->getPosition().distance(Vec2(200, 100)), 0.5f) << "not there yet";
        frames(2 + kStartFrame);
        EXPECT_LT(p->getPosition().distance(Vec2(200, 100)), 0.01f);
    }
    EXPECT_FLOAT_EQ(PlayerSprite::getMoveSpeed(2003), 0);

    struct Drift {
        int side;
        int quarter;
        bool host;
        float perFrame;
        bool turned;
    };
    // Fillers of both teams drift the way the attack goes, and only the defending one is turned
    // round. From quarter 2 the directions swap, so the first team then attacks left.
    const Drift drifts[] = {
        {0, 0, true, -1.8f, false},  // second team attacks left in the first half
        {0, 0, false, -1.8f, true},  // the first team defends: turns round and runs back
        {1, 1, true, 1.8f, true},
        {1, 2, false, -1.8f, false},  // ends changed at half time
    };
    for (const Drift& d : drifts) {
        SCOPED_TRACE(d.side * 10 + d.quarter);
        game->side = d.side;
        game->quarter = d.quarter;
        PlayerSprite* filler = player(card(1000, 1), 1, d.host, 100002);
        ASSERT_NE(filler, nullptr);
        filler->setPosition(500, 100);
        filler->doNormalMove();
        EXPECT_EQ(filler->bTurned, d.turned);
        frames(10);
        // All ten frames count, with no start frame lost: 500 - 10 x 1.8 = 482.
        EXPECT_NEAR(filler->getPositionX(), 500 + 10 * d.perFrame, 1e-3);
        filler->startMoveOther(nullptr);  // a new possession stops the drift and turns back
        EXPECT_FALSE(filler->bDrift);
        EXPECT_FALSE(filler->bTurned);
        // The turn back is an action that takes time, so the angle is read only after 0.3 s; the
        // flags are cleared at once.
        frames(framesFor(0.3f));
        EXPECT_NEAR(filler->getOrbitAngleZ(), 0, 1e-3);
        filler->removeFromParent();
    }
}

TEST_F(GameViewTest, HoldPointsBasketsAndTheInboundSpot) {
    struct Row {
        int direction;
        bool half;
        Vec2 low, side, high, basket, inbound;
    };
    // A 60 x 80 card on the 1136 x 640 window (88 points wider each side).
    const Row rows[] = {
        {1, false, {10, 40}, {50, 40}, {20, 60}, {140 + 88, 410}, {568 + 430, 220}},
        {-1, false, {50, 40}, {10, 40}, {40, 60}, {820 + 88, 410}, {568 - 430, 220}},
        {1, true, {10, 40}, {50, 40}, {20, 60}, {389 + 88, 498}, {568 - 480 + 900, 320 - 360 + 130}},
    };
    // Changing the direction mirrors the hold points across the 60 wide card: 10 becomes 50 and 20
    // becomes 40, with the heights unchanged.
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.direction) + (row.half ? " half" : " full"));
        PlayerSprite* p = row.half ? PlayerSprite::createThreeWithMsg(card(1000, 1), row.direction, false)
                                   : PlayerSprite::createWithMsg(card(1000, 1), row.direction, false);
        ASSERT_NE(p, nullptr);
        game->addChild(p);
        EXPECT_EQ(p->getLocationByState(PlayerSprite::kHeldLow), row.low);
        EXPECT_EQ(p->getLocationByState(PlayerSprite::kHeldSide), row.side);
        EXPECT_EQ(p->getLocationByState(PlayerSprite::kHeldHigh), row.high);
        EXPECT_EQ(p->getShootPoint(), row.basket);
        p->moveToSendPoint();
        // The move to the inbound spot takes 0.2 s, and as an action it needs the start frame on
        // top.
        frames(framesFor(0.2f) + kStartFrame);
        EXPECT_LT(p->getPosition().distance(row.inbound), 0.01f);
        // The running code is set by hand, so that a single frame is enough to bring the scale up
        // to date with the height.
        if (row.half) {
            p->iActionCode = 2005;
            p->setPosition(100, 320);
            frames(1);
            EXPECT_NEAR(p->getScale(), 0.8f, 1e-5) << "half court: smaller further up";
            p->setPosition(100, 0);
            frames(1);
            EXPECT_NEAR(p->getScale(), 1.2f, 1e-5) << "at most 1.2";
        }
        p->removeFromParent();
    }
}

}  // namespace

namespace {

std::vector<std::string> effectsPlayed() {
    std::vector<std::string> out;
    // Lists every effect since the recording began, in order. A caller that wants the sounds of
    // one act has to note the length before it and read only the tail.
    for (const auto& e : engine::AudioEngine::getInstance()->events())
        if (e.kind == engine::AudioEngine::EventKind::PlayEffect) out.push_back(e.file);
    return out;
}

TEST_F(GameViewTest, BallAndBannerSoundsAndTheBallSideOfItsHolder) {
    // Sounds are checked with the audio setting switched on.
    engine::SettingsStore::getInstance()->setBoolForKey("bAudio", true);
    PlayerSprite* holder = player(card(1000, 1), 1, false);
    ASSERT_NE(holder, nullptr);
    holder->addBasket();
    auto* ball = dynamic_cast<BasketSprite*>(holder->getChildByTag(PlayerSprite::kTagBall));
    ASSERT_NE(ball, nullptr);
    struct Row {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> sounds;
        int ballZ;
    };
    // The rows run in order on one ball, so ballZ also shows what earlier rows left behind: -1
    // after the first and 1 from the second on. A dunk plays its own sound and then that of a made
    // shot.
    const Row rows[] = {
        {"behind the card", [&] { ball->chgToBack(); }, {"sound_bs2.mp3"}, -1},
        {"in front again", [&] { ball->chgToFont(); }, {}, 1},
        {"a made shot", [&] { ball->shootIn(); }, {"sound_in.mp3"}, 1},
        {"a dunk", [&] { ball->duckIn(); }, {"sound_dunk.mp3", "sound_in.mp3"}, 1},
        {"a bounce", [&] { ball->playSound(); }, {"sound_bs1.mp3"}, 1},
        {"the banner", [&] { game->addChild(MeterLayer::createWithMeter(0)); }, {"sound_next.mp3"}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const size_t before = effectsPlayed().size();
        row.act();
        const std::vector<std::string> all = effectsPlayed();
        EXPECT_EQ(std::vector<std::string>(all.begin() + long(before), all.end()), row.sounds);
        EXPECT_EQ(ball->getZOrder(), row.ballZ);
    }
    ball->setInvisible();
    EXPECT_EQ(ball->getOpacity(), 0);

    // This script is not added to the tree, as only the values its creator sets are checked.
    EditorSprite* three = EditorSprite::createThreeWithSort(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->bThree, 1);
    EXPECT_EQ(three->iShotSeg, -1);
    EXPECT_EQ(three->iSort, 3);
}

}  // namespace
