#include "career/CareerScreens.h"

#include "bag/PackageScene.h"
#include "career/CCCreateCareer.h"
#include "career/CareerCardBagTabLayer.h"
#include "career/CareerChooseLineTab.h"
#include "career/CareerInfoTabLayer.h"
#include "career/CareerTrainMatchReady.h"
#include "career/HomeCareerScene.h"
#include "more/RankingInfoLayer.h"
#include "public/toolkit/DetailFactories.h"
#include "public/toolkit/JumpTable.h"
#include "team/RoleInfoScene.h"

namespace {

constexpr int kCareerCardLibrary = 2203;

}  // namespace

void registerCareerScreens() {
    JumpTable::setScene(JumpTable::kCareerHome, [] { return HomeCareerScene::scene(); });
    JumpTable::setScene(kCareerCardLibrary, [] { return CareerCardBagTabLayer::scene(); });
    // The hub's lineup slot picker (the hub's form).
    HomeCareerScene::setSlotPicker(
        [](int slot, int mode) -> engine::Node* { return CareerChooseLineTab::createWithPos(slot, mode); });
    // The career player wizard: created from the hub, changed by the career bag's items.
    JumpTable::setScene(CCCreateCareer::kJumpCode, [] { return CCCreateCareer::scene(); });
    PackageScene::setCareerWizard([](int mode, int step) { return CCCreateCareer::sceneWithMode(mode, step); });
    // The training room, from the hub's mode wheel.
    JumpTable::setScene(CareerTrainMatchReady::kJumpCode, [] { return CareerTrainMatchReady::scene(); });
    // The career information: the own scene, another club's career player
    // (the rankings and a club's profile) and a national period's statistics.
    JumpTable::setScene(CareerInfoTabLayer::kJumpCode, [] { return CareerInfoTabLayer::scene(); });
    RankingInfoLayer::setCareerProfileFactory(
        [](uint32_t roleId) -> engine::Node* { return CareerInfoTabLayer::createWithOther(roleId); });
    RoleInfoScene::setCareerProfile(
        [](int roleId) -> engine::Node* { return CareerInfoTabLayer::createWithOther(uint32_t(roleId)); });
    DetailFactories::setFactory(DetailFactories::kCareerNationalInfo, [](const DetailFactories::Args& args) -> engine::Node* {
        return CareerInfoTabLayer::createWithNationalID(args.a, args.b, args.c);
    });
}
