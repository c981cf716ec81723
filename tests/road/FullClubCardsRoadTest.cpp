#include "FullClubFixture.h"

#include <set>

#include "public/cards/PlayerSelectLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/cards/PlayerCardDetailLayer.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/cards/PlayerExpLayer.h"
#include "team/CardStoreLayer.h"
#include "team/LineupLayer.h"
#include "team/LineupTabLayer.h"

namespace {

using namespace roadtest;

const std::string kHubToLineup = "9999999/8989/1/1002";
const std::string kLineupToWarehouse = "10000/1001/1";

// The one-card picker of a starter slot, opened from the line-up editor of
// the full club: it offers every card that plays the slot, shows the first
// of them on its first page and the last on its last, and picking the last
// puts it in the slot the server then keeps.
class FullClubCardsRoadTest : public FullClubTest {
public:
    LineupLayer* editor() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        auto* frame = scene ? dynamic_cast<LineupTabLayer*>(scene->getChildByTag(LineupTabLayer::kTagLayer)) : nullptr;
        return frame ? frame->editor() : nullptr;
    }
    CardStoreLayer* warehouse() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        engine::Node* frame = scene ? scene->getChildByTag(LineupTabLayer::kTagLayer) : nullptr;
        return frame ? dynamic_cast<CardStoreLayer*>(frame->getChildByTag(LineupTabLayer::kTagWarehouse)) : nullptr;
    }
    PlayerSelectLayer* picker() const {
        return editor() ? dynamic_cast<PlayerSelectLayer*>(editor()->getChildByTag(LineupLayer::kTagPicker)) : nullptr;
    }
};

TEST_F(FullClubCardsRoadTest, StarterPickerShowsTheFirstAndLastCardsThatPlayTheSlot) {
    startAtHub();
    tap(kHubToLineup);
    ASSERT_NE(editor(), nullptr) << dump();
    expectCardsAsServer();
    // The career player, in career mode, stands at his slot, where a save
    // is refused for him: a pick for another slot is refused (and the editor
    // goes back to the hub), a pick for his is saved.
    const MSG_CARDINFO_LIST* cards = GameApp::getInstance()->allCardList.get();
    const MSG_CARDINFO_RESPONSE* career = const_cast<MSG_CARDINFO_LIST*>(cards)->getCareerCard();
    ASSERT_NE(career, nullptr);
    ASSERT_TRUE(career->bUsed >= 1 && career->bUsed <= 5) << int(career->bUsed);
    const int careerSlot = career->bUsed;
    const StandInServer::ClubState server = club();
    // Two of a name cannot play: the models in the line-up but at the slots picked.
    std::set<uint16_t> playing;
    for (size_t i = 0; i < server.cards.size(); ++i) {
        const int at = StandInServer::positionOf(server, i);
        if (at >= 1 && at <= 10 && at != careerSlot && at != careerSlot % 5 + 1) playing.insert(server.cards[i].model);
    }
    std::vector<uint32_t> chosen;
    for (const int slot : {careerSlot % 5 + 1, careerSlot}) {
        SCOPED_TRACE(slot);
        ASSERT_NE(editor(), nullptr) << dump();
        engine::Node* menu = editor()->pScrollView->getContainer()->getChildByTag(LineupLayer::kTagSlotMenu);
        pressNode(menu ? menu->getChildByTag(LineupLayer::kTagStarterButton + slot) : nullptr);
        PlayerSelectLayer* p = picker();
        ASSERT_NE(p, nullptr) << dump();

        // Offered: every server card whose model plays the slot, but the one in it.
        std::set<uint32_t> want, offered;
        for (size_t i = 0; i < server.cards.size(); ++i) {
            const auto pos = PlayerAttributeUtils::getPositionByModelId(server.cards[i].model);
            const bool plays = pos.first == slot || pos.first == slot + 5 || pos.second == slot || pos.second == slot + 5;
            if (plays && StandInServer::positionOf(server, i) != slot) want.insert(server.cards[i].id);
        }
        const std::vector<int> shown = p->offeredIndices();
        for (int i : shown) offered.insert(cards->arrCard[size_t(i)].cardId);
        EXPECT_EQ(offered, want);
        expectCardEnds(p, shown, PlayerSelectLayer::kCardsPerPage, PlayerSelectLayer::kTagCard, cards);

        // The last one of a model not yet playing.
        uint32_t last = 0;
        for (int i : shown) {
            if (!playing.count(cards->arrCard[size_t(i)].modelId)) last = cards->arrCard[size_t(i)].cardId;
        }
        ASSERT_NE(last, 0u);
        chosen.push_back(last);
        pick(p, last);
        pressNode(editor()->getChildByTag(LineupLayer::kTagButtonMenu)->getChildByTag(LineupLayer::kTagSave));
        if (slot == careerSlot) break;
        EXPECT_TRUE(shows("数据验证错误生涯球员在生涯模式中不能放入5V5阵型")) << dump();
        EXPECT_TRUE(confirmDialogOn(editor())) << dump();
        ASSERT_EQ(screen(), "HomePageScene") << dump();
        tap(kHubToLineup);
        cards = GameApp::getInstance()->allCardList.get();
        ASSERT_NE(cards, nullptr);
    }
    EXPECT_TRUE(shows("保存成功！")) << dump();

    // The server holds the second pick in his slot, the refused first
    // nowhere; the re-read line-up too.
    const StandInServer::ClubState saved = club();
    ASSERT_EQ(chosen.size(), 2u);
    for (size_t k = 0; k < chosen.size(); ++k) {
        const int slot = k == 0 ? 0 : careerSlot;
        const int at = StandInServer::cardIndex(saved, chosen[k]);
        ASSERT_GE(at, 0);
        EXPECT_EQ(StandInServer::positionOf(saved, size_t(at)), slot) << k;
        const MSG_CARDINFO_RESPONSE* mine = cached(GameApp::getInstance()->lineList.get(), chosen[k]);
        EXPECT_EQ(mine != nullptr, slot != 0) << k;
        if (mine) {
            EXPECT_EQ(mine->bUsed, slot);
        }
    }
}

