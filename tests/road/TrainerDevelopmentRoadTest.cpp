#include "RoadFixture.h"

#include "../engine/ImageFixtures.h"

#include <algorithm>

#include "player/DevelopmentTab.h"
#include "public/cards/PlayerExpLayer.h"
#include "public/cards/PlayerSelectLayer.h"
#include "trainer/PlayerTrainerFoster.h"
#include "trainer/TrainerEvolutionLayer.h"
#include "trainer/TrainerStoreLayer.h"
#include "trainer/TrainerTab.h"
#include "widgets/ScrollView.h"

namespace {

using namespace roadtest;

const std::string kHubToTrainers = "9999999/8989/1/1018";

// Trainer development from the hub: a level-40 club past the lessons with
// five trainers of its own before the scenario's three: a blue 601 to grow
// (0), a grey 604 to eat (1), a blue 601 to evolve with (2), an orange 601
// to strengthen with (3) and a grey 604 to sell (4). The trainer is levelled
// up, evolved and strengthened, one trainer is sold and the grown one
// locked; the reloaded list and the stand-in's club agree on level, colour,
// strengthening, gold and locks.
class TrainerDevelopmentRoadTest : public RoadTest {
public:
    static constexpr uint32_t kFirst = StandInServer::kTrainerIds + kClub * 100 + 1;
    static constexpr int32_t kCoins = 100000;

    static Scenario withClub() {
        return scenarioWithClub("club 5001 1 1 新球会\nrole 40 80000 60 60 100000 20\n"
                                "card 101 3\ncard 202 2\ncard 203 2\ncard 304 1\ncard 305 1\n"
                                "trainer 601 3 1 0\ntrainer 604 1 1 0\ntrainer 601 3 1 0\n"
                                "trainer 601 5 1 0\ntrainer 604 1 1 0\n");
    }
    PlayerTrainerFoster* hub() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? dynamic_cast<PlayerTrainerFoster*>(scene->getChildByTag(PlayerTrainerFoster::kTagLayer)) : nullptr;
    }
    engine::Node* tab() const { return hub() ? hub()->getChildByTag(PlayerTrainerFoster::kTagTab) : nullptr; }
    void toTab(int n) {
        tap("1111/1001/" + std::to_string(n));
        EXPECT_TRUE(play("wait 1\n"));
        ASSERT_NE(tab(), nullptr) << dump();
    }
    void press(int menu, int button) {
        engine::Node* m = tab() ? tab()->getChildByTag(menu) : nullptr;
        pressNode(m ? m->getChildByTag(button) : nullptr);
        EXPECT_TRUE(play("wait 1\n"));
    }
    // The trainer of that place in the cached list, in the open picker:
    // turned to its page, then tapped.
    template <typename Picker>
    void choose(int pickerTag, int index, int perPage, bool confirm) {
        auto* picker = tab() ? dynamic_cast<Picker*>(tab()->getChildByTag(pickerTag)) : nullptr;
        ASSERT_NE(picker, nullptr) << dump();
        const std::vector<int> offered = picker->offeredIndices();
        const auto at = std::find(offered.begin(), offered.end(), index);
        ASSERT_NE(at, offered.end()) << index;
        const int page = int(at - offered.begin()) / perPage;
        for (int p = 0; p < page; ++p) dragView(picker->pScrollView, -300);
        pressNode(picker->pScrollView->getContainer()->getChildByTag(10000 + index));
        if (confirm) pressNode(picker->getChildByTag(PlayerExpLayer::kTagMenu)->getChildByTag(PlayerExpLayer::kTagConfirm));
        EXPECT_TRUE(play("wait 1\n"));
    }
    void chooseTarget(int pickerTag, int index) {
        choose<PlayerSelectLayer>(pickerTag, index, PlayerSelectLayer::kCardsPerPage, false);
    }
    void chooseMaterial(int index) { choose<PlayerExpLayer>(DevelopmentTab::kTagPicker, index, PlayerExpLayer::kCardsPerPage, true); }
    void pressMaterialSlot() {
        auto* row = dynamic_cast<engine::ScrollView*>(tab()->getChildByTag(DevelopmentTab::kTagRow));
        ASSERT_NE(row, nullptr);
        for (engine::Node* child : row->getContainer()->getChildren()) {
            for (engine::Node* slot : child->getChildren()) {
                if (slot->getTag() == DevelopmentTab::kTagMaterialSlot) {
                    pressNode(slot);
                    EXPECT_TRUE(play("wait 1\n"));
                    return;
                }
            }
        }
        FAIL() << "no material slot";
    }
    // The tab's open dialog (the fixture's looks only at the screens' own).
    CCDialog* tabDialog() const {
        for (engine::Node* child : tab() ? tab()->getChildren() : std::vector<engine::Node*>{}) {
            if (auto* d = dynamic_cast<CCDialog*>(child)) return d;
        }
        return nullptr;
    }
    std::string tabDialogText() const {
        engine::Node* panel = tabDialog() ? tabDialog()->getChildByTag(CCDialog::kTagBackground) : nullptr;
        for (engine::Node* child : panel ? panel->getChildren() : std::vector<engine::Node*>{}) {
            if (auto* label = dynamic_cast<engine::TextLabel*>(child)) return label->getString();
        }
        return "(no dialog)";
    }
    void confirmTabDialog() {
        engine::Node* panel = tabDialog() ? tabDialog()->getChildByTag(CCDialog::kTagBackground) : nullptr;
        engine::Node* menu = panel ? panel->getChildByTag(CCDialog::kTagMenu) : nullptr;
        pressNode(menu ? menu->getChildByTag(CCDialog::kTagOk) : nullptr);
        EXPECT_TRUE(play("wait 1\n"));
    }
    static const MSG_TRAINER_LIST* trainers() { return GameApp::getInstance()->trainerList.get(); }
    static const MSG_CARDINFO_RESPONSE* cached(uint32_t id) {
        if (!trainers()) return nullptr;
        for (const MSG_CARDINFO_RESPONSE& c : trainers()->arrCard)
            if (c.cardId == id) return &c;
        return nullptr;
    }
    // The place of the trainer of that id in the cached list.
    static int place(uint32_t id) {
        const MSG_CARDINFO_RESPONSE* c = cached(id);
        return c ? int(c - trainers()->arrCard.data()) : -1;
    }
};

