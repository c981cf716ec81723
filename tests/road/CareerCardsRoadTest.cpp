/*
 * Takes the career hub through a slot change, a sale and a lock, and after each compares the
 * server's career cards with the client's list. Cards are named by model on the server side and by
 * card id on the client side, so the test gets an id through serverCard() and passes it to
 * clientCard() or choose(). The steps depend on each other: the card that leaves the lineup in the
 * first is locked in the last, and the one sold in between is gone by then.
 */
#include "RoadFixture.h"
#include "../engine/ImageFixtures.h"

#include <algorithm>

#include "career/CareerCardBagLayer.h"
#include "career/CareerCardBagTabLayer.h"
#include "career/CareerChooseLineLayer.h"
#include "career/CareerChooseLineTab.h"
#include "career/HomeCareerScene.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/cards/PlayerExpLayer.h"

namespace {

using namespace roadtest;

// The career hub's lineup and card library against the stand-in: a slot's
// "换人" with the slot picker, then "卡库" selling a card and locking two;
// after each step the client's career cards and gold are the server's.
class CareerCardsRoadTest : public RoadTest {
protected:
    static std::string careerLines() {
        // He plays slot 2; 201 holds slot 1, 151 (positions 1 and 2) may
        // take it; 203 and 204 are free.
        return "career 5001 3002 3 12 7000 1 10 [1,1,1,1,1,1,1,1,1,1,1,24,10,] 小飞侠\n"
               "careercard 5001 201 3 10 1\n"
               "careercard 5001 151 2 5 0\n"
               "careercard 5001 203 2 6 0\n"
               "careercard 5001 204 2 7 0\n";
    }
    // Null while another scene is running, such as the card library, so it is looked up at the
    // time of use and not kept.
    HomeCareerScene* hub() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? dynamic_cast<HomeCareerScene*>(scene->getChildByTag(HomeCareerScene::kTag)) : nullptr;
    }
    // Returns the first direct child of type T and does not search deeper. A null parent counts as
    // having no children, so childOf<T>(hub()) gives null when the hub is not showing.
    template <typename T>
    static T* childOf(engine::Node* parent) {
        for (engine::Node* child : parent ? parent->getChildren() : std::vector<engine::Node*>()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }
    // The server's career card of a model.
    Scenario::CareerCard serverCard(uint16_t model) const {
        for (const Scenario::CareerCard& c : club().career.cards) {
            if (c.model == model) return c;
        }
        return {};
    }
    const MSG_CARDINFO_RESPONSE* clientCard(uint32_t id) const {
        return cached(GameApp::getInstance()->allCareerCardList.get(), id);
    }
    // Picks cards (by id) in the library's open material picker and confirms.
    void choose(CareerCardBagLayer* library, const std::vector<uint32_t>& ids) {
        auto* picker = dynamic_cast<PlayerExpLayer*>(library->getChildByTag(CareerCardBagLayer::kTagPicker));
        ASSERT_NE(picker, nullptr) << dump();
        EXPECT_TRUE(play("wait 0.5\n"));
        const MSG_CARDINFO_LIST* list = GameApp::getInstance()->allCareerCardList.get();
        for (uint32_t id : ids) {
            // Read again for each id, so the position is right for what the picker offers at that
            // moment.
            const std::vector<int> shown = picker->offeredIndices();
            auto at = std::find_if(shown.begin(), shown.end(), [&](int i) { return list->arrCard[size_t(i)].cardId == id; });
            ASSERT_NE(at, shown.end()) << id << " is not offered";
            // Whole division: places 0 to kCardsPerPage - 1 are on page 0, the next ones on page
            // 1.
            const int page = int(at - shown.begin()) / PlayerExpLayer::kCardsPerPage;
            // Drags left for a later page and right for an earlier one. The bound of 10 turns ends
            // the loop if the view does not move.
            for (int turns = 0; picker->iCurPage != page && turns < 10; ++turns)
                dragView(picker->pScrollView, picker->iCurPage < page ? -300 : 300);
            pressNode(picker->pScrollView->getContainer()->getChildByTag(PlayerExpLayer::kTagCard + *at));
        }
        pressNode(picker->getChildByTag(PlayerExpLayer::kTagMenu)->getChildByTag(PlayerExpLayer::kTagConfirm));
        EXPECT_TRUE(play("wait 0.5\n"));
    }
};

TEST_F(CareerCardsRoadTest, ASlotChangeASaleAndALockAgreeWithTheServer) {
    // The card chooser takes touches on its backdrop only: it is drawn at its size.
    folder.write("art/player_bg1.png", imagefixture::png(880, 520));
    artRoots = {folder.path() + "art"};
    // A club past its lessons (guide 20), with a team.
    startServer(scenarioWithClub("club 5001 1 1 新球会\nrole 30 500 60 500 5000 20\n"
                                 "card 101 3\ncard 202 2\ncard 203 2\ncard 304 1\ncard 305 1\n" +
                                 careerLines()));
    startClient();
    toHub();
    ASSERT_TRUE(play("route 1025\n")) << err.str();
    ASSERT_EQ(screen(), "HomeCareerScene") << dump();

    // Slot 1's card, its detail's "换人", the picker's one candidate, "确定".
    tap("9999999/" + std::to_string(HomeCareerScene::kTagSlotBase + 1));
    ASSERT_TRUE(childOf<PlayerCardDetailListLayerNew>(hub())) << dump();
    EXPECT_TRUE(play("tap 换人\nwait 0.5\n")) << err.str() << dump();
    auto* tab = childOf<CareerChooseLineTab>(hub());
    ASSERT_TRUE(tab) << dump();
    auto* picker = dynamic_cast<CareerChooseLineLayer*>(tab->getChildByTag(CareerChooseLineTab::kTagContent));
    ASSERT_TRUE(picker);
    // Copied before the change for their ids, which stay valid for the client lookups whatever
    // slots the cards hold afterwards.
    const Scenario::CareerCard newcomer = serverCard(151), leaver = serverCard(201);
    const std::vector<int> offered = picker->candidates();
    // Cards 203 and 204 are free too but are not offered for slot 1, which leaves 151 alone.
    ASSERT_EQ(offered.size(), 1u);
    ASSERT_EQ(GameApp::getInstance()->allCareerCardList->arrCard[size_t(offered[0])].cardId, newcomer.id);
    // A candidate is an index into the client's card list, and its face is tagged with that index,
    // not with its place in the picker.
    pressNode(picker->pScrollView->getContainer()->getChildByTag(CareerChooseLineLayer::kTagFace + offered[0]));
    pressNode(picker->getChildByTag(CareerChooseLineLayer::kTagMenu)->getChildByTag(CareerChooseLineLayer::kTagConfirm));
    EXPECT_TRUE(play("wait 0.5\n"));
    // The two cards trade places: 151 goes from slot 0, which means free, to slot 1, and 201 goes
    // the other way. The client's iCareerUsed must follow.
    EXPECT_EQ(serverCard(151).slot, 1);
    EXPECT_EQ(serverCard(201).slot, 0);
    ASSERT_TRUE(clientCard(newcomer.id));
    EXPECT_EQ(clientCard(newcomer.id)->iCareerUsed, 1);
    EXPECT_EQ(clientCard(leaver.id)->iCareerUsed, 0);
    // A confirmed change also closes the picker's tab.
    EXPECT_FALSE(childOf<CareerChooseLineTab>(hub())) << dump();

    // "卡库": sell 203 (level 6: 600 gold).
    EXPECT_TRUE(play("tap 卡库\nwait 1\n")) << err.str();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    ASSERT_TRUE(dynamic_cast<CareerCardBagTabLayer*>(scene->getChildByTag(CareerCardBagTabLayer::kTagLayer))) << dump();
    auto* library = dynamic_cast<CareerCardBagLayer*>(
        scene->getChildByTag(CareerCardBagTabLayer::kTagLayer)->getChildByTag(CareerCardBagTabLayer::kTagContent));
    ASSERT_TRUE(library) << dump();
    const int32_t goldBefore = GameApp::getInstance()->roleInfo->iMoney;
    // Has to be copied before the sale: afterwards serverCard(203) returns the empty card, and the
    // id for the client lookup would be lost.
    const Scenario::CareerCard sold = serverCard(203);
    pressNode(library->getChildByTag(CareerCardBagLayer::kTagMenu)->getChildByTag(CareerCardBagLayer::kTagSell));
    choose(library, {sold.id});
    // Confirming in the picker does not sell yet; it brings up this dialog, and its OK button
    // sends the sale.
    auto* confirm = childOf<CCDialog>(library);
    ASSERT_TRUE(confirm) << dump();
    pressNode(confirm->getChildByTag(CCDialog::kTagBackground)->getChildByTag(CCDialog::kTagMenu)->getChildByTag(CCDialog::kTagOk));
    EXPECT_TRUE(play("wait 0.5\n"));
    EXPECT_EQ(GameApp::getInstance()->roleInfo->iMoney, goldBefore + 600);
    EXPECT_EQ(club().club.role.coins, goldBefore + 600);
    EXPECT_EQ(serverCard(203).id, 0u);
    EXPECT_FALSE(clientCard(sold.id));
    // The client's list has one entry more than the server's cards, in line with the player
    // himself holding slot 2 without a careercard line. After the sale that is 3 + 1 = 4.
    ASSERT_EQ(GameApp::getInstance()->allCareerCardList->arrCard.size(), club().career.cards.size() + 1);

    // Lock 201 and 204.
    pressNode(library->getChildByTag(CareerCardBagLayer::kTagMenu)->getChildByTag(CareerCardBagLayer::kTagLock));
    // Card 201 is free since the slot change, so this locks it together with 204, which was free
    // from the start.
    choose(library, {leaver.id, serverCard(204).id});
    EXPECT_TRUE(play("wait 0.5\n"));
    // Goes over the server's remaining cards and not just the two chosen, so that 151 is also
    // checked to have stayed unlocked on both sides.
    for (const Scenario::CareerCard& c : club().career.cards) {
        SCOPED_TRACE(c.model);
        const bool locked = c.model == 201 || c.model == 204;
        EXPECT_EQ(c.locked, locked);
        ASSERT_TRUE(clientCard(c.id));
        EXPECT_EQ(clientCard(c.id)->bLock, locked ? 1 : 0);
    }
}

}  // namespace
