/*
 * Dresses the full-court replay in armature figures by overriding its player and overlay
 * factories; the kit number comes from the report, or is 0 while the scene holds none.
 */
#include "game/replay/GameScene_Skeleton.h"

#include "game/replay/PlayerSprite_Skeleton.h"
#include "game/replay/TurnLayer_Skeleton.h"
#include "net/records/MatchRecords.h"
#include "node/Scene.h"

engine::Scene* GameScene_Skeleton::scene(MatchIntro* sender) {
    return sceneWith<GameScene_Skeleton>(sender);
}

PlayerSprite* GameScene_Skeleton::createPlayer(const MSG_GAMECARD_INFO& card, int direction, bool host) {
    // The second team (host) wears its home logo's kit, the first its away one.
    const int kit = pReport ? (host ? pReport->iHomeLogo : pReport->iAwayLogo) : 0;
    return PlayerSprite_Skeleton::createWithMsg(card, direction, host, kit);
}

TurnLayer* GameScene_Skeleton::createTurnLayer(const TurnInfo& info) {
    // 0 is the full court's value of the flag that the three-a-side scene passes as 1.
    return TurnLayer_Skeleton::createWithInfo(info, 0);
}

void GameScene_Skeleton::onPossessionEnded() {
    PlayerSprite_Skeleton::settleCourt(*this);
}
