#include "RoadFixture.h"

#include "../engine/ImageFixtures.h"

#include <algorithm>

#include "player/DevelopmentTab.h"
#include "player/PlayerEtLayer.h"
#include "player/PlayerFosterLayer.h"
#include "player/PlayerResolve.h"
#include "player/PlayerStrengthenLayer.h"
#include "player/PlayerUpLayer.h"
#include "public/cards/PlayerExpLayer.h"
#include "public/cards/PlayerSelectLayer.h"
#include "widgets/ScrollView.h"

namespace {

using namespace roadtest;

// The hub's menu bar (a pager) holds the development button.
const std::string kHubToFoster = "9999999/8989/1/1001";

// Player development from the hub: a level-60 club past the lessons opens
// 培养 and levels up a line-up card with two cards outside the line-up; the
// client's lists and the stand-in's club agree on the result.
class DevelopmentRoadTest : public RoadTest {
public:
    static constexpr uint32_t kFirst = kClub * 100 + 1;

    // Five starters (the first the target), a full bench, two cards outside.
    static Scenario withSquad() {
        return scenarioWithClub("club 5001 1 1 新球会\nrole 60 500 60 60 100000 20\n"
                                "card 101 3\ncard 202 2\ncard 203 2\ncard 304 1\ncard 305 1\n"
                                "card 151 1\ncard 152 1\ncard 153 1\ncard 154 1\ncard 155 1\n"
                                "card 251 1\ncard 252 1\n");
    }
    PlayerFosterLayer* hub() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? dynamic_cast<PlayerFosterLayer*>(scene->getChildByTag(PlayerFosterLayer::kTagLayer)) : nullptr;
    }
    PlayerUpLayer* upTab() const {
        return hub() ? dynamic_cast<PlayerUpLayer*>(hub()->getChildByTag(PlayerFosterLayer::kTagTab)) : nullptr;
    }
    engine::Node* picker() const { return upTab() ? upTab()->getChildByTag(DevelopmentTab::kTagPicker) : nullptr; }
    void pressUp(int tag) { pressNode(upTab()->getChildByTag(PlayerUpLayer::kTagMenu)->getChildByTag(tag)); }
    // The first empty slot of a tab's material row.
    static engine::Node* firstMaterialSlot(engine::Node* tab) {
        auto* row = tab ? dynamic_cast<engine::ScrollView*>(tab->getChildByTag(DevelopmentTab::kTagRow)) : nullptr;
        if (!row) return nullptr;
        for (engine::Node* page : row->getContainer()->getChildren()) {
            for (engine::Node* child : page->getChildren()) {
                if (child->getTag() == DevelopmentTab::kTagMaterialSlot) return child;
            }
        }
        return nullptr;
    }
};

