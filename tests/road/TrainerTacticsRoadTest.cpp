/*
 * Drives the client's trainer screens by taps against a running test server and compares three
 * views of one club: what the open tab shows, the client's cached trainer list and the server's
 * club state. The helpers look their nodes up afresh from the running scene, each building on the
 * one before: screen, tab, overlay. The steps depend on their order, since the expected gold,
 * diamonds and trainer count carry over from one to the next. At the end the cached list is
 * dropped, so the last checks read a newly fetched one.
 */
#include "RoadFixture.h"

#include "../engine/ImageFixtures.h"

#include "public/cards/PlayerSelectLayer.h"
#include "trainer/PlayerTrainerFoster.h"
#include "trainer/TrainerSkillLayer.h"
#include "trainer/TrainerStudyLayer.h"
#include "widgets/ScrollView.h"

namespace {

using namespace roadtest;

const std::string kHubToTrainers = "9999999/8989/1/1018";

// The tactics tab from the hub: the head coach 601 (tactics 1 and 2 at
// level 1) raises tactic 1 twice (910 + 940 gold), learns tactic 8 from
// 603 (44000 gold; 603 goes) and forgets it again (100 diamonds); the
// reloaded list and the stand-in's club agree.
class TrainerTacticsRoadTest : public RoadTest {
public:
    // Trainer ids run on in list order: kFirst is 601, kFirst + 1 is 602 and kFirst + 2 is 603.
    static constexpr uint32_t kFirst = StandInServer::kTrainerIds + kClub * 100 + 1;

    // The role line gives 200 diamonds and 100000 gold, enough for both raises, the learning and
    // the 100 diamonds for forgetting. No trainer lines are given, so the scenario's own three
    // stay.
    static Scenario withClub() {
        return scenarioWithClub("club 5001 1 1 新球会\nrole 40 80000 60 200 100000 20\n"
                                "card 101 3\ncard 202 2\ncard 203 2\ncard 304 1\ncard 305 1\n");
    }
    PlayerTrainerFoster* hub() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? dynamic_cast<PlayerTrainerFoster*>(scene->getChildByTag(PlayerTrainerFoster::kTagLayer)) : nullptr;
    }
    TrainerSkillLayer* tab() const {
        return hub() ? dynamic_cast<TrainerSkillLayer*>(hub()->getChildByTag(PlayerTrainerFoster::kTagTab)) : nullptr;
    }
    // The trainer picker opens under the same overlay tag, so the cast tells the two apart: null
    // means that no overlay is open or that it is the picker.
    TrainerStudyLayer* study() const {
        return tab() ? dynamic_cast<TrainerStudyLayer*>(tab()->getChildByTag(TrainerSkillLayer::kTagOverlay)) : nullptr;
    }
    // Needs the tactics tab to be open. The tiles hang in the scroll view's container, not on the
    // tab itself.
    engine::Node* tile(int i) const {
        auto* view = static_cast<engine::ScrollView*>(tab()->getChildByTag(TrainerSkillLayer::kTagScroll));
        return view->getContainer()->getChildByTag(TrainerSkillLayer::kTagTile + i);
    }
    // The index is the trainer's place in the cached list, not among the cards on offer: 603 is
    // picked as 2 although it is the one trainer offered. A failed ASSERT leaves just this helper,
    // so the callers check the chosen trainer afterwards.
    void pick(engine::Node* owner, int tag, int index) {
        auto* cards = owner ? dynamic_cast<PlayerSelectLayer*>(owner->getChildByTag(tag)) : nullptr;
        ASSERT_NE(cards, nullptr) << dump();
        pressNode(cards->pScrollView->getContainer()->getChildByTag(PlayerSelectLayer::kTagCard + index));
        EXPECT_TRUE(play("wait 2\n"));
    }
    // The result points into the cached list and lasts no longer than that list, so look the
    // trainer up again after every step that may reload it.
    static const MSG_CARDINFO_RESPONSE* cached(uint32_t id) {
        const MSG_TRAINER_LIST* list = GameApp::getInstance()->trainerList.get();
        if (!list) return nullptr;
        for (const MSG_CARDINFO_RESPONSE& c : list->arrCard)
            if (c.cardId == id) return &c;
        return nullptr;
    }
};

