/*
 * Shows one player on the replay court, either as a bone-animated figure dressed in a team kit or,
 * when the kit is kNoKit, as a flat card. Either one hangs under kTagFace, so animation requests
 * find no armature on a card and do nothing. Action codes are turned into armature movements plus
 * timed body moves, and callbacks on those timers release the ball, end the shot or hand over
 * possession. The base PlayerSprite keeps its part in moves, passes and shots, while the held ball
 * is hidden whenever the animation carries it. iActionCode, iBallState, bStandDunk and
 * bTurnedAtEnd pass state between these steps, so they must be set before the callbacks that read
 * them run.
 */
#include "game/replay/PlayerSprite_Skeleton.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actions/Actions.h"
#include "career/CareerPlayerItem.h"
#include "director/Director.h"
#include "game/replay/BasketSprite.h"
#include "game/dev/EditorSprite.h"
#include "game/replay/GameClass.h"
#include "net/records/MatchRecords.h"
#include "platform/Value.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/SoundUtil.h"
#include "public/toolkit/TextFormat.h"
#include "widgets/Armature.h"

namespace {

constexpr int kPlayerTable = 1;
// The "type" value in the model table that marks a career player, whose pictures are built by
// CareerPlayerItem rather than loaded by resid.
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

using textformat::formatted;

// Adds a two-number form beside the imported formatted overloads. snprintf cuts text at 63
// characters; the kit names built here stay far below that.
std::string formatted(const char* format, int a, int b) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// Rows are keyed by the model id in decimal text. Without the table the shared null value comes
// back, so callers can go on asking for fields without a check of their own.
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
    // A missing bone or a picture that could not be created leaves the bone as authored, so one
    // absent piece does not cost the whole figure.
    if (b == nullptr || display == nullptr) return;
    b->addDisplay(display, 1);
    b->showDisplay(1, false);
}

}  // namespace

// Full-court variant: the false handed to initWithKit selects five a side. It differs from
// createThreeWithMsg in that flag alone.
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

// Stores direction, court and kit before calling initWithMsg, because the kit decides there
// between card and figure, and the direction decides the mirroring while either is built.
bool PlayerSprite_Skeleton::initWithKit(const MSG_GAMECARD_INFO& card, int direction, bool host, bool halfCourt,
                                        int teamKit) {
    if (!Sprite::init()) return false;
    iNowDirection = direction;
    iCourt = halfCourt ? 1 : 0;
    iTeamSize = halfCourt ? 3 : 5;
    // How far below the basket point the player's own position ends when he comes down from a
    // layup or a running dunk.
    iDunkHeight = halfCourt ? 200 : 180;
    iTeamKit = teamKit;
    bTurnedAtEnd = false;
    return initWithMsg(card, host);
}

bool PlayerSprite_Skeleton::initWithMsg(const MSG_GAMECARD_INFO& card, bool host) {
    bHost = host;
    // No kit means a flat card, and the player takes the card's size. A figure gets a fixed size
    // in addFigure instead. Both paths fail the initialisation if the picture cannot be built.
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

// The fixed size matters beyond drawing: the ball's hand positions and the rebound's catching
// height are computed from it. The figure must be added under kTagFace before playAnimation, which
// looks it up by that tag.
void PlayerSprite_Skeleton::addFigure(engine::Node* figure) {
    setContentSize(engine::Size(kFigureWidth, kFigureHeight));
    figure->setPosition(kArmatureX, 0);
    addChild(figure, 0, kTagFace);
    playAnimation(kAnimReady);
}

// Builds a figure without attaching it, from the card's model row and the current iNowDirection,
// bHost and iTeamKit. Returns null if the armature cannot be created; missing pictures are
// tolerated.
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

    // Each kit has six numbered pieces, guests first. A guest wears 1, 2 and 3, a host 4, 5 and 6,
    // in the order body, inner, outer; for kit 7 a host's body is team7_leg_4.png.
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
    // Last resort when neither the numbered head nor a career figure could be made.
    if (head == nullptr) head = engine::BoneSkin::create("gg_head_normal.png");

    for (const char* bone : kSkinBones)
        if (engine::Bone* b = armature->getBone(bone)) b->showDisplay(skinDisplay(skin), false);
    dress(armature, "shenti", body);
    dress(armature, "datuiw", outer);
    dress(armature, "datuiN", inner);
    dress(armature, "tou", head);

    const std::pair<int, int> positions = PlayerAttributeUtils::getPositionByModelId(card.modelId);
    // Integer division rounds the average of the two positions down: 1 and 4 give 2 and the small
    // scale, 4 and 5 give 4 and the normal one. With positions from 1 to 5, the large scale needs
    // 5 twice.
    const int build = (positions.first + positions.second) / 2;
    float scale = 1;
    if (build <= 2) scale = 0.95f;
    if (build == 5) scale = 1.05f;
    // This replaces the horizontal scale set earlier, so the mirror sign has to be multiplied in
    // again or the figure would lose its facing.
    armature->setScaleX(mirror * scale);
    armature->setScaleY(scale);
    return armature;
}

