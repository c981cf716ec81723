#include "career/CareerScreens.h"

#include "career/HomeCareerScene.h"
#include "public/toolkit/JumpTable.h"

void registerCareerScreens() {
    JumpTable::setScene(JumpTable::kCareerHome, [] { return HomeCareerScene::scene(); });
}
