/*
 * Plays the title banner as a set of timed actions started together in initWithID, with no update
 * loop. The heading and its glow run first, then each id gets a bar, a frame and a name sharing
 * one titleRun whose start delay grows with its place in the list. Those nodes remove themselves
 * when their run ends, and a last delayed call to showEnd takes the layer away. The timing holds
 * only while kStep equals the length of one run.
 */
#include "game/results/TitleGetLayer.h"

#include <cstdlib>
#include <vector>

#include "actions/Actions.h"
#include "director/Director.h"
#include "game/results/RewardBlink.h"
#include "label/TextLabel.h"
#include "public/toolkit/GameUtil.h"
#include "public/tables/TitleInfo.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"

namespace {

// One run lasts 0.25 + 0.8 + 0.25 = 1.3 s, the same as TitleGetLayer::kStep. If one changes
// without the other, neighbouring titles overlap or leave a gap.
constexpr float kFade = 0.25f;
constexpr float kRise = 100;
constexpr float kHold = 0.8f;
constexpr float kGlowPulse = 0.6f;

// Fades in while rising into place, holds, then fades out rising away.
engine::Action* titleRun(float start) {
    return engine::Sequence::create(
        engine::Delay::create(start),
        engine::Parallel::create(engine::FadeIn::create(kFade), engine::MoveBy::create(kFade, engine::Vec2(0, kRise))),
        engine::Delay::create(kHold),
        engine::Parallel::create(engine::FadeOut::create(kFade), engine::MoveBy::create(kFade, engine::Vec2(0, kRise))),
        engine::RemoveFromParent::create());
}

// Leaves after the heading's time, fading out as it rises.
engine::Action* headingExit() {
    return engine::Sequence::create(
        engine::Delay::create(TitleGetLayer::kStep),
        engine::Parallel::create(engine::FadeOut::create(kFade), engine::MoveBy::create(kFade, engine::Vec2(0, kRise))),
        engine::RemoveFromParent::create());
}

}  // namespace

TitleGetLayer* TitleGetLayer::createWithID(const std::string& text) {
    return engine::createInitialised<TitleGetLayer>([&text](TitleGetLayer* layer) { return layer->initWithID(text); });
}

bool TitleGetLayer::initWithID(const std::string& text) {
    // "[]" has 2 characters and is refused here; "[3]" is the shortest text that passes. This also
    // keeps the size - 2 below from wrapping around.
    if (text.size() < 3) return false;
    if (!initWithColor(engine::Rgba(0, 0, 0, 200))) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityDialog);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width;
    const float h = win.height;

    if (engine::Sprite* glow = engine::Sprite::create("winorover_yellow.png")) {
        glow->setPosition(w / 2, h / 2);
        addChild(glow);
        glow->runAction(engine::Forever::create(engine::Sequence::create(engine::FadeTo::create(kGlowPulse, 90),
                                                                         engine::FadeTo::create(kGlowPulse, 255))));
        // The pulse above never ends by itself; it stops when this second action removes the glow.
        glow->runAction(headingExit());
    }
    if (engine::Sprite* heading = engine::Sprite::create("title_getlabel.png")) {
        heading->setPosition(w / 2, h / 2);
        // Starts at three times its size, shrinks past normal to 0.7 and settles at 1.0 after 0.6
        // s, well before headingExit begins at 1.3 s.
        heading->setScale(3);
        addChild(heading);
        heading->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 0.7f), engine::ScaleTo::create(0.3f, 1.0f)));
        heading->runAction(headingExit());
    }

    // The ids sit between the brackets.
    const std::vector<std::string> ids = GameUtil::splitString(text.substr(1, text.size() - 2), ",");
    for (size_t i = 0; i < ids.size(); ++i) {
        const TitleInfo title = GameUtil::getTitleInfoByID(std::atoi(ids[i].c_str()));
        // The first title waits for the heading: with three ids the starts are 1.3, 2.6 and 3.9 s.
        const float start = kStep * static_cast<float>(i + 1);
        if (engine::Sprite* bar = engine::Sprite::create("winorover_bg.png")) {
            // Placed 100 low because titleRun rises by 100 while fading in, which brings the bar
            // to the centre where the heading stood.
            bar->setPosition(w / 2, h / 2 - 100);
            // Must start invisible, since the node is on the layer during its whole start delay.
            bar->setOpacity(0);
            addChild(bar);
            bar->runAction(titleRun(start));
        }
        if (engine::Sprite* frame = engine::Sprite::create("title_quality" + std::to_string(title.quality) + ".png")) {
            frame->setPosition(w / 2, h / 2 - 107);
            frame->setOpacity(0);
            addChild(frame);
            frame->runAction(titleRun(start));
        }
        if (engine::TextLabel* name = engine::TextLabel::create(title.name, "Arial-BoldMT", 26)) {
            name->setPosition(w / 2, h / 2 - 97);
            name->setOpacity(0);
            addChild(name);
            name->runAction(titleRun(start));
        }
    }

    runAction(engine::Forever::create(
        engine::Sequence::create(engine::Call::create(this, &TitleGetLayer::createBlink), engine::Delay::create(0.5f))));
    // Three ids give 1.3 x 4 + 0.1 = 5.3 s; the last title is gone at 5.2 s, so the layer outlives
    // its own children's runs.
    runAction(engine::Sequence::create(engine::Delay::create(kStep * static_cast<float>(ids.size() + 1) + 0.1f),
                                       engine::Call::create(this, &TitleGetLayer::showEnd)));
    return true;
}

bool TitleGetLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;
}

void TitleGetLayer::createBlink() {
    RewardBlink::add(this, iBlinkPos);
}

void TitleGetLayer::showEnd() {
    removeFromParent(true);
}