TEST_F(DevelopmentRoadTest, ALineupCardLevelledWithTwoOthersAgreesInTheListsAndOnTheServer) {
    // The material picker takes touches on its backdrop only: it is drawn at its size.
    folder.write("art/player_bg1.png", imagefixture::png(880, 520));
    artRoots = {folder.path() + "art"};
    startServer(withSquad());
    startClient();
    toHub();
    tap(kHubToFoster);
    EXPECT_TRUE(play("wait 1\n"));
    ASSERT_NE(upTab(), nullptr) << dump();

    // The target from the server's list, then the two materials.
    pressUp(DevelopmentTab::kTagTargetSlot);
    pick(dynamic_cast<PlayerSelectLayer*>(picker()), kFirst);
    ASSERT_NE(upTab()->target(), nullptr) << dump();
    EXPECT_EQ(upTab()->target()->cardId, kFirst);
    pressNode(firstMaterialSlot(upTab()));
    auto* materials = dynamic_cast<PlayerExpLayer*>(picker());
    pick(materials, kFirst + 10);
    pick(materials, kFirst + 11);
    pressNode(materials->getChildByTag(PlayerExpLayer::kTagMenu)->getChildByTag(PlayerExpLayer::kTagConfirm));
    // Two fresh cards: 2 x 1000 experience for 2 x 1000 gold.
    auto text = [this](int tag) {
        auto* l = dynamic_cast<engine::TextLabel*>(upTab()->getChildByTag(tag));
        return l ? l->getString() : std::string("(none)");
    };
    EXPECT_EQ(text(PlayerUpLayer::kTagGain), "2000");
    EXPECT_EQ(text(PlayerUpLayer::kTagGold), "2000");
    pressUp(DevelopmentTab::kTagSubmit);
    EXPECT_TRUE(play("wait 2\n"));
    ASSERT_FALSE(upTab()->busy()) << dump();
    EXPECT_EQ(upTab()->target()->iLevel, 6);  // 2000 reaches level 6's start (1500), not level 7's (2100)

    // The server's club.
    const StandInServer::ClubState server = club();
    const int target = StandInServer::cardIndex(server, kFirst);
    ASSERT_GE(target, 0);
    EXPECT_EQ(server.cards[size_t(target)].level, 6);
    EXPECT_EQ(server.cards[size_t(target)].experience, 2000u);
    EXPECT_EQ(server.club.role.coins, 100000 - 2000);
    EXPECT_EQ(StandInServer::cardIndex(server, kFirst + 10), -1);
    EXPECT_EQ(StandInServer::cardIndex(server, kFirst + 11), -1);
    EXPECT_EQ(server.cards.size(), 10u);

    // The client: its gold, the patched line-up, and the card list as the
    // next picker opening reloads it.
    EXPECT_EQ(role()->iMoney, 100000 - 2000);
    const MSG_CARDINFO_RESPONSE* inLine = cached(GameApp::getInstance()->lineList.get(), kFirst);
    ASSERT_NE(inLine, nullptr);
    EXPECT_EQ(inLine->iLevel, 6);
    EXPECT_DOUBLE_EQ(inLine->exp, 2000);
    EXPECT_EQ(GameApp::getInstance()->allCardList, nullptr);
    pressUp(DevelopmentTab::kTagTargetSlot);
    const MSG_CARDINFO_LIST* all = GameApp::getInstance()->allCardList.get();
    ASSERT_NE(all, nullptr) << dump();
    EXPECT_EQ(all->arrCard.size(), 10u);
    const MSG_CARDINFO_RESPONSE* listed = cached(all, kFirst);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->iLevel, 6);
    EXPECT_DOUBLE_EQ(listed->exp, 2000);
    EXPECT_EQ(cached(all, kFirst + 10), nullptr);
    EXPECT_EQ(cached(all, kFirst + 11), nullptr);
}


