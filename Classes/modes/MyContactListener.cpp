/*
 * Decides, while the world steps, which contacts between balls and baskets have an effect.
 * BeginContact answers the start of a touch with a score or a net animation; PreSolve, called on
 * each step the touch lasts, switches off the collisions that must not happen. Both use the same
 * `allowed` test, so a ball that passes through a basket never scores there.
 */
#include "modes/MyContactListener.h"

#include <box2d/box2d.h>

#include "actions/Actions.h"
#include "modes/BallSprite.h"
#include "modes/ScoreSprite.h"
#include "modes/ShootingPicture.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/Animate.h"
#include "sprite/AnimationLibrary.h"

namespace {

constexpr float kSparkAbove = 20;

engine::Node* spriteOf(b2Fixture* fixture) {
    // The pointer must have been stored as an engine::Node*, since this cast adjusts nothing. A
    // body with no user data gives null, which both callbacks check.
    return reinterpret_cast<engine::Node*>(fixture->GetBody()->GetUserData().pointer);
}

bool isNet(b2Fixture* fixture) {
    return fixture->GetUserData().pointer == reinterpret_cast<uintptr_t>(ScoreSprite::kNetMark);
}

bool allowed(const BallSprite& ball, const ScoreSprite& basket) {
    // A falling ball of band 2 meets rows 1 and 2 but passes row 3; a rising one passes them all.
    return ball.isFalling() && ball.getBand() >= basket.getRow();
}

engine::Action* animation(const std::string& name) {
    engine::Animation* found = engine::AnimationLibrary::getInstance()->animationNamed(name);
    return found ? engine::Animate::create(found) : nullptr;
}

}  // namespace

void MyContactListener::PreSolve(b2Contact* contact, const b2Manifold*) {
    engine::Node* a = spriteOf(contact->GetFixtureA());
    engine::Node* b = spriteOf(contact->GetFixtureB());
    if (!a || !b) return;
    auto* ballA = dynamic_cast<BallSprite*>(a);
    auto* ballB = dynamic_cast<BallSprite*>(b);
    if (ballA && ballB) {
        // Box2D forgets this after the current step, so it has to be repeated in each PreSolve.
        contact->SetEnabled(false);
        return;
    }
    BallSprite* ball = ballA ? ballA : ballB;
    auto* basket = dynamic_cast<ScoreSprite*>(ballA ? b : a);
    if (ball && basket && !allowed(*ball, *basket)) contact->SetEnabled(false);
}

void MyContactListener::BeginContact(b2Contact* contact) {
    b2Fixture* fixtureA = contact->GetFixtureA();
    engine::Node* a = spriteOf(fixtureA);
    engine::Node* b = spriteOf(contact->GetFixtureB());
    if (!a || !b) return;
    // A polygon's contact with a circle has the polygon first.
    auto* basket = dynamic_cast<ScoreSprite*>(a);
    auto* ball = dynamic_cast<BallSprite*>(b);
    if (!basket || !ball) return;
    // Once the clock has run out, an allowed net touch falls to the branch below and only plays an
    // animation.
    if (isNet(fixtureA) && allowed(*ball, *basket) && clockRunning && clockRunning()) {
        hit(*basket, *ball);
    } else if (allowed(*ball, *basket)) {
        playOnNet(*basket, "dunk_anim%d");
    }
}

void MyContactListener::hit(ScoreSprite& basket, BallSprite& ball) {
    playOnNet(basket, "wang_anim%d");
    ball.setTarget(basket.getRow(), basket.getTargetIndex());
    engine::Sprite* net = basket.net();
    basket.doShootIn();
    // Without a net only the spark is lost; the target and doShootIn are already done.
    if (!net) return;
    if (engine::Sprite* spark = ShootingPicture::create("shoot_in1.png")) {
        spark->setPosition(net->getContentSize().width / 2, net->getContentSize().height + kSparkAbove);
        net->addChild(spark);
        spark->runAction(engine::Sequence::create(animation("shootin_anim"), engine::RemoveFromParent::create()));
    }
}

void MyContactListener::playOnNet(ScoreSprite& basket, const char* animationPattern) {
    engine::Sprite* net = basket.net();
    if (!net) return;
    // The basket kind's group fills the %d: group 2 gives "wang_anim2" on a hit. An unknown name
    // leaves the net still.
    if (engine::Action* play = animation(textformat::formatted(animationPattern, ScoreSprite::groupOf(basket.getKind())))) {
        net->runAction(play);
    }
}
