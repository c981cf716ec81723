#pragma once

#include <string>

#include "base/Types.h"
#include "sprite/Sprite.h"

// The ball: a child of the player who holds it (tag 1000 in the player) or,
// while loose, of the match scene (tag 1000 there). It dribbles, bursts into
// stars, goes in and passes behind or in front of its holder, with sounds.
class BasketSprite : public engine::Sprite {
public:
    static constexpr const char* kPicture = "image11.png";
    static constexpr int kTagDribble = 2005;

    // Null when the picture cannot be loaded.
    static BasketSprite* spriteWithFile(const std::string& file);
    const char* describe() const override { return "BasketSprite"; }

    // Half a bounce of a dribble started with the code, in seconds (0 for
    // codes that do not dribble).
    static float getDribbleTime(int code);

    // Codes below 3000 dribble forever: down to the floor point, a bounce
    // sound, back up to the holder's side hold point, each half in the code's
    // time. Codes from 3000 on, and codes whose half-bounce takes no time,
    // leave the ball where it is.
    void doAction(int code, const engine::Vec2& floorPoint, const engine::Vec2& sidePoint);
    void playSound();
    void addStar();
    void shootIn();
    void duckIn();
    void chgToBack();
    void chgToFont();
    void setInvisible();
    // Removes the node with clean-up (a callback for balls, labels, bursts).
    static void removeSelf(engine::Node* node);
};
