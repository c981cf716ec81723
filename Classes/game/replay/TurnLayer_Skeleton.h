#pragma once

#include "game/replay/TurnLayer.h"

// The substitution overlay of the armature replays. The on-court figures
// are re-dressed by the scene; the overlay still shows who goes and who
// comes as card faces, turning each to the incoming card, and hands the
// replay back to the scene that opened it when it closes.
class TurnLayer_Skeleton : public TurnLayer {
public:
    static TurnLayer_Skeleton* createWithInfo(const TurnInfo& info, int halfCourt);
    const char* describe() const override { return "TurnLayer_Skeleton"; }

protected:
    PlayerSprite* createCard(const MSG_GAMECARD_INFO& card, bool host) override;
};
