/*
 * Builds TurnLayer's overlay with PlayerSprite_Skeleton cards: initWithInfo runs on the finished
 * object, so its addCards reaches the createCard override here.
 */
#include "game/replay/TurnLayer_Skeleton.h"

#include "game/replay/PlayerSprite_Skeleton.h"

TurnLayer_Skeleton* TurnLayer_Skeleton::createWithInfo(const TurnInfo& turns, int halfCourt) {
    return engine::createInitialised<TurnLayer_Skeleton>(
        [&](TurnLayer_Skeleton* l) { return l->initWithInfo(turns, halfCourt); });
}

PlayerSprite* TurnLayer_Skeleton::createCard(const MSG_GAMECARD_INFO& card, bool host) {
    return PlayerSprite_Skeleton::createWithMsg(card, 1, host, PlayerSprite_Skeleton::kNoKit);
}