// Evolution, strengthening and dismantling from the hub: a level-60 club
// evolves a line-up card with its copy and items, strengthens another with
// an orange card and dismantles an A card; the reloaded lists and the
// stand-in's club agree.
class GrowthRoadTest : public DevelopmentRoadTest {
public:
    static Scenario withGrowthSquad() {
        return scenarioWithClub("club 5001 1 1 新球会\nrole 60 180000 60 60 200000 20\n"
                                "card 101 2\ncard 202 2\ncard 203 2\ncard 304 1\ncard 305 1\n"
                                "card 151 1\ncard 152 1\ncard 153 1\ncard 154 1\ncard 155 1\n"
                                "card 101 2\n"   // the copy of the first card
                                "card 304 5\n"   // an orange copy of the fourth
                                "card 351 3\n"   // an A card
                                "item 10001 3\n");
    }
    engine::Node* tab() const { return hub() ? hub()->getChildByTag(PlayerFosterLayer::kTagTab) : nullptr; }
    void pressHubTab(int n) { pressNode(hub()->getChildByTag(PlayerFosterLayer::kTagMenu)->getChildByTag(n)); }
    void pressInTab(int tag) {
        engine::Node* menu = tab() ? tab()->getChildByTag(PlayerEtLayer::kTagMenu) : nullptr;
        pressNode(menu ? menu->getChildByTag(tag) : nullptr);
    }
    template <typename T>
    T* pickerIn() const {
        if (!tab()) return nullptr;
        for (engine::Node* child : tab()->getChildren()) {
            if (auto* p = dynamic_cast<T*>(child)) return p;
        }
        return nullptr;
    }
    // A dialog the current tab shows (the tabs add theirs on themselves).
    CCDialog* tabDialog() const {
        CCDialog* found = nullptr;
        if (tab()) {
            for (engine::Node* child : tab()->getChildren()) {
                if (auto* d = dynamic_cast<CCDialog*>(child)) found = d;
            }
        }
        return found;
    }
    std::string tabDialogText() const {
        CCDialog* d = tabDialog();
        engine::Node* panel = d ? d->getChildByTag(CCDialog::kTagBackground) : nullptr;
        if (!panel) return "(no dialog)";
        for (engine::Node* child : panel->getChildren()) {
            if (auto* label = dynamic_cast<engine::TextLabel*>(child)) return label->getString();
        }
        return "";
    }
    void pressTabDialogOk() {
        CCDialog* d = tabDialog();
        engine::Node* panel = d ? d->getChildByTag(CCDialog::kTagBackground) : nullptr;
        engine::Node* menu = panel ? panel->getChildByTag(CCDialog::kTagMenu) : nullptr;
        pressNode(menu ? menu->getChildByTag(CCDialog::kTagOk) : nullptr);
    }
    // The touch that closes an opened message dialog.
    void touchMiddle() {
        EXPECT_TRUE(play("wait 1\ndown 568 320\nframes 1\nup 568 320\nwait 1\n"));
    }
    static uint32_t itemsHeld(const StandInServer::ClubState& state, uint32_t item) {
        auto it = state.items.find(item);
        return it == state.items.end() ? 0 : it->second;
    }
};

