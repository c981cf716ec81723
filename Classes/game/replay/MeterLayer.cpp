/*
 * Covers the replay between two periods with a dark banner that announces the next one and then
 * restarts play. All the animations are queued during initialisation and timed against each other:
 * ball, icon and figures are gone after 1.2 s, just as the captions begin to show. A last action
 * on the layer itself waits kLifetime, removes the banner and calls playByTactics on the game it
 * was given, so that game has to be set before the time is up.
 */
#include "game/replay/MeterLayer.h"

#include <cstdio>

#include "actions/Actions.h"
#include "director/Director.h"
#include "game/replay/GameClass.h"
#include "label/TextLabel.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/SoundUtil.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"

namespace {

// Opacity of the black layer out of 255, about three quarters, so the court stays faintly visible.
constexpr uint8_t kVeil = 190;
constexpr float kOutline = 5;
constexpr uint8_t kHalfShown = 60;

struct Figure {
    const char* file;
    float dx, dy;
    // Delay before appearing and time at rest are in seconds, the rise in points. In each row
    // start and hold add up to 0.8; with 0.2 of movement and 0.2 of fading, the figures all vanish
    // at 1.2 s. Change one and the other must follow.
    float start, rise, hold;
};
// The three players that pop up on the banner.
constexpr Figure kFigures[] = {
    {"meter_player_2.png", -40, -70, 0.5f, 80, 0.3f},
    {"meter_player_1.png", 150, -70, 0.55f, 80, 0.25f},
    {"meter_player_3.png", 70, -70, 0.45f, 120, 0.35f},
};

}  // namespace

MeterLayer* MeterLayer::createWithMeter(int quarter) {
    return engine::createInitialised<MeterLayer>([quarter](MeterLayer* l) { return l->initWithMeter(quarter); });
}

bool MeterLayer::initWithMeter(int quarter) {
    if (!initWithColor(engine::Rgba(0, 0, 0, kVeil))) return false;
    iQuarter = quarter;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 mid(win.width / 2, win.height / 2);
    char number[16];
    // quarter is the period just ended, counted from 0, while the banner names the next one
    // counted from 1: 0 gives 2.
    std::snprintf(number, sizeof number, "%d", quarter + 2);
    struct Caption {
        const char* text;
        float size;
        engine::Rgb outline;
        int tag;
    };
    // Both captions are centred on the same point, so the wide gap in the second text leaves room
    // for the number.
    const Caption captions[] = {
        {number, 96, engine::Rgb(128, 170, 1), kTagNumber},
        {"第                  节", 46, engine::Rgb(0, 114, 255), kTagCaption},
    };
    for (const Caption& c : captions) {
        engine::TextLabel* label = engine::TextLabel::create(c.text, GameUtil::getTTF(), c.size);
        if (label == nullptr) continue;
        label->setPosition(mid);
        GameUtil::createStroke(label, c.outline, false, kOutline);
        // The outline stays hidden until doShowStoke fades it in, when its caption has reached
        // kHalfShown.
        if (engine::Node* outline = label->getChildByTag(GameUtil::kTagStroke)) outline->setVisible(false);
        label->setOpacity(0);
        addChild(label, 1, c.tag);
        // The caption waits 1.2 s, jumps to a faint opacity in 0.05 s, starts its outline and is
        // fully shown at 1.4 s.
        label->runAction(engine::Sequence::create(
            engine::Delay::create(1.2f), engine::FadeTo::create(0.05f, kHalfShown),
            engine::Call::create([this, label] { doShowStoke(label); }), engine::FadeTo::create(0.15f, 255)));
    }

    if (engine::Sprite* ball = engine::Sprite::create("meter_ball.png")) {
        ball->setPosition(mid + engine::Vec2(100, 100));
        ball->setOpacity(0);
        addChild(ball);
        ball->runAction(engine::Sequence::create(
            engine::Parallel::create(engine::MoveBy::create(0.5f, engine::Vec2(-100, -100)),
                                     engine::FadeIn::create(0.5f)),
            engine::Delay::create(0.5f), engine::FadeOut::create(0.2f)));
    }
    for (const Figure& f : kFigures) {
        engine::Sprite* figure = engine::Sprite::create(f.file);
        if (figure == nullptr) continue;
        figure->setPosition(mid + engine::Vec2(f.dx, f.dy));
        figure->setOpacity(0);
        addChild(figure);
        // The zero-length fade makes the figure appear at once. It then overshoots and drops back
        // 20, so a rise of 80 from -70 comes to rest at -10 relative to the middle.
        figure->runAction(engine::Sequence::create(
            engine::Delay::create(f.start), engine::FadeTo::create(0, 255),
            engine::MoveBy::create(0.15f, engine::Vec2(0, f.rise)), engine::MoveBy::create(0.05f, engine::Vec2(0, -20)),
            engine::Delay::create(f.hold), engine::FadeOut::create(0.2f)));
    }
    if (engine::Sprite* icon = engine::Sprite::create("meter_icon.png")) {
        icon->setPosition(mid + engine::Vec2(0, -100));
        icon->setScale(4);
        addChild(icon);
        icon->runAction(engine::Sequence::create(engine::ScaleTo::create(0.5f, 1), engine::Delay::create(0.5f),
                                                 engine::FadeOut::create(0.2f)));
    }
    // This runs on the layer, apart from its children's actions, so kLifetime alone decides when
    // play resumes.
    runAction(engine::Sequence::create(engine::Delay::create(kLifetime),
                                       engine::Call::create(this, &MeterLayer::doBegin)));
    return true;
}

void MeterLayer::onEnter() {
    // Played on entering, not in the initialiser, so the sound goes with the banner's appearance
    // on stage.
    ColorLayer::onEnter();
    SoundUtil::shareSoundUtil()->playEffectMusic("sound_next.mp3");
}

bool MeterLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;  // the replay under the banner sees nothing
}

void MeterLayer::doBegin() {
    // Removal may destroy this layer, so the game is copied to a local first and no member is
    // touched afterwards.
    GameClass* game = pGame;
    removeFromParent(true);
    if (game != nullptr) game->playByTactics();
}

void MeterLayer::doShowStoke(engine::Node* label) {
    if (label == nullptr) return;
    if (engine::Node* outline = label->getChildByTag(GameUtil::kTagStroke)) {
        outline->setVisible(true);
        // Visibility alone would show the outline at full strength; starting from opacity 0 lets
        // the fade bring it in.
        outline->setOpacity(0);
        outline->runAction(engine::FadeIn::create(0.2f));
    }
    SoundUtil::shareSoundUtil()->playEffectMusic("sound_meter.mp3");
}
