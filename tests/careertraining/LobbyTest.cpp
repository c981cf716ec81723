#include "TrainingFixture.h"
#include "career/CareerScreens.h"
#include "public/toolkit/JumpLayer.h"

namespace {

using namespace trainingtest;

class LobbyTest : public TrainingTest {};

// The day's numbers: placeholders until 55050 is in, then the reply's values.
TEST_F(LobbyTest, TheLabelsShowTheDayOnceTheReplyIsIn) {
    struct Case {
        int points, percent;
        const char* shownPoints;
        const char* shownPercent;
    };
    const Case cases[] = {{0, 0, "0", "0%"}, {120, 48, "120", "48%"}, {250, 100, "250", "100%"}, {255, 255, "255", "255%"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        reply(CareerTrainMatchReady::kRequestInfo, FrameBuilder(55050).u8(unsigned(c.points)).u8(unsigned(c.percent)).frame());
        gate.shut();
        engine::Director::getInstance()->replaceScene(CareerTrainMatchReady::scene());
        frames(3);
        ASSERT_NE(lobby(), nullptr);
        // The answer is held up: the placeholders, and the request behind the wait layer.
        EXPECT_EQ(text(CareerTrainMatchReady::kTagPoints), "999");
        EXPECT_EQ(text(CareerTrainMatchReady::kTagPercent), "100%");
        EXPECT_NE(lobby()->getChildByTag(PollingUi::kTagWaitLayer), nullptr);
        gate.open();
        settle();
        EXPECT_EQ(text(CareerTrainMatchReady::kTagPoints), c.shownPoints);
        EXPECT_EQ(text(CareerTrainMatchReady::kTagPercent), c.shownPercent);
        EXPECT_EQ(lobby()->getChildByTag(PollingUi::kTagWaitLayer), nullptr);
    }
    // 55050 carries the session key and nothing else.
    for (const Bytes& request : sentOf(CareerTrainMatchReady::kRequestInfo)) EXPECT_EQ(request.size(), kPayloadAt);
}

// Only the day's limit exactly keeps the user out of the game.
TEST_F(LobbyTest, StartRefusesAtTheLimitExactly) {
    struct Case {
        int points;
        bool starts;
    };
    cachePlayer(2);
    reply(CareerTrainMatch::kRequestStart, FrameBuilder(55048).u8(0).frame());
    for (const Case c : {Case{249, true}, Case{250, false}, Case{251, true}}) {
        SCOPED_TRACE(c.points);
        openLobby(c.points, 99);
        press(CareerTrainMatchReady::kTagStart);
        frames(2);
        settle();
        if (c.starts) {
            EXPECT_NE(game(), nullptr) << dump();
        } else {
            ASSERT_NE(lobby(), nullptr) << dump();
            EXPECT_EQ(messageText(), CareerTrainMatchReady::kFullText);
            EXPECT_EQ(message()->getZOrder(), CareerTrainMatchReady::kZDialog);
            pressOk();
            EXPECT_NE(lobby(), nullptr);
        }
    }
}

// The career hub's wheel reaches the lobby by its router code.
TEST_F(LobbyTest, TheRouterOpensTheLobby) {
    registerCareerScreens();
    reply(CareerTrainMatchReady::kRequestInfo, FrameBuilder(55050).u8(3).u8(1).frame());
    open(JumpLayer::scene(CareerTrainMatchReady::kJumpCode));
    frames(3);
    settle();
    ASSERT_NE(lobby(), nullptr) << dump();
    EXPECT_EQ(text(CareerTrainMatchReady::kTagPoints), "3");
}

TEST_F(LobbyTest, BackLeadsToTheCareerHub) {
    openLobby(10, 4);
    press(CareerTrainMatchReady::kTagBack);
    frames(3);
    EXPECT_TRUE(atHub()) << dump();
}

// While 55050 is out neither button answers.
TEST_F(LobbyTest, TheWaitLayerBlocksBothButtons) {
    for (int tag : {CareerTrainMatchReady::kTagBack, CareerTrainMatchReady::kTagStart}) {
        SCOPED_TRACE(tag);
        reply(CareerTrainMatchReady::kRequestInfo, FrameBuilder(55050).u8(0).u8(0).frame());
        gate.shut();
        engine::Director::getInstance()->replaceScene(CareerTrainMatchReady::scene());
        frames(30);  // the lobby is in place; its request is held up
        ASSERT_NE(lobby(), nullptr);
        ASSERT_NE(lobby()->getChildByTag(PollingUi::kTagWaitLayer), nullptr);
        // The tap lands where the button shows, under the wait layer.
        engine::SpriteMenuItem* item = button(tag);
        ASSERT_NE(item, nullptr);
        const engine::Size size = item->getContentSize();
        const engine::Vec2 at = item->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        const std::string xy = std::to_string(at.x) + " " + std::to_string(at.y);
        ASSERT_TRUE(play("down " + xy + "\nframes 1\nup " + xy + "\nframes 2\n"));
        EXPECT_NE(lobby(), nullptr) << dump();
        EXPECT_FALSE(atHub());
        gate.open();
        settle();
    }
}

}  // namespace
