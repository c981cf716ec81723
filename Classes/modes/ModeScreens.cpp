#include "modes/ModeScreens.h"

#include "modes/MainGameScene.h"
#include "public/toolkit/JumpTable.h"

void registerModeScreens() {
    JumpTable::setScene(JumpTable::kChallengeMap, [] { return MainGameScene::scene(); });
}
