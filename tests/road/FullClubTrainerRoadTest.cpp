#include "FullClubFixture.h"

#include <set>

#include "player/DevelopmentTab.h"
#include "public/cards/PlayerExpLayer.h"
#include "public/cards/PlayerSelectLayer.h"
#include "trainer/PlayerTrainerFoster.h"
#include "trainer/PlayerTrainerLayer.h"
#include "trainer/TrainerEvolutionLayer.h"
#include "trainer/TrainerSkillLayer.h"
#include "trainer/TrainerStoreLayer.h"
#include "trainer/TrainerTab.h"

namespace {

using namespace roadtest;

const std::string kHubToTrainers = "9999999/8989/1/1018";

// The trainer screens with the full club: each tab's trainer picker and the
// card bank's wall show the first and last trainers of the club, and the
// last one locked in the bank is what the server then keeps.
class FullClubTrainerRoadTest : public FullClubTest {
public:
    PlayerTrainerFoster* hub() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? dynamic_cast<PlayerTrainerFoster*>(scene->getChildByTag(PlayerTrainerFoster::kTagLayer)) : nullptr;
    }
    engine::Node* tab() const { return hub() ? hub()->getChildByTag(PlayerTrainerFoster::kTagTab) : nullptr; }
    // Needs the hub on stage; tab() afterwards gives the layer that this press put up.
    void toTab(int n) {
        pressNode(hub()->getChildByTag(PlayerTrainerFoster::kTagMenu)->getChildByTag(n));
        ASSERT_NE(tab(), nullptr) << dump();
    }
    void press(int menu, int button) {
        engine::Node* m = tab() ? tab()->getChildByTag(menu) : nullptr;
        pressNode(m ? m->getChildByTag(button) : nullptr);
    }
    // Fetched anew at each call, so a list replaced after a lock change is seen without further
    // steps.
    static const MSG_TRAINER_LIST* trainers() { return GameApp::getInstance()->trainerList.get(); }
    // The cached trainers are the server's, in its order.
    void expectTrainersAsServer() {
        const StandInServer::ClubState server = club();
        ASSERT_NE(trainers(), nullptr);
        // The sizes must agree before the loop, which indexes both lists with the same i.
        ASSERT_EQ(trainers()->arrCard.size(), server.trainers.size());
        for (size_t i = 0; i < server.trainers.size(); ++i) {
            EXPECT_EQ(trainers()->arrCard[i].cardId, server.trainers[i].id) << i;
            EXPECT_EQ(trainers()->arrCard[i].modelId, server.trainers[i].model) << i;
            // The client keeps the lock as a number and the server as a truth value, hence the
            // comparison with 0.
            EXPECT_EQ(trainers()->arrCard[i].bLock != 0, server.trainers[i].locked) << i;
        }
    }
};

TEST_F(FullClubTrainerRoadTest, EachTabsTrainerPickerShowsItsFirstAndLastTrainers) {
    // Beside the way to open it, each row gives the tag its picker carries as a direct child of
    // the tab, since the evolution and tactics tabs use tags of their own.
    const struct {
        const char* name;
        int tab;
        int menu;
        int button;
        int picker;
    } rows[] = {
        {"教练", 0, PlayerTrainerLayer::kTagMenu, PlayerTrainerLayer::kTagTrainerButton, DevelopmentTab::kTagPicker},
        {"升级", 1, TrainerTab::kTagPanelMenu, DevelopmentTab::kTagTargetSlot, DevelopmentTab::kTagPicker},
        {"进化", 2, TrainerEvolutionLayer::kTagMenu, TrainerEvolutionLayer::kTagTargetButton,
         TrainerEvolutionLayer::kTagPickerLayer},
        {"强化", 3, TrainerTab::kTagPanelMenu, DevelopmentTab::kTagTargetSlot, DevelopmentTab::kTagPicker},
        {"战术", 4, TrainerSkillLayer::kTagMenu, TrainerSkillLayer::kTagFrameButton, TrainerSkillLayer::kTagOverlay},
    };
    // One session serves all rows, which works because every picker is closed again before the
    // next tab is opened.
    startAtHub();
    tap(kHubToTrainers);
    ASSERT_NE(hub(), nullptr) << dump();
    expectTrainersAsServer();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        toTab(row.tab);
        press(row.menu, row.button);
        auto* picker = dynamic_cast<PlayerSelectLayer*>(tab()->getChildByTag(row.picker));
        ASSERT_NE(picker, nullptr) << dump();
        const std::vector<int> order = picker->offeredIndices();
        std::set<uint32_t> ids;
        for (const StandInServer::Trainer& t : club().trainers) ids.insert(t.id);
        for (int i : order) EXPECT_EQ(ids.count(trainers()->arrCard.at(size_t(i)).cardId), 1u) << i;
        // The last argument makes the name check use the trainers' table instead of the players'.
        expectCardEnds(picker, order, PlayerSelectLayer::kCardsPerPage, PlayerSelectLayer::kTagCard, trainers(), true);
        // expectCardEnds has turned to the last page, so the last trainer's view is there to
        // press. Its tag is kTagCard plus its list index, not its place in the picker.
        pressEntry(picker, PlayerSelectLayer::kTagCard + order.back());
        EXPECT_EQ(tab()->getChildByTag(row.picker), nullptr) << dump();
    }
}

TEST_F(FullClubTrainerRoadTest, CardBankShowsItsFirstAndLastTrainersAndLocksTheLast) {
    startAtHub();
    tap(kHubToTrainers);
    ASSERT_NE(hub(), nullptr) << dump();
    // The bank is the tab after the five with pickers, and here the tab layer itself is the paged
    // list.
    toTab(5);
    auto* bank = dynamic_cast<TrainerStoreLayer*>(tab());
    ASSERT_NE(bank, nullptr) << dump();
    expectTrainersAsServer();
    const std::vector<int> order = bank->listedIndices();
    // The bank leaves no trainer out, whereas a picker is only required to offer trainers the club
    // has.
    EXPECT_EQ(order.size(), club().trainers.size());
    expectCardEnds(bank, order, TrainerStoreLayer::kCardsPerPage, TrainerStoreLayer::kTagCard, trainers(), true);

    // The lock chooser from its first trainer to its last; the last locked.
    press(TrainerStoreLayer::kTagMenu, TrainerStoreLayer::kTagLock);
    auto* chooser = dynamic_cast<PlayerExpLayer*>(tab()->getChildByTag(DevelopmentTab::kTagPicker));
    // Both are filled in by turnLastLock: the id of the trainer pressed and its lock before the
    // press.
    uint32_t last = 0;
    bool wasLocked = false;
    turnLastLock(chooser, trainers(), true, last, wasLocked);
    // Read after the confirm, so it holds what the server made of the change.
    const StandInServer::ClubState server = club();
    const int at = StandInServer::trainerIndex(server, last);
    ASSERT_GE(at, 0);
    // The lock is turned over, not simply set: a trainer that began unlocked must now be locked,
    // and one that began locked must be open.
    EXPECT_EQ(server.trainers[size_t(at)].locked, !wasLocked);
    // The client's cached list has to carry the new lock too, not just the server.
    expectTrainersAsServer();
}

}  // namespace
