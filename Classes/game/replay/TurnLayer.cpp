/*
 * Draws the substitution overlay and runs its timetable. initWithInfo adds the team names, the
 * divider and the outgoing cards; onEnter then queues showTurn, showFont and doPlay, which turn
 * the cards, rename them and hand control back to the replay. A card's tag is its team's base plus
 * the pair's index, which is how the later steps match it with its incoming player. setGame has to
 * come before doPlay, or the overlay closes without resuming anything.
 */
#include "game/replay/TurnLayer.h"

#include "actions/Actions.h"
#include "director/Director.h"
#include "game/replay/GameClass.h"
#include "game/replay/PlayerSprite.h"
#include "label/TextLabel.h"
#include "net/records/MatchRecords.h"
#include "platform/MessageBox.h"
#include "public/toolkit/GameUtil.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"

namespace {

constexpr uint8_t kVeil = 190;
constexpr float kCardScale = 1.3f;
constexpr float kCardSpacing = 145;
constexpr float kBob = 5;
constexpr float kBobSeconds = 0.2f;
constexpr int kMaxShown = 3;

engine::TextLabel* outlinedLabel(const std::string& text, float size, const engine::Rgb& color) {
    engine::TextLabel* label = engine::TextLabel::create(text, GameUtil::getTTF(), size);
    if (label == nullptr) return nullptr;
    label->setColor(color);
    GameUtil::createStroke(label, engine::Rgb::BLACK, false, 2);
    return label;
}

}  // namespace

TurnLayer* TurnLayer::createWithInfo(const TurnInfo& turns, int halfCourt) {
    return engine::createInitialised<TurnLayer>(
        [&](TurnLayer* l) { return l->initWithInfo(turns, halfCourt); });
}

bool TurnLayer::initWithInfo(const TurnInfo& turns, int halfCourt) {
    if (!initWithColor(engine::Rgba(0, 0, 0, kVeil))) return false;
    // A copy, so the lists outlive the caller's TurnInfo; the card pointers in it still lead into
    // the report.
    info = turns;
    bHalf = halfCourt;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityWaitLayer);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::TextLabel* title = outlinedLabel("换人", 50, engine::Rgb::YELLOW)) {
        title->setPosition(win.width / 2, win.height - 50);
        addChild(title);
    }
    if (engine::TextLabel* first = outlinedLabel(info.sFirstName, 50, engine::Rgb::WHITE)) {
        first->setPosition(win.width / 2 - 240, win.height - 150);
        addChild(first);
    }
    if (engine::TextLabel* second = outlinedLabel(info.sSecondName, 50, engine::Rgb::WHITE)) {
        second->setPosition(win.width / 2 + 240, win.height - 150);
        addChild(second);
    }
    if (engine::Sprite* line = engine::Sprite::create("line.png")) {
        line->setPosition(win.width / 2, win.height / 2 - 30);
        line->setScaleX(400);
        // Stretched along x and then turned a quarter, so it stands upright between the two teams.
        line->setRotation(90);
        addChild(line);
    }
    addCards(true);
    addCards(false);
    return true;
}

void TurnLayer::addArrow(engine::Node* name, const char* picture) {
    engine::Sprite* arrow = engine::Sprite::create(picture);
    if (arrow == nullptr) return;
    const engine::Size size = name->getContentSize();
    arrow->setPosition(size.width + 15, size.height / 2);
    name->addChild(arrow, 0, kTagArrow);
    // Down 5, up 5, up 5, down 5 adds up to zero, so the arrow swings about its place and does not
    // drift, however often the 0.8 s round repeats.
    arrow->runAction(engine::Forever::create(engine::Sequence::create(
        engine::MoveBy::create(kBobSeconds, engine::Vec2(0, -kBob)),
        engine::MoveBy::create(kBobSeconds, engine::Vec2(0, kBob)),
        engine::MoveBy::create(kBobSeconds, engine::Vec2(0, kBob)),
        engine::MoveBy::create(kBobSeconds, engine::Vec2(0, -kBob)))));
}

PlayerSprite* TurnLayer::createCard(const MSG_GAMECARD_INFO& card, bool host) {
    return PlayerSprite::createWithMsg(card, 1, host);
}

