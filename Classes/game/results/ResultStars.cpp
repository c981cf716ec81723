/*
 * Draws three empty stars and flies the earned ones from the middle of the board into them. Each
 * earned star runs three sequences side by side from the same delay: size and panel shake, flight
 * and sound, and particles.
 */
#include "game/results/ResultStars.h"

#include "actions/Actions.h"
#include "director/Director.h"
#include "game/results/ResultPanel.h"
#include "public/toolkit/SoundUtil.h"
#include "sprite/Sprite.h"
#include "widgets/ParticleSystem.h"

namespace {

using engine::Vec2;

// The slots lie at x 270, 355 and 440 on the board.
Vec2 slot(int i) { return Vec2(270 + 85.0f * i, 485); }

}  // namespace

void ResultStars::add(engine::Sprite* board, int stars, float particleDelay, const std::function<void()>& shake) {
    for (int i = 0; i < 3; ++i) {
        if (engine::Sprite* empty = engine::Sprite::create("train_star.png")) {
            empty->setPosition(slot(i));
            board->addChild(empty, 0);
        }
    }
    // The count is not capped here: a fourth star would fly to x 525, past the empty ones, so
    // callers must limit it.
    for (int i = 0; i < stars; ++i) {
        engine::Sprite* star = engine::Sprite::create("train_star1.png");
        if (!star) continue;
        star->setPosition(ResultPanel::centreOf(board));
        star->setScale(7);
        star->setVisible(false);
        board->addChild(star, 1);
        const float wait = 0.5f * i;
        // The third star waits 1.0 s, shakes the panel at 1.2 s, rings in its slot at 1.3 s and
        // settles to normal size at 1.5 s.
        star->runAction(engine::Sequence::create(engine::Delay::create(wait),
                                                 engine::Call::create([star] { show(star); }),
                                                 engine::ScaleTo::create(0.2f, 1.5f), engine::Call::create(shake),
                                                 engine::ScaleTo::create(0.3f, 1.0f)));
        star->runAction(engine::Sequence::create(engine::Delay::create(wait), engine::MoveTo::create(0.3f, slot(i)),
                                                 engine::Call::create([] { ring(); })));
        star->runAction(engine::Sequence::create(engine::Delay::create(wait + particleDelay),
                                                 engine::Call::create([star] { sparkle(star); })));
    }
}

void ResultStars::show(engine::Node* star) { star->setVisible(true); }

// The second move ends at the window's centre, not at a remembered position, so this suits only a
// board centred there, as ResultPanel::add does.
void ResultStars::shake(engine::Node* board) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    board->runAction(engine::Sequence::create(engine::MoveTo::create(0.05f, Vec2(win.width / 2 - 10, win.height / 2 + 10)),
                                              engine::MoveTo::create(0.05f, Vec2(win.width / 2, win.height / 2))));
}

void ResultStars::ring() { SoundUtil::shareSoundUtil()->playEffectMusic("sound_star.mp3"); }

// As a child of the star the effect moves with it, and z -1 draws it behind.
void ResultStars::sparkle(engine::Node* star) {
    engine::ParticleSystem* sparkle = engine::ParticleSystem::create("star1.plist");
    if (!sparkle) return;
    sparkle->setPosition(ResultPanel::centreOf(star));
    star->addChild(sparkle, -1);
}