TEST_F(GrowthRoadTest, EvolvingStrengtheningAndDismantlingAgreeInTheListsAndOnTheServer) {
    folder.write("art/player_bg1.png", imagefixture::png(880, 520));
    artRoots = {folder.path() + "art"};
    startServer(withGrowthSquad());
    startClient();
    toHub();
    tap(kHubToFoster);
    EXPECT_TRUE(play("wait 1\n"));
    ASSERT_NE(hub(), nullptr) << dump();
    GameApp* app = GameApp::getInstance();

    // Evolution: the first card with its copy and three grade-1 items, 2 x 2 x 3000 gold.
    pressHubTab(PlayerFosterLayer::kTabEvolve);
    auto* et = dynamic_cast<PlayerEtLayer*>(tab());
    ASSERT_NE(et, nullptr) << dump();
    pressInTab(PlayerEtLayer::kTagSlot);
    pick(pickerIn<PlayerSelectLayer>(), kFirst);
    ASSERT_NE(et->target(), nullptr) << dump();
    ASSERT_NE(et->material(), nullptr);
    EXPECT_EQ(et->material()->cardId, kFirst + 10);
    EXPECT_TRUE(et->itemsReady());
    pressInTab(PlayerEtLayer::kTagEvolve);
    EXPECT_TRUE(play("wait 3\n"));
    StandInServer::ClubState server = club();
    ASSERT_GE(StandInServer::cardIndex(server, kFirst), 0);
    EXPECT_EQ(server.cards[size_t(StandInServer::cardIndex(server, kFirst))].colour, 3);
    EXPECT_EQ(StandInServer::cardIndex(server, kFirst + 10), -1);
    EXPECT_EQ(itemsHeld(server, 10001), 0u);
    EXPECT_EQ(server.club.role.coins, 200000 - 12000);
    EXPECT_EQ(role()->iMoney, 200000 - 12000);
    const MSG_CARDINFO_RESPONSE* inLine = cached(app->lineList.get(), kFirst);
    ASSERT_NE(inLine, nullptr);
    EXPECT_EQ(inLine->color, 3);
    EXPECT_EQ(tabDialogText(), "首次进化成功，恭喜您获得50钻，请到邮箱领取！");
    pressTabDialogOk();

    // Strengthening: the fourth card with its orange copy, 1 point for 10000.
    pressHubTab(PlayerFosterLayer::kTabStrengthen);
    auto* strengthen = dynamic_cast<PlayerStrengthenLayer*>(tab());
    ASSERT_NE(strengthen, nullptr) << dump();
    pressInTab(DevelopmentTab::kTagTargetSlot);
    pick(pickerIn<PlayerSelectLayer>(), kFirst + 3);
    ASSERT_NE(strengthen->target(), nullptr) << dump();
    pressNode(firstMaterialSlot(strengthen));
    auto* materials = pickerIn<PlayerExpLayer>();
    pick(materials, kFirst + 11);
    pressNode(materials->getChildByTag(PlayerExpLayer::kTagMenu)->getChildByTag(PlayerExpLayer::kTagConfirm));
    pressInTab(DevelopmentTab::kTagSubmit);
    EXPECT_EQ(tabDialogText(), "将有蓝色以上的球星卡被吞噬,是否继续?");
    pressTabDialogOk();
    EXPECT_TRUE(play("wait 1\n"));
    server = club();
    ASSERT_GE(StandInServer::cardIndex(server, kFirst + 3), 0);
    EXPECT_EQ(server.cards[size_t(StandInServer::cardIndex(server, kFirst + 3))].strength, 1);
    EXPECT_EQ(StandInServer::cardIndex(server, kFirst + 11), -1);
    EXPECT_EQ(server.club.role.coins, 200000 - 12000 - 10000);
    EXPECT_EQ(role()->iMoney, 200000 - 12000 - 10000);
    EXPECT_EQ(strengthen->target()->iStrengthenNum, 1);
    inLine = cached(app->lineList.get(), kFirst + 3);
    ASSERT_NE(inLine, nullptr);
    EXPECT_EQ(inLine->iStrengthenNum, 1);

    // Dismantling: the A card (colour 3) into ten fragments 10126.
    pressHubTab(3);
    ASSERT_NE(dynamic_cast<PlayerResolve*>(tab()), nullptr) << dump();
    touchMiddle();  // the intro of the first visits
    pressInTab(PlayerResolve::kTagSlotButton);
    materials = pickerIn<PlayerExpLayer>();
    pick(materials, kFirst + 12);
    pressNode(materials->getChildByTag(PlayerExpLayer::kTagMenu)->getChildByTag(PlayerExpLayer::kTagConfirm));
    pressInTab(PlayerResolve::kTagResolve);
    EXPECT_EQ(tabDialogText(), "确认要分解这些球员吗?");
    pressTabDialogOk();
    EXPECT_TRUE(play("wait 2\n"));
    server = club();
    EXPECT_EQ(StandInServer::cardIndex(server, kFirst + 12), -1);
    EXPECT_EQ(itemsHeld(server, 10126), 10u);
    EXPECT_EQ(server.cards.size(), 10u);
    EXPECT_EQ(app->allCardList, nullptr);
    EXPECT_EQ(app->propsList, nullptr);
    touchMiddle();  // the note about the fragments

    // The lists as the next slot press reloads them: thirteen cards less three.
    pressInTab(PlayerResolve::kTagSlotButton);
    const MSG_CARDINFO_LIST* all = app->allCardList.get();
    ASSERT_NE(all, nullptr) << dump();
    EXPECT_EQ(all->arrCard.size(), 10u);
    ASSERT_NE(cached(all, kFirst), nullptr);
    EXPECT_EQ(cached(all, kFirst)->color, 3);
    ASSERT_NE(cached(all, kFirst + 3), nullptr);
    EXPECT_EQ(cached(all, kFirst + 3)->iStrengthenNum, 1);
    for (uint32_t gone : {kFirst + 10, kFirst + 11, kFirst + 12}) EXPECT_EQ(cached(all, gone), nullptr) << gone;
}

}  // namespace
