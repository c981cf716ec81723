/*
 * Animates the ball: an endless dribble under one action tag, and the bursts, court shake and
 * sounds of a score. Bursts are added to the ball's parent and not to the ball, so they stay in
 * place when the ball moves on, and they remove themselves when they end. duckIn builds on
 * shootIn, which in turn builds on addStar.
 */
#include "game/replay/BasketSprite.h"

#include "actions/Actions.h"
#include "director/Director.h"
#include "public/toolkit/SoundUtil.h"

namespace {

constexpr float kStarSeconds = 0.2f;
constexpr float kShakeSeconds = 0.02f;
constexpr int kShakes = 3;

struct DribbleTime {
    int code;
    float seconds;
};
// Times are for half a bounce, so code 2002 takes 0.3 seconds down and up. A row with 0 has the
// same effect as a code that is not listed.
constexpr DribbleTime kDribbleTimes[] = {
    {2000, 0.25f}, {2001, 0.25f}, {2002, 0.15f}, {2003, 0}, {2004, 0}, {2005, 0.25f},
};

void playEffect(const char* file) {
    SoundUtil::shareSoundUtil()->playEffectMusic(file);
}

}  // namespace

BasketSprite* BasketSprite::spriteWithFile(const std::string& file) {
    return engine::createInitialised<BasketSprite>([&](BasketSprite* s) { return s->initWithFile(file); });
}

float BasketSprite::getDribbleTime(int code) {
    for (const DribbleTime& row : kDribbleTimes)
        if (row.code == code) return row.seconds;
    return 0;
}

// Both early returns come before the stop, so a code that does not dribble leaves a running
// dribble going. The first fall starts wherever the ball is; later ones start from the side point.
void BasketSprite::doAction(int code, const engine::Vec2& floorPoint, const engine::Vec2& sidePoint) {
    if (code >= 3000) return;
    const float half = getDribbleTime(code);
    if (half <= 0) return;
    // Without this the old and the new dribble would both move the ball.
    stopActionByTag(kTagDribble);
    engine::Action* bounce = engine::Forever::create(engine::Sequence::create(
        engine::MoveTo::create(half, floorPoint), engine::Call::create(this, &BasketSprite::playSound),
        engine::MoveTo::create(half, sidePoint)));
    if (bounce == nullptr) return;
    bounce->setTag(kTagDribble);
    runAction(bounce);
}

void BasketSprite::playSound() {
    playEffect("sound_bs1.mp3");
}

void BasketSprite::addStar() {
    engine::Node* parent = getParent();
    if (parent == nullptr) return;
    // Players are ordered by window height minus y, which is at most the height for y from 0 up,
    // so one more puts the burst in front of them.
    const int above = int(engine::Director::getInstance()->getWinSize().height + 1);
    const engine::Vec2 at = getPosition();
    if (engine::Sprite* flash = engine::Sprite::create("image13.png")) {
        flash->setPosition(at);
        parent->addChild(flash, above);
        flash->runAction(engine::Sequence::create(
            engine::Parallel::create(engine::ScaleTo::create(kStarSeconds, 4),
                                     engine::RotateBy::create(kStarSeconds, 360),
                                     engine::FadeOut::create(kStarSeconds)),
            engine::RemoveFromParent::create()));
    }
    for (int i = 0; i < 4; ++i) {
        engine::Sprite* star = engine::Sprite::create("image16.png");
        if (star == nullptr) continue;
        star->setPosition(at);
        parent->addChild(star, above);
        // The index gives the four diagonals: 0 is (-100, -100), 1 is (-100, 100), 2 is (100,
        // -100) and 3 is (100, 100).
        const engine::Vec2 by(float(i / 2) * 200 - 100, float(i % 2) * 200 - 100);
        star->runAction(engine::Sequence::create(
            engine::Parallel::create(engine::MoveBy::create(kStarSeconds, by),
                                     engine::RotateBy::create(kStarSeconds, 360),
                                     engine::FadeOut::create(kStarSeconds)),
            engine::RemoveFromParent::create()));
    }
}

void BasketSprite::shootIn() {
    playEffect("sound_in.mp3");
    addStar();
}

void BasketSprite::duckIn() {
    playEffect("sound_dunk.mp3");
    shootIn();
    // The ball is loose in the match scene, so the whole court shakes.
    if (engine::Node* court = getParent()) {
        // The two moves cancel each other, so the court ends where it began. Three shakes of two
        // 0.02 second moves last 0.12 seconds.
        court->runAction(engine::Repeat::create(
            engine::Sequence::create(engine::MoveBy::create(kShakeSeconds, engine::Vec2(-20, 20)),
                                     engine::MoveBy::create(kShakeSeconds, engine::Vec2(20, -20))),
            kShakes));
    }
}

void BasketSprite::chgToBack() {
    if (engine::Node* holder = getParent()) holder->reorderChild(this, -1);
    playEffect("sound_bs2.mp3");
}

void BasketSprite::chgToFont() {
    if (engine::Node* holder = getParent()) holder->reorderChild(this, 1);
}

void BasketSprite::setInvisible() {
    setOpacity(0);
}

void BasketSprite::removeSelf(engine::Node* node) {
    if (node != nullptr) node->removeFromParent(true);
}
