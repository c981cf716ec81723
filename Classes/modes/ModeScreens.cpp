#include "modes/ModeScreens.h"

#include "modes/MainGameScene.h"
#include "modes/TrainGameScene.h"
#include "public/toolkit/JumpTable.h"

void registerModeScreens() {
    JumpTable::setScene(JumpTable::kChallengeMap, [] { return MainGameScene::scene(); });
    // The shooting training: the hub's wheel and the shooting game's result lead here.
    constexpr int kShootingTraining = 1006;
    JumpTable::setScene(kShootingTraining, [] { return TrainGameScene::scene(); });
}
