#pragma once

#include <functional>

#include <box2d/b2_world_callbacks.h>

class BallSprite;
class ScoreSprite;

// The shooting game's contact rules, run inside the world's step. A ball
// touches a basket only once it falls and only a row it was aimed high
// enough for (its band at least the basket's row); balls never touch each
// other. A falling ball through a net while the clock still runs is a hit;
// any other touch it is allowed shows the rim's bounce on the net. Contacts
// with a body that has no sprite (the ground) are left alone.
//
// It changes no body: the game makes and destroys bodies only between steps.
class MyContactListener : public b2ContactListener {
public:
    // `clockRunning` answers whether at least one second is left.
    explicit MyContactListener(std::function<bool()> clockRunning) : clockRunning(std::move(clockRunning)) {}

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override { (void)contact; }
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override { (void)contact, (void)impulse; }

private:
    void hit(ScoreSprite& basket, BallSprite& ball);
    static void playOnNet(ScoreSprite& basket, const char* animationPattern);

    std::function<bool()> clockRunning;
};
