#include "RoadFixture.h"

#include "../engine/ImageFixtures.h"

#include <algorithm>

#include "player/PlayerFosterLayer.h"
#include "player/PlayerSkillLayer.h"
#include "player/SkillSyntChooseLayer.h"
#include "player/SkillSyntLayer.h"
#include "public/cards/PlayerSelectLayer.h"
#include "widgets/ScrollView.h"

namespace {

using namespace roadtest;

// The hub's menu bar (a pager) holds the development button.
const std::string kHubToFoster = "9999999/8989/1/1001";

// Skills from the hub: in 培养's skills tab a card's first skill is raised
// once and confirmed, then every level reset for diamonds; then three skill
// cards are refreshed into a preview and committed. The client's reloaded
// lists and the stand-in's club agree on the levels, the skill cards, the
// diamonds and the card granted.
class SkillsRoadTest : public RoadTest {
public:
    static constexpr uint32_t kCard = kClub * 100 + 1;

    // A red grade-A card with two skills (potential 10, 8 used), skill cards
    // to raise its first one and to synthesise from.
    static Scenario withSkills() {
        return scenarioWithClub("club 5001 1 1 新球会\nrole 60 500 60 500 100000 20\n"
                                "card 304 7 skills=1:1,6:7\ncard 202 2\ncard 203 2\ncard 101 3\ncard 305 1\n"
                                "item 30001 3\nitem 30002 2\nitem 30004 1\n");
    }
    PlayerFosterLayer* hub() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? dynamic_cast<PlayerFosterLayer*>(scene->getChildByTag(PlayerFosterLayer::kTagLayer)) : nullptr;
    }
    PlayerSkillLayer* skills() const {
        return hub() ? dynamic_cast<PlayerSkillLayer*>(hub()->getChildByTag(PlayerFosterLayer::kTagTab)) : nullptr;
    }
    SkillSyntLayer* synthesis() const {
        return skills() ? dynamic_cast<SkillSyntLayer*>(skills()->getChildByTag(PlayerSkillLayer::kTagScreen)) : nullptr;
    }
    engine::Node* tabButton(int tag) const { return skills()->getChildByTag(PlayerSkillLayer::kTagMenu)->getChildByTag(tag); }
    static CCDialog* dialogIn(engine::Node* node) {
        if (!node) return nullptr;
        if (auto* d = dynamic_cast<CCDialog*>(node)) return d;
        for (engine::Node* child : node->getChildren()) {
            if (CCDialog* d = dialogIn(child)) return d;
        }
        return nullptr;
    }
    void pressOk(engine::Node* under) {
        CCDialog* d = dialogIn(under);
        ASSERT_NE(d, nullptr) << dump();
        pressNode(d->getChildByTag(CCDialog::kTagBackground)->getChildByTag(CCDialog::kTagMenu)->getChildByTag(CCDialog::kTagOk));
    }
    // The synthesis panel's cell that shows that skill card.
    engine::Node* panelCell(uint32_t item) const {
        auto* panel = dynamic_cast<SkillSyntChooseLayer*>(synthesis()->getChildByTag(SkillSyntLayer::kTagPanel));
        const MSG_TOOLINFO_LIST* list = GameApp::getInstance()->skillList.get();
        if (!panel || !list) return nullptr;
        auto* view = static_cast<engine::ScrollView*>(panel->getChildByTag(SkillSyntChooseLayer::kTagScroll));
        int cell = 0;
        for (int index : panel->order()) {
            if (list->arrTool[size_t(index)].toolNum == 0) continue;
            if (list->arrTool[size_t(index)].toolId == item) return view->getContainer()->getChildByTag(10000 + cell);
            ++cell;
        }
        return nullptr;
    }
    static unsigned cachedCount(uint32_t item) {
        unsigned n = 0;
        if (const MSG_TOOLINFO_LIST* list = GameApp::getInstance()->skillList.get()) {
            for (const MSG_TOOLINFO_RESPONSE& t : list->arrTool) n += t.toolId == item ? t.toolNum : 0;
        }
        return n;
    }
    static unsigned heldBy(const StandInServer::ClubState& state, uint32_t item) {
        auto it = state.items.find(item);
        return it == state.items.end() ? 0 : it->second;
    }
};

