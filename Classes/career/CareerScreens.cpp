#include "career/CareerScreens.h"

#include "bag/PackageScene.h"
#include "career/CCCreateCareer.h"
#include "career/CareerCardBagTabLayer.h"
#include "career/CareerTrainMatchReady.h"
#include "career/HomeCareerScene.h"
#include "public/toolkit/JumpTable.h"

namespace {

constexpr int kCareerCardLibrary = 2203;

}  // namespace

void registerCareerScreens() {
    JumpTable::setScene(JumpTable::kCareerHome, [] { return HomeCareerScene::scene(); });
    JumpTable::setScene(kCareerCardLibrary, [] { return CareerCardBagTabLayer::scene(); });
    // The career player wizard: created from the hub, changed by the career bag's items.
    JumpTable::setScene(CCCreateCareer::kJumpCode, [] { return CCCreateCareer::scene(); });
    PackageScene::setCareerWizard([](int mode, int step) { return CCCreateCareer::sceneWithMode(mode, step); });
    // The training room, from the hub's mode wheel.
    JumpTable::setScene(CareerTrainMatchReady::kJumpCode, [] { return CareerTrainMatchReady::scene(); });
}
