#include "RoadFixture.h"

#include "career/CCCreateCareer.h"
#include "career/HomeCareerScene.h"
#include "widgets/ScrollView.h"

namespace {

using namespace roadtest;

// The career player wizard against the stand-in: a player made from the
// home hub through router code 2300 is the one the server keeps and the
// career hub's 20018 brings back; the bag's rename item (the wizard's
// modification form) renames him on both sides.
class CareerWizardRoadTest : public RoadTest {
protected:
    CCCreateCareer* wizard() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren()) {
            if (auto* w = dynamic_cast<CCCreateCareer*>(child)) return w;
        }
        return nullptr;
    }
    engine::Node* page() const { return wizard()->getChildByTag(CCCreateCareer::kTagPage); }
    // A button of the wizard's menu, its page's, or a board's on the page.
    void press(int tag) {
        engine::Node* button = wizard()->getChildByTag(CCCreateCareer::kTagMenu)->getChildByTag(tag);
        if (!button && page()->getChildByTag(CCCreateCareer::kTagMenu))
            button = page()->getChildByTag(CCCreateCareer::kTagMenu)->getChildByTag(tag);
        for (int board : {CCCreateCareer::kTagButtonBoard, CCCreateCareer::kTagPositionButtons, CCCreateCareer::kTagLogoButtons}) {
            engine::Node* b = page()->getChildByTag(board);
            if (!button && b && b->getChildByTag(CCCreateCareer::kTagMenu))
                button = b->getChildByTag(CCCreateCareer::kTagMenu)->getChildByTag(tag);
        }
        pressNode(button);
    }
    // Types into a box of the page (replacing what it holds).
    void typeInto(int boxTag, const std::string& text) {
        engine::Node* box = nullptr;
        for (engine::Node* child : page()->getChildren()) {
            if (child->getChildByTag(boxTag)) box = child->getChildByTag(boxTag);
        }
        ASSERT_NE(box, nullptr) << dump();
        pressNode(box);
        std::string keys;
        for (int i = 0; i < 12; ++i) keys += "key backspace\n";
        EXPECT_TRUE(play(keys + "type " + text + "\nframes 2\n")) << err.str();
    }
};

TEST_F(CareerWizardRoadTest, ThePlayerMadeIsTheServersAndARenameReachesBothSides) {
    startServer(scenario());
    startClient();
    toHub();
    ASSERT_TRUE(play("route 2300\nwait 1\n")) << err.str();
    ASSERT_TRUE(wizard()) << dump();
    wizard()->removeChildByTag(CCCreateCareer::kTagWelcome);
    // Step 1: a look and a name.
    press(CCCreateCareer::kTagRandomLook);
    const std::vector<int> look(std::begin(wizard()->arrBody), std::end(wizard()->arrBody));
    typeInto(CCCreateCareer::kTagNameBox, "飞天侠客");
    press(CCCreateCareer::kTagForward);
    ASSERT_EQ(wizard()->iNowStep, 2) << dump();
    // Step 2: the centre.
    pressNode(page()->getChildByTag(CCCreateCareer::kTagFirstPosition + 4));
    press(CCCreateCareer::kTagForward);
    ASSERT_EQ(wizard()->iNowStep, 3) << dump();
    // Step 3: the fourth logo, number 23, "确定".
    auto* logos = dynamic_cast<engine::ScrollView*>(
        page()->getChildByTag(CCCreateCareer::kTagLogoBoard)->getChildByTag(CCCreateCareer::kTagLogoView));
    ASSERT_TRUE(logos);
    pressNode(logos->getContainer()->getChildByTag(CCCreateCareer::kTagFirstLogo + 3));
    EXPECT_EQ(wizard()->iTeamIndex, 3);
    typeInto(CCCreateCareer::kTagNumberBox, "23");
    press(CCCreateCareer::kTagForward);
    EXPECT_TRUE(play("wait 2\n"));
    ASSERT_EQ(screen(), "HomeCareerScene") << dump();

    // The server holds that player; the hub's 20018 gave the client the same.
    StandInServer::ClubState state = club();
    const Scenario::Career& career = state.career;
    ASSERT_TRUE(career.hasPlayer());
    EXPECT_EQ(career.model, 3005);
    EXPECT_EQ(career.name, "飞天侠客");
    std::string expectedLook = "[";
    for (int v : look) expectedLook += std::to_string(v) + ",";
    expectedLook += "4,23,]";
    EXPECT_EQ(career.look, expectedLook);
    GameApp* app = GameApp::getInstance();
    ASSERT_TRUE(app->careerPlayerInfo);
    EXPECT_EQ(app->careerPlayerInfo->cardId, StandInServer::careerPlayerId(state));
    EXPECT_EQ(app->careerPlayerInfo->modelId, career.model);
    EXPECT_EQ(app->careerPlayerInfo->sName, career.name);
    EXPECT_EQ(app->careerPlayerInfo->sLook, career.look);
    ASSERT_TRUE(app->roleInfo);
    EXPECT_EQ(app->roleInfo->iRoleValue22, StandInServer::careerPlayerId(state));

    // The bag's rename item opens the wizard's name page.
    engine::Director::getInstance()->replaceScene(CCCreateCareer::sceneWithMode(CCCreateCareer::kModeChange, 3));
    EXPECT_TRUE(play("wait 0.5\n"));
    ASSERT_TRUE(wizard()) << dump();
    EXPECT_EQ(wizard()->strOldName, "飞天侠客");
    typeInto(CCCreateCareer::kTagNameBox, "小飞侠");
    press(CCCreateCareer::kTagForward);
    ASSERT_EQ(dialogText(), "是否确定更改球员的名称并保存当前设定？") << dump();
    pressDialog();
    EXPECT_TRUE(play("wait 2\n"));
    ASSERT_EQ(screen(), "HomeCareerScene") << dump();
    EXPECT_EQ(club().career.name, "小飞侠");
    ASSERT_TRUE(app->careerPlayerInfo);
    EXPECT_EQ(app->careerPlayerInfo->sName, "小飞侠");
}

}  // namespace
