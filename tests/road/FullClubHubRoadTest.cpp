#include "FullClubFixture.h"

#include "modes/MainGameScene.h"
#include "modes/TeamSprite.h"
#include "net/records/ModeRecords.h"
#include "public/toolkit/CCSortLayer.h"

namespace {

using namespace roadtest;

const std::string kHubToMap = "9999999/9999/1007";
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

}  // namespace
