/*
 * Plays the three-a-side intro: two bands close over the screen, the cards and boxes come in, and
 * the match scene is made with this layer as its sender. buildIntro sets the team size and tags
 * the bands, and doOpen later finds them by those tags to part them again. The card and box steps
 * are shared helpers given this layout's positions.
 */
#include "game/replay/ThreeVsLayer.h"

#include <vector>

#include "actions/Actions.h"
#include "director/Director.h"
#include "game/replay/GameSceneThree.h"
#include "game/replay/GameSceneThree_Skeleton.h"
#include "net/records/MatchRecords.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"

namespace {

using Format = engine::Texture::PixelFormat;

// A band's bounce after it closed: there and back, then half as far.
engine::Action* bounce(float sign) {
    // The four moves add up to zero, so a band ends exactly where it closed; a sign of -1 mirrors
    // the bounce for the bottom band.
    return engine::Sequence::create(engine::MoveBy::create(0.08f, engine::Vec2(0, 30 * sign)),
                                    engine::MoveBy::create(0.08f, engine::Vec2(0, -30 * sign)),
                                    engine::MoveBy::create(0.05f, engine::Vec2(0, 15 * sign)),
                                    engine::MoveBy::create(0.05f, engine::Vec2(0, -15 * sign)));
}

}  // namespace

ThreeVsLayer* ThreeVsLayer::createByLua() {
    return engine::createInitialised<ThreeVsLayer>([](ThreeVsLayer* layer) { return layer->initWithMsg(); });
}

void ThreeVsLayer::buildIntro() {
    iTeamSize = 3;
    blockTouches();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width;
    const float h = win.height;
    const float m = w / 2;
    const MSG_GAMEINFO_RESPONSE_LIST* list = report();

    const engine::Vec2 centre(0.5f, 0.5f);
    // Starts a full window height above its closed place: with a height of 640 the centre falls
    // from 960 to 320, gaining speed on the way.
    if (engine::Sprite* top = addPicture(this, "vs3_top_bg.png", kTagTopBand, 0, centre, engine::Vec2(m, 1.5f * h))) {
        top->runAction(engine::Sequence::create(
            engine::EaseIn::create(engine::MoveTo::create(0.3f, engine::Vec2(m, h / 2)), 2.5f), bounce(1)));
    }
    // The bottom band carries the tag kTagTopBandRight on this layer; doOpen looks it up by the
    // same name.
    if (engine::Sprite* bottom =
            addPicture(this, "vs3_bottom_bg.png", kTagTopBandRight, 2, centre, engine::Vec2(m, -h / 2))) {
        bottom->runAction(engine::Sequence::create(
            engine::EaseIn::create(engine::MoveTo::create(0.3f, engine::Vec2(m, h / 2)), 2.5f), bounce(-1)));
    }
    addVsMark(engine::Vec2(m, h / 2 + 100));

    std::vector<int> firstOrder;
    std::vector<int> secondOrder;
    // Without a report both orders stay empty and the intro runs with no cards.
    if (list) {
        // The card pictures load at 16 bits a pixel to save memory. The default format is global,
        // so it must be put back afterwards or later textures would lose colour depth too.
        engine::Texture::setDefaultPixelFormat(Format::RGBA4444);
        firstOrder = addCards(list->arrAwayCard, iTeamSize, kTagFirstCards, -200, h / 2 + 110, 1, true, false);
        secondOrder = addCards(list->arrHomeCard, iTeamSize, kTagSecondCards, w + 200, h / 2 + 110, 1, false, false);
        engine::Texture::setDefaultPixelFormat(Format::RGBA8888);
    }
    addBoxes({h / 2 - 158, h / 2 - 218, h / 2 - 278}, 20, true);
    // The three slots fly as the full court's last three.
    fanCards(firstOrder.size(), secondOrder.size(), 2, 350, h / 2 + 100);
    addMenu();
    runVsMarkAndStart();
}

engine::Scene* ThreeVsLayer::matchScene(bool armature) {
    auto* sender = static_cast<MatchIntro*>(this);
    // The flag picks the scene class; either one is given the same sender.
    return armature ? GameSceneThree_Skeleton::scene(sender) : GameSceneThree::scene(sender);
}

void ThreeVsLayer::doOpen() {
    const float h = engine::Director::getInstance()->getWinSize().height;
    // Moving by one window height takes the closed band back to where it started, from 320 to 960
    // in a window 640 high.
    if (engine::Node* top = getChildByTag(kTagTopBand)) top->runAction(engine::MoveBy::create(0.2f, engine::Vec2(0, h)));
    if (engine::Node* bottom = getChildByTag(kTagTopBandRight)) {
        bottom->runAction(engine::MoveBy::create(0.2f, engine::Vec2(0, -h)));
    }
    openBoxes();
    // Uses the team size set by buildIntro, which must therefore have run first.
    openCards(iTeamSize);
}