TEST_F(TrainerDevelopmentRoadTest, LevelEvolveStrengthenSellAndLockAgreeInTheListAndOnTheServer) {
    // The material picker takes touches on its backdrop only.
    folder.write("art/player_bg1.png", imagefixture::png(880, 520));
    artRoots = {folder.path() + "art"};
    startServer(withClub());
    startClient();
    toHub();
    tap(kHubToTrainers);
    EXPECT_TRUE(play("wait 1\n"));
    ASSERT_NE(hub(), nullptr) << dump();
    ASSERT_NE(trainers(), nullptr);
    const uint32_t grown = kFirst, eaten = kFirst + 1, twin = kFirst + 2, orange = kFirst + 3, sold = kFirst + 4;

    // Level-up: the grey 604 gives 1000, level 3 at twice the sample totals, for 800.
    toTab(1);
    press(TrainerTab::kTagPanelMenu, DevelopmentTab::kTagTargetSlot);
    chooseTarget(DevelopmentTab::kTagPicker, place(grown));
    pressMaterialSlot();
    chooseMaterial(place(eaten));
    press(TrainerTab::kTagPanelMenu, DevelopmentTab::kTagSubmit);
    EXPECT_TRUE(play("wait 2\n"));
    ASSERT_NE(trainers(), nullptr) << dump();
    EXPECT_EQ(cached(grown)->iLevel, 3);
    EXPECT_EQ(cached(eaten), nullptr);

    // Evolution: the other blue 601 is taken at once; 47000.
    toTab(2);
    press(TrainerEvolutionLayer::kTagMenu, TrainerEvolutionLayer::kTagTargetButton);
    chooseTarget(TrainerEvolutionLayer::kTagPickerLayer, place(grown));
    auto* evolution = dynamic_cast<TrainerEvolutionLayer*>(tab());
    ASSERT_NE(evolution, nullptr);
    EXPECT_EQ(evolution->materialId(), twin);
    press(TrainerEvolutionLayer::kTagMenu, TrainerEvolutionLayer::kTagEvolve);
    EXPECT_TRUE(play("wait 3\n"));
    ASSERT_NE(trainers(), nullptr) << dump();
    EXPECT_EQ(cached(grown)->color, 4);
    EXPECT_EQ(cached(twin), nullptr);

    // Strengthening: the orange 601 adds one point for 10000, after the warning.
    toTab(3);
    press(TrainerTab::kTagPanelMenu, DevelopmentTab::kTagTargetSlot);
    chooseTarget(DevelopmentTab::kTagPicker, place(grown));
    pressMaterialSlot();
    chooseMaterial(place(orange));
    press(TrainerTab::kTagPanelMenu, DevelopmentTab::kTagSubmit);
    EXPECT_EQ(tabDialogText(), "将有蓝色以上的教练卡被吞噬,是否继续?");
    confirmTabDialog();
    ASSERT_NE(trainers(), nullptr) << dump();
    EXPECT_EQ(cached(grown)->iStrengthenNum, 1);

    // The card bank: the grey 604 fetches 400; then the grown trainer is locked.
    toTab(5);
    press(TrainerStoreLayer::kTagMenu, TrainerStoreLayer::kTagSell);
    chooseMaterial(place(sold));
    EXPECT_EQ(tabDialogText(), "确定要售出这些球员");
    confirmTabDialog();
    ASSERT_NE(trainers(), nullptr) << dump();
    EXPECT_EQ(cached(sold), nullptr);
    const int32_t gold = kCoins - 800 - 47000 - 10000 + 400;
    EXPECT_EQ(GameApp::getInstance()->getMoney(), gold);
    press(TrainerStoreLayer::kTagMenu, TrainerStoreLayer::kTagLock);
    chooseMaterial(place(grown));
    EXPECT_EQ(cached(grown)->bLock, 1);

    // The list as the server gives it again, and the server's club.
    GameApp::getInstance()->cleanTrainerCard();
    toTab(5);
    ASSERT_NE(trainers(), nullptr) << dump();
    const MSG_CARDINFO_RESPONSE* mine = cached(grown);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->iLevel, 3);
    EXPECT_DOUBLE_EQ(mine->exp, 1000);
    EXPECT_EQ(mine->color, 4);
    EXPECT_EQ(mine->iStrengthenNum, 1);
    EXPECT_EQ(mine->bLock, 1);
    EXPECT_EQ(trainers()->arrCard.size(), 4u);
    const StandInServer::ClubState c = club();
    const int at = StandInServer::trainerIndex(c, grown);
    ASSERT_GE(at, 0);
    const StandInServer::Trainer& t = c.trainers[size_t(at)];
    EXPECT_EQ(t.level, 3);
    EXPECT_EQ(t.experience, 1000u);
    EXPECT_EQ(t.colour, 4);
    EXPECT_EQ(t.strength, 1);
    EXPECT_TRUE(t.locked);
    EXPECT_EQ(c.trainers.size(), 4u);
    for (const StandInServer::Trainer& other : c.trainers) EXPECT_EQ(other.locked, other.id == grown) << other.id;
    EXPECT_EQ(c.club.role.coins, gold);
}

}  // namespace
