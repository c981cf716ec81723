#include "FullClubFixture.h"

#include <set>

#include "net/records/DevelopmentRecords.h"
#include "player/DevelopmentTab.h"
#include "player/PlayerEvaluationItem.h"
#include "player/PlayerEvaluationLayer.h"
#include "player/PlayerEvaluationScene.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/toolkit/DetailFactories.h"
#include "player/PlayerEtLayer.h"
#include "player/PlayerFosterLayer.h"
#include "player/PlayerResolve.h"
#include "player/PlayerSkillLayer.h"
#include "player/PlayerStrengthenLayer.h"
#include "player/PlayerUpLayer.h"
#include "public/cards/PlayerExpLayer.h"
#include "public/cards/PlayerSelectLayer.h"

namespace {

using namespace roadtest;

// Child tags from the running scene downwards, joined by slashes; the first is the hub layer's own
// tag.
const std::string kHubToFoster = "9999999/8989/1/1001";

// Player development with the full club: each tab's card picker shows its
// first and last cards, and a level-up of the last target with the last
// material is what the server then keeps.
class FullClubDevelopmentRoadTest : public FullClubTest {
public:
    // Null while another scene runs or the layer under the tag is of another class, which is how
    // the tests tell that the tap really led here.
    PlayerFosterLayer* hub() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? dynamic_cast<PlayerFosterLayer*>(scene->getChildByTag(PlayerFosterLayer::kTagLayer)) : nullptr;
    }
    engine::Node* tab() const { return hub() ? hub()->getChildByTag(PlayerFosterLayer::kTagTab) : nullptr; }
    // Needs the hub on stage, since the hub and its menu are used unchecked; assert hub() first.
    void pressHubTab(int n) { pressNode(hub()->getChildByTag(PlayerFosterLayer::kTagMenu)->getChildByTag(n)); }
    void pressInTab(int menu, int tag) {
        engine::Node* m = tab() ? tab()->getChildByTag(menu) : nullptr;
        pressNode(m ? m->getChildByTag(tag) : nullptr);
    }
    template <typename T>
    T* pickerIn() const {
        // Searches the whole tree below the tab, depth first, so the tabs may hang their pickers
        // at different depths and under different tags. Null when the tab is missing or has no
        // such picker.
        return find<T>(tab());
    }
    // What a picker offers are cards of the server's club (or the career
    // player's own).
    void expectServerCards(const std::vector<int>& order) {
        // Taken at the time of the call, so the offer is compared with the server's club as it
        // stands then.
        const StandInServer::ClubState server = club();
        std::set<uint32_t> ids;
        for (const StandInServer::Card& c : server.cards) ids.insert(c.id);
        // The career player's card is not among server.cards although the client lists it after
        // them, so its id has to be added or a picker offering it would fail.
        if (server.career.hasPlayer()) ids.insert(StandInServer::careerPlayerId(server));
        const MSG_CARDINFO_LIST* cards = GameApp::getInstance()->allCardList.get();
        // The values in order are positions in allCardList, not card ids; at() throws on a
        // position outside the list instead of reading past it.
        for (int i : order) EXPECT_EQ(ids.count(cards->arrCard.at(size_t(i)).cardId), 1u) << i;
    }
};

TEST_F(FullClubDevelopmentRoadTest, EachTabsPickerShowsItsFirstAndLastCards) {
    // Each row names the hub button to press, then the menu and the button inside that tab which
    // open its picker. The tab number must equal what currentTab() reports after the press.
    const struct {
        const char* name;
        int tab;
        int menu;
        int button;
    } rows[] = {
        {"升级", 0, PlayerUpLayer::kTagMenu, DevelopmentTab::kTagTargetSlot},
        {"进化", PlayerFosterLayer::kTabEvolve, PlayerEtLayer::kTagMenu, PlayerEtLayer::kTagSlot},
        {"技能", 2, PlayerSkillLayer::kTagMenu, PlayerSkillLayer::kTagCardButton},
        {"分解", 3, PlayerResolve::kTagMenu, PlayerResolve::kTagSlotButton},
        {"强化", PlayerFosterLayer::kTabStrengthen, PlayerStrengthenLayer::kTagMenu, DevelopmentTab::kTagTargetSlot},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own server and client, ended by stopAll() below, so a card chosen or a
        // list fetched in one tab cannot affect the next.
        startAtHub();
        tap(kHubToFoster);
        ASSERT_NE(hub(), nullptr) << dump();
        pressHubTab(row.tab);
        ASSERT_EQ(hub()->currentTab(), row.tab) << dump();
        pressInTab(row.menu, row.button);
        // A tab without the card list fetches it first; the next press opens the picker.
        if (!pickerIn<PlayerSelectLayer>() && !pickerIn<PlayerExpLayer>()) pressInTab(row.menu, row.button);
        // Read only after the presses, because the first of them may be what fetches the list.
        const MSG_CARDINFO_LIST* cards = GameApp::getInstance()->allCardList.get();
        ASSERT_NE(cards, nullptr) << dump();
        if (auto* single = pickerIn<PlayerSelectLayer>()) {
            const std::vector<int> order = single->offeredIndices();
            expectServerCards(order);
            // Leaves the picker on its last page, where the last offered card can then be chosen.
            expectCardEnds(single, order, PlayerSelectLayer::kCardsPerPage, PlayerSelectLayer::kTagCard, cards);
            // The last one chosen: the picker goes.
            pick(single, cards->arrCard.at(size_t(order.back())).cardId);
            EXPECT_EQ(pickerIn<PlayerSelectLayer>(), nullptr) << dump();
        } else {
            // Not a single-card picker, so it has to be the chooser for several cards. That one is
            // left by its back button, with nothing chosen.
            auto* many = pickerIn<PlayerExpLayer>();
            ASSERT_NE(many, nullptr) << dump();
            const std::vector<int> order = many->offeredIndices();
            expectServerCards(order);
            expectCardEnds(many, order, PlayerExpLayer::kCardsPerPage, PlayerExpLayer::kTagCard, cards);
            pressNode(many->getChildByTag(PlayerExpLayer::kTagMenu)->getChildByTag(PlayerExpLayer::kTagBack));
            EXPECT_TRUE(play("wait 1\n"));
            EXPECT_EQ(pickerIn<PlayerExpLayer>(), nullptr) << dump();
        }
        stopAll();
    }
}

