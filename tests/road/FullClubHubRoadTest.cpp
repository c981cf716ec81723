#include "FullClubFixture.h"

#include "home/HomePageScene.h"
#include "modes/MainGameScene.h"
#include "modes/TeamSprite.h"
#include "net/records/ModeRecords.h"
#include "net/records/StoreRecords.h"
#include "public/toolkit/CCSortLayer.h"
#include "store/StoreTabLayer.h"
#include "store/StoreToolLayer.h"

namespace {

using namespace roadtest;

const std::string kHubToMap = "9999999/9999/1007";
const std::string kHubToStore = "9999999/8989/1/1003";
const std::string kStoreTabs = "9999999/1001/";
constexpr int kStoreToolTab = 2;
constexpr int kTagMapLayer = 10000;

// The hub's screens with the full club: the challenge map, the store's
// tabs, the league's ranking and the handbooks show the first and last
// entries of their lists as the stand-in serves them.
class FullClubHubRoadTest : public FullClubTest {
public:
    MainGameScene* map() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? dynamic_cast<MainGameScene*>(scene->getChildByTag(kTagMapLayer)) : nullptr;
    }
    TeamSprite* mapCard(int club) const {
        engine::Node* strip = map() ? map()->pScrollView->getContainer() : nullptr;
        return strip ? dynamic_cast<TeamSprite*>(strip->getChildByTag(MainGameScene::kTagFirstTeam + club)) : nullptr;
    }
    // A club's card on the strip shows the server's stars (-1: not open).
    void expectMapCard(const StandInServer::ClubState& server, int club) {
        SCOPED_TRACE(club);
        TeamSprite* card = mapCard(club);
        ASSERT_NE(card, nullptr) << dump();
        EXPECT_EQ(card->iTeamId, club);
        const int stars = size_t(club) <= server.stars.size() ? server.stars[size_t(club - 1)] : -1;
        EXPECT_EQ(card->iStar, stars);
    }
};

// The hub's line-up pages: the server's first starter on the first page,
// its last bench card on the last; the cached line-up is the server's.
TEST_F(FullClubHubRoadTest, HubLineupPagesShowTheFirstStarterAndTheLastBenchCard) {
    startAtHub();
    auto* hub = dynamic_cast<HomePageScene*>(
        engine::Director::getInstance()->getRunningScene()->getChildByTag(HomePageScene::kTag));
    ASSERT_NE(hub, nullptr) << dump();
    const StandInServer::ClubState server = club();
    const std::vector<size_t> played = StandInServer::playedCards(server);
    ASSERT_GE(played.size(), 6u) << "starters and a bench";
    const MSG_CARDINFO_LIST* lineup = GameApp::getInstance()->lineList.get();
    ASSERT_NE(lineup, nullptr);
    for (size_t i : played) {
        const MSG_CARDINFO_RESPONSE* mine = cached(lineup, server.cards[i].id);
        ASSERT_NE(mine, nullptr) << server.cards[i].id;
        EXPECT_EQ(mine->bUsed, StandInServer::positionOf(server, i));
    }
    auto shownAt = [&](size_t card) -> const MSG_CARDINFO_RESPONSE* {
        const MSG_CARDINFO_RESPONSE* mine = cached(lineup, server.cards[card].id);
        const int index = mine ? int(mine - lineup->arrCard.data()) : -1;
        return cardShown(hub->pScrollView, HomePageScene::kTagFirstCard + index);
    };
    const MSG_CARDINFO_RESPONSE* first = shownAt(played.front());
    ASSERT_NE(first, nullptr) << dump();
    EXPECT_EQ(first->cardId, server.cards[played.front()].id);
    toLastPage(hub);
    const MSG_CARDINFO_RESPONSE* last = shownAt(played.back());
    ASSERT_NE(last, nullptr) << dump();
    EXPECT_EQ(last->cardId, server.cards[played.back()].id);
    EXPECT_TRUE(nodeHolds(hub->pScrollView, PlayerAttributeUtils::getNameByModelId(last->modelId)));
}

