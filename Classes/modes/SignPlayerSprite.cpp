/*
 * Picks the card that stands for the shooter, builds the mirrored figure from it and plays the
 * throw. A throw is a chain of timed actions on the sprite itself: doShoot marks it busy,
 * delBasket and onRelease fire in the middle, and addBk ends the chain by putting a new ball in
 * hand and clearing the mark. The hand ball is known only by its tag, so each step finds it again
 * or does without it.
 */
#include "modes/SignPlayerSprite.h"

#include "actions/Actions.h"
#include "modes/ShootingPicture.h"
#include "net/records/CardRecords.h"
#include "public/cards/PlayerCardItem.h"
#include "public/tables/PlayerAttributeUtils.h"

namespace {

using engine::Vec2;

// The throw, in seconds and pixels.
constexpr float kCrouch = 0.1f;
constexpr float kCrouchScaleY = 0.8f;
constexpr float kJump = 50;
constexpr float kJumpTime = 0.1f;
constexpr float kJumpEase = 6;
constexpr float kLean = -20;
constexpr float kLeanTime = 0.05f;
constexpr float kLandTime = 0.4f;
constexpr float kBallRise = 20;  // the ball in hand rises by half the height less this
constexpr float kBallRiseTime = 0.1f;
// The camera's turn: out and back.
constexpr float kTurnTime = 0.3f;
constexpr float kTurnRadius = 2;
constexpr float kTurnAngle = 40;
constexpr float kTurnPause = 0.2f;
constexpr float kHandX = 10;

}  // namespace

// The result points into the caller's list, so it is good only while that list lives and its cards
// stay put.
const MSG_CARDINFO_RESPONSE* SignPlayerSprite::featuredCard(const MSG_CARDINFO_LIST* lineup) {
    if (!lineup) return nullptr;
    const MSG_CARDINFO_RESPONSE* best = nullptr;
    int bestAttack = 0;
    for (const MSG_CARDINFO_RESPONSE& card : lineup->arrCard) {
        const int attack =
            PlayerAttributeUtils::getAttributeUtils(card.modelId, card.color, card.iLevel, card.iStrengthenNum).iAttack;
        // The comparison is strict and starts from 0: attacks of 40, 55 and 55 give the second
        // card, and a list of zeros gives null.
        if (attack > bestAttack) {
            bestAttack = attack;
            best = &card;
        }
    }
    return best;
}

SignPlayerSprite* SignPlayerSprite::spriteWithMsg(const MSG_CARDINFO_RESPONSE* card) {
    return engine::createInitialised<SignPlayerSprite>([card](SignPlayerSprite* s) { return s->initWithMsg(card); });
}

bool SignPlayerSprite::initWithMsg(const MSG_CARDINFO_RESPONSE* card) {
    if (!init()) return false;
    if (card) {
        if (PlayerCardItem* face = PlayerCardItem::createWithInfo(card, PlayerCardItem::PLAYERITEM_MODEL_CARDMID)) {
            const engine::Size size = face->getContentSize();
            setContentSize(size);
            // Negating the present scale mirrors the card while keeping whatever size it was made
            // at.
            face->setScaleX(-face->getScaleX());
            face->setPosition(size.width / 2, size.height / 2);
            addChild(face, 0, kTagCard);
        }
    }
    // Comes after the content size is set, because the ball is placed at half that height.
    addBk();
    return true;
}

void SignPlayerSprite::addBk() {
    bBusy = false;
    // A ball already in hand is kept, so a repeated call only clears the busy mark.
    if (getChildByTag(kTagBallInHand)) return;
    if (engine::Sprite* ball = ShootingPicture::create("ball.png")) {
        ball->setPosition(kHandX, getContentSize().height / 2);
        addChild(ball, 1, kTagBallInHand);
    }
}

void SignPlayerSprite::delBasket() { removeChildByTag(kTagBallInHand, true); }

void SignPlayerSprite::doShoot() {
    bBusy = true;
    if (engine::Node* ball = getChildByTag(kTagBallInHand)) {
        // A card 200 high lifts the ball by 200 / 2 - 20 = 80 pixels.
        ball->runAction(engine::MoveBy::create(kBallRiseTime, Vec2(0, getContentSize().height / 2 - kBallRise)));
    }
    engine::ScaleBy* crouch = engine::ScaleBy::create(kCrouch, 1, kCrouchScaleY);
    engine::RotateBy* lean = engine::RotateBy::create(kLeanTime, kLean);
    // The ball leaves after 0.1 + 0.1 + 0.1 + 0.05 = 0.35 s, and the whole chain takes 0.8 s. The
    // hand ball goes just before onRelease, so two balls are not shown at once. The jump and the
    // landing are equal and opposite, which brings the sprite back to its height.
    runAction(engine::Sequence::create(
        crouch, crouch ? crouch->reverse() : nullptr,
        engine::EaseOut::create(engine::MoveBy::create(kJumpTime, Vec2(0, kJump)), kJumpEase), lean,
        engine::Call::create(this, &SignPlayerSprite::delBasket), engine::Call::create([this] {
            if (onRelease) onRelease();
        }),
        lean ? lean->reverse() : nullptr, engine::MoveBy::create(kLandTime, Vec2(0, -kJump)),
        engine::Call::create(this, &SignPlayerSprite::addBk)));
    // Runs beside the throw and lasts as long: 0.3 out, 0.2 pause, 0.3 back, 0.8 s in all.
    engine::OrbitTurn* turn = engine::OrbitTurn::create(kTurnTime, kTurnRadius, 0, 0, kTurnAngle, 0, 0);
    runAction(engine::Sequence::create(turn, engine::Delay::create(kTurnPause), turn ? turn->reverse() : nullptr));
}