TEST_F(FullClubDevelopmentRoadTest, TheLastTargetLevelledWithTheLastMaterialIsWhatTheServerKeeps) {
    startAtHub();
    tap(kHubToFoster);
    // No hub tab is pressed first: the hub opens on the level-up tab, and this cast fails if it
    // ever opens on another.
    auto* up = dynamic_cast<PlayerUpLayer*>(tab());
    ASSERT_NE(up, nullptr) << dump();
    pressInTab(PlayerUpLayer::kTagMenu, DevelopmentTab::kTagTargetSlot);
    auto* targets = pickerIn<PlayerSelectLayer>();
    ASSERT_NE(targets, nullptr) << dump();
    const MSG_CARDINFO_LIST* cards = GameApp::getInstance()->allCardList.get();
    // The id is kept instead of the index, as it still names the card on the server and after the
    // list changes.
    const uint32_t target = cards->arrCard.at(size_t(targets->offeredIndices().back())).cardId;
    toLastPage(targets);
    pick(targets, target);
    ASSERT_NE(up->target(), nullptr) << dump();
    EXPECT_EQ(up->target()->cardId, target);

    // The material row's first slot opens the material chooser.
    auto* row = dynamic_cast<engine::ScrollView*>(up->getChildByTag(DevelopmentTab::kTagRow));
    ASSERT_NE(row, nullptr) << dump();
    // The row's container holds pages and the pages hold the slots, hence two loops. Once slot is
    // set it is not replaced, so the first match in child order wins.
    engine::Node* slot = nullptr;
    for (engine::Node* page : row->getContainer()->getChildren()) {
        for (engine::Node* child : page->getChildren()) {
            if (!slot && child->getTag() == DevelopmentTab::kTagMaterialSlot) slot = child;
        }
    }
    pressNode(slot);
    auto* materials = pickerIn<PlayerExpLayer>();
    ASSERT_NE(materials, nullptr) << dump();
    // Looked up again so that the material chooser's indices are read against the list the app
    // holds now.
    cards = GameApp::getInstance()->allCardList.get();
    const std::vector<int> offered = materials->offeredIndices();
    ASSERT_FALSE(offered.empty());
    const uint32_t material = cards->arrCard.at(size_t(offered.back())).cardId;
    // A card must not be offered as material for its own level-up.
    EXPECT_NE(material, target);
    toLastPage(materials);
    pick(materials, material);
    pressNode(materials->getChildByTag(PlayerExpLayer::kTagMenu)->getChildByTag(PlayerExpLayer::kTagConfirm));
    // The snapshot is taken after the material is confirmed but before the submit, so the
    // differences checked below come from the level-up alone. serverCard returns a pointer into
    // the state it is given, so before has to outlive was.
    const StandInServer::ClubState before = club();
    const StandInServer::Card* was = serverCard(before, target);
    ASSERT_NE(was, nullptr);
    const uint32_t experience = was->experience;
    // Whether a dialog follows depends on the material's colour; the result of confirmDialogOn is
    // ignored so that both cases go on.
    pressInTab(PlayerUpLayer::kTagMenu, DevelopmentTab::kTagSubmit);
    // A material of blue or better is eaten only once confirmed.
    confirmDialogOn(up);
    EXPECT_TRUE(play("wait 2\n"));
    // The server is read only once the tab has finished its request; earlier, the state might
    // still be the old one.
    ASSERT_FALSE(up->busy()) << dump();

    const StandInServer::ClubState after = club();
    EXPECT_EQ(serverCard(after, material), nullptr);
    // Exactly one card is gone, so no second material was eaten along with the chosen one.
    EXPECT_EQ(after.cards.size(), before.cards.size() - 1);
    const StandInServer::Card* now = serverCard(after, target);
    ASSERT_NE(now, nullptr);
    // Experience is compared rather than level, since one material may be too little to reach the
    // next level.
    EXPECT_GT(now->experience, experience);
    EXPECT_EQ(role()->iMoney, after.club.role.coins);
    EXPECT_LT(after.club.role.coins, before.club.role.coins);
    ASSERT_NE(up->target(), nullptr);
    EXPECT_EQ(up->target()->iLevel, now->level);
}