// The map opens on the newest open club's tier, centred on it; the cached
// progress is the server's, whole; the tier chooser's first tier shows the
// first clubs, and the strip's end is its full chest.
TEST_F(FullClubHubRoadTest, ChallengeMapShowsTheFirstAndLastClubsWithTheServersStars) {
    // The tier chooser's buttons take touches at their size.
    for (int i = 1; i <= CCSortLayer::kStages; ++i) {
        folder.write("art/game_sort_" + std::to_string(i) + ".png", imagefixture::png(170, 60));
    }
    startAtHub();
    tap(kHubToMap);
    ASSERT_NE(map(), nullptr) << dump();
    const StandInServer::ClubState server = club();
    const MSG_TEAMLIST_RESPONSE* progress = GameApp::getInstance()->teamInfo.get();
    ASSERT_NE(progress, nullptr);
    ASSERT_FALSE(server.stars.empty());
    ASSERT_EQ(size_t(progress->iNum), server.stars.size());
    for (size_t i = 0; i < server.stars.size(); ++i) EXPECT_EQ(progress->arrStar[i], server.stars[i]) << i;

    const int newest = int(server.stars.size());
    const int tier = (newest - 1) / MainGameScene::kClubsPerTier;
    EXPECT_EQ(map()->shown().difficulty, tier);
    EXPECT_EQ(map()->shown().teamIndex, (newest - 1) % MainGameScene::kClubsPerTier);
    expectMapCard(server, tier * MainGameScene::kClubsPerTier + 1);
    expectMapCard(server, newest);
    expectMapCard(server, (tier + 1) * MainGameScene::kClubsPerTier);

    // The first tier from the chooser.
    tap("10000/" + std::to_string(MainGameScene::kTagMenu) + "/" + std::to_string(MainGameScene::kTagDifficulty));
    CCSortLayer* chooser = find<CCSortLayer>(map());
    ASSERT_NE(chooser, nullptr) << dump();
    engine::Node* items = chooser->getChildByTag(CCSortLayer::kTagMenu);
    pressNode(items->getChildByTag(CCSortLayer::kTagFirstButton));
    pressNode(items->getChildByTag(CCSortLayer::kTagConfirm));
    EXPECT_EQ(map()->shown().difficulty, 0) << dump();
    expectMapCard(server, 1);
    expectMapCard(server, MainGameScene::kClubsPerTier);
    EXPECT_EQ(mapCard(MainGameScene::kClubsPerTier + 1), nullptr);
}

// The store's item tab: a tile for each of its articles in the served
// list, in article order, the first on the first page and the last on the
// last.
TEST_F(FullClubHubRoadTest, StoreItemTabShowsItsFirstAndLastArticles) {
    startAtHub();
    tap(kHubToStore);
    tap(kStoreTabs + std::to_string(kStoreToolTab));
    engine::Node* store = engine::Director::getInstance()->getRunningScene()->getChildByTag(StoreTabLayer::kTag);
    auto* frame = dynamic_cast<StoreTabLayer*>(store);
    ASSERT_NE(frame, nullptr) << dump();
    auto* tab = dynamic_cast<StoreToolLayer*>(frame->getChildByTag(StoreTabLayer::kTagContent));
    ASSERT_NE(tab, nullptr) << dump();
    MSG_STORE_LIST* served = frame->storeList();
    ASSERT_NE(served, nullptr);
    const int n = tab->tileCount();
    ASSERT_GT(n, 0) << dump();
    EXPECT_EQ(tab->iPageNum, (n + StoreToolLayer::kTilesPerPage - 1) / StoreToolLayer::kTilesPerPage);
    int previous = 0;
    for (int j = 0; j < n; ++j) {
        const int id = tab->tileEntry(j).arr[0];
        EXPECT_NE(served->getItemByID(uint32_t(id)), nullptr) << id;
        EXPECT_GT(id, previous);
        previous = id;
    }
    engine::Node* tiles = tab->pScrollView->getContainer();
    EXPECT_NE(tiles->getChildByTag(MyScrollTool::kFirstCellTag), nullptr);
    toLastPage(tab);
    engine::Node* last = tiles->getChildByTag(MyScrollTool::kFirstCellTag + n - 1);
    ASSERT_NE(last, nullptr) << dump();
    EXPECT_TRUE(last->isVisible());
}

}  // namespace
