#include "RoadFixture.h"

#include "career/HomeCareerScene.h"
#include "platform/SettingsStore.h"
#include "public/toolkit/GameUtil.h"

namespace {

using namespace roadtest;

// The career hub's cool-downs and daily sign-in over real sockets: an ended
// skill queue is reported and both sides raise the skill; a club not
// signed in today is sent to the sign-in once.
class CareerCooldownRoadTest : public RoadTest {
protected:
    static std::string careerLines() {
        return "career 5001 3002 3 12 7000 1 10 [1,1,1,1,1,1,1,1,1,1,1,24,10,] 小飞侠\n"
               "cooldown 5001 0 -30\n"
               "cooldown 5001 3 100\n";
    }
    HomeCareerScene* hub() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? dynamic_cast<HomeCareerScene*>(scene->getChildByTag(HomeCareerScene::kTag)) : nullptr;
    }
    static std::string signKey() { return "bCareerSign" + std::to_string(kClub); }
};

TEST_F(CareerCooldownRoadTest, AnEndedSkillQueueIsReportedAndRaisedOnBothSides) {
    startServer(scenario(careerLines()));
    startClient();
    toHub();
    engine::SettingsStore::getInstance()->setIntegerForKey(signKey(), GameUtil::getNowServerTime());
    ASSERT_TRUE(play("route 1025\n")) << err.str();
    ASSERT_EQ(screen(), "HomeCareerScene") << dump();
    GameApp* app = GameApp::getInstance();
    // One bar: special training; the ended skill queue was reported.
    EXPECT_TRUE(hub()->getChildByTag(HomeCareerScene::kTagCooldownBase + 3)) << dump();
    EXPECT_FALSE(hub()->getChildByTag(HomeCareerScene::kTagCooldownBase + 0));
    StandInServer::ClubState state;
    ASSERT_TRUE(standIn->findClub(kAccount, kClub, state));
    EXPECT_EQ(state.career.skillLevels[0], 1);
    EXPECT_EQ(state.career.cooldownEnds[0], 0u);
    EXPECT_NE(state.career.cooldownEnds[3], 0u);
    EXPECT_EQ(app->careerPlayerInfo->sk[0], 1);
    EXPECT_EQ(app->roleInfo->iSkillUpTime1, 0u);
    ASSERT_TRUE(app->allCardList->getCareerCard());
    EXPECT_EQ(app->allCardList->getCareerCard()->sk[0], 1);
    EXPECT_EQ(screen(), "HomeCareerScene");
}

TEST_F(CareerCooldownRoadTest, AClubNotSignedInTodayIsSentToTheSignInOnce) {
    startServer(scenario(careerLines()));
    startClient();
    toHub();
    ASSERT_TRUE(play("route 1025\nwait 1\n")) << err.str();
    EXPECT_NE(engine::SettingsStore::getInstance()->getIntegerForKey(signKey()), 0);
    const std::vector<std::string> scenes = scenesEntered();
    int hubs = 0;
    for (const std::string& s : scenes) hubs += s == "HomeCareerScene" ? 1 : 0;
    // The hub, the sign-in's router, and the hub the router brings back, which stays.
    ASSERT_TRUE(play("wait 2\n"));
    EXPECT_EQ(screen(), "HomeCareerScene") << dump();
    EXPECT_GE(hubs, 2) << out.str();
    EXPECT_EQ(scenesEntered().size(), scenes.size());
}

}  // namespace
