// The end of a game: the report of every throw, the server's verdict, and
// the pause menu with its auto-training.
#include "ThrowFixture.h"
#include "game/results/WinOrOverScene.h"
#include "modes/PauseLayer.h"
#include "net/CCMutableData.h"

namespace {

using namespace shootingtest;

class GameEndTest : public ThrowTest {
protected:
    // Frames until the clock has run out and the report is answered.
    void playOut() {
        untilSecondsLeft(-1);
        settle();
    }
    std::string resultCoins() const {
        engine::Node* result = game() ? game()->getChildByTag(SignleGameScene::kTagResult) : nullptr;
        engine::Node* panel = result ? result->getChildByTag(1000) : nullptr;
        for (engine::TextLabel* l : childrenOf<engine::TextLabel>(panel)) {
            if (!l->getString().empty() && l->getString()[0] == '+') return l->getString();
        }
        return "(no result)";
    }
    PauseLayer* pauseLayer() const {
        return game() ? dynamic_cast<PauseLayer*>(game()->getChildByTag(SignleGameScene::kTagPauseLayer)) : nullptr;
    }
    int counted = 0;  // frames run by run()
    void run(int n) {
        frames(n);
        counted += n;
    }
};

// The report's count and seconds are bytes: a list longer than 255 sends its
// first 255 balls, and the count says how many triples follow.
TEST(ShootingReportTest, TheReportCarriesAtMost255BallsInListOrder) {
    const struct {
        size_t balls;
        int granted;
        int count;
        int length;
        int grantedByte;
    } rows[] = {{0, 60, 0, 38, 60}, {60, 60, 60, 218, 60}, {255, 65, 255, 803, 65}, {300, 300, 255, 803, 44}};
    for (const auto& row : rows) {
        std::vector<BallSprite::Report> balls(row.balls);
        for (size_t i = 0; i < balls.size(); ++i) {
            balls[i].second = uint8_t(i);
            balls[i].target[0] = uint8_t(i % 41);
            balls[i].target[1] = uint8_t(i % 3 ? 0 : 41 + i % 40);
        }
        std::unique_ptr<CCMutableData> request = SignleGameScene::resultRequest(row.granted, balls);
        const unsigned char* b = request->getBuffer();
        ASSERT_EQ(request->getLength(), row.length);
        EXPECT_EQ(b[0] << 8 | b[1], row.length);
        EXPECT_EQ(b[2] << 8 | b[3], 40001);
        EXPECT_EQ(b[36], row.grantedByte);
        EXPECT_EQ(b[37], row.count);
        for (int i = 0; i < row.count; ++i) {
            EXPECT_EQ(b[38 + 3 * i], balls[size_t(i)].second);
            EXPECT_EQ(b[39 + 3 * i], balls[size_t(i)].target[0]);
            EXPECT_EQ(b[40 + 3 * i], balls[size_t(i)].target[1]);
        }
    }
}

// Sixty throws low enough to meet no basket: sixty empty triples, 218 bytes.
TEST_F(GameEndTest, SixtyMissesAreSixtyEmptyTriples) {
    openGame(kindsAll(1));
    reply(40001, FrameBuilder(40001).u8(0).u16(0).text16("").frame());
    for (int i = 0; i < 60; ++i) {
        tapAt(480 + float(i % 5) * 20, 250);
        untilIdle();
    }
    EXPECT_GT(game()->getSecondsLeft(), 0);
    playOut();
    const std::vector<Bytes> results = sentOf(40001);
    ASSERT_EQ(results.size(), 1u);
    const Bytes& r = results[0];
    ASSERT_EQ(r.size(), 218u);
    EXPECT_EQ(r[36], 60);
    EXPECT_EQ(r[37], 60);
    for (int i = 0; i < 60; ++i) {
        EXPECT_LE(r[38 + 3 * i], 59);
        if (i > 0) {
            EXPECT_GE(r[38 + 3 * i], r[35 + 3 * i]);
        }
        EXPECT_EQ(r[39 + 3 * i], 0);
        EXPECT_EQ(r[40 + 3 * i], 0);
    }
}

// The verdict: the server's coins credited once, a refusal shows none, a
// lost answer says so and OK leads back to the entry.
TEST_F(GameEndTest, TheVerdictCreditsTheServersCoinsOnce) {
    const struct {
        const char* what;
        Bytes answer;
        int credited;
        const char* shown;
    } rows[] = {
        {"granted", FrameBuilder(40001).u8(0).u16(90).text16("[]").frame(), 90, "+90"},
        {"refused", FrameBuilder(40001).u8(2).u16(90).text16("").frame(), 0, "+0"},
        {"no answer", {}, 0, "(no result)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        role()->iMoney = 1000;
        reply(40001, row.answer);
        openGame(kindsAll(1));
        playOut();
        frames(60);
        ASSERT_NE(game(), nullptr);
        EXPECT_EQ(role()->iMoney, 1000 + row.credited);
        EXPECT_EQ(resultCoins(), row.shown);
        EXPECT_EQ(game()->getChildByTag(SignleGameScene::kTagWaitLayer), nullptr);
        if (row.answer.empty()) {
            EXPECT_EQ(dialogText(game()), "请检查网络环境");
            pressOk(game());
            settle();
            EXPECT_NE(entry(), nullptr) << dump();
        }
    }
}

// Paused mid-throw, nothing moves for five seconds; "继续" goes on from
// there and the clock still ends the game on time.
TEST_F(GameEndTest, APauseHoldsEverythingAndContinueGoesOnWhereItStood) {
    openGame(kindsAll(1));
    counted = 0;
    tapAt(480, 500);
    run(30);
    pause();
    run(1);
    ASSERT_NE(pauseLayer(), nullptr) << dump();
    std::vector<engine::Retained<BallSprite>> flying = balls();
    ASSERT_EQ(flying.size(), 1u);
    engine::Node* shooter = game()->getChildByTag(SignleGameScene::kTagShooter);
    ScoreSprite* first = basket(0);
    ASSERT_NE(first, nullptr);
    const engine::Vec2 ballAt = flying[0]->getPosition(), shooterAt = shooter->getPosition(),
                       basketAt = first->getPosition();
    const float lean = shooter->getRotation();
    const int left = game()->getSecondsLeft();
    const int waves = game()->getWaves();
    run(300);
    EXPECT_EQ(flying[0]->getPosition(), ballAt);
    EXPECT_EQ(shooter->getPosition(), shooterAt);
    EXPECT_EQ(shooter->getRotation(), lean);
    EXPECT_EQ(first->getPosition(), basketAt);
    EXPECT_EQ(game()->getSecondsLeft(), left);
    EXPECT_EQ(game()->getWaves(), waves);
    // A tap behind the menu throws nothing.
    tapAt(300, 500);
    run(1);

    pauseMenu(PauseLayer::kTagGoOn);
    EXPECT_EQ(pauseLayer(), nullptr);
    run(120);
    EXPECT_NE(flying[0]->getPosition(), ballAt);
    EXPECT_NE(first->getPosition(), basketAt);
    EXPECT_EQ(balls().size(), 0u);
    reply(40001, FrameBuilder(40001).u8(0).u16(0).text16("").frame());
    testutil::waitFor("the end", [this] {
        run(1);
        return game()->getSecondsLeft() < 0;
    });
    // 60 s of play plus the 5 s held, give or take the frames of the taps.
    EXPECT_NEAR(counted, 3600 + 300, 8);
    settle();
    ASSERT_EQ(sentOf(40001).size(), 1u);
    EXPECT_EQ(sentOf(40001)[0][37], 1);  // the one ball
}

// "自动训练" gives the game up for the server's average: the game stays held
// under the wait and the result shows the coins, credited once.
TEST_F(GameEndTest, AutoTrainingFromThePauseMenuShowsTheServersCoins) {
    role()->iMoney = 1000;
    reply(40002, FrameBuilder(40002).u16(150).text16("[]").frame());
    openGame(kindsAll(1));
    frames(30);
    pause();
    frames(1);
    pauseMenu(PauseLayer::kTagAuto);
    const int left = game()->getSecondsLeft();
    ScoreSprite* first = basket(0);
    ASSERT_NE(first, nullptr);
    const engine::Vec2 basketAt = first->getPosition();
    settle();
    frames(120);
    ASSERT_EQ(sentOf(40002).size(), 1u);
    EXPECT_EQ(resultCoins(), "+150");
    EXPECT_EQ(role()->iMoney, 1150);
    EXPECT_EQ(game()->getSecondsLeft(), left);
    EXPECT_EQ(first->getPosition(), basketAt);
    EXPECT_TRUE(sentOf(40001).empty());
}

// Once the clock has run out the pause button offers nothing: auto-training
// would spend a second try on a game already reported.
TEST_F(GameEndTest, AfterTheEndThePauseButtonDoesNothing) {
    openGame(kindsAll(1));
    reply(40001, {});  // the verdict is lost: the game stays ended behind the dialog
    playOut();
    frames(5);
    pause();
    frames(5);
    EXPECT_EQ(pauseLayer(), nullptr);
    EXPECT_TRUE(sentOf(40002).empty());
}

}  // namespace
