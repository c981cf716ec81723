/*
 * Connects the team screens to the places that open them, by handing factories to the router
 * table, the detail screens, the home page, the rankings, the club profile mode and the profile
 * frame's page table. Nothing is built here: the functions are stored for when a screen is opened,
 * so registerTeamScreens has to run before the first such opening. For the profile it sets up both
 * sides, the ways in and the pages the frame shows, and PageArgs carries the club from one to the
 * other.
 */
#include "team/TeamScreens.h"

#include "home/HomePageScene.h"
#include "modes/ModeClubProfile.h"
#include "more/RankingInfoLayer.h"
#include "node/Scene.h"
#include "public/toolkit/DetailFactories.h"
#include "public/toolkit/JumpTable.h"
#include "team/AchievementLayer.h"
#include "team/BuffLayer.h"
#include "team/CardStoreLayer.h"
#include "team/HonorScene.h"
#include "team/LineupTabLayer.h"
#include "team/RoleInfoScene.h"
#include "team/RoleInfoTabLayer.h"
#include "team/TitleLayer.h"

namespace {
constexpr int kLineup = 1002;
constexpr int kClubProfile = 1010;

engine::Layer* clubPage(const RoleInfoTabLayer::PageArgs& args) {
    // The own club is tested first, as its clubId is just the marker -1. For an id such as 25,
    // otherServer then decides between the gate's creator and this server's.
    if (args.own) return RoleInfoScene::createWithSelf();
    if (args.otherServer) return RoleInfoScene::createWithIdToGate(args.clubId);
    return RoleInfoScene::createWithId(args.clubId);
}

// Converts the frame's pointer to a plain node, so that the address of one function suits both
// hooks below.
engine::Node* otherClub(uint32_t clubId) { return RoleInfoTabLayer::createWithClub(clubId); }

}  // namespace

void registerTeamScreens() {
    JumpTable::setScene(kLineup, [] { return LineupTabLayer::scene(); });
    JumpTable::setScene(kClubProfile, [] { return RoleInfoTabLayer::scene(); });
    DetailFactories::setFactory(DetailFactories::kLineupByCard,
                                [](const DetailFactories::Args& args) -> engine::Node* {
                                    return LineupTabLayer::sceneWithCardID(args.a);
                                });
    DetailFactories::setFactory(DetailFactories::kRoleInfoBuff,
                                [](const DetailFactories::Args& args) -> engine::Node* {
                                    // a and b end up in the frame's trainingTeam and
                                    // trainingModel, and the training page opens as its first
                                    // page.
                                    return RoleInfoTabLayer::sceneShowBuff(args.a, args.b);
                                });
    LineupTabLayer::setWarehouse([](WarehouseFrame* frame) -> engine::Layer* { return CardStoreLayer::create(frame); });

    RoleInfoTabLayer::setPage(RoleInfoTabLayer::kTabClub, &clubPage);
    // The pages' club id: -1 for the own club (PageArgs gives it so).
    RoleInfoTabLayer::setPage(RoleInfoTabLayer::kTabHonours, [](const RoleInfoTabLayer::PageArgs& args) -> engine::Layer* {
        return HonorScene::createWithId(args.clubId);
    });
    RoleInfoTabLayer::setPage(RoleInfoTabLayer::kTabTitles, [](const RoleInfoTabLayer::PageArgs& args) -> engine::Layer* {
        return TitleLayer::createWithId(args.clubId);
    });
    RoleInfoTabLayer::setPage(RoleInfoTabLayer::kTabAchievements,
                              [](const RoleInfoTabLayer::PageArgs& args) -> engine::Layer* {
                                  return AchievementLayer::createWithId(args.clubId);
                              });
    RoleInfoTabLayer::setPage(RoleInfoTabLayer::kPageTraining, [](const RoleInfoTabLayer::PageArgs& args) -> engine::Layer* {
        return BuffLayer::createWithId(args.clubId, args.teamId, args.modelId, args.asOverlay);
    });
    // The titles, achievements and team-training pages.
    RoleInfoTabLayer::setPage(RoleInfoTabLayer::kTabTitles, [](const RoleInfoTabLayer::PageArgs& args) -> engine::Layer* {
        return TitleLayer::createWithId(args.own ? RoleInfoTabLayer::kOwnClub : args.clubId);
    });
    RoleInfoTabLayer::setPage(RoleInfoTabLayer::kTabAchievements,
                              [](const RoleInfoTabLayer::PageArgs& args) -> engine::Layer* {
                                  return AchievementLayer::createWithId(args.own ? RoleInfoTabLayer::kOwnClub : args.clubId);
                              });
    RoleInfoTabLayer::setPage(RoleInfoTabLayer::kPageTraining, [](const RoleInfoTabLayer::PageArgs& args) -> engine::Layer* {
        // teamId and modelId are 0 unless the frame came from sceneShowBuff, for example when
        // createWithOther(-4) opens this page.
        return BuffLayer::createWithId(args.own ? RoleInfoTabLayer::kOwnClub : args.clubId, args.teamId, args.modelId,
                                       args.asOverlay);
    });
    // The tab is passed on as it comes; the frame's init turns one outside the page table into the
    // club tab.
    HomePageScene::setProfileScene([](int tab) { return RoleInfoTabLayer::sceneWithTab(tab); });
    RankingInfoLayer::setClubProfileFactory(&otherClub);
    ModeClubProfile::setClubProfileFactory(&otherClub);
}