TEST_F(TrainerTacticsRoadTest, RaisedLearnedAndForgottenTacticsAgreeInTheListAndOnTheServer) {
    for (const char* name : {"trainer_tactics_bg1.png", "renwukuang_2.png"})
        folder.write(std::string("art/") + name, imagefixture::png(180, 330));
    for (const char* name : {"plus.png", "plus_uable.png", "btn_deletetactic.png", "card_skill_bg.png"})
        folder.write(std::string("art/") + name, imagefixture::png(30, 30));
    artRoots = {folder.path() + "art"};
    startServer(withClub());
    startClient();
    toHub();
    tap(kHubToTrainers);
    EXPECT_TRUE(play("wait 1\n"));
    tap("1111/1001/4");
    EXPECT_TRUE(play("wait 1\n"));
    ASSERT_NE(tab(), nullptr) << dump();

    // 601 from the picker; tactic 1 twice, then "确定".
    pressNode(tab()->getChildByTag(TrainerSkillLayer::kTagMenu)->getChildByTag(TrainerSkillLayer::kTagFrameButton));
    EXPECT_TRUE(play("wait 1\n"));
    pick(tab(), TrainerSkillLayer::kTagOverlay, 0);
    ASSERT_NE(tab()->chosen(), nullptr) << dump();
    // The raises stay pending in the tab until the confirm button: 910 for level 1 to 2, 940 for 2
    // to 3, 1850 together. The tile is fetched anew for each press.
    for (int n = 0; n < 2; ++n) {
        pressNode(tile(0)->getChildByTag(TrainerSkillLayer::kTagTileMenu)->getChildByTag(0));
        EXPECT_TRUE(play("frames 2\n"));
    }
    EXPECT_EQ(tab()->pendingCost(), 910 + 940);
    pressNode(tab()->getChildByTag(TrainerSkillLayer::kTagMenu)->getChildByTag(TrainerSkillLayer::kTagConfirm));
    EXPECT_TRUE(play("wait 1\n"));
    EXPECT_EQ(club().trainers[0].innateLevels[0], 3);
    EXPECT_EQ(club().club.role.coins, 100000 - 1850);
    EXPECT_EQ(cached(kFirst)->sk[0], 3);

    // Learning from 603, the only trainer without a role.
    pressNode(tab()->getChildByTag(TrainerSkillLayer::kTagMenu)->getChildByTag(TrainerSkillLayer::kTagLearn));
    EXPECT_TRUE(play("wait 1\n"));
    ASSERT_NE(study(), nullptr) << dump();
    pressNode(study()->getChildByTag(TrainerStudyLayer::kTagMenu)->getChildByTag(TrainerStudyLayer::kTagMaterialButton));
    EXPECT_TRUE(play("wait 1\n"));
    pick(study(), TrainerStudyLayer::kTagPicker, 2);
    ASSERT_NE(study()->material(), nullptr) << dump();
    pressNode(study()->getChildByTag(TrainerStudyLayer::kTagMenu)->getChildByTag(TrainerStudyLayer::kTagConfirm));
    EXPECT_TRUE(play("wait 3\n"));
    ASSERT_EQ(club().trainers.size(), 2u);
    EXPECT_EQ(club().trainers[0].learned[0], 8);
    EXPECT_EQ(club().club.role.coins, 100000 - 1850 - 44000);
    // Checked first because cached() also gives null when there is no list; only with 601 found
    // does the null for 603 below mean that it was consumed.
    ASSERT_NE(cached(kFirst), nullptr) << "the list came back";
    EXPECT_EQ(cached(kFirst)->arrTacticId[0], 8);
    EXPECT_EQ(cached(kFirst + 2), nullptr) << "the material is gone";
    EXPECT_EQ(role()->iMoney, 100000 - 1850 - 44000);
    pressNode(study()->getChildByTag(TrainerStudyLayer::kTagMenu)->getChildByTag(TrainerStudyLayer::kTagBack));
    EXPECT_TRUE(play("wait 1\n"));
    ASSERT_EQ(study(), nullptr) << dump();

    // Forgetting it: the learned tactic is on tile 2, the third of the list.
    engine::Node* forget = tile(2)->getChildByTag(TrainerSkillLayer::kTagTileMenu)->getChildByTag(TrainerSkillLayer::kTagDelete + 2);
    ASSERT_NE(forget, nullptr) << dump();
    pressNode(forget);
    EXPECT_TRUE(play("frames 2\n"));
    CCDialog* confirm = nullptr;
    for (engine::Node* child : tab()->getChildren())
        if (auto* d = dynamic_cast<CCDialog*>(child)) confirm = d;
    ASSERT_NE(confirm, nullptr) << dump();
    engine::Node* panel = confirm->getChildByTag(CCDialog::kTagBackground);
    pressNode(panel->getChildByTag(CCDialog::kTagMenu)->getChildByTag(CCDialog::kTagOk));
    EXPECT_TRUE(play("wait 1\n"));
    EXPECT_EQ(club().trainers[0].learned[0], 0);
    // 200 at the start less 100 for forgetting; the gold is not touched by this step.
    EXPECT_EQ(club().club.role.diamonds, 100);
    EXPECT_EQ(role()->iDiamond, 100);

    // The list as the server gives it again.
    GameApp::getInstance()->cleanTrainerCard();
    // With the cache emptied, opening the tab again has to fetch the list, so the level 3 and the
    // empty learned slot below come from the server and not from the client's own updates.
    tap("1111/1001/4");
    EXPECT_TRUE(play("wait 1\n"));
    const MSG_CARDINFO_RESPONSE* head = cached(kFirst);
    ASSERT_NE(head, nullptr) << dump();
    EXPECT_EQ(head->sk[0], 3);
    EXPECT_EQ(head->arrTacticId[0], 0);
    EXPECT_EQ(GameApp::getInstance()->trainerList->arrCard.size(), 2u);
}

}  // namespace
