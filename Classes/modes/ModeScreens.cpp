#include "modes/ModeScreens.h"

#include "modes/DungeonGameScene.h"
#include "modes/LegGameScene.h"
#include "modes/MainGameScene.h"
#include "modes/PvpGameScene.h"
#include "modes/TrainGameScene.h"
#include "public/toolkit/JumpTable.h"

void registerModeScreens() {
    JumpTable::setScene(JumpTable::kChallengeMap, [] { return MainGameScene::scene(); });
    // The league, the dungeon and the ladder.
    JumpTable::setScene(JumpTable::kLeague, [] { return LegGameScene::scene(); });
    JumpTable::setScene(JumpTable::kDungeon, [] { return DungeonGameScene::scene(); });
    JumpTable::setScene(JumpTable::kRankedMatches, [] { return PvpGameScene::scene(); });
    // The shooting training: the hub's wheel and the shooting game's result lead here.
    constexpr int kShootingTraining = 1006;
    JumpTable::setScene(kShootingTraining, [] { return TrainGameScene::scene(); });
}
