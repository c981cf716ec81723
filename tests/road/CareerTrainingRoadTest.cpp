#include "RoadFixture.h"

#include "career/CareerTrainMatch.h"
#include "career/CareerTrainMatchReady.h"
#include "career/HomeCareerScene.h"

namespace {

using namespace roadtest;
using Game = CareerTrainMatch;
using Lobby = CareerTrainMatchReady;

// The club's career player, so that a run may open.
const std::string kCareerLine = "career 5001 3002 3 10 0 1 10 [1,1,1,2,1,1,1,1,1,1,1,3,23,] 阿龙\n";

class CareerTrainingRoadTest : public RoadTest {
protected:
    engine::Node* mainLayer() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? scene->getChildByTag(Lobby::kTagLayer) : nullptr;
    }
    Lobby* lobby() const { return dynamic_cast<Lobby*>(mainLayer()); }
    Game* game() const { return dynamic_cast<Game*>(mainLayer()); }
    std::string label(int tag) const {
        auto* l = mainLayer() ? dynamic_cast<engine::TextLabel*>(mainLayer()->getChildByTag(tag)) : nullptr;
        return l ? l->getString() : "(none)";
    }
    // The lobby shows the day the server keeps.
    void expectTheServersDay() {
        const StandInServer::ClubState state = club();
        ASSERT_NE(lobby(), nullptr) << dump();
        EXPECT_EQ(lobby()->getPoints(), state.trainingPoints);
        EXPECT_EQ(label(Lobby::kTagPoints), std::to_string(state.trainingPoints));
        EXPECT_EQ(label(Lobby::kTagPercent), std::to_string(state.trainingPoints * 100 / 250) + "%");
    }
    // Frames of the fixed clock until the run takes taps.
    void untilInputOn() {
        testutil::waitFor("the countdown to end", [this] {
            runner->runFrames(1);
            return game() == nullptr || game()->isInputOn();
        });
    }
    void tapButton(int tag) { tap("10000/1000/" + std::to_string(tag)); }
};

// From the career hub's training button to a run: three taps in the
// countdown, a good one, then two switches without a tap end it. The server
// adds a point a tap, the message says so, and the lobby shows its new day.
TEST_F(CareerTrainingRoadTest, ARunsTapsBecomeTheServersPoints) {
    startServer(scenario(kCareerLine));
    startClient();
    toHub();
    // The career hub, its match button's wheel, the training button.
    EXPECT_TRUE(play("route 1025\nwait 1\n")) << err.str();
    ASSERT_EQ(screen(), "HomeCareerScene") << dump();
    tap("9999999/" + std::to_string(HomeCareerScene::kTagMenu) + "/" + std::to_string(HomeCareerScene::kMatch));
    EXPECT_TRUE(play("wait 1\n"));
    tap("训练赛");
    ASSERT_NE(lobby(), nullptr) << dump();
    expectTheServersDay();
    EXPECT_EQ(club().trainingPoints, 0);

    tap("挑战");
    ASSERT_NE(game(), nullptr) << dump();
    ASSERT_NE(GameApp::getInstance()->careerPlayerInfo, nullptr);
    EXPECT_TRUE(club().trainingRun);
    EXPECT_TRUE(play("wait 1.1\n"));
    ASSERT_FALSE(game()->isInputOn());
    for (int i = 0; i < 3; ++i) tapButton(Game::kTagRight);  // counted, not judged
    untilInputOn();
    ASSERT_NE(game(), nullptr);
    tapButton(Game::kTagLeft);  // before the first switch: the left one is good
    EXPECT_TRUE(play("wait 2\n"));  // two switches without a tap

    EXPECT_FALSE(club().trainingRun);
    EXPECT_EQ(club().trainingPoints, 4);
    EXPECT_EQ(dialogText(), "您通过训练获得点4训练点");
    pressDialog();
    EXPECT_TRUE(play("wait 1\n"));
    ASSERT_NE(lobby(), nullptr) << dump();
    expectTheServersDay();
    EXPECT_EQ(label(Lobby::kTagPoints), "4");
}

}  // namespace