// The many-card chooser of the warehouse's lock: it offers every card,
// the first on its first page and the last on its last; the last one's lock
// turned over and confirmed is what the server then keeps.
TEST_F(FullClubCardsRoadTest, LockChooserShowsTheFirstAndLastCardsAndLocksTheLast) {
    startAtHub();
    tap(kHubToLineup);
    tap(kLineupToWarehouse);
    ASSERT_NE(warehouse(), nullptr) << dump();
    pressNode(warehouse()->getChildByTag(CardStoreLayer::kTagMenu)->getChildByTag(CardStoreLayer::kTagLock));
    auto* chooser = dynamic_cast<PlayerExpLayer*>(warehouse()->getChildByTag(CardStoreLayer::kTagChooser));
    ASSERT_NE(chooser, nullptr) << dump();
    const MSG_CARDINFO_LIST* cards = GameApp::getInstance()->allCardList.get();
    ASSERT_NE(cards, nullptr);
    const std::vector<int> shown = chooser->offeredIndices();
    const StandInServer::ClubState before = club();
    std::set<uint32_t> offered, clubCards;
    for (int i : shown) offered.insert(cards->arrCard.at(size_t(i)).cardId);
    for (const StandInServer::Card& c : before.cards) clubCards.insert(c.id);
    EXPECT_EQ(offered, clubCards);
    uint32_t last = 0;
    bool locked = false;
    turnLastLock(chooser, cards, false, last, locked);
    const StandInServer::Card* was = serverCard(before, last);
    ASSERT_NE(was, nullptr);
    EXPECT_EQ(was->locked, locked);
    const StandInServer::ClubState after = club();
    const StandInServer::Card* now = serverCard(after, last);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->locked, !locked);
    const MSG_CARDINFO_RESPONSE* mine = cached(GameApp::getInstance()->allCardList.get(), last);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->bLock != 0, !locked);
    // Every other lock stays as it was.
    size_t same = 0;
    for (size_t i = 0; i < after.cards.size(); ++i) same += after.cards[i].locked == before.cards[i].locked;
    EXPECT_EQ(same, after.cards.size() - 1);
}

// The card detail from the warehouse, of its first card and of its last:
// the detail names the card tapped.
TEST_F(FullClubCardsRoadTest, DetailOfTheWarehousesFirstAndLastCardsNamesThem) {
    startAtHub();
    tap(kHubToLineup);
    tap(kLineupToWarehouse);
    ASSERT_NE(warehouse(), nullptr) << dump();
    const MSG_CARDINFO_LIST* cards = GameApp::getInstance()->allCardList.get();
    ASSERT_NE(cards, nullptr);
    const std::vector<int> order = warehouse()->listedIndices();
    ASSERT_FALSE(order.empty());
    for (bool last : {false, true}) {
        SCOPED_TRACE(last ? "last" : "first");
        if (last) toLastPage(warehouse());
        const int index = last ? order.back() : order.front();
        pressEntry(warehouse(), CardStoreLayer::kTagCard + index);
        auto* detail = find<PlayerCardDetailListLayerNew>(warehouse());
        ASSERT_NE(detail, nullptr) << dump();
        ASSERT_NE(detail->getPanel(), nullptr);
        const MSG_CARDINFO_RESPONSE& card = cards->arrCard.at(size_t(index));
        EXPECT_TRUE(nodeHolds(detail->getPanel(), PlayerAttributeUtils::getNameByModelId(card.modelId)))
            << textsOf(detail->getPanel());
        // Closed by a touch beside it, as the player leaves it.
        EXPECT_TRUE(play("down 20 20\nframes 1\nup 20 20\nwait 1\n"));
        ASSERT_EQ(find<PlayerCardDetailListLayerNew>(warehouse()), nullptr) << dump();
    }
}

}  // namespace
