#include "career/CareerScreens.h"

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
    // The training room, from the hub's mode wheel.
    JumpTable::setScene(CareerTrainMatchReady::kJumpCode, [] { return CareerTrainMatchReady::scene(); });
}
