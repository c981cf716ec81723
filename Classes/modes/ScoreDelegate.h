#pragma once

#include "base/Types.h"

// What a basket of the shooting game asks of the game when a ball drops
// through it: the reward of its kind, at the basket's place.
class ScoreDelegate {
public:
    virtual ~ScoreDelegate() = default;
    // A coin basket: the coins fly from `point` to the score.
    virtual void addScore(int kind, const engine::Vec2& point) = 0;
    // A time basket: five seconds more.
    virtual void addTime(int kind, const engine::Vec2& point) = 0;
    // A gift basket: the gift went into the bag.
    virtual void addGift() = 0;
};
