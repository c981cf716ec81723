#include "RoadFixture.h"

#include "../engine/ImageFixtures.h"

#include "player/PlayerFosterLayer.h"
#include "player/PlayerSyntLayer.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/cards/PlayerExpLayer.h"
#include "widgets/ScrollView.h"

namespace {

using namespace roadtest;

const std::string kHubToFoster = "9999999/8989/1/1001";

// Player synthesis from the hub: a level-50 club refreshes twice (today's
// free refresh, then one for gold) and commits; the gold, the five cards
// gone and the new card agree in the reloaded card list and on the server.
class SynthesisRoadTest : public RoadTest {
public:
    static constexpr uint32_t kFirst = kClub * 100 + 1;
    static constexpr int kMaterials = 5;

    // Level 50 (its experience inside the sample club table's level 50).
    // Ten cards in the line-up and five outside it (places 11-15), the
    // best of those a blue grade-B card.
    static Scenario withSquad() {
        return scenarioWithClub("club 5001 1 1 新球会\nrole 50 123000 60 60 100000 20\n"
                                "card 101 3\ncard 202 2\ncard 203 2\ncard 304 1\ncard 305 1\n"
                                "card 151 1\ncard 152 1\ncard 153 1\ncard 154 1\ncard 155 1\n"
                                "card 102 1\ncard 103 2\ncard 201 3\ncard 104 1\ncard 105 1\n");
    }
    PlayerSyntLayer* synt() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        auto* hub = scene ? scene->getChildByTag(PlayerFosterLayer::kTagLayer) : nullptr;
        return hub ? dynamic_cast<PlayerSyntLayer*>(hub->getChildByTag(PlayerFosterLayer::kTagTab)) : nullptr;
    }
    void press(int tag) {
        ASSERT_NE(synt(), nullptr) << dump();
        pressNode(synt()->getChildByTag(PlayerSyntLayer::kTagMenu)->getChildByTag(tag));
        settleRequests();
        EXPECT_TRUE(play("wait 0.5\n"));
    }
};

TEST_F(SynthesisRoadTest, TwoRefreshesAndACommitAgreeInTheListAndOnTheServer) {
    folder.write("art/player_bg1.png", imagefixture::png(880, 520));
    artRoots = {folder.path() + "art"};
    startServer(withSquad());
    startClient();
    toHub();
    ASSERT_EQ(role()->iLevel, 50);
    tap(kHubToFoster);
    EXPECT_TRUE(play("wait 1\n"));
    tap("1111/1001/4");
    EXPECT_TRUE(play("wait 1\n"));
    ASSERT_NE(synt(), nullptr) << dump();
    EXPECT_TRUE(synt()->freeRefresh());

    press(PlayerSyntLayer::kTagFirstSlot);
    auto* picker = dynamic_cast<PlayerExpLayer*>(synt()->getChildByTag(PlayerSyntLayer::kTagPanel));
    for (uint32_t n = 0; n < uint32_t(kMaterials); ++n) pick(picker, kFirst + 10 + n);
    pressNode(picker->getChildByTag(PlayerExpLayer::kTagMenu)->getChildByTag(PlayerExpLayer::kTagConfirm));
    EXPECT_EQ(synt()->placedCount(), kMaterials) << dump();

    // Today's free refresh, then one for the gold price.
    press(PlayerSyntLayer::kTagRefresh);
    ASSERT_NE(synt()->preview(), nullptr) << dump();
    EXPECT_FALSE(synt()->freeRefresh());
    EXPECT_EQ(role()->iMoney, 100000);
    EXPECT_EQ(club().club.role.coins, 100000);
    press(PlayerSyntLayer::kTagRefresh);
    EXPECT_EQ(role()->iMoney, 100000 - 20000);
    EXPECT_EQ(club().club.role.coins, 100000 - 20000);
    // The best of the five is the blue grade-B card: a grade-B blue preview.
    const MSG_CARDINFO_RESPONSE preview = *synt()->preview();
    EXPECT_EQ(preview.color, 3);
    EXPECT_EQ(preview.modelId / 100, 2);

    press(PlayerSyntLayer::kTagCommit);
    CCDialog* confirm = nullptr;
    for (engine::Node* child : synt()->getChildren()) {
        if (auto* d = dynamic_cast<CCDialog*>(child)) confirm = d;
    }
    ASSERT_NE(confirm, nullptr) << dump();
    pressNode(confirm->getChildByTag(CCDialog::kTagBackground)->getChildByTag(CCDialog::kTagMenu)->getChildByTag(CCDialog::kTagOk));
    settleRequests();
    EXPECT_TRUE(play("wait 1\n"));
    bool detail = false;
    for (engine::Node* child : synt()->getChildren()) detail = detail || dynamic_cast<PlayerCardDetailListLayerNew*>(child);
    EXPECT_TRUE(detail) << dump();
    EXPECT_EQ(GameApp::getInstance()->allCardList, nullptr);

    // The server: the five gone, the preview a new card, nothing more charged.
    const StandInServer::ClubState server = club();
    EXPECT_EQ(server.club.role.coins, 100000 - 20000);
    // The new card takes the next id after the highest one left.
    std::vector<uint32_t> kept;
    for (uint32_t n = 0; n < 10; ++n) kept.push_back(kFirst + n);
    kept.push_back(kFirst + 10);
    std::vector<uint32_t> ids;
    for (const StandInServer::Card& c : server.cards) ids.push_back(c.id);
    EXPECT_EQ(ids, kept);
    const StandInServer::Card& made = server.cards.back();
    EXPECT_EQ(made.model, preview.modelId);
    EXPECT_EQ(made.colour, preview.color);
    EXPECT_EQ(made.level, 1);

    // The client: the detail view closes on a touch, the next slot press
    // reloads the list, which agrees.
    EXPECT_TRUE(play("down 20 20\nframes 1\nup 20 20\nframes 2\nwait 0.5\n"));
    press(PlayerSyntLayer::kTagFirstSlot);
    const MSG_CARDINFO_LIST* all = GameApp::getInstance()->allCardList.get();
    ASSERT_NE(all, nullptr) << dump();
    std::vector<uint32_t> listedIds;
    for (const MSG_CARDINFO_RESPONSE& c : all->arrCard) listedIds.push_back(c.cardId);
    EXPECT_EQ(listedIds, kept);
    const MSG_CARDINFO_RESPONSE* listed = cached(all, made.id);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->modelId, preview.modelId);
    EXPECT_EQ(listed->color, preview.color);
    EXPECT_EQ(role()->iMoney, 100000 - 20000);
}

}  // namespace
