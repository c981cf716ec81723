#include "RoadFixture.h"

#include "../engine/ImageFixtures.h"

#include <algorithm>

#include "net/records/DevelopmentRecords.h"
#include "public/cards/PlayerExpLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/DetailFactories.h"
#include "team/AchievementLayer.h"
#include "team/BuffLayer.h"
#include "team/BuffPlayerItem.h"
#include "team/BuffTeamUpLayer.h"
#include "team/RoleInfoTabLayer.h"
#include "team/TitleLayer.h"
#include "team/TitleOne.h"
#include "widgets/ScrollView.h"

namespace {

using namespace roadtest;

// The hub's club button (in its top menu) opens the club profile; its tabs.
const std::string kHubToProfile = "9999999/9999/1010";
const std::string kTitlesTab = "10000/1001/2";
const std::string kAchievementsTab = "10000/1001/3";

// The club profile from the hub: a won title worn (the first change is
// free) and a challenge chest claimed; then the team-training page a card's
// "集训" opens: the line-up's model 101 trained with a card from outside the
// line-up. After each step the client's cached records and the stand-in's
// club agree.
class TrainingRoadTest : public RoadTest {
public:
    static constexpr uint32_t kFirst = kClub * 100 + 1;
    static constexpr uint32_t kMaterial = kFirst + 10;

    // Ten in the line-up, then a second card of model 101; the first tier's
    // thirty clubs at three stars (its full chest, 101, is reached); model
    // 101 of training team 1 at level 2. The scenario's own lines give the
    // club its titles (11 won, 12 on its way).
    static Scenario withClub() {
        std::string stars = "stars";
        for (int k = 0; k < 30; ++k) stars += " 3";
        return scenarioWithClub("club 5001 1 1 新球会\nrole 30 500 60 200 1000 20\n"
                                "card 101 3\ncard 202 2\ncard 203 2\ncard 304 1\ncard 305 1\n"
                                "card 151 1\ncard 152 1\ncard 153 1\ncard 154 1\ncard 155 1\n"
                                "card 101 1\n" +
                                stars + "\ntraining 1 1 101:2\n");
    }
    RoleInfoTabLayer* profile() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? dynamic_cast<RoleInfoTabLayer*>(scene->getChildByTag(RoleInfoTabLayer::kTagLayer)) : nullptr;
    }
    // The dialog the pages open over themselves, a level below the frame.
    static CCDialog* pageDialog(engine::Node* node) {
        if (!node) return nullptr;
        if (auto* d = dynamic_cast<CCDialog*>(node)) return d->getChildByTag(CCDialog::kTagBackground) ? d : nullptr;
        CCDialog* found = nullptr;
        for (engine::Node* child : node->getChildren())
            if (CCDialog* d = pageDialog(child)) found = d;
        return found;
    }
    static std::string pageDialogText() {
        CCDialog* d = pageDialog(engine::Director::getInstance()->getRunningScene());
        engine::Node* panel = d ? d->getChildByTag(CCDialog::kTagBackground) : nullptr;
        if (!panel) return "(no dialog)";
        for (engine::Node* child : panel->getChildren())
            if (auto* label = dynamic_cast<engine::TextLabel*>(child)) return label->getString();
        return "";
    }
    void pressPageDialogOk() {
        CCDialog* d = pageDialog(engine::Director::getInstance()->getRunningScene());
        ASSERT_NE(d, nullptr) << dump();
        engine::Node* panel = d->getChildByTag(CCDialog::kTagBackground);
        engine::Node* menu = panel ? panel->getChildByTag(CCDialog::kTagMenu) : nullptr;
        pressNode(menu ? menu->getChildByTag(CCDialog::kTagOk) : nullptr);
    }
    template <typename Page>
    Page* page() const {
        return profile() ? dynamic_cast<Page*>(profile()->getChildByTag(RoleInfoTabLayer::kTagPage)) : nullptr;
    }
};

