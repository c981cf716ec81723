#include "RoadFixture.h"

#include "../engine/ImageFixtures.h"

#include <algorithm>

#include "public/cards/PlayerExpLayer.h"
#include "team/CardStoreLayer.h"
#include "team/HonorScene.h"
#include "team/LineupTabLayer.h"
#include "team/RoleInfoScene.h"
#include "team/RoleInfoTabLayer.h"
#include "widgets/ScrollView.h"

namespace {

using namespace roadtest;

const std::string kHubToLineup = "9999999/8989/1/1002";
const std::string kLineupToWarehouse = "10000/1001/1";
const std::string kLineupClose = "10000/1001/1002";
const std::string kHubToProfile = "9999999/9999/1010";
const std::string kProfileToHonours = "10000/1001/1";

// The warehouse from the hub's line-up button: two cards locked, another
// sold; then the club profile from the hub's club button, its information
// and honours. What the client shows and caches is what the stand-in keeps.
class ProfileRoadTest : public RoadTest {
public:
    // The road's club with its team made: ten cards in the line-up (their
    // list places) and four outside.
    static Scenario withSquad() {
        return scenarioWithClub("club 5001 1 1 新球会\nrole 3 500 60 60 1000 9\n"
                                "card 101 3\ncard 202 2\ncard 203 2\ncard 304 1\ncard 305 1\n"
                                "card 151 1\ncard 152 1\ncard 153 1\ncard 154 1\ncard 155 1\n"
                                "card 251 1\ncard 252 1\ncard 253 1 level=4\ncard 254 1\n");
    }
    engine::Node* frameNode() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? scene->getChildByTag(10000) : nullptr;
    }
    CardStoreLayer* warehouse() const {
        engine::Node* f = frameNode();
        return f ? dynamic_cast<CardStoreLayer*>(f->getChildByTag(LineupTabLayer::kTagWarehouse)) : nullptr;
    }
    PlayerExpLayer* chooser() const {
        return warehouse() ? dynamic_cast<PlayerExpLayer*>(warehouse()->getChildByTag(CardStoreLayer::kTagChooser)) : nullptr;
    }
    void pressWarehouse(int tag) {
        pressNode(warehouse()->getChildByTag(CardStoreLayer::kTagMenu)->getChildByTag(tag));
        EXPECT_TRUE(play("wait 0.5\n"));
    }
    void confirmChooser() {
        pressNode(chooser()->getChildByTag(PlayerExpLayer::kTagMenu)->getChildByTag(PlayerExpLayer::kTagConfirm));
        EXPECT_TRUE(play("wait 1\n"));
    }
    static std::vector<uint32_t> clientIds(bool lockedOnly) {
        std::vector<uint32_t> out;
        if (const MSG_CARDINFO_LIST* list = GameApp::getInstance()->allCardList.get()) {
            for (const auto& c : list->arrCard) {
                if (!lockedOnly || c.bLock == 1) out.push_back(c.cardId);
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<uint32_t> serverIds(bool lockedOnly) {
        std::vector<uint32_t> out;
        for (const auto& c : club().cards) {
            if (!lockedOnly || c.locked) out.push_back(c.id);
        }
        // The career player's own card is listed by the client too.
        if (!lockedOnly && club().career.hasPlayer()) out.push_back(StandInServer::careerPlayerId(club()));
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(ProfileRoadTest, LocksAndASaleInTheWarehouseThenTheClubsInformationAndHonours) {
    // The card chooser takes touches on its backdrop only: it is drawn at its size.
    folder.write("art/player_bg1.png", imagefixture::png(880, 520));
    artRoots = {folder.path() + "art"};
    startServer(withSquad());
    startClient();
    toHub();
    tap(kHubToLineup);
    tap(kLineupToWarehouse);
    ASSERT_NE(warehouse(), nullptr) << dump();
    const uint32_t first = kClub * 100 + 1;

    // Two cards outside the line-up locked.
    pressWarehouse(CardStoreLayer::kTagLock);
    pick(chooser(), first + 10);
    pick(chooser(), first + 11);
    confirmChooser();
    EXPECT_EQ(serverIds(true), std::vector<uint32_t>({first + 10, first + 11}));
    EXPECT_EQ(clientIds(true), serverIds(true));

    // The sale offers only the two left outside; the level-4 card of tier 2 goes.
    pressWarehouse(CardStoreLayer::kTagSell);
    ASSERT_NE(chooser(), nullptr);
    EXPECT_EQ(chooser()->offeredIndices().size(), 2u);
    pick(chooser(), first + 12);
    confirmChooser();
    // The confirm dialog stands on the warehouse.
    CCDialog* confirm = dynamic_cast<CCDialog*>(warehouse()->getChildByTag(CardStoreLayer::kTagSellConfirm));
    ASSERT_NE(confirm, nullptr) << dump();
    EXPECT_TRUE(shows("确定要售出这些球员"));
    pressNode(confirm->getChildByTag(CCDialog::kTagBackground)->getChildByTag(CCDialog::kTagMenu)->getChildByTag(CCDialog::kTagOk));
    EXPECT_TRUE(play("wait 0.5\n"));
    const StandInServer::ClubState afterSale = club();
    EXPECT_EQ(afterSale.club.role.coins, 1000 + 2 * 400 + 4 * 20 - 20);
    EXPECT_EQ(GameApp::getInstance()->getMoney(), afterSale.club.role.coins);
    EXPECT_EQ(clientIds(false), serverIds(false));
    const std::vector<uint32_t> left = clientIds(false);
    EXPECT_EQ(std::count(left.begin(), left.end(), first + 12), 0);
    EXPECT_EQ(warehouse()->listedIndices().size(), clientIds(false).size());

    // Back on the hub, then the club profile: the information page, then the honours.
    tap(kLineupClose);
    EXPECT_TRUE(play("wait 1\n"));
    ASSERT_EQ(screen(), "HomePageScene") << dump();
    tap(kHubToProfile);
    EXPECT_TRUE(play("wait 1\n"));
    auto* profile = dynamic_cast<RoleInfoTabLayer*>(frameNode());
    ASSERT_NE(profile, nullptr) << dump();
    auto* info = dynamic_cast<RoleInfoScene*>(profile->getChildByTag(RoleInfoTabLayer::kTagPage));
    ASSERT_NE(info, nullptr) << dump();
    auto* name = dynamic_cast<engine::TextLabel*>(info->getChildByTag(RoleInfoScene::kTagName));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), club().club.name);
    EXPECT_TRUE(shows(std::to_string(club().club.role.coins))) << dump();
    EXPECT_EQ(info->pScrollView->getContainer()->getChildren().size(), 10u) << "the line-up's ten";

    tap(kProfileToHonours);
    auto* honours = dynamic_cast<HonorScene*>(profile->getChildByTag(RoleInfoTabLayer::kTagPage));
    ASSERT_NE(honours, nullptr) << dump();
    const StandInServer::ClubState state = club();
    const uint16_t* kept = state.club.honours;
    for (int k = 0; k < HonorScene::kHonours; ++k) {
        engine::Node* picture = honours->getChildByTag(HonorScene::kTagHonour + k);
        ASSERT_NE(picture, nullptr) << k;
        auto* counter = picture->getChildren().empty() ? nullptr : dynamic_cast<engine::TextLabel*>(picture->getChildren().front());
        ASSERT_NE(counter, nullptr) << k;
        EXPECT_EQ(counter->getString(), std::to_string(kept[k])) << k;
    }
    EXPECT_EQ(kept[1], 5);  // the scenario's
}

}  // namespace
