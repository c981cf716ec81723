/*
 * Gives a sprite a round dynamic Box2D body and packs the targets it hits into report bytes. The
 * sprite must be positioned before createBody, because the body starts from that place;
 * destorySelf takes the body out of the world and the sprite off its parent.
 */
#include "modes/BallSprite.h"

#include <box2d/box2d.h>

#include "modes/ShootingPicture.h"

BallSprite* BallSprite::spriteWithFile(const std::string& frameName) {
    return engine::createInitialised<BallSprite>([&](BallSprite* ball) {
        if (!ShootingPicture::init(*ball, frameName)) return false;
        ball->setTag(kTag);
        return true;
    });
}

// A ball the game did not destroy (the game itself went) leaves its body to
// the world, which goes first.
BallSprite::~BallSprite() = default;

void BallSprite::createBody(b2World* world, float pixelsPerMetre) {
    if (world == nullptr || pBody != nullptr) return;
    pWorld = world;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(getPositionX() / pixelsPerMetre, getPositionY() / pixelsPerMetre);
    // The pointer is stored as engine::Node*, so a reader must cast it back to that type before
    // going down to BallSprite.
    def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<engine::Node*>(this));
    pBody = world->CreateBody(&def);
    if (pBody == nullptr) return;
    b2CircleShape circle;
    circle.m_radius = kRadius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = kDensity;
    fixture.friction = kFriction;
    fixture.restitution = kRestitution;
    pBody->CreateFixture(&fixture);
}

void BallSprite::destorySelf() {
    if (pBody != nullptr && pWorld != nullptr) {
        pBody->GetUserData().pointer = 0;
        pWorld->DestroyBody(pBody);
    }
    pBody = nullptr;
    removeFromParent(true);
}

// The index must stay below 255: 254 is stored as 255, but 255 would wrap to 0.
void BallSprite::setTarget(int row, int targetIndex) {
    if (row < 0 || row > 1) return;
    tReport.target[row] = static_cast<uint8_t>(targetIndex + 1);
}