// The review wall of the hub's first line-up card, opened over its detail
// screen as the detail's review row opens it: every review the server keeps
// for the model, the first on the first page and the last on the last.
TEST_F(FullClubDevelopmentRoadTest, ReviewWallShowsItsFirstAndLastReviews) {
    constexpr int kHubTag = 9999999;
    constexpr int kHubPages = 3001;
    constexpr int kOverlayTag = 777;
    startAtHub();
    engine::Node* home = engine::Director::getInstance()->getRunningScene()->getChildByTag(kHubTag);
    auto* pages = dynamic_cast<engine::ScrollView*>(home ? home->getChildByTag(kHubPages) : nullptr);
    ASSERT_NE(pages, nullptr) << dump();
    engine::Node* firstCard = nullptr;
    for (engine::Node* card : pages->getContainer()->getChildren()) {
        // Takes the lowest tag from 10000 up, whatever the order of the children: with 10002,
        // 10000 and 10001 it ends on 10000. Lower tags are passed over.
        if (card->getTag() >= 10000 && (!firstCard || card->getTag() < firstCard->getTag())) firstCard = card;
    }
    pressNode(firstCard);
    auto* detail = find<PlayerCardDetailListLayerNew>(home);
    ASSERT_NE(detail, nullptr) << dump();
    DetailFactories::Args args;
    // The card's tag less 10000 is its index in the cached line-up, so tag 10003 would be entry 3.
    // The wall is asked for by model, not by card id.
    args.a = GameApp::getInstance()->lineList->arrCard.at(size_t(firstCard->getTag() - 10000)).modelId;
    args.delegate = detail;
    engine::Node* overlay = DetailFactories::create(DetailFactories::kPlayerEvaluation, args);
    ASSERT_NE(overlay, nullptr);
    detail->addChild(overlay, 10, kOverlayTag);
    EXPECT_TRUE(play("wait 1\n"));
    engine::Node* frame = overlay->getChildByTag(PlayerEvaluationScene::kTagFrame);
    auto* wall = dynamic_cast<PlayerEvaluationLayer*>(frame ? frame->getChildByTag(PlayerEvaluationScene::kTagWall) : nullptr);
    ASSERT_NE(wall, nullptr) << dump();
    ASSERT_NE(wall->list(), nullptr);

    std::set<uint32_t> kept, listed;
    for (const StandInServer::Review& r : standIn->reviews()) {
        if (r.model == uint32_t(args.a)) kept.insert(r.id);
    }
    const std::vector<MSG_PLAYEREVALUATION_ITEM>& items = wall->list()->arrItem;
    for (const MSG_PLAYEREVALUATION_ITEM& item : items) listed.insert(item.iReviewId);
    // Compared as sets, so the order in which the server keeps its reviews does not matter here.
    EXPECT_EQ(listed, kept);
    ASSERT_GT(items.size(), size_t(PlayerEvaluationLayer::kRowsPerPage)) << "the wall fills more than a page";
    // Rounds up: if a page held 4 rows, 9 reviews would give (9 + 4 - 1) / 4 = 3 pages.
    EXPECT_EQ(wall->iPageNum, int(items.size() + PlayerEvaluationLayer::kRowsPerPage - 1) / PlayerEvaluationLayer::kRowsPerPage);
    PlayerEvaluationItem* first = wall->reviewView(items.front().iReviewId);
    ASSERT_NE(first, nullptr) << dump();
    EXPECT_TRUE(nodeHolds(first, items.front().sText)) << textsOf(first);
    toLastPage(wall);
    // Looked up only after the turn, because a page may not be built until it is reached.
    PlayerEvaluationItem* last = wall->reviewView(items.back().iReviewId);
    ASSERT_NE(last, nullptr) << dump();
    EXPECT_TRUE(nodeHolds(last, items.back().sText)) << textsOf(last);
    // nodeShows wants a label that is exactly the author's name, while nodeHolds above accepts the
    // review text inside a longer label, such as an indented paragraph.
    EXPECT_TRUE(nodeShows(last, items.back().sAuthor)) << dump();
}

}  // namespace
