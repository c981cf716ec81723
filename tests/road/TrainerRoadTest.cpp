#include "RoadFixture.h"

#include "../engine/ImageFixtures.h"

#include <algorithm>

#include "player/DevelopmentTab.h"
#include "public/cards/PlayerSelectLayer.h"
#include "trainer/PlayerTrainerFoster.h"
#include "trainer/PlayerTrainerLayer.h"
#include "trainer/TacticsSelectLayer.h"
#include "widgets/ScrollView.h"

namespace {

using namespace roadtest;

// The hub's menu bar (a pager) holds the coach button.
const std::string kHubToTrainers = "9999999/8989/1/1018";

// Trainer development from the hub: a level-40 club past the lessons (the
// hub opens 教练 from 40; 80000 experience is level 40) with the scenario's trainers (601 head coach, 602
// assistant, 603 without a role) makes 602 its head coach with his tactic 6
// (跑轰) for attack and saves; the client's cached list, reloaded, and the
// stand-in's club agree.
class TrainerRoadTest : public RoadTest {
public:
    static constexpr uint32_t kFirst = StandInServer::kTrainerIds + kClub * 100 + 1;

    static Scenario withClub() {
        return scenarioWithClub("club 5001 1 1 新球会\nrole 40 80000 60 60 100000 20\n"
                                "card 101 3\ncard 202 2\ncard 203 2\ncard 304 1\ncard 305 1\n");
    }
    PlayerTrainerFoster* hub() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? dynamic_cast<PlayerTrainerFoster*>(scene->getChildByTag(PlayerTrainerFoster::kTagLayer)) : nullptr;
    }
    PlayerTrainerLayer* choice() const {
        return hub() ? dynamic_cast<PlayerTrainerLayer*>(hub()->getChildByTag(PlayerTrainerFoster::kTagTab)) : nullptr;
    }
    engine::Node* picker() const { return choice() ? choice()->getChildByTag(DevelopmentTab::kTagPicker) : nullptr; }
    void press(int tag) { pressNode(choice()->getChildByTag(PlayerTrainerLayer::kTagMenu)->getChildByTag(tag)); }
    static const MSG_TRAINER_LIST* trainers() { return GameApp::getInstance()->trainerList.get(); }
    static std::vector<int> cachedRoles() {
        std::vector<int> roles;
        if (trainers()) {
            for (const MSG_CARDINFO_RESPONSE& c : trainers()->arrCard) roles.push_back(c.bUsed);
        }
        return roles;
    }
    std::vector<int> serverRoles() const {
        std::vector<int> roles;
        for (const StandInServer::Trainer& t : club().trainers) roles.push_back(t.role);
        return roles;
    }
};

TEST_F(TrainerRoadTest, ANewHeadCoachAndHisTacticAgreeInTheListAndOnTheServer) {
    folder.write("art/trainer_tactics_bg.png", imagefixture::png(180, 330));
    artRoots = {folder.path() + "art"};
    startServer(withClub());
    startClient();
    toHub();
    tap(kHubToTrainers);
    EXPECT_TRUE(play("wait 1\n"));
    ASSERT_NE(choice(), nullptr) << dump();
    ASSERT_NE(trainers(), nullptr);
    EXPECT_EQ(cachedRoles(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(trainers()->iAttackTacticOwner, kFirst);
    EXPECT_EQ(choice()->chosenTrainer(), 0);

    // 602 from the trainer picker.
    press(PlayerTrainerLayer::kTagTrainerButton);
    auto* cards = dynamic_cast<PlayerSelectLayer*>(picker());
    ASSERT_NE(cards, nullptr) << dump();
    const std::vector<int> offered = cards->offeredIndices();
    ASSERT_NE(std::find(offered.begin(), offered.end(), 1), offered.end());
    const int page = int(std::find(offered.begin(), offered.end(), 1) - offered.begin()) / PlayerSelectLayer::kCardsPerPage;
    ASSERT_EQ(page, 0);
    pressNode(cards->pScrollView->getContainer()->getChildByTag(PlayerSelectLayer::kTagCard + 1));
    EXPECT_TRUE(play("wait 1\n"));
    ASSERT_EQ(picker(), nullptr) << dump();
    EXPECT_EQ(choice()->chosenTrainer(), 1);

    // His tactics: 3 (attack), 4 (defence), 6 (attack); 6 is the third.
    press(PlayerTrainerLayer::kTagAttackButton);
    auto* tactics = dynamic_cast<TacticsSelectLayer*>(picker());
    ASSERT_NE(tactics, nullptr) << dump();
    EXPECT_EQ(tactics->tileCount(), 2);
    pressNode(tactics->pScrollView->getContainer()->getChildByTag(TacticsSelectLayer::kTagTile + 2));
    EXPECT_TRUE(play("wait 1\n"));
    ASSERT_EQ(picker(), nullptr) << dump();
    EXPECT_EQ(choice()->pendingChoice().attackId, 6);

    press(PlayerTrainerLayer::kTagSave);
    EXPECT_TRUE(play("wait 1\n"));
    EXPECT_FALSE(choice()->changed()) << dump();

    // The server's club.
    EXPECT_EQ(serverRoles(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(club().attackTactic, 6);
    EXPECT_EQ(club().attackOwner, kFirst + 1);
    EXPECT_EQ(club().defendTactic, 0);

    // The client's list as the save left it, kept when the tab goes.
    tap("1111/1001/1");
    EXPECT_EQ(cachedRoles(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(trainers()->iAttackTacticId, 6);
    EXPECT_EQ(trainers()->iAttackTacticLv, 1);
    EXPECT_EQ(trainers()->iAttackTacticOwner, kFirst + 1);
    EXPECT_EQ(trainers()->iDefendTacticId, 0);

    // And as the server lists it again.
    GameApp::getInstance()->cleanTrainerCard();
    tap("1111/1001/0");
    ASSERT_NE(trainers(), nullptr) << dump();
    EXPECT_EQ(cachedRoles(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(trainers()->iAttackTacticId, 6);
    EXPECT_EQ(trainers()->iAttackTacticLv, 1);
    EXPECT_EQ(trainers()->iAttackTacticOwner, kFirst + 1);
    EXPECT_EQ(trainers()->iDefendTacticId, 0);
    EXPECT_EQ(trainers()->iDefendTacticOwner, 0u);
    ASSERT_NE(choice(), nullptr);
    EXPECT_EQ(choice()->chosenTrainer(), 1);
}

}  // namespace