TEST_F(SkillsRoadTest, RaisedResetAndSynthesisedTheListsAndTheServerAgree) {
    folder.write("art/player_bg1.png", imagefixture::png(880, 520));
    artRoots = {folder.path() + "art"};
    startServer(withSkills());
    startClient();
    toHub();
    tap(kHubToFoster);
    EXPECT_TRUE(play("wait 1\n"));
    ASSERT_NE(hub(), nullptr) << dump();
    pressNode(hub()->getChildByTag(PlayerFosterLayer::kTagMenu)->getChildByTag(2));
    ASSERT_NE(skills(), nullptr) << dump();

    // The card from the server's list, one "+" on its first skill, "确定".
    pressNode(tabButton(PlayerSkillLayer::kTagCardButton));
    auto* picker = dynamic_cast<PlayerSelectLayer*>(skills()->getChildByTag(PlayerSkillLayer::kTagScreen));
    ASSERT_NE(picker, nullptr) << dump();
    const MSG_CARDINFO_LIST* all = GameApp::getInstance()->allCardList.get();
    ASSERT_NE(all, nullptr);
    int index = -1;
    for (size_t i = 0; i < all->arrCard.size(); ++i) {
        if (all->arrCard[i].cardId == kCard) index = int(i);
    }
    ASSERT_GE(index, 0);
    pressNode(picker->pScrollView->getContainer()->getChildByTag(PlayerSelectLayer::kTagCard + index));
    ASSERT_NE(skills()->card(), nullptr) << dump();
    pressNode(skills()->getChildByTag(PlayerSkillLayer::kTagSlot)->getChildByTag(PlayerSkillLayer::kTagSlotMenu)->getChildByTag(0));
    EXPECT_EQ(skills()->card()->sk[0], 2);
    pressNode(tabButton(PlayerSkillLayer::kTagConfirm));
    StandInServer::ClubState server = club();
    int card = StandInServer::cardIndex(server, kCard);
    ASSERT_GE(card, 0);
    EXPECT_EQ(server.cards[size_t(card)].skillLevels[0], 2);
    EXPECT_EQ(heldBy(server, 30001), 2u);
    EXPECT_EQ(cachedCount(30001), 2u);

    // "洗点": every level back to 1 for 100 diamonds.
    pressNode(tabButton(PlayerSkillLayer::kTagReset));
    pressOk(skills());
    EXPECT_TRUE(play("wait 2\n"));
    server = club();
    EXPECT_EQ(server.cards[size_t(card)].skillLevels[0], 1);
    EXPECT_EQ(server.cards[size_t(card)].skillLevels[1], 1);
    EXPECT_EQ(server.club.role.diamonds, 400);
    EXPECT_EQ(role()->iDiamond, 400);

    // Synthesis: three cards of quality 2, the day's free refresh, the commit.
    pressNode(tabButton(PlayerSkillLayer::kTagSynthesis));
    ASSERT_NE(synthesis(), nullptr) << dump();
    EXPECT_TRUE(synthesis()->freeRefresh());
    pressNode(synthesis()->getChildByTag(SkillSyntLayer::kTagMenu)->getChildByTag(1));
    for (uint32_t item : {30001u, 30002u, 30002u}) pressNode(panelCell(item));
    EXPECT_EQ(synthesis()->iChoseNum, 3) << dump();
    pressNode(synthesis()->getChildByTag(SkillSyntLayer::kTagMenu)->getChildByTag(SkillSyntLayer::kTagClose));
    pressNode(synthesis()->getChildByTag(SkillSyntLayer::kTagSide)->getChildByTag(SkillSyntLayer::kTagSideMenu)->getChildByTag(SkillSyntLayer::kTagRefresh));
    const int granted = synthesis()->previewId();
    ASSERT_GT(granted, 0) << dump();
    EXPECT_EQ(role()->iMoney, 100000) << "the free refresh";
    pressNode(synthesis()->getChildByTag(SkillSyntLayer::kTagMenu)->getChildByTag(SkillSyntLayer::kTagCommit));
    EXPECT_TRUE(play("wait 1\n"));

    // The tab started over and reloaded the skill cards the server holds now.
    EXPECT_EQ(skills()->card(), nullptr);
    server = club();
    for (uint32_t item : {30001u, 30002u, 30003u, 30004u, uint32_t(granted)}) {
        EXPECT_EQ(cachedCount(item), heldBy(server, item)) << item;
    }
    EXPECT_EQ(heldBy(server, 30001), granted == 30001 ? 2u : 1u);
    EXPECT_GE(heldBy(server, uint32_t(granted)), 1u);
    EXPECT_NE(hub()->getChildByTag(SkillSyntLayer::kTagDetail), nullptr) << "the card granted, shown";
    EXPECT_EQ(server.club.role.coins, 100000);

    // The card list the picker reloads carries the reset levels: the
    // pop-up closed by a touch beside it, synthesis left.
    EXPECT_TRUE(play("down 5 5\nframes 1\nup 5 5\nframes 2\n"));
    EXPECT_EQ(hub()->getChildByTag(SkillSyntLayer::kTagDetail), nullptr) << dump();
    pressNode(synthesis()->getChildByTag(SkillSyntLayer::kTagMenu)->getChildByTag(SkillSyntLayer::kTagBack));
    EXPECT_TRUE(play("wait 1\n"));
    ASSERT_EQ(synthesis(), nullptr) << dump();
    pressNode(tabButton(PlayerSkillLayer::kTagCardButton));
    all = GameApp::getInstance()->allCardList.get();
    ASSERT_NE(all, nullptr);
    for (const MSG_CARDINFO_RESPONSE& c : all->arrCard) {
        if (c.cardId != kCard) continue;
        EXPECT_EQ(c.sk[0], 1);
        EXPECT_EQ(c.sk[1], 1);
    }
}

}  // namespace