// The colour picks the frame, and the portrait is added to the frame itself so that both move as
// one node. A career figure that cannot be made leaves the frame empty; a missing frame gives
// null.
engine::Node* PlayerSprite_Skeleton::createCard(const MSG_GAMECARD_INFO& card) {
    const engine::Value& model = modelOf(card);
    const int resid = model.objectForKey("resid").intValue();
    const bool career = model.objectForKey("type").intValue() == kCareerType;
    const bool mirrored = iNowDirection == 1;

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
    // Half the frame's size puts it in the middle of the content area that initWithMsg copies from
    // it.
    frame->setPosition(size.width / 2, size.height / 2);
    return frame;
}

// The new figure is built before the old one is removed, so a failure leaves the player as he was.
// He keeps his side, kit and facing and starts again in the ready animation.
void PlayerSprite_Skeleton::doTurnPlayerOther(const MSG_GAMECARD_INFO& card) {
    engine::Armature* figure = createCardWithArmature(card);
    if (figure == nullptr) return;
    removeChildByTag(kTagFace, true);
    addFigure(figure);
}

// Null when the child under kTagFace is a flat card, which is how the rest of the class tells the
// two forms apart.
engine::Armature* PlayerSprite_Skeleton::armature() const {
    return dynamic_cast<engine::Armature*>(getChildByTag(kTagFace));
}

// kKeepAnimation is the answer of the lookup functions for "leave the current movement running",
// so it is filtered here and callers can pass their result straight on.
void PlayerSprite_Skeleton::playAnimation(int index) {
    if (index == kKeepAnimation) return;
    if (engine::Armature* figure = armature())
        figure->getAnimation()->playMovement(index, kDefault, kDefault, kDefault, kDefaultEasing);
}

void PlayerSprite_Skeleton::doHighHand() {
    playAnimation(kAnimHighHand);
}

// Works on the figure passed in rather than on this player's own; a null or a node that is no
// armature is ignored.
void PlayerSprite_Skeleton::doReboundJump(engine::Node* figure) {
    if (auto* body = dynamic_cast<engine::Armature*>(figure))
        body->getAnimation()->playMovement(kAnimRebound, kDefault, kDefault, kDefault, kDefaultEasing);
}

// A lower position on screen gives a higher order and is drawn in front. In a window 640 high, y
// 100 gives 540 and y 300 gives 340, while the whole band from 274 to 278 gives 366.
int PlayerSprite_Skeleton::normalOrder(float y, float windowHeight) {
    // Players on the rim line stay in front of the rim pieces.
    if (y >= 274 && y <= 278) return int(windowHeight - 274);
    return int(windowHeight) - int(y);
}

// A fixed order for the time in the air, when the player's height no longer tells his depth. With
// a height of 640, codes 3010 and 3011 give 370 and the others 360, on either side of the 366 of a
// player on the rim line.
int PlayerSprite_Skeleton::dunkOrder(int code, float windowHeight) {
    return int(windowHeight) - (code == 3010 || code == 3011 ? 270 : 280);
}

void PlayerSprite_Skeleton::doChgOrderNormal() {
    if (getParent() != nullptr) getParent()->reorderChild(this, normalOrder(getPositionY(), winSize().height));
}

// Seconds, written as frames over 60 where the length is a frame count. Codes not listed give 0;
// shots are among them, since playShot and playDunk carry their own timing.
float PlayerSprite_Skeleton::getActionTime(int code) {
    // The lengths of the armature's own pass, dribble and steal animations.
    switch (code) {
    case 100:
    case 101: return 26.0f / 60;
    case 2003: return 0.8f;
    case 2004: return 41.0f / 60;
    case 7004: return 23.0f / 60;
    default: return 0;
    }
}

