/*
 * Shows a match player under the child tag kTagFace, either as an armature that plays movements
 * or, when iTeamKit is kNoKit, as a flat card. The init chain stores direction, court and kit
 * first, because the builders read them, and then adds the chosen node. Each action override runs
 * the PlayerSprite version and adds the matching animation and the hiding or showing of the ball
 * around it. armature() finds the figure by tag and cast, so on a flat card the animation calls do
 * nothing.
 */
#include "game/PlayerSprite_Skeleton.h"

#include <algorithm>
#include <cstdio>

#include "career/CareerPlayerItem.h"
#include "director/Director.h"
#include "game/GameClass.h"
#include "net/records/MatchRecords.h"
#include "platform/Value.h"
#include "public/PlayerAttributeUtils.h"
#include "widgets/Armature.h"

namespace {

constexpr int kPlayerTable = 1;
constexpr int kCareerType = 255;
constexpr float kCareerCardScale = 0.25f;
constexpr float kCareerCardLift = 25;
constexpr int kDefaultEasing = engine::ArmaturePlayer::kDefaultEasing;
constexpr int kDefault = engine::ArmaturePlayer::kDefault;

// The limb bones that carry the skin tone, in the order they are dressed.
const char* const kSkinBones[] = {"shouW", "qianbiW", "shangbiW", "shouN", "qianbiN", "shangbiN", "xiaotuiN",
                                  "xiaotuiW"};

// The authored skin displays of the limb bones: "skin" 1-3 to the display
// index. Other values take the art's first display.
int skinDisplay(int skin) {
    switch (skin) {
    case 1: return 1;
    case 3: return 2;
    default: return 0;
    }
}

std::string formatted(const char* format, int value) {
    // The result is cut at 63 characters, and `format` must contain exactly one int conversion.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string formatted(const char* format, int a, int b) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

const engine::Value& modelOf(const MSG_GAMECARD_INFO& card) {
    const engine::Value* table = PlayerAttributeUtils::sharePlist(kPlayerTable);
    return table != nullptr ? table->objectForKey(std::to_string(card.modelId)) : engine::Value::null();
}

engine::Size winSize() {
    return engine::Director::getInstance()->getWinSize();
}

// Shows `display` on the bone as its display 1, after the authored one.
void dress(engine::Armature* armature, const char* bone, engine::Node* display) {
    engine::Bone* b = armature->getBone(bone);
    // A missing bone or picture is skipped, which leaves the bone's authored display in view.
    if (b == nullptr || display == nullptr) return;
    b->addDisplay(display, 1);
    b->showDisplay(1, false);
}

}  // namespace

PlayerSprite_Skeleton* PlayerSprite_Skeleton::createWithMsg(const MSG_GAMECARD_INFO& card, int direction, bool host,
                                                            int teamKit) {
    return engine::createInitialised<PlayerSprite_Skeleton>(
        [&](PlayerSprite_Skeleton* p) { return p->initWithKit(card, direction, host, false, teamKit); });
}

PlayerSprite_Skeleton* PlayerSprite_Skeleton::createThreeWithMsg(const MSG_GAMECARD_INFO& card, int direction,
                                                                 bool host, int teamKit) {
    return engine::createInitialised<PlayerSprite_Skeleton>(
        [&](PlayerSprite_Skeleton* p) { return p->initWithKit(card, direction, host, true, teamKit); });
}

bool PlayerSprite_Skeleton::initWithKit(const MSG_GAMECARD_INFO& card, int direction, bool host, bool halfCourt,
                                        int teamKit) {
    if (!Sprite::init()) return false;
    // These fields must be set before initWithMsg: it chooses between card and figure by iTeamKit,
    // and the builders read iNowDirection for mirroring.
    iNowDirection = direction;
    iCourt = halfCourt ? 1 : 0;
    iTeamSize = halfCourt ? 3 : 5;
    iDunkHeight = halfCourt ? 200 : 180;
    iTeamKit = teamKit;
    bTurnedAtEnd = false;
    return initWithMsg(card, host);
}

bool PlayerSprite_Skeleton::initWithMsg(const MSG_GAMECARD_INFO& card, bool host) {
    bHost = host;
    // Without a kit the card frame gives this sprite its size; with one, addFigure sets a fixed
    // size. Either way a node that can't be built makes the whole init fail.
    if (iTeamKit == kNoKit) {
        engine::Node* face = createCard(card);
        if (face == nullptr) return false;
        addChild(face, 0, kTagFace);
        setContentSize(face->getContentSize());
        return true;
    }
    engine::Armature* figure = createCardWithArmature(card);
    if (figure == nullptr) return false;
    addFigure(figure);
    return true;
}

void PlayerSprite_Skeleton::addFigure(engine::Node* figure) {
    // The size is fixed instead of taken from the armature, and getLocationByState measures the
    // ball positions from it.
    setContentSize(engine::Size(kFigureWidth, kFigureHeight));
    figure->setPosition(kArmatureX, 0);
    addChild(figure, 0, kTagFace);
    // Must follow addChild, since playAnimation looks the figure up by kTagFace and would
    // otherwise find nothing to play.
    playAnimation(kAnimReady);
}

engine::Armature* PlayerSprite_Skeleton::createCardWithArmature(const MSG_GAMECARD_INFO& card) {
    engine::ArmatureLibrary::getInstance()->loadArmature(kArmatureImage, kArmatureSheet, kArmatureConfig);
    const engine::Value& model = modelOf(card);
    const int type = model.objectForKey("type").intValue();
    const int resid = model.objectForKey("resid").intValue();
    const int skin = model.objectForKey("skin").intValue();

    engine::Armature* armature = engine::Armature::create(kArmatureName);
    if (armature == nullptr) return nullptr;
    const float mirror = iNowDirection == 1 ? -1.0f : 1.0f;
    armature->setScaleX(mirror);

    // Each kit has six leg pictures: guests use 1 to 3 and hosts 4 to 6. A host in kit 7 gets
    // team7_leg_4.png for the body, 5 for the inner thigh and 6 for the outer.
    const int firstPiece = 3 * (bHost ? 1 : 0) + 1;
    engine::BoneSkin* body = engine::BoneSkin::create(formatted("team%d_leg_%d.png", iTeamKit, firstPiece));
    engine::BoneSkin* inner = engine::BoneSkin::create(formatted("team%d_leg_%d.png", iTeamKit, firstPiece + 1));
    engine::BoneSkin* outer = engine::BoneSkin::create(formatted("team%d_leg_%d.png", iTeamKit, firstPiece + 2));

    // A career player without a head picture of his own wears his figure's.
    engine::Node* head = engine::BoneSkin::create(formatted("gg_head_%d.png", resid));
    if (head == nullptr && type == kCareerType) {
        CareerPlayerItem* figure = CareerPlayerItem::createWithInfo(PlayerAttributeUtils::getCareerPlayerInfo(&card),
                                                                    CareerPlayerItem::kModeMatchHead);
        if (figure != nullptr) figure->setAnchorPoint(engine::Vec2(0.2f, 0.4f));
        head = figure;
    }
    // Last resort for both kinds of player, when neither an own head picture nor a career figure
    // could be made.
    if (head == nullptr) head = engine::BoneSkin::create("gg_head_normal.png");

    // Limb bones only switch between displays they already have, while the torso, thighs and head
    // get a new picture through dress().
    for (const char* bone : kSkinBones)
        if (engine::Bone* b = armature->getBone(bone)) b->showDisplay(skinDisplay(skin), false);
    dress(armature, "shenti", body);
    dress(armature, "datuiw", outer);
    dress(armature, "datuiN", inner);
    dress(armature, "tou", head);

    const std::pair<int, int> positions = PlayerAttributeUtils::getPositionByModelId(card.modelId);
    // Integer division rounds the average down: positions 2 and 3 give 2 and a scale of 0.95, 4
    // and 5 give 4 and keep scale 1, and 5 with 5 gives 1.05.
    const int build = (positions.first + positions.second) / 2;
    float scale = 1;
    if (build <= 2) scale = 0.95f;
    if (build == 5) scale = 1.05f;
    // This replaces the horizontal scale set earlier, so the mirror sign has to be multiplied in
    // again or players facing direction 1 would flip back.
    armature->setScaleX(mirror * scale);
    armature->setScaleY(scale);
    return armature;
}

engine::Node* PlayerSprite_Skeleton::createCard(const MSG_GAMECARD_INFO& card) {
    const engine::Value& model = modelOf(card);
    const int resid = model.objectForKey("resid").intValue();
    const bool career = model.objectForKey("type").intValue() == kCareerType;
    const bool mirrored = iNowDirection == 1;

    // Career cards have their own set of frames. The frame is the one picture the card can't do
    // without; if a career figure is missing, the frame is returned without it.
    engine::Sprite* frame =
        engine::Sprite::create(formatted(career ? "gcard_career_%d.png" : "gcard_%d.png", card.color));
    if (frame == nullptr) return nullptr;
    const engine::Size size = frame->getContentSize();
    if (career) {
        CareerPlayerItem* figure = CareerPlayerItem::createWithInfo(PlayerAttributeUtils::getCareerPlayerInfo(&card),
                                                                    CareerPlayerItem::kModeBigCard);
        if (figure != nullptr) {
            figure->setScale(kCareerCardScale);
            figure->setPosition(size.width / 2, size.height / 2 + kCareerCardLift);
            frame->addChild(figure);
        }
    } else {
        addPortrait(frame, resid, card.modelId, mirrored);
    }
    frame->setPosition(size.width / 2, size.height / 2);
    return frame;
}

void PlayerSprite_Skeleton::doTurnPlayerOther(const MSG_GAMECARD_INFO& card) {
    // The new figure is built before the old one is removed, so a failure leaves the player as he
    // was. The kit, side and direction stored at init still apply.
    engine::Armature* figure = createCardWithArmature(card);
    if (figure == nullptr) return;
    // The old figure must go first, because the new one takes the same tag and armature() looks up
    // by that tag.
    removeChildByTag(kTagFace, true);
    addFigure(figure);
}

engine::Armature* PlayerSprite_Skeleton::armature() const {
    // Gives null for a flat card as well as for a missing child, which callers use to tell the two
    // looks apart.
    return dynamic_cast<engine::Armature*>(getChildByTag(kTagFace));
}

void PlayerSprite_Skeleton::playAnimation(int index) {
    // kKeepAnimation is no movement index; it lets the current animation run on.
    if (index == kKeepAnimation) return;
    if (engine::Armature* figure = armature())
        figure->getAnimation()->playMovement(index, kDefault, kDefault, kDefault, kDefaultEasing);
}

void PlayerSprite_Skeleton::doHighHand() {
    playAnimation(kAnimHighHand);
}

void PlayerSprite_Skeleton::doReboundJump(engine::Node* figure) {
    // A null node or one that isn't an armature fails the cast and is ignored, so doGetRebound can
    // pass armature() unchecked.
    if (auto* body = dynamic_cast<engine::Armature*>(figure))
        body->getAnimation()->playMovement(kAnimRebound, kDefault, kDefault, kDefault, kDefaultEasing);
}

int PlayerSprite_Skeleton::normalOrder(float y, float windowHeight) {
    // Players on the rim line stay in front of the rim pieces.
    if (y >= 274 && y <= 278) return int(windowHeight - 274);
    // Players lower on the screen get a higher order and cover those behind them: with a window
    // height of 640, y 100 gives 540 and y 300 gives 340.
    return int(windowHeight) - int(y);
}

int PlayerSprite_Skeleton::dunkOrder(int code, float windowHeight) {
    // With a window height of 640 the codes 3010 and 3011 give 370, just above the 366 of a player
    // on the rim line, and other codes give 360, just below it.
    return int(windowHeight) - (code == 3010 || code == 3011 ? 270 : 280);
}

void PlayerSprite_Skeleton::doChgOrderNormal() {
    if (getParent() != nullptr) getParent()->reorderChild(this, normalOrder(getPositionY(), winSize().height));
}

float PlayerSprite_Skeleton::getActionTime(int code) {
    // The lengths of the armature's own pass, dribble and steal animations.
    switch (code) {
    // Lengths are in seconds, mostly written as frames at 60 per second, so 26 frames are about
    // 0.43 s. A code not listed here returns 0.
    case 100:
    case 101: return 26.0f / 60;
    case 2003: return 0.8f;
    case 2004: return 41.0f / 60;
    case 7004: return 23.0f / 60;
    default: return 0;
    }
}

engine::Vec2 PlayerSprite_Skeleton::getLocationByState(int state) const {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    // The two directions mirror each other across the width: with w 60, kHeldHigh is at x 20 for
    // direction 1 and at x 40 otherwise.
    const bool right = iNowDirection == 1;
    switch (state) {
    case kHeldLow: return right ? engine::Vec2(15, h / 2 - 15) : engine::Vec2(w - 15, h / 2 - 15);
    case kHeldHigh: return right ? engine::Vec2(w / 3, h - 20) : engine::Vec2(2 * w / 3, h - 20);
    case kHeldSide: return right ? engine::Vec2(w - 10, h / 2) : engine::Vec2(10, h / 2);
    default: return engine::Vec2(0, 0);
    }
}

engine::Vec2 PlayerSprite_Skeleton::releasePoint(int code, int direction, bool turnedAtEnd, const engine::Vec2& ball) {
    // A turn at the end of the move flips the horizontal offset. For code 3000 and direction 1, x
    // is 38 - 50 = -12 without the turn and 38 + 50 = 88 with it. The listed codes ignore `ball`;
    // the default works from its position.
    const float turn = turnedAtEnd ? -1.0f : 1.0f;
    const float dir = float(direction);
    switch (code) {
    case 3000: return engine::Vec2(38 - 50 * turn * dir, 165);
    case 3001: return engine::Vec2(38 - 5 * turn * dir, 175);
    case 3010:
    case 3011: return engine::Vec2(38 - 40 * turn * dir, 165);
    case 3002: return engine::Vec2(38 - 18 * turn * dir, 190);
    default: return engine::Vec2(ball.x - 38 * turn * dir, ball.y + 100);
    }
}

float PlayerSprite_Skeleton::reboundFlightTime(float distance, bool halfCourt) {
    // The rebound jump animation needs 0.55 s before the catch.
    float seconds = std::max(distance * 0.003f, 0.55f);
    // Half-court flights stay between 0.55 and 0.65 s. A distance of 100 gives 0.3 and is raised
    // to 0.55, 200 gives 0.6, and 300 gives 0.9, which half court cuts to 0.65.
    if (halfCourt) seconds = std::min(seconds, 0.65f);
    return seconds;
}

int PlayerSprite_Skeleton::actionAnimation(int code) {
    // Several codes share one animation, and codes without one return kKeepAnimation, so the
    // player goes on with what he was doing.
    switch (code) {
    case 2003: return kAnimCrossover;
    case 2004: return kAnimBehindBack;
    case 3000:
    case 3003:
    case 3029: return kAnimJumpShot;
    case 3001: return kAnimFadeAway;
    case 3002: return kAnimFloater;
    case 3010: return kAnimLayup;
    case 3011: return kAnimEuroStep;
    case 3020:
    case 3023: return kAnimDunk;
    case 3021:
    case 3024: return kAnimReverseDunk;
    case 3022: return kAnimWindmill;
    case 3030: return kAnimContest;
    default: return kKeepAnimation;
    }
}

int PlayerSprite_Skeleton::moveAnimation(int code, bool withBall, bool quickAttack, float seconds, int leg,
                                         bool attacker) {
    if (code == 2001 || code == 2002) return withBall ? kAnimShortDribble : kAnimShortMove;
    if (code != 2005) return kKeepAnimation;
    // For code 2005 a quick attack or a run under 0.5 s counts as short. A run of 100 points at
    // 0.004 s each takes 0.4 s: with the ball it plays kAnimShortDribble. Without it, leg 1 keeps
    // the attacker's current animation and gives the defender kAnimMove, and other legs play
    // kAnimShortMove.
    const bool short_ = quickAttack || seconds < 0.5f;
    if (withBall) return short_ ? kAnimShortDribble : kAnimRunWithBall;
    if (!short_) return kAnimMove;
    if (leg == 1) return attacker ? kKeepAnimation : kAnimMove;
    return kAnimShortMove;
}

void PlayerSprite_Skeleton::hideHeldBall() {
    if (engine::Node* ball = heldBall()) {
        // The ball is hidden, not removed, so later checks can still find it through heldBall().
        ball->stopAllActions();
        ball->setVisible(false);
    }
}

void PlayerSprite_Skeleton::showLooseBall() {
    if (pGame == nullptr) return;
    // The loose ball is a child of the game node under kTagBall; without a game or such a child
    // nothing happens.
    if (engine::Node* ball = pGame->getChildByTag(kTagBall)) ball->setVisible(true);
}

void PlayerSprite_Skeleton::doAction(int code) {
    // Read before the base action runs, so it tells whether the player had the ball when the
    // action began.
    const bool holding = heldBall() != nullptr;
    hideHeldBall();
    PlayerSprite::doAction(code);
    if (code == 3030) {
        // Only a contest close enough to the shooter takes place.
        if (iActionCode == 3030) playAnimation(kAnimContest);
        return;
    }
    if (holding) playAnimation(actionAnimation(code));
}

void PlayerSprite_Skeleton::doMove(int code, const engine::Vec2& point, float secondsPerPoint) {
    // Distance, quick attack and attacker role are taken before the base move, so they describe
    // the situation the move starts from. Whether he has the ball and which leg he runs are read
    // after it.
    const float seconds = getPosition().distance(point) * secondsPerPoint;
    const bool quick = pGame != nullptr && pGame->isQuickAttack();
    const bool attacker = pGame != nullptr && attackIndex() >= 0 && attackIndex() < iTeamSize;
    hideHeldBall();
    PlayerSprite::doMove(code, point, secondsPerPoint);
    // Hidden a second time, so that a ball held after the base move is out of sight too.
    hideHeldBall();
    playAnimation(moveAnimation(code, heldBall() != nullptr, quick, seconds, iLeg - 1, attacker));
}

float PlayerSprite_Skeleton::doPassByTime(int code, PlayerSprite* target, const engine::Vec2& point, float seconds) {
    // The base pass sets the flight time, which is handed back unchanged. The throwing animation
    // is added for codes 100 and 101 alone.
    const float flight = PlayerSprite::doPassByTime(code, target, point, seconds);
    showLooseBall();
    if (code == 100 || code == 101) playAnimation(kAnimPass);
    return flight;
}

void PlayerSprite_Skeleton::doShoot() {
    PlayerSprite::doShoot();
    showLooseBall();
    // The turn lasts for one shot: it stays set while the base shot runs and is cleared
    // afterwards, so it can't mirror the next one.
    bTurnedAtEnd = false;
}

void PlayerSprite_Skeleton::doGetRebound(engine::Node* ball) {
    doReboundJump(armature());
    PlayerSprite::doGetRebound(ball);
    // Follows the base rebound, so that a ball the player holds by then is hidden as well.
    hideHeldBall();
}

void PlayerSprite_Skeleton::doCloseOver() {
    playAnimation(kAnimBlock);
    PlayerSprite::doCloseOver();
}

void PlayerSprite_Skeleton::doSteal() {
    playAnimation(kAnimSteal);
    PlayerSprite::doSteal();
}

void PlayerSprite_Skeleton::doTurnPlayer(const MSG_GAMECARD_INFO& card) {
    // A player shown as a figure is rebuilt as a figure; a flat card is left to the base class.
    if (armature() != nullptr)
        doTurnPlayerOther(card);
    else
        PlayerSprite::doTurnPlayer(card);
}
