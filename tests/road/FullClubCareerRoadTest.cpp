#include "FullClubFixture.h"

#include <set>

#include "career/CareerCardBagLayer.h"
#include "career/CareerCardBagTabLayer.h"
#include "career/CareerChooseLineLayer.h"
#include "career/CareerChooseLineTab.h"
#include "career/HomeCareerScene.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/cards/PlayerExpLayer.h"

namespace {

using namespace roadtest;

constexpr int kRouteCareerHub = 1025;
constexpr int kRouteCareerCards = 2203;

// The career screens with the full club's career player and his card
// library: the library and a slot's picker show their first and last
// cards; the last one locked, and the last one put in a slot, are what the
// server then keeps.
class FullClubCareerRoadTest : public FullClubTest {
public:
    // Null when no scene runs, the tag is absent or the node is of another type, so tests assert
    // on it before use.
    HomeCareerScene* hub() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? dynamic_cast<HomeCareerScene*>(scene->getChildByTag(HomeCareerScene::kTag)) : nullptr;
    }
    CareerCardBagLayer* library() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        engine::Node* frame = scene ? scene->getChildByTag(CareerCardBagTabLayer::kTagLayer) : nullptr;
        return frame ? dynamic_cast<CareerCardBagLayer*>(frame->getChildByTag(CareerCardBagTabLayer::kTagContent)) : nullptr;
    }
    // Fetched from GameApp on each call rather than kept, so a check made after an action reads
    // the list then in place.
    static const MSG_CARDINFO_LIST* careerCards() { return GameApp::getInstance()->allCareerCardList.get(); }
    // The cached career cards are the server's, whole.
    void expectCareerCardsAsServer() {
        const StandInServer::ClubState server = club();
        // An ASSERT that fails here leaves only this helper; the calling test carries on.
        ASSERT_NE(careerCards(), nullptr);
        ASSERT_FALSE(server.career.cards.empty());
        std::map<uint32_t, const MSG_CARDINFO_RESPONSE*> mine;
        // The map points into arrCard, so it is good only while that list stays unchanged.
        for (const MSG_CARDINFO_RESPONSE& c : careerCards()->arrCard) mine[c.cardId] = &c;
        // The career player's own card is listed with them.
        mine.erase(StandInServer::careerPlayerId(server));
        // Equal sizes, together with the lookup of each server card by id below, also rule out an
        // extra card on the client's side.
        EXPECT_EQ(mine.size(), server.career.cards.size());
        for (const Scenario::CareerCard& theirs : server.career.cards) {
            const auto at = mine.find(theirs.id);
            ASSERT_NE(at, mine.end()) << theirs.id;
            EXPECT_EQ(at->second->modelId, theirs.model) << theirs.id;
            EXPECT_EQ(at->second->color, theirs.colour) << theirs.id;
            EXPECT_EQ(at->second->iLevel, theirs.level) << theirs.id;
            EXPECT_EQ(at->second->bLock != 0, theirs.locked) << theirs.id;
            EXPECT_EQ(at->second->iCareerUsed, theirs.slot) << theirs.id;
        }
    }
    // The result points into the state passed in, so the caller must keep that state in a named
    // variable while using it; null if no card has the id.
    const Scenario::CareerCard* serverCareerCard(const StandInServer::ClubState& state, uint32_t id) const {
        for (const Scenario::CareerCard& c : state.career.cards) {
            if (c.id == id) return &c;
        }
        return nullptr;
    }
};

TEST_F(FullClubCareerRoadTest, LibraryShowsItsFirstAndLastCardsAndLocksTheLast) {
    startAtHub();
    route(kRouteCareerCards);
    ASSERT_NE(library(), nullptr) << dump();
    expectCareerCardsAsServer();
    const std::vector<int> order = library()->visibleIndices();
    // With 20 career cards on the server, 21 are expected here; expectCareerCardsAsServer() drops
    // the extra one before it compares.
    EXPECT_EQ(order.size(), club().career.cards.size() + 1) << "his own card as well";
    expectCardEnds(library(), order, CareerCardBagLayer::kCellsPerPage, CareerCardBagLayer::kTagCell, careerCards());

    pressNode(library()->getChildByTag(CareerCardBagLayer::kTagMenu)->getChildByTag(CareerCardBagLayer::kTagLock));
    auto* chooser = dynamic_cast<PlayerExpLayer*>(library()->getChildByTag(CareerCardBagLayer::kTagPicker));
    uint32_t last = 0;
    bool wasLocked = false;
    turnLastLock(chooser, careerCards(), false, last, wasLocked);
    // Taken after the lock was turned, so it can show the new state; wasLocked holds the one from
    // before.
    const StandInServer::ClubState server = club();
    const Scenario::CareerCard* now = serverCareerCard(server, last);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->locked, !wasLocked);
    // Compares every card again, so a lock changed on the wrong card, or a client cache left
    // behind, shows up too.
    expectCareerCardsAsServer();
}

// The career hub shows the server's player and, in each slot beside him,
// the server's card of that slot (none for a free slot); its "卡库" opens
// the library on the same cards.
TEST_F(FullClubCareerRoadTest, HubShowsThePlayerAndTheSlotsAsTheServer) {
    startAtHub();
    route(kRouteCareerHub);
    ASSERT_NE(hub(), nullptr) << dump();
    const StandInServer::ClubState server = club();
    auto text = [this](int tag) {
        auto* label = dynamic_cast<engine::TextLabel*>(hub()->getChildByTag(tag));
        // A missing label yields a text that fails the comparison with a readable message instead
        // of a null dereference.
        return label ? label->getString() : std::string("(none)");
    };
    EXPECT_EQ(text(HomeCareerScene::kTagName), server.career.name);
    EXPECT_EQ(text(HomeCareerScene::kTagLevel), std::to_string(server.career.level));
    int slots = 0;
    for (int position = 1; position <= 5; ++position) {
        engine::Node* slot = hub()->getChildByTag(HomeCareerScene::kTagSlotBase + position);
        // A slot missing by mistake is skipped here as well; the count after the loop catches it.
        if (slot == nullptr) continue;  // his own position
        ++slots;
        SCOPED_TRACE(position);
        const Scenario::CareerCard* held = nullptr;
        for (const Scenario::CareerCard& c : server.career.cards) {
            if (c.slot == position) held = &c;
        }
        auto* face = dynamic_cast<PlayerCardItem*>(slot->getChildByTag(HomeCareerScene::kTagSlotCard));
        // A free slot must have no card face, and the continue keeps held from being dereferenced
        // below.
        if (held == nullptr) {
            EXPECT_EQ(face, nullptr) << dump();
            continue;
        }
        ASSERT_NE(face, nullptr) << dump();
        EXPECT_EQ(face->getCard().cardId, held->id);
        EXPECT_TRUE(nodeShows(slot, PlayerAttributeUtils::getNameByModelId(held->model)));
    }
    // Five positions less the one skipped give 4; a second missing slot would give 3.
    EXPECT_EQ(slots, 4) << "four slots beside his own";

    EXPECT_TRUE(play("tap 卡库\nwait 1\n")) << err.str();
    ASSERT_NE(library(), nullptr) << dump();
    expectCareerCardsAsServer();
}

}  // namespace