// Ball positions in the player's own coordinates. The two facings mirror each other about the
// middle of the width, x against w - x. A state not listed, such as kDribbling, gives the origin.
engine::Vec2 PlayerSprite_Skeleton::getLocationByState(int state) const {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    const bool right = iNowDirection == 1;
    switch (state) {
    case kHeldLow: return right ? engine::Vec2(15, h / 2 - 15) : engine::Vec2(w - 15, h / 2 - 15);
    case kHeldHigh: return right ? engine::Vec2(w / 3, h - 20) : engine::Vec2(2 * w / 3, h - 20);
    case kHeldSide: return right ? engine::Vec2(w - 10, h / 2) : engine::Vec2(10, h / 2);
    default: return engine::Vec2(0, 0);
    }
}

// Where the ball leaves the hand, in the player's coordinates. The turn and the direction each
// flip the sideways offset, so a turned player facing the other way ends up unflipped. For code
// 3000 and direction 1, x is 38 - 50 = -12, or 88 if he turned. Codes not listed, dunks among
// them, start from the ball's present place instead of the fixed 38.
engine::Vec2 PlayerSprite_Skeleton::releasePoint(int code, int direction, bool turnedAtEnd, const engine::Vec2& ball) {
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

// Three milliseconds per point of distance, with limits: 100 points would take 0.3 s and is raised
// to 0.55 s, while 300 points take 0.9 s on the full court and are cut to 0.65 s on the half
// court.
float PlayerSprite_Skeleton::reboundFlightTime(float distance, bool halfCourt) {
    // The rebound jump animation needs 0.55 s before the catch.
    float seconds = std::max(distance * 0.003f, 0.55f);
    if (halfCourt) seconds = std::min(seconds, 0.65f);
    return seconds;
}

// Variant codes share the movement of their basic shot, for example 3023 with 3020. An unknown
// code yields kKeepAnimation, which playAnimation ignores.
int PlayerSprite_Skeleton::actionAnimation(int code) {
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
    // A run counts as short under half a second, or at any length in a quick attack. A 0.4 s run
    // without the ball gives a defender kAnimMove on leg 1 and kAnimShortMove on other legs; an
    // attacker on leg 1 keeps what he is playing.
    const bool short_ = quickAttack || seconds < 0.5f;
    if (withBall) return short_ ? kAnimShortDribble : kAnimRunWithBall;
    if (!short_) return kAnimMove;
    if (leg == 1) return attacker ? kKeepAnimation : kAnimMove;
    return kAnimShortMove;
}

// The ball node stays with the player and is merely unseen. Its actions are stopped too, so a
// dribble begun earlier does not go on moving it.
void PlayerSprite_Skeleton::hideHeldBall() {
    if (engine::Node* ball = heldBall()) {
        ball->stopAllActions();
        ball->setVisible(false);
    }
}

// Looks for the ball as a direct child of the game, where it is once it has left a hand, and
// undoes the hiding done while it was held.
void PlayerSprite_Skeleton::showLooseBall() {
    if (pGame == nullptr) return;
    if (engine::Node* ball = pGame->getChildByTag(kTagBall)) ball->setVisible(true);
}

// Attack indices start with the attacking side: 0 to 2 attack on the half court, 0 to 4 on the
// full one.
bool PlayerSprite_Skeleton::attacks() const {
    return attackIndex() < iTeamSize;
}

// The duration is 0, so the turn happens at once. iNowDirection is left alone, which is why
// doMoveEnd records its turns separately in bTurnedAtEnd.
void PlayerSprite_Skeleton::turnAround(float degrees) {
    if (engine::Action* turn = engine::OrbitTurn::create(0, 1, 0, 0, degrees, 0, 0)) runAction(turn);
}

void PlayerSprite_Skeleton::doAction(int code) {
    hideHeldBall();
    PlayerSprite::doAction(code);
}

void PlayerSprite_Skeleton::performAction(int code) {
    switch (code) {
    case 2003:
    case 2004:
        // The dribble is the animation's: neither the body nor the ball moves.
        iBallState = kDribbling;
        playAnimation(actionAnimation(code));
        return;
    case 3003:
    case 3029:
        // doShoot looks up the release point by iActionCode when its timer fires, so the code is
        // changed here and not just in the argument to playShot.
        if (code == 3029) iActionCode = 3000;
        playShot(3000);
        return;
    case 3023:
    case 3024:
        // Tells playDunk to jump on the spot. The standing codes are then reduced to the running
        // dunks 3020 and 3021, so the flag is the only trace of the difference.
        bStandDunk = true;
        playShot(code == 3023 ? 3020 : 3021);
        return;
    case 3026:
    case 3027:
    case 3028:
        // These keep the card's motion and whatever the armature is playing.
        PlayerSprite::performAction(code);
        return;
    case 3030: playContest(); return;
    case 7004: PlayerSprite::performAction(code); return;
    default:
        // The range is wider than the set of known shots; a code inside it that playShot does not
        // list does nothing, not even an animation.
        if (code >= 3000 && code <= 3022) playShot(code);
        return;
    }
}

// Queues the body's moves, the release through doShoot and the closing endOfShot on timers, then
// starts the matching armature movement. The delays are tuned to that movement, so changing either
// side alone separates the ball from the hands.
void PlayerSprite_Skeleton::playShot(int code) {
    const float d = float(iNowDirection);
    const engine::Vec2 basket = getShootPoint();
    auto call = [this](void (PlayerSprite_Skeleton::*method)()) { return engine::Call::create(this, method); };
    auto shoot = [this] { return engine::Call::create([this] { doShoot(); }); };
    auto endCall = [this] { return engine::Call::create([this] { endOfShot(); }); };
    auto after = [](float seconds, engine::Action* step) {
        return engine::Sequence::create(engine::Delay::create(seconds), step);
    };
    switch (code) {
    case 3000: {
        // The court is 960 wide and centred, so this is the margin left of it. In a window 1136
        // wide it is 88, and a half-court shooter at x 300 stands 212 into the court and is
        // turned.
        const float left = (winSize().width - 960) / 2;
        if (iCourt == 1 && getPositionX() - left < 250) turnAround(-180);
        runAction(engine::Sequence::create(engine::Delay::create(52.0f / 60), shoot(),
                                           engine::Delay::create(16.0f / 60), endCall()));
        break;
    }
    case 3001:
        // Three parallel sequences, because the release falls inside the move. The drift runs from
        // 22/60 s to 90/60 s, the ball leaves at 68/60 s, and the shot ends at 1.5 s, just as the
        // drift does.
        runAction(after(22.0f / 60, engine::MoveBy::create(68.0f / 60, engine::Vec2(60 * d, 0))));
        runAction(after(68.0f / 60, shoot()));
        runAction(after(1.5f, endCall()));
        break;
    case 3002:
        runAction(engine::Sequence::create(engine::Delay::create(0.85f), shoot(),
                                           engine::MoveBy::create(0.3f, engine::Vec2(-30 * d, -30))));
        runAction(after(74.0f / 60, endCall()));
        break;
    case 3010:
        readyShoot(code);
        // He rises for 0.3 s, hangs for 0.6 s, releases at 0.9 s and is down at 1.2 s, so the end
        // call at 1.3 s finds him landed. The drawing order changes first, before he leaves his
        // place.
        runAction(engine::Sequence::create(
            engine::Call::create([this] { dunkChgOrder(); }),
            engine::EaseOut::create(engine::MoveTo::create(0.3f, engine::Vec2(basket.x + 10 * d, basket.y - 150)), 3),
            engine::Delay::create(0.6f), shoot(),
            engine::MoveTo::create(0.3f, engine::Vec2(basket.x, basket.y - float(iDunkHeight)))));
        runAction(after(1.3f, endCall()));
        break;
    case 3011:
        // The steps take 14, 34 and 49 frames and rise and fall by the same 40 points, so he ends
        // at his old height. The order follows y and is therefore refreshed after each step. The
        // release at 1.3 s falls inside the last step, and the end comes one frame after it.
        runAction(engine::Sequence::create(
            engine::MoveBy::create(14.0f / 60, engine::Vec2(-10 * d, 0)), call(&PlayerSprite_Skeleton::doChgOrderNormal),
            engine::MoveBy::create(34.0f / 60, engine::Vec2(-10 * d, 40)), call(&PlayerSprite_Skeleton::doChgOrderNormal),
            engine::MoveBy::create(49.0f / 60, engine::Vec2(-10 * d, -40)),
            call(&PlayerSprite_Skeleton::doChgOrderNormal)));
        runAction(after(1.3f, shoot()));
        runAction(after(98.0f / 60, endCall()));
        break;
    case 3020:
    case 3021:
    case 3022: playDunk(code); break;
    default: return;
    }
    playAnimation(actionAnimation(code));
}

// Builds one sequence for the jump, release and landing and a second for the end of the shot. A
// standing dunk goes straight up 100 points and returns to where it began; a running one flies to
// the basket.
void PlayerSprite_Skeleton::playDunk(int code) {
    const float d = float(iNowDirection);
    const engine::Vec2 basket = getShootPoint();
    const engine::Vec2 at = getPosition();
    const bool standing = bStandDunk;
    // Used up at once, so that the next dunk is a running one unless performAction sets the flag
    // again.
    bStandDunk = false;
    auto rise = [](float seconds, const engine::Vec2& to) {
        return engine::EaseOut::create(engine::MoveTo::create(seconds, to), 3);
    };
    const engine::Vec2 rim = basket - engine::Vec2(0, float(iDunkHeight));
    engine::Action* up = nullptr;
    engine::Action* down = nullptr;
    engine::Action* runIn = nullptr;
    float end = 0;
    if (standing) {
        up = rise(0.5f, at + engine::Vec2(0, 100));
        down = engine::MoveTo::create(code == 3022 ? 0.3f : 0.1f, at);
    } else {
        // Despite its name this step is played last, after the landing: half a second away from
        // the basket. Code 3021 and standing dunks go without it.
        runIn = code == 3021 ? nullptr : engine::MoveBy::create(0.5f, engine::Vec2(-50 * d, 0));
        switch (code) {
        case 3020:
            up = rise(58.0f / 60, basket + engine::Vec2(50 * d, -145));
            down = engine::MoveTo::create(0.1f, rim + engine::Vec2(30 * d, 0));
            break;
        case 3021:
            up = rise(61.0f / 60, basket + engine::Vec2(50 * d, -170));
            down = engine::MoveTo::create(0.1f, rim + engine::Vec2(30 * d, 0));
            break;
        default:
            up = rise(17.0f / 60, basket + engine::Vec2(50 * d, -148));
            down = engine::MoveTo::create(0.3f, rim + engine::Vec2(20 * d, 0));
            break;
        }
    }
    std::vector<engine::Action*> seq;
    engine::Action* turn = nullptr;
    // The turn has no duration and comes first, so he is already turned when he rises. It is kept
    // in a variable because the end sequence needs its reverse.
    if (code == 3021) {
        turn = engine::OrbitTurn::create(0, 2, 0, 0, 180 * d, -10 * d, -10 * d);
        if (turn != nullptr) seq.push_back(turn);
    }
    seq.push_back(engine::Call::create([this] { addPhantom(); }));
    seq.push_back(engine::Call::create([this] { dunkChgOrder(); }));
    seq.push_back(up);
    // Code 3022 rises quickly and then hangs: 17/60 s plus 0.9 s puts its release at about 1.18 s.
    if (code == 3022) seq.push_back(engine::Delay::create(0.9f));
    seq.push_back(engine::Call::create([this] { doShoot(); }));
    seq.push_back(down);
    if (runIn != nullptr) seq.push_back(runIn);
    runAction(engine::Sequence::create(seq));

    // The end runs beside the jump since it can fall before the last step is over. A running 3020
    // lands at about 1.07 s and moves back until 1.57 s, while its shot ends at 1.35 s.
    auto endCall = engine::Call::create([this] { endOfShot(); });
    switch (code) {
    case 3020: end = 1.35f; break;
    case 3021: end = 85.0f / 60; break;
    default: end = 82.0f / 60; break;
    }
    // The turn is undone before endOfShot runs, so whatever follows the shot finds the player
    // facing as before.
    if (code == 3021 && turn != nullptr)
        runAction(engine::Sequence::create(engine::Delay::create(end), turn->reverse(), endCall));
    else
        runAction(engine::Sequence::create(engine::Delay::create(end), endCall));
}

// Sends this player towards the recorded shooter to disturb the shot. Nothing happens if the
// shooter's index lies outside the attacking team or he is more than 150 points away.
void PlayerSprite_Skeleton::playContest() {
    if (pGame == nullptr || pRecord == nullptr || pRecord->arrPlayer[0] >= iTeamSize) return;
    PlayerSprite* attacker =
        pGame->getPlayer(kTeamPlayerBase + pRecord->arrPlayer[0] + iTeamSize * pGame->getAttackSide());
    if (attacker == nullptr || attacker->getPosition().distance(getPosition()) > 150) return;
    iActionCode = 3030;
    const float d = float(iNowDirection);
    const engine::Vec2 a = attacker->getPosition();
    // The defender named in the record stops 30 points to the side and 15 up or down; anyone else
    // stops nearer, at 10 and 5.
    const bool defender = attackIndex() == pRecord->arrPlayer[2];
    // Steps below a shooter who stands above 276 and above one who does not. With the shooter at y
    // 300 the named defender goes to 285.
    const float side = a.y > 276 ? -1.0f : 1.0f;
    const float offset = side * (defender ? 15.0f : 5.0f);
    const engine::Vec2 to(a.x + (defender ? 30 : 10) * d, a.y + offset);
    // Ordered for the destination before the move starts, and as if 10 points higher: for y 285 in
    // a window 640 high this gives 345 instead of 355.
    if (getParent() != nullptr) getParent()->reorderChild(this, int(winSize().height - (a.y + offset + 10)));
    runAction(engine::MoveTo::create(41.0f / 60, to));
    playAnimation(kAnimContest);
    showSkillCascadeForDefence(false);
}

void PlayerSprite_Skeleton::doMove(int code, const engine::Vec2& point, float secondsPerPoint) {
    // Measured before the base call, which starts the move away from this position.
    const float seconds = getPosition().distance(point) * secondsPerPoint;
    const bool quick = pGame != nullptr && pGame->isQuickAttack();
    hideHeldBall();
    PlayerSprite::doMove(code, point, secondsPerPoint);
    // No move starts the ball's dribble: the animation carries it.
    hideHeldBall();
    // iLeg is read after the base call and lowered by one, so leg 1 in moveAnimation stands for an
    // iLeg of 2 here.
    playAnimation(moveAnimation(code, heldBall() != nullptr, quick, seconds, iLeg - 1, attacks()));
}

void PlayerSprite_Skeleton::startMoveOther(MSG_GAMEINFO_RESPONSE* recordOfPossession) {
    PlayerSprite::startMoveOther(recordOfPossession);
    if (pGame != nullptr && pGame->isQuickAttack()) playAnimation(kAnimMove);
}

void PlayerSprite_Skeleton::doNormalMove() {
    PlayerSprite::doNormalMove();
    playAnimation(kAnimMove);
}

void PlayerSprite_Skeleton::moveByPointOther() {
    // Leg and ball are noted before the base call, so the tests below describe the leg now
    // starting whatever the base does to either.
    const int leg = iLeg;
    const bool holding = heldBall() != nullptr;
    PlayerSprite::moveByPointOther();
    if (leg != 2 || pScript == nullptr) return;
    const float seconds = pScript->fTimes[2];
    if (holding || attacks()) {
        // With the ball he must have turned before the shot that follows the leg.
        const float end = std::max(seconds - (holding ? 0.05f : 0.0f), 0.0f);
        runAction(engine::Sequence::create(engine::Delay::create(end),
                                           engine::Call::create(this, &PlayerSprite_Skeleton::doMoveEnd)));
        return;
    }
    const engine::Vec2 target = pScript->arrScreenPoint[3];
    // Wide means over 300 points from the middle and within 50 of height 276. In a window 960 wide
    // that is x below 180 or above 780, with y from 226 to 326.
    const bool wide = std::abs(target.x - winSize().width / 2) > 300 && std::abs(target.y - 276) <= 50;
    if (wide && pRecord != nullptr && attackIndex() == pRecord->arrPlayer[2]) {
        playAnimation(kAnimReach);
        runAction(engine::Sequence::create(engine::Delay::create(0.1f),
                                           engine::Call::create(this, &PlayerSprite_Skeleton::doHighHand)));
    }
}

void PlayerSprite_Skeleton::doMoveEnd() {
    // An attacker without the ball settles into the ready pose; the holder keeps his movement.
    if (attacks() && heldBall() == nullptr) playAnimation(kAnimReady);
    const float x = getPositionX();
    const float width = winSize().width;
    if (iCourt == 1) {
        // Half court: the 250 points next to the court's left edge. On the full court the turn
        // comes beyond 400 points from the middle, which in a window 960 wide means x below 80 or
        // above 880.
        if (x - (width - 960) / 2 < 250) {
            turnAround(-180);
            // releasePoint needs this to mirror the ball's offset. doShoot clears it after use,
            // and settleCourt clears it for players who did not shoot.
            bTurnedAtEnd = true;
        }
    } else if (std::abs(x - width / 2) > 400) {
        turnAround(-180 * float(iNowDirection));
        bTurnedAtEnd = true;
    }
}

float PlayerSprite_Skeleton::doPassByTime(int code, PlayerSprite* target, const engine::Vec2& point, float seconds) {
    const float flight = PlayerSprite::doPassByTime(code, target, point, seconds);
    showLooseBall();
    const float d = float(iNowDirection);
    if (code == 100 || code == 101) {
        // The pass animation replaces the card's tilt, the only action the
        // pass left on the player.
        stopAllActions();
        playAnimation(kAnimPass);
    } else if (code == 102) {
        // A short nudge of 10 degrees and back, which leaves the rotation as it was.
        runAction(engine::Sequence::create(engine::RotateBy::create(0.05f, 10 * d),
                                           engine::RotateBy::create(0.05f, -10 * d)));
    }
    return flight;
}

void PlayerSprite_Skeleton::doSendBallPass() {
    PlayerSprite* target = nullptr;
    // The index is checked against both the script's count and kMaxTargets before arrTarget is
    // read. The receiver is looked up ahead of the base call, so he is the target of this pass
    // even if that call moves the index on.
    if (pScript != nullptr && pGame != nullptr && iTargetIdx >= 0 && iTargetIdx < pScript->iTargetNum &&
        iTargetIdx < EditorSprite::kMaxTargets)
        target = pGame->getPlayer(kTeamPlayerBase + pScript->arrTarget[iTargetIdx]);
    if (auto* receiver = dynamic_cast<PlayerSprite_Skeleton*>(target)) receiver->playAnimation(kAnimMove);
    PlayerSprite::doSendBallPass();
    playAnimation(kAnimMove);
}

// Settings for the ball's flight in place of the base's. The two layup leads are changed for 3010
// alone; other codes keep the defaults of ShotFlight.
PlayerSprite::ShotFlight PlayerSprite_Skeleton::shotFlight(int code) const {
    ShotFlight flight;
    flight.blockDelay = 0;
    if (code == 3010) {
        flight.layupLead = -20;
        flight.layupRimLead = 50;
    }
    flight.dunkDropsIn = true;
    flight.halfCourtRimGap = 1;
    return flight;
}

void PlayerSprite_Skeleton::placeReleasedBall(int code, engine::Node* ball) {
    // For 3021 the released ball is put just below the basket point; for other codes it stays
    // where it was released.
    if (code == 3021) ball->setPosition(getShootPoint() - engine::Vec2(0, 10));
}

// Called by the shot timers. The hidden ball is moved to the hand's release point and shown before
// the base launches it, so that the flight starts from there. The turn flag is cleared last
// because releasePoint still reads it.
void PlayerSprite_Skeleton::doShoot() {
    if (engine::Node* ball = heldBall()) {
        ball->setPosition(releasePoint(iActionCode, iNowDirection, bTurnedAtEnd, ball->getPosition()));
        ball->setVisible(true);
    }
    PlayerSprite::doShoot();
    showLooseBall();
    bTurnedAtEnd = false;
}

void PlayerSprite_Skeleton::doRebound() {
    record("doRebound");
    if (pGame == nullptr || pRecord == nullptr) return;
    engine::Node* ball = pGame->getChildByTag(kTagBall);
    const int rebounder = pRecord->iExtraPlayer;
    // The record counts from the attacking side, so the side's offset is added and wrapped. Five a
    // side with side 1 attacking, index 7 becomes 12 % 10 = 2. An index of 2 * iTeamSize or more
    // means no catcher.
    auto* catcher = rebounder < 2 * iTeamSize
                        ? dynamic_cast<PlayerSprite_Skeleton*>(pGame->getPlayer(
                              kTeamPlayerBase + (rebounder + iTeamSize * pGame->getAttackSide()) % (2 * iTeamSize)))
                        : nullptr;
    SoundUtil::shareSoundUtil()->playEffectMusic("sound_bound.mp3");
    if (ball == nullptr || catcher == nullptr) return;  // nobody to catch it: the scene's watchdog ends the possession
    const engine::Vec2 start = ball->getPosition();
    // Aims 30 points above the top of the catcher, to meet him in his jump.
    const engine::Vec2 target(catcher->getPositionX(), catcher->getPositionY() + catcher->getContentSize().height + 30);
    // Both control points lie 50 points above the higher end, one over each end, which makes the
    // ball arch up before it drops to the catcher.
    const float peak = std::max(start.y, target.y) + 50;
    const float seconds = reboundFlightTime(start.distance(target), iCourt == 1);
    const engine::BezierConfig curve{target, engine::Vec2(start.x, peak), engine::Vec2(target.x, peak)};
    if (iCourt == 1)
        ball->runAction(engine::Parallel::create(engine::BezierTo::create(seconds, curve), engine::ScaleTo::create(seconds, 1)));
    else
        ball->runAction(engine::BezierTo::create(seconds, curve));
    catcher->doReboundJump(catcher->armature());
    if (iCourt == 1 && catcher->getPositionX() - (winSize().width - 960) / 2 < 300) catcher->turnAround(-180);
    // The catch comes when the ball arrives, where the jump animation's hands are.
    GameClass* game = pGame;
    // The callback keeps the tag and looks the player up again at the catch, so one who has left
    // the game by then is skipped.
    const int tag = catcher->getTag();
    ball->runAction(engine::Sequence::create(engine::Delay::create(seconds), engine::Call::create([game, tag, ball] {
        if (PlayerSprite* p = game->getPlayer(tag)) p->doGetRebound(ball);
    })));
}

void PlayerSprite_Skeleton::doGetRebound(engine::Node* ball) {
    record("doGetRebound");
    addSkillEffect(9);
    iActionCode = 7003;
    stopAllActions();
    GameClass* game = pGame;
    // Queued before the ball is checked, so the game hears of the rebound after half a second even
    // when there is no ball to take.
    runAction(engine::Sequence::create(engine::Delay::create(0.5f), engine::Call::create([game] {
                                           if (game != nullptr) game->reboundCaught();
                                       }),
                                       engine::Delay::create(0.1f)));
    // The ball is taken only while it still hangs directly on the game; one that is already in
    // someone's hands stays there.
    if (ball == nullptr || pGame == nullptr || ball->getParent() != pGame) return;
    iBallState = kHeldLow;
    addBasket(ball);
    hideHeldBall();
}

// Plays the block and gives the ball to this player. The attack changes sides after 31/60 s, timed
// by the ball if there is one and by the player himself otherwise, so it happens in both cases.
void PlayerSprite_Skeleton::doCloseOver() {
    record("doCloseOver");
    if (pGame == nullptr) return;
    stopAllActions();
    playAnimation(kAnimBlock);
    iBallState = kHeldHigh;
    engine::Node* ball = findBall();
    GameClass* game = pGame;
    const float travel = 31.0f / 60;
    if (ball != nullptr) {
        addBasket(ball);
        if (auto* basket = dynamic_cast<BasketSprite*>(ball)) basket->addStar();
        ball->setVisible(false);
        const float w = getContentSize().width;
        // The path starts and ends at the low hand position and arches towards a point 40 above
        // the player. The ball is hidden meanwhile; what counts is the callback at the end.
        const engine::BezierConfig curve{getLocationByState(kHeldLow), engine::Vec2(w / 2, getContentSize().height + 40),
                                         getLocationByState(kHeldLow)};
        ball->runAction(engine::Sequence::create(engine::BezierTo::create(travel, curve), engine::Call::create([game] {
            game->chgAttackTeamByOther();
        })));
    } else {
        runAction(engine::Sequence::create(engine::Delay::create(travel),
                                           engine::Call::create([game] { game->chgAttackTeamByOther(); })));
    }
    iBallState = kHeldLow;
    floatText("盖帽");
    SoundUtil::shareSoundUtil()->playEffectMusic("sound_closeover.mp3");
    showSkillCascadeForDefence(true);
}

void PlayerSprite_Skeleton::doSteal() {
    playAnimation(kAnimSteal);
    PlayerSprite::doSteal();
    // Hidden after the base call, so that a ball it puts in his hands does not show beside the one
    // in the animation.
    hideHeldBall();
}

// Reads iActionCode, so performAction must have settled the code before this timed step runs.
void PlayerSprite_Skeleton::dunkChgOrder() {
    if (getParent() != nullptr) getParent()->reorderChild(this, dunkOrder(iActionCode, winSize().height));
}

// A player keeps the form he has: a figure is replaced by a figure, and a flat card is left to the
// base class.
void PlayerSprite_Skeleton::doTurnPlayer(const MSG_GAMECARD_INFO& card) {
    if (armature() != nullptr)
        doTurnPlayerOther(card);
    else
        PlayerSprite::doTurnPlayer(card);
}

// Prepares both teams for a new start: a turn left over from a leg without a shot would otherwise
// mirror the next release, and a dunk's fixed drawing order would persist.
void PlayerSprite_Skeleton::settleCourt(GameClass& game) {
    for (int j = 0; j < 2 * game.getTeamSize(); ++j) {
        auto* player = dynamic_cast<PlayerSprite_Skeleton*>(game.getPlayer(kTeamPlayerBase + j));
        if (player == nullptr) continue;  // a quarter can open before its players come on
        player->bTurnedAtEnd = false;
        player->doChgOrderNormal();
    }
}
