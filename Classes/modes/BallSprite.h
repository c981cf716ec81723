#pragma once

#include <cstdint>
#include <string>

#include "sprite/Sprite.h"

class b2Body;
class b2World;

// A thrown ball of the shooting game: a sprite with its physics body. It
// knows how high it was aimed (its band), whether it has started to fall,
// whether the game has counted it as finished, and the three bytes the game
// reports of it: the second of the throw and the target hit in each row.
class BallSprite : public engine::Sprite {
public:
    static constexpr int kTag = 1001;
    static constexpr float kRadius = 0.2f;  // metres
    static constexpr float kDensity = 2;
    static constexpr float kFriction = 0.1f;
    static constexpr float kRestitution = 0.3f;

    // What the result request carries of one ball.
    struct Report {
        uint8_t second = 0;   // of the game, at the throw
        uint8_t target[2] = {};  // row 0 and row 1: target index + 1, 0 for none
    };

    static BallSprite* spriteWithFile(const std::string& frameName);
    const char* describe() const override { return "BallSprite"; }
    ~BallSprite() override;

    // A dynamic body at the sprite's place (pixels / pixelsPerMetre), with the
    // sprite as its user data.
    void createBody(b2World* world, float pixelsPerMetre);
    // The body goes (its user data cleared first), then the sprite.
    void destorySelf();

    b2Body* body() const { return pBody; }
    bool isFalling() const { return bFalling; }
    void setFalling() { bFalling = true; }
    int getBand() const { return iBand; }
    void setBand(int band) { iBand = band; }
    bool isListed() const { return bListed; }
    void setListed() { bListed = true; }
    const Report& report() const { return tReport; }
    void setSecond(int second) { tReport.second = static_cast<uint8_t>(second); }
    // A hit in `row` (0 or 1) of the basket with this target index.
    void setTarget(int row, int targetIndex);

private:
    b2Body* pBody = nullptr;    // owned by the world
    b2World* pWorld = nullptr;  // not owned: the game's
    bool bFalling = false;
    bool bListed = false;
    int iBand = 0;
    Report tReport;
};