TEST_F(TrainingRoadTest, ATitleWornAChestClaimedAndAPlayerTrained) {
    // The material picker takes touches on its backdrop only: it is drawn at its size.
    folder.write("art/player_bg1.png", imagefixture::png(880, 520));
    artRoots = {folder.path() + "art"};
    startServer(withClub());
    startClient();
    toHub();
    GameApp* app = GameApp::getInstance();

    // The titles: wear title 11.
    tap(kHubToProfile);
    EXPECT_TRUE(play("wait 1\n"));
    tap(kTitlesTab);
    EXPECT_TRUE(play("wait 1\n"));
    TitleLayer* titles = page<TitleLayer>();
    ASSERT_NE(titles, nullptr) << dump();
    TitleOne* worn = nullptr;
    for (engine::Node* child : titles->listContent()->getChildren()) {
        auto* card = dynamic_cast<TitleOne*>(child);
        if (card && card->info().ID == 11) worn = card;
    }
    ASSERT_NE(worn, nullptr) << dump();
    pressNode(worn->getChildByTag(TitleOne::kTagMenu)->getChildByTag(TitleOne::kTagEquip));
    EXPECT_TRUE(play("wait 0.5\n"));
    EXPECT_EQ(pageDialogText(), "您确定要使用该称号吗？\n\n本次免费");
    pressPageDialogOk();
    EXPECT_TRUE(play("wait 0.5\n"));
    EXPECT_TRUE(shows("装备成功！")) << dump();
    StandInServer::ClubState server = club();
    EXPECT_EQ(server.club.wornTitle, 11u);
    EXPECT_EQ(server.club.titleChanges, 1);
    EXPECT_EQ(app->roleInfo->iRoleValue13, server.club.wornTitle);
    EXPECT_EQ(app->getDiamond(), server.club.role.diamonds);

    // The achievements: the first tier's full chest.
    tap(kAchievementsTab);
    EXPECT_TRUE(play("wait 1\n"));
    AchievementLayer* achievements = page<AchievementLayer>();
    ASSERT_NE(achievements, nullptr) << dump();
    engine::Node* rows = achievements->list()->getContainer()->getChildByTag(AchievementLayer::kTagRowMenu);
    ASSERT_NE(rows, nullptr);
    ASSERT_NE(rows->getChildByTag(AchievementLayer::kTagClaim), nullptr) << dump();
    const uint32_t before = server.items.count(10145) ? server.items.at(10145) : 0;
    pressNode(rows->getChildByTag(AchievementLayer::kTagClaim));
    EXPECT_TRUE(play("wait 0.5\n"));
    EXPECT_TRUE(shows("领取成功！")) << dump();
    server = club();
    EXPECT_EQ(server.claimedChests.count(101), 1u);
    EXPECT_EQ(server.items.count(10145) ? server.items.at(10145) : 0, before + 1);
    rows = achievements->list()->getContainer()->getChildByTag(AchievementLayer::kTagRowMenu);
    EXPECT_EQ(rows->getChildByTag(AchievementLayer::kTagClaim), nullptr);
    // The bag and the activity record are fetched again when next needed.
    EXPECT_EQ(app->getAnyInfo(1), nullptr);
    EXPECT_EQ(app->actInfo, nullptr);

    // The team-training page a card's "集训" opens (its "teamid" and model).
    DetailFactories::Args args;
    args.a = 1;
    args.b = 101;
    engine::Node* scene = DetailFactories::create(DetailFactories::kRoleInfoBuff, args);
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->replaceScene(static_cast<engine::Scene*>(scene));
    EXPECT_TRUE(play("wait 1.5\n"));
    BuffLayer* tab = page<BuffLayer>();
    ASSERT_NE(tab, nullptr) << dump();
    auto* panel = dynamic_cast<BuffTeamUpLayer*>(tab->getChildByTag(BuffLayer::kTagPanel));
    ASSERT_NE(panel, nullptr) << dump();
    // It opened once the lists were in; its slide ends under a touch blocker.
    EXPECT_TRUE(play("wait 1\n"));
    ASSERT_NE(panel->cellOf(101), nullptr);
    EXPECT_EQ(panel->cellOf(101)->getLevel(), 2);
    pressNode(panel->cellOf(101));
    EXPECT_TRUE(play("wait 1\n"));
    auto* chooser = dynamic_cast<PlayerExpLayer*>(panel->getChildByTag(BuffTeamUpLayer::kTagPicker));
    ASSERT_NE(chooser, nullptr) << dump();
    const MSG_CARDINFO_LIST* cards = app->allCardList.get();
    ASSERT_NE(cards, nullptr);
    int index = -1;
    for (int i : chooser->offeredIndices())
        if (cards->arrCard[size_t(i)].cardId == kMaterial) index = i;
    ASSERT_GE(index, 0) << "the card outside the line-up is offered";
    pressNode(chooser->pScrollView->getContainer()->getChildByTag(PlayerExpLayer::kTagCard + index));
    pressNode(chooser->getChildByTag(PlayerExpLayer::kTagMenu)->getChildByTag(PlayerExpLayer::kTagUpgrade));
    EXPECT_TRUE(play("wait 0.5\n"));
    pressPageDialogOk();
    EXPECT_TRUE(play("wait 2\n"));

    server = club();
    ASSERT_EQ(server.club.training.size(), 1u);
    const auto& trained = server.club.training[0].players;
    const auto player = std::find_if(trained.begin(), trained.end(), [](const auto& p) { return p.first == 101; });
    ASSERT_NE(player, trained.end());
    EXPECT_EQ(player->second, 3u);
    EXPECT_EQ(uint32_t(PlayerAttributeUtils::getBuffPlayerLevelByID(1, 101, nullptr)), player->second);
    EXPECT_EQ(panel->cellOf(101)->getLevel(), 3);
    // The card spent is gone from both lists.
    ASSERT_NE(app->allCardList, nullptr);
    std::vector<uint32_t> cached, kept;
    for (const MSG_CARDINFO_RESPONSE& c : app->allCardList->arrCard) cached.push_back(c.cardId);
    for (const StandInServer::Card& c : server.cards) kept.push_back(c.id);
    std::sort(cached.begin(), cached.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(cached, kept);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), kMaterial), 0);
}

}  // namespace
