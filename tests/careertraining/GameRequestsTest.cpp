#include "TrainingFixture.h"
#include "career/CareerPlayerItem.h"
#include "career/ChangeColorSprite.h"

namespace {

using namespace trainingtest;
using Game = CareerTrainMatch;

// A 20018 reply: a career player of this skin tone.
Bytes playerFrame(int skinTone) {
    FrameBuilder b(20018);
    writeCareerPlayer(b, skinTone);
    return b.frame();
}

class GameRequestsTest : public TrainingTest {
protected:
    void SetUp() override {
        TrainingTest::SetUp();
        reply(CareerTrainMatchReady::kRequestInfo, FrameBuilder(55050).u8(0).u8(0).frame());
    }
    // Frames until the game's input is on (the countdown is over), at most `seconds`.
    bool untilInputOn(int seconds) {
        for (int i = 0; i < seconds * 60; ++i) {
            if (game() && game()->isInputOn()) return true;
            frames(1);
        }
        return false;
    }
};

// The runner wears the career player: his head on "naodaig", and arms in his
// skin tone, from the cached record or from the 20018 the game asks for.
TEST_F(GameRequestsTest, TheRunnerWearsTheCareerPlayer) {
    struct Case {
        const char* name;
        bool cached;
        int skinTone;
        std::vector<unsigned> sent;
    };
    const Case cases[] = {{"cached", true, 3, {55048}}, {"asked for", false, 1, {20018, 55048}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameApp::getInstance()->cleanCareerPlayerInfo();
        if (c.cached) cachePlayer(c.skinTone);
        reply(Game::kRequestPlayer, playerFrame(c.skinTone));
        reply(Game::kRequestStart, FrameBuilder(55048).u8(0).frame());
        const size_t before = server->requests().size();
        open(Game::scene());
        ASSERT_NE(runner(), nullptr) << dump();
        std::vector<unsigned> ids = sentIds();
        EXPECT_EQ(std::vector<unsigned>(ids.begin() + long(before), ids.end()), c.sent);
        // 20018 asks for the club's own player (u32 0); 55048 is the key alone.
        for (const Bytes& r : sentOf(Game::kRequestPlayer)) {
            ASSERT_EQ(r.size(), kPayloadAt + 4);
            EXPECT_EQ(Bytes(r.begin() + long(kPayloadAt), r.end()), Bytes(4, 0));
        }
        for (const Bytes& r : sentOf(Game::kRequestStart)) EXPECT_EQ(r.size(), kPayloadAt);
        ASSERT_NE(GameApp::getInstance()->careerPlayerInfo, nullptr);

        EXPECT_EQ(runner()->getName(), "paobudonghua");
        EXPECT_EQ(runner()->getAnimation()->currentMovement(), 0);
        engine::Bone* headBone = runner()->getBone(Game::kHeadBone);
        EXPECT_EQ(headBone->getDisplayIndex(), 1);
        auto* head = dynamic_cast<CareerPlayerItem*>(headBone->shownDisplay());
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->getMode(), CareerPlayerItem::kModeRunnerHead);
        EXPECT_EQ(head->getPosition(), engine::Vec2(40, 30));
        const struct {
            const char* bone;
            const char* picture;
            engine::Vec2 anchor;
            float angle;
        } arms[] = {{Game::kRightArmBone, "career_runarm_right.png", engine::Vec2(0.8f, 0.8f), -100},
                    {Game::kLeftArmBone, "career_runarm_left.png", engine::Vec2(0, 0.8f), -20}};
        for (const auto& arm : arms) {
            SCOPED_TRACE(arm.bone);
            engine::Bone* bone = runner()->getBone(arm.bone);
            EXPECT_EQ(bone->getDisplayIndex(), 1);
            auto* picture = dynamic_cast<ChangeColorSprite*>(bone->shownDisplay());
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->getFileName(), arm.picture);
            EXPECT_EQ(picture->getLevels().table(), CareerPlayerItem::skinLevels(c.skinTone).table());
            EXPECT_EQ(picture->getAnchorPoint(), arm.anchor);
            EXPECT_FLOAT_EQ(picture->getRotation(), arm.angle);
        }
    }
}

// No way out of the game is a dead end: each shows a message, and closing
// it leads to the lobby.
TEST_F(GameRequestsTest, EveryEndingLeadsBackToTheLobby) {
    enum Lost { kNone, kPlayer, kStart, kEnd };
    struct Case {
        const char* name;
        bool cached;
        Bytes start;
        Bytes end;
        Lost lost;
        const char* message;
    };
    const Bytes startOk = FrameBuilder(55048).u8(0).frame();
    const std::vector<Case> cases = {
        {"a start refused", true, FrameBuilder(55048).u8(1).frame(), {}, kNone, "数据验证错误1"},
        {"points won", true, startOk, FrameBuilder(55049).u8(0).u32(37).frame(), kNone, "您通过训练获得点37训练点"},
        {"the end refused with 2", true, startOk, FrameBuilder(55049).u8(2).frame(), kNone, "数据验证错误！"},
        {"the end refused with 1", true, startOk, FrameBuilder(55049).u8(1).frame(), kNone, "数据验证错误1"},
        {"20018 lost", false, startOk, {}, kPlayer, "请检查网络环境"},
        {"55048 lost", true, {}, {}, kStart, "请检查网络环境"},
        {"55049 lost", true, startOk, {}, kEnd, "请检查网络环境"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameApp::getInstance()->cleanCareerPlayerInfo();
        if (c.cached) cachePlayer(2);
        if (c.lost == kPlayer) noReply(Game::kRequestPlayer);
        if (c.lost == kStart) {
            noReply(Game::kRequestStart);
        } else {
            reply(Game::kRequestStart, c.start);
        }
        if (c.lost == kEnd) {
            noReply(Game::kRequestEnd);
        } else {
            reply(Game::kRequestEnd, c.end);
        }
        open(Game::scene());
        ASSERT_NE(game(), nullptr);
        if (c.lost != kPlayer && c.start == startOk) {
            // A wrong tap at once ends the run.
            ASSERT_TRUE(untilInputOn(6)) << dump();
            press(Game::kTagRight);
            settle();
        } else {
            // Nothing starts the countdown.
            frames(6 * 60);
            EXPECT_EQ(centre(), "(none)");
            EXPECT_FALSE(game()->isInputOn());
        }
        EXPECT_EQ(messageText(), c.message) << dump();
        pressOk();
        EXPECT_NE(lobby(), nullptr) << dump();
    }
}

// The tap count travels as a u16: a count past it is sent as 65535, not wrapped.
TEST_F(GameRequestsTest, TheTapCountIsHeldAtItsWidth) {
    cachePlayer(2);
    reply(Game::kRequestStart, FrameBuilder(55048).u8(0).frame());
    reply(Game::kRequestEnd, FrameBuilder(55049).u8(0).u32(1).frame());
    for (const int taps : {65535, 65536, 70000}) {
        SCOPED_TRACE(taps);
        open(Game::scene());
        ASSERT_NE(game(), nullptr);
        // Taps before the countdown ends are not judged; so many only a direct call makes.
        for (int i = 0; i < taps; ++i) game()->doMenu(button(Game::kTagLeft));
        ASSERT_TRUE(untilInputOn(6));
        frames(2 * 60);  // two switches without a tap
        settle();
        ASSERT_FALSE(tapsSent().empty());
        EXPECT_EQ(tapsSent().back(), 65535);
        pressOk();
    }
}

}  // namespace
