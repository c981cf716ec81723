#include "career/CareerScreens.h"

#include "career/CareerTrainMatchReady.h"
#include "career/HomeCareerScene.h"
#include "public/toolkit/JumpTable.h"

void registerCareerScreens() {
    JumpTable::setScene(JumpTable::kCareerHome, [] { return HomeCareerScene::scene(); });
    // The training room, from the hub's mode wheel.
    JumpTable::setScene(CareerTrainMatchReady::kJumpCode, [] { return CareerTrainMatchReady::scene(); });
}
