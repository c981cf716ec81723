#include "RoadFixture.h"

#include "career/CareerPlayerItem.h"
#include "career/HomeCareerScene.h"
#include "menu/Menu.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"

namespace {

using namespace roadtest;

// The career hub from the home hub through the host's route command: the
// client's career player and career cards are the server's; the figure's
// card detail sends the player back to the club's team on both sides and
// the hub shows his placeholder; "传统模式" leads home.
class CareerHubRoadTest : public RoadTest {
protected:
    // The two cards differ in every field after the club, so a swapped order or a mixed-up field
    // fails the card comparison.
    static std::string careerLines() {
        return "career 5001 3002 3 12 7000 1 10 [1,1,1,1,1,1,1,1,1,1,1,24,10,] 小飞侠\n"
               "careercard 5001 101 3 10 1\n"
               "careercard 5001 202 2 5 0\n";
    }
    // Looked up afresh on each call, and null when no scene runs or the running one holds no
    // career hub.
    HomeCareerScene* hub() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? dynamic_cast<HomeCareerScene*>(scene->getChildByTag(HomeCareerScene::kTag)) : nullptr;
    }
    // Returns a copy, so a state fetched earlier doesn't follow later changes; call again after
    // each action. An unknown club is recorded as a failure, but the default state is still
    // returned.
    StandInServer::ClubState club() const {
        StandInServer::ClubState state;
        EXPECT_TRUE(standIn->findClub(kAccount, kClub, state));
        return state;
    }
    // Finds the detail by type among the hub's direct children. The hub must be on screen, as its
    // pointer is used unchecked.
    PlayerCardDetailListLayerNew* detail() const {
        for (engine::Node* child : hub()->getChildren()) {
            if (auto* d = dynamic_cast<PlayerCardDetailListLayerNew*>(child)) return d;
        }
        return nullptr;
    }
};

TEST_F(CareerHubRoadTest, TheCareerHubLoadsTheServersCareerAndSendsThePlayerBackToTheClub) {
    startServer(scenario(careerLines()));
    startClient();
    toHub();
    ASSERT_TRUE(play("route 1025\n")) << err.str();
    ASSERT_EQ(screen(), "HomeCareerScene") << dump();
    GameApp* app = GameApp::getInstance();
    EXPECT_EQ(app->careerModeFlag, 1);

    // The client's career player and cards are the server's.
    const StandInServer::ClubState state = club();
    const Scenario::Career& career = state.career;
    ASSERT_TRUE(app->careerPlayerInfo);
    EXPECT_EQ(app->careerPlayerInfo->cardId, StandInServer::careerPlayerId(state));
    EXPECT_EQ(app->careerPlayerInfo->modelId, career.model);
    EXPECT_EQ(app->careerPlayerInfo->iLevel, career.level);
    EXPECT_DOUBLE_EQ(app->careerPlayerInfo->exp, career.experience);
    EXPECT_EQ(app->careerPlayerInfo->sName, career.name);
    ASSERT_TRUE(app->allCareerCardList);
    const std::vector<MSG_CARDINFO_RESPONSE>& cards = app->allCareerCardList->arrCard;
    // The client's list has the career player himself in front, so two server cards make three
    // entries and server card i sits at i + 1.
    ASSERT_EQ(cards.size(), career.cards.size() + 1);
    EXPECT_EQ(cards[0].cardId, StandInServer::careerPlayerId(state));
    EXPECT_EQ(cards[0].iCareerUsed, 2);
    for (size_t i = 0; i < career.cards.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cards[i + 1].cardId, career.cards[i].id);
        EXPECT_EQ(cards[i + 1].modelId, career.cards[i].model);
        EXPECT_EQ(cards[i + 1].color, career.cards[i].colour);
        EXPECT_EQ(cards[i + 1].iLevel, career.cards[i].level);
        EXPECT_EQ(cards[i + 1].iCareerUsed, career.cards[i].slot);
    }
    ASSERT_TRUE(app->allCardList);
    ASSERT_TRUE(app->allCardList->getCareerCard());
    EXPECT_TRUE(shows("小飞侠"));
    EXPECT_TRUE(dynamic_cast<CareerPlayerItem*>(hub()->getChildByTag(HomeCareerScene::kTagFigure)));

    // The figure's card detail: its menu, "归队", the confirmation.
    tap("9999999/" + std::to_string(HomeCareerScene::kTagFigure));
    ASSERT_TRUE(detail()) << dump();
    engine::Node* menu = detail()->getChildByTag(PlayerCardDetailListLayerNew::kTagMenu);
    ASSERT_TRUE(menu) << dump();
    pressNode(menu->getChildByTag(PlayerCardDetailListLayerNew::kTagToggle));
    EXPECT_TRUE(play("wait 0.5\n"));
    EXPECT_TRUE(play("tap 归队\nwait 0.5\n")) << err.str() << dump();
    EXPECT_TRUE(play("tap 确定\nwait 0.5\n")) << err.str() << dump();
    EXPECT_EQ(app->roleInfo->iCareerModel, 0);
    EXPECT_FALSE(club().career.inCareer);
    // Fetched again because the node under this tag changes: a CareerPlayerItem before the return,
    // a plain sprite after it. The texture's key then tells which picture it shows.
    engine::Node* figure = hub()->getChildByTag(HomeCareerScene::kTagFigure);
    auto* placeholder = dynamic_cast<engine::Sprite*>(figure);
    ASSERT_TRUE(placeholder) << dump();
    EXPECT_NE(placeholder->getTexture()->getKey().find("homecareer_personh.png"), std::string::npos);

    // A touch closes the detail; then back to the normal mode's hub.
    EXPECT_TRUE(play("down 20 620\nframes 1\nup 20 620\nwait 2\n"));
    EXPECT_FALSE(detail()) << dump();
    tap("9999999/" + std::to_string(HomeCareerScene::kTagMenu) + "/" + std::to_string(HomeCareerScene::kNormalMode));
    ASSERT_EQ(screen(), "HomePageScene") << dump();
    EXPECT_EQ(app->careerModeFlag, 0);
}

}  // namespace
