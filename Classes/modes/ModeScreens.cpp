#include "modes/ModeScreens.h"

#include "modes/MainGameScene.h"
#include "public/JumpTable.h"

void registerModeScreens() {
    JumpTable::setScene(JumpTable::kChallengeMap, [] { return MainGameScene::scene(); });
}
