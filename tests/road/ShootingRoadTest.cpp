#include "RoadFixture.h"

#include "../shooting/ResultButton.h"
#include "modes/SignleGameScene.h"
#include "modes/TrainGameScene.h"
#include "net/records/RawRecords.h"

namespace {

using namespace roadtest;

const std::string kHubWheel = "9999999/9999/1013";
const std::string kWheelTraining = "9999999/8988/1/1006";

class ShootingRoadTest : public RoadTest {
protected:
    engine::Node* mainLayer() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? scene->getChildByTag(10000) : nullptr;
    }
    const MSG_SHOOTINFO_RESPONSE* tries() const {
        auto* entry = dynamic_cast<TrainGameScene*>(mainLayer());
        return entry ? entry->trainInfo() : nullptr;
    }
    // The result's one button, where it shows.
    void leaveResult() {
        engine::Vec2 at;
        ASSERT_TRUE(shootingtest::resultButtonAt(mainLayer(), at)) << dump();
        const std::string xy = std::to_string(at.x) + " " + std::to_string(at.y);
        EXPECT_TRUE(play("down " + xy + "\nframes 1\nup " + xy + "\nwait 1\n")) << err.str();
    }
    // What the client was told of the tries, coins and best is what the server keeps.
    void expectAgreement() {
        const StandInServer::ClubState state = club();
        ASSERT_NE(tries(), nullptr) << dump();
        EXPECT_EQ(int(tries()->iValue1), StandInServer::kShootTries - int(state.shotTries));
        EXPECT_EQ(tries()->iValue2, state.shotBest);
        ASSERT_NE(role(), nullptr);
        EXPECT_EQ(role()->iMoney, state.club.role.coins);
    }
};

// From the hub's wheel to the training, a game played by taps to its result,
// back to the entry, then an auto-training: the client's coins and tries are
// the server's at every stop.
TEST_F(ShootingRoadTest, AGameAndAnAutoTrainingFromTheHubAgreeWithTheServer) {
    startServer(scenario());
    startClient();
    toHub();
    // The challenge lesson first: free play opens the rest of the hub.
    tap(kHubToMap);
    tap(kMapBack);
    ASSERT_EQ(screen(), "HomePageScene") << dump();
    tap(kHubWheel);
    EXPECT_TRUE(play("wait 1\n"));
    tap(kWheelTraining);
    ASSERT_EQ(screen(), "TrainGameScene") << dump();
    expectAgreement();
    EXPECT_EQ(tries()->iValue1, 10);
    const int32_t coinsBefore = role()->iMoney;

    tap("10000/1005/1001");
    ASSERT_EQ(screen(), "SignleGameScene") << dump();
    for (int i = 0; i < 40; ++i) {
        const std::string xy = std::to_string(150 + (i * 137) % 800) + " " + std::to_string(i % 2 ? 420 : 520);
        EXPECT_TRUE(play("down " + xy + "\nframes 1\nup " + xy + "\nwait 1.2\n"));
    }
    EXPECT_TRUE(play("wait 15\n"));
    auto* game = dynamic_cast<SignleGameScene*>(mainLayer());
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isEnded());
    ASSERT_NE(game->getChildByTag(SignleGameScene::kTagResult), nullptr) << dump();
    const int32_t won = role()->iMoney - coinsBefore;
    EXPECT_EQ(club().club.role.coins - coinsBefore, won);
    EXPECT_EQ(club().shotBest, won);
    leaveResult();
    ASSERT_EQ(screen(), "TrainGameScene") << dump();
    expectAgreement();
    EXPECT_EQ(tries()->iValue1, 9);

    tap("10000/1005/1002");
    ASSERT_EQ(screen(), "SignleGameScene") << dump();
    EXPECT_EQ(role()->iMoney, coinsBefore + won + StandInServer::kShootAutoCoins);
    leaveResult();
    ASSERT_EQ(screen(), "TrainGameScene") << dump();
    expectAgreement();
    EXPECT_EQ(tries()->iValue1, 8);
}

}  // namespace