void TurnLayer::addCards(bool firstTeam) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const int count = firstTeam ? info.iFirstNum : info.iSecondNum;
    const TurnInfo::Pair* pairs = firstTeam ? info.arrFirst : info.arrSecond;
    for (int i = 0; i < count && i < TurnInfo::kPairs; ++i) {
        if (pairs[i].outgoing == nullptr) continue;
        PlayerSprite* card = createCard(*pairs[i].outgoing, !firstTeam);
        if (card == nullptr) continue;
        // Pair 0 is outermost and later ones step inward: 380, 235 and 90 left of the middle for
        // the first team, the same to the right for the second.
        const float x = firstTeam ? win.width / 2 - 380 + kCardSpacing * float(i)
                                  : win.width / 2 + 90 + 290 - kCardSpacing * float(i);
        card->setPosition(x, win.height / 2 - 30);
        card->setScale(kCardScale);
        // The tag uses the pair's index, not a running count, so a skipped pair leaves a gap and
        // forEachCard still joins the right card and player.
        addChild(card, 0, (firstTeam ? kTagFirstCards : kTagSecondCards) + i);
        engine::TextLabel* name = engine::TextLabel::create(
            PlayerAttributeUtils::getNameByModelId(pairs[i].outgoing->modelId), GameUtil::getTTF(), 15);
        if (name == nullptr) continue;
        GameUtil::createStroke(name, engine::Rgb::BLACK, false, 2);
        name->setPosition(card->getContentSize().width / 2, -50);
        card->addChild(name, 2, kTagName);
        addArrow(name, "turn_off.png");
    }
}

template <typename F>
void TurnLayer::forEachCard(F&& f) {
    for (bool firstTeam : {true, false}) {
        const int count = firstTeam ? info.iFirstNum : info.iSecondNum;
        const TurnInfo::Pair* pairs = firstTeam ? info.arrFirst : info.arrSecond;
        for (int i = 0; i < count && i < TurnInfo::kPairs; ++i) {
            // A pair without an outgoing record, or whose sprite could not be made, has no card
            // here.
            auto* card = dynamic_cast<PlayerSprite*>(getChildByTag((firstTeam ? kTagFirstCards : kTagSecondCards) + i));
            if (card != nullptr && pairs[i].incoming != nullptr) f(card, *pairs[i].incoming);
        }
    }
}

void TurnLayer::onEnter() {
    ColorLayer::onEnter();
    // The delays add up: the cards turn at 1 s, the names change at 1.5 s and the overlay closes
    // at 3.5 s.
    runAction(engine::Sequence::create(
        engine::Delay::create(kShowTurnAt), engine::Call::create(this, &TurnLayer::showTurn),
        engine::Delay::create(kShowFontAfter), engine::Call::create(this, &TurnLayer::showFont),
        engine::Delay::create(kPlayAfter), engine::Call::create(this, &TurnLayer::doPlay)));
}

bool TurnLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;  // the replay is paused under the overlay
}

void TurnLayer::showTurn() {
    if (info.iFirstNum > kMaxShown || info.iSecondNum > kMaxShown) {
        engine::MessageBox::show("换人数量超过三", "错误");
        // Ends only this step; showFont and doPlay are still queued, so the replay goes on.
        return;
    }
    forEachCard([](PlayerSprite* card, const MSG_GAMECARD_INFO& incoming) {
        card->doTurnPlayer(incoming);
        engine::Node* name = card->getChildByTag(kTagName);
        if (name == nullptr) return;
        // The move is in the card's own space, where the 1.3 scale stretches it, so it carries the
        // name past the bottom edge. The name is down there from 0.3 s to 0.7 s after showTurn,
        // and showFont changes its text at 0.5 s, out of view.
        const float down = card->getPositionY();
        name->runAction(engine::Sequence::create(engine::MoveBy::create(0.3f, engine::Vec2(0, -down)),
                                                 engine::Delay::create(0.4f),
                                                 engine::MoveBy::create(0.3f, engine::Vec2(0, down))));
    });
}

void TurnLayer::showFont() {
    forEachCard([this](PlayerSprite* card, const MSG_GAMECARD_INFO& incoming) {
        auto* name = dynamic_cast<engine::TextLabel*>(card->getChildByTag(kTagName));
        if (name == nullptr) return;
        // The old arrow goes first because the new one takes the same tag. addArrow runs after
        // setString because it places the arrow by the width of the new name.
        name->removeChildByTag(kTagArrow, true);
        name->setString(PlayerAttributeUtils::getNameByModelId(incoming.modelId));
        GameUtil::createStroke(name, engine::Rgb::BLACK, false, 2);
        addArrow(name, "turn_on.png");
    });
}

void TurnLayer::doPlay() {
    // Kept in a local because removing the layer may destroy it, and pGame with it.
    GameClass* game = pGame;
    removeFromParent(true);
    // The scene's own end-of-possession step: the three-a-side scene's when
    // the overlay was opened by it (bHalf), the full court's otherwise.
    if (game != nullptr) game->checkMeter();
}
