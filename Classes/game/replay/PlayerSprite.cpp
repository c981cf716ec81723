/*
 * Plays one player's part in a replayed basketball possession as timed actions on a sprite.
 * startMoveOther has buildStepList turn the script's action codes into calls and waits, then runs
 * them as one sequence; the called methods read the script at iStep, iLeg and iTargetIdx and move
 * these on, so list and counters must stay in step. The ball is a node tagged kTagBall that
 * travels between a player and the scene: looseBall hands it to the scene, addBasket puts it in a
 * hand, and iBallState tells where it is held. doAction leads through performAction to playShot,
 * whose sequences call doShoot to release the ball and endOfShot to report to the scene. What
 * follows the release depends on the result in pRecord. Most lengths and angles are multiplied by
 * iNowDirection, so one set of numbers serves both directions.
 */
#include "game/replay/PlayerSprite.h"

#include <algorithm>
#include <cstdio>

#include "actions/Actions.h"
#include "career/CareerPlayerItem.h"
#include "app/GameConstants.h"
#include "director/Director.h"
#include "game/replay/BasketSprite.h"
#include "game/dev/EditorSprite.h"
#include "game/replay/GameClass.h"
#include "game/replay/TeamGameDate.h"
#include "label/TextLabel.h"
#include "net/records/MatchRecords.h"
#include "platform/FileUtils.h"
#include "platform/Value.h"
#include "public/toolkit/GameUtil.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/tables/SkillDes.h"
#include "public/toolkit/SoundUtil.h"
#include "public/toolkit/TextFormat.h"
#include "widgets/ParticleSystem.h"

namespace {

// The player table of the design data.
constexpr int kPlayerTable = 1;
// Model type that gets the career frame and a CareerPlayerItem figure in place of a portrait
// picture.
constexpr int kCareerType = 255;
// About 0.76. The clothes are a child of the portrait and shrink with it, so they need no scale of
// their own.
constexpr float kPortraitScale = 25.0f / 33.0f;
constexpr float kCareerScale = 0.22f;
constexpr float kCareerLift = 15;
constexpr float kTurnSeconds = 0.2f;
// Both faces of doTurnPlayer make two such turns, so the order changes at 0.5 s and the flip is
// over at 1 s.
constexpr float kFlipHalfSeconds = 0.5f;
// Counted from the end of the flip: checkTurnOn runs 3 s after doTurnPlayer began.
constexpr float kFlipSettleSeconds = 2;
// Seconds taken off a run that is followed by a steal, so that doSteal is called while the others
// are still on that leg.
constexpr float kStealShortening = 0.35f;
constexpr float kPassFloorSpeed = 200;  // points per second a pass may fly no slower than
constexpr int kSkillFromBench = 1;

// The codes 0 to 2 are moves and are tested by isMove. doMove treats kDribble to kRun as one
// range, so 2003 and 2004 fall inside it too; a new code between them would also start the bounce.
enum Code {
    kPass = 100, kBouncePass = 101, kDribble = 2000, kSlowDribble = 2001, kFastDribble = 2002, kRun = 2005,
    kPause = 5000, kInbound = 7000, kInboundReceiver = 7001, kSend = 7002, kSteal = 7004
};

// The time column of the action table: the length the step list reserves
// for an action. The inbound rows are what the builder charges them.
struct ActionTime {
    int code;
    float seconds;
};
// A code without a row, such as the shots from 3000 on, costs no time in getActionTime.
constexpr ActionTime kActionTimes[] = {
    {100, 0.3f}, {101, 0.6f}, {2003, 0.48f}, {2004, 0.6f}, {7000, 0.51f}, {7001, 0.71f}, {7002, 0.3f}, {7004, 0.1f},
};

// Longer than the 0.2 s run in moveToSendPoint, so the passer stands at his spot before he takes
// the ball.
constexpr float kInboundWalk = 0.3f;
constexpr float kInboundTake = 0.01f;
// Covers the pass of doSendBallPass: 0.05 s of start delay and 0.2 s of flight, so the catch falls
// within the wait.
constexpr float kInboundPass = 0.3f;
constexpr float kInboundCharge = 0.51f;  // the builder's charge, though the waits add up to 0.61
constexpr float kReceiverWait = 0.71f;
constexpr float kSendWait = 0.3f;
// Not added to the leg's running time, unlike the waits of the other codes.
constexpr float kStealWait = 0.2f;

// The three values are handled alike. The speed of a move comes from arrSpeed or fTimes, not from
// its code.
bool isMove(int code) {
    return code >= 0 && code <= 2;
}

engine::Size winSize() {
    return engine::Director::getInstance()->getWinSize();
}

using textformat::formatted;

}  // namespace

PlayerSprite* PlayerSprite::createWithMsg(const MSG_GAMECARD_INFO& card, int direction, bool host) {
    return engine::createInitialised<PlayerSprite>(
        [&](PlayerSprite* p) { return p->initWith(card, direction, host, false); });
}

PlayerSprite* PlayerSprite::createThreeWithMsg(const MSG_GAMECARD_INFO& card, int direction, bool host) {
    return engine::createInitialised<PlayerSprite>(
        [&](PlayerSprite* p) { return p->initWith(card, direction, host, true); });
}

PlayerSprite* PlayerSprite::spriteWithFile(const std::string& file) {
    return engine::createInitialised<PlayerSprite>([&](PlayerSprite* p) { return p->initWithFile(file); });
}

// Sets the values that depend on the court before the card is built, since createCard reads
// iNowDirection to mirror the picture. iDunkHeight is how far below the basket the player's
// position ends in a layup or a running dunk.
bool PlayerSprite::initWith(const MSG_GAMECARD_INFO& card, int direction, bool host, bool halfCourt) {
    if (!Sprite::init()) return false;
    iNowDirection = direction;
    iCourt = halfCourt ? 1 : 0;
    iTeamSize = halfCourt ? 3 : 5;
    iDunkHeight = halfCourt ? 200 : 180;
    return initWithMsg(card, host);
}

bool PlayerSprite::initWithMsg(const MSG_GAMECARD_INFO& card, bool host) {
    // Must come before createCard, because addPortrait reads bHost to decide on the clothes.
    bHost = host;
    engine::Node* face = createCard(card);
    if (face == nullptr) return false;
    addChild(face, 0, kTagFace);
    // The hand positions, the bounce and the ball's path in a shot are worked out from this size,
    // so a face of another size moves them all.
    setContentSize(face->getContentSize());
    return true;
}

// Returns null only when the frame picture cannot be made. A missing figure or portrait leaves the
// bare frame, and an absent table falls back to the null value.
engine::Node* PlayerSprite::createCard(const MSG_GAMECARD_INFO& card) {
    const engine::Value* table = PlayerAttributeUtils::sharePlist(kPlayerTable);
    const engine::Value& model =
        table != nullptr ? table->objectForKey(std::to_string(card.modelId)) : engine::Value::null();
    const int resid = model.objectForKey("resid").intValue();
    const bool career = model.objectForKey("type").intValue() == kCareerType;
    // Flips the figure, portrait and clothes but not the frame they sit on.
    const bool mirrored = iNowDirection == 1;

    engine::Sprite* frame =
        engine::Sprite::create(formatted(career ? "gcard_career_%d.png" : "gcard_%d.png", card.color));
    if (frame == nullptr) return nullptr;
    const engine::Size size = frame->getContentSize();
    if (career) {
        CareerPlayerItem* figure =
            CareerPlayerItem::createWithInfo(PlayerAttributeUtils::getCareerPlayerInfo(&card),
                                             CareerPlayerItem::kModeMatchCard);
        if (figure != nullptr) {
            figure->setScale(kCareerScale);
            figure->setPosition(size.width / 2, size.height / 2 + kCareerLift);
            figure->setFlipX(mirrored);
            frame->addChild(figure);
        }
    } else {
        addPortrait(frame, resid, resid, mirrored);
    }
    // Half of the frame's own size, which the player takes over as its content size in
    // initWithMsg.
    frame->setPosition(size.width / 2, size.height / 2);
    return frame;
}

// resid chooses the portrait and kit the clothes laid over it; createCard passes the same number
// for both.
void PlayerSprite::addPortrait(engine::Sprite* frame, int resid, int kit, bool mirrored) const {
    engine::Sprite* portrait = engine::Sprite::create(formatted("mplayer_%d.pvr.ccz", resid));
    if (portrait == nullptr) portrait = engine::Sprite::create("mcard_player_1.png");
    if (portrait == nullptr) return;
    const engine::Size size = frame->getContentSize();
    portrait->setScale(kPortraitScale);
    portrait->setPosition(size.width / 2, size.height / 2);
    portrait->setFlipX(mirrored);
    frame->addChild(portrait);
    const std::string clothes = formatted("clothes_%d.png", kit);
    // Only the bHost team wears the overlay. Testing for the file first makes a model without
    // clothes an ordinary case.
    if (bHost && engine::FileUtils::getInstance()->isFileExist(clothes)) {
        if (engine::Sprite* over = engine::Sprite::create(clothes)) {
            // The overlay is placed in the portrait's own space, corner on corner, and so follows
            // its scale and position.
            over->setAnchorPoint(engine::Vec2(0, 0));
            over->setPosition(0, 0);
            over->setFlipX(mirrored);
            portrait->addChild(over);
        }
    }
}

float PlayerSprite::getActionTime(int code) {
    for (const ActionTime& row : kActionTimes)
        if (row.code == code) return row.seconds;
    return 0;
}

// Seconds per point, so a larger value is slower: 300 points take 0.6 s at 0.002 and 1.8 s at
// 0.006. Any other code gives 0, which makes a move immediate.
float PlayerSprite::getMoveSpeed(int code) {
    switch (code) {
    case kSlowDribble: return 0.004f;
    case kFastDribble: return 0.002f;
    case kRun: return 0.006f;
    default: return 0;
    }
}

// Walks the codes once while t sums the time used since the last move and leg counts the moves.
// Each move gets what is left of its leg: with fTimes[0] at 2.0 and a pause of 0.5 before it, the
// run lasts 1.5. That rest is written back to the script, so a second pass over the same fTimes
// would subtract the pauses again.
std::vector<PlayerSprite::TimedStep> PlayerSprite::buildStepList(EditorSprite& script, const TargetPoint& targetPoint,
                                                                 ActionTimes actionTimes) {
    std::vector<TimedStep> steps;
    float t = 0;
    int leg = 0;
    int target = 0;
    int delay = 0;
    const int count = std::min(script.iActNum, EditorSprite::kMaxCodes);
    for (int i = 0; i < count; ++i) {
        const int code = script.arrAct[i];
        if (isMove(code)) {
            // Everything since the last move is charged to this one, so the
            // leg ends on its duration; a steal that follows needs its step
            // before the leg's end. A script has three legs: a move beyond
            // them has nowhere to run and takes no time.
            float rest = 0;
            if (leg < EditorSprite::kLegs) {
                rest = script.fTimes[leg] - t;
                // With 1.5 s left the run is given 1.15 s, and the steal's call comes right after
                // it.
                if (i + 1 < count && script.arrAct[i + 1] == kSteal) rest -= kStealShortening;
                // Pauses and actions longer than the leg leave a run of no length, never a
                // negative wait.
                rest = std::max(rest, 0.0f);
                // moveByPointOther derives its speed from this value and doPassByOrderOther its
                // flight time, so both must see the shortened leg.
                script.fTimes[leg] = rest;
            }
            steps.push_back({StepCall::MoveByPoint, rest});
            ++leg;
            t = 0;
        } else if (code == kPause) {
            // A pause beyond the delay array still gets its step, with no waiting time, so that
            // iStep keeps pace.
            const float pause = delay < EditorSprite::kMaxCodes ? script.arrDelay[delay] : 0;
            ++delay;
            steps.push_back({StepCall::AddActionStep, pause});
            t += pause;
        } else if (code == kPass || code == kBouncePass) {
            const float passTime = actionTimes(code);
            if (leg < EditorSprite::kLegs && target < script.iTargetNum && target < EditorSprite::kMaxTargets) {
                // Time left in the leg after what has already been used and the pass's own charge.
                // Without room no wait is added.
                const float room = script.fTimes[leg] - (t + passTime);
                engine::Vec2 to;
                const int tag = kTeamPlayerBase + script.arrTarget[target];
                // Asks for the receiver's point at the end of this same leg. A receiver without a
                // script answers false, and the pass then goes out without a wait.
                if (room > 0 && leg + 1 < EditorSprite::kPoints && targetPoint && targetPoint(tag, leg + 1, to)) {
                    const float distance = script.arrScreenPoint[leg].distance(to);
                    // A ball slower than the floor speed waits first, so that
                    // ball and receiver arrive together at the leg's end.
                    if (distance / room < kPassFloorSpeed) {
                        // The 0.1 s allows for the start of the pass. For 300 points and 2 s of
                        // room the speed would be 150, so the wait is 2 - (1.5 + 0.1) = 0.4 s. For
                        // 390 points the sum is 2.05 s, and the wait is cut to 0.
                        const float wait = std::max(room - (distance / kPassFloorSpeed + 0.1f), 0.0f);
                        if (wait > 0) {
                            steps.push_back({StepCall::Wait, wait});
                            t += wait;
                        }
                    }
                }
            }
            steps.push_back({StepCall::PassByOrder, passTime});
            // Counted even if no receiver was found, as doPassByOrderOther also moves iTargetIdx
            // on in that case.
            ++target;
            t += passTime;
        } else if (code == kInbound) {
            // One code becomes three calls, of which only doSendBallPass advances iStep.
            // moveToSendPoint and addBasket must leave the counters alone, or the later codes are
            // read from the wrong place.
            steps.push_back({StepCall::MoveToSendPoint, kInboundWalk});
            steps.push_back({StepCall::AddBasket, kInboundTake});
            steps.push_back({StepCall::SendBallPass, kInboundPass});
            ++target;
            t += kInboundCharge;
        } else if (code == kInboundReceiver) {
            // The receiver merely waits; addActionStep is called to move iStep past the code.
            steps.push_back({StepCall::AddActionStep, kReceiverWait});
            t += kReceiverWait;
        } else if (code == kSend) {
            steps.push_back({StepCall::SendBallPass, kSendWait});
            t += kSendWait;
        } else if (code == kSteal) {
            steps.push_back({StepCall::Steal, kStealWait});
        } else {
            const float time = actionTimes(code);
            steps.push_back({StepCall::ActionByOrder, time});
            t += time;
        }
    }
    return steps;
}

// Keeps the calls in the order they were made, many with the code, index or trigger they worked
// on.
void PlayerSprite::record(const std::string& call) {
    calls_.push_back(call);
}

// With side 0 a bHost player attacks: true is compared with false and gives false. With side 1 the
// same player defends. Without a scene nobody counts as defending.
bool PlayerSprite::isDefending() const {
    if (pGame == nullptr) return false;
    // Side 0: the second team (bHost) attacks.
    return bHost == (pGame->getAttackSide() == 1);
}

bool PlayerSprite::holdsBall() const {
    return getChildByTag(kTagBall) != nullptr;
}

float PlayerSprite::turnSeconds() const {
    return kTurnSeconds;
}

// Half a turn whose sense follows iNowDirection. Callers use reverse() of the same action to turn
// back, so both ways take equally long.
engine::Action* PlayerSprite::turnAction() const {
    return engine::OrbitTurn::create(turnSeconds(), 1, 0, 0, 180.0f * float(iNowDirection), 0, 0);
}

// Clears what is left of the last possession, then builds and starts the new timetable. The record
// is kept by pointer and read until the possession ends, so it has to live that long.
void PlayerSprite::startMoveOther(MSG_GAMEINFO_RESPONSE* recordOfPossession) {
    setRotation(0);
    bDrift = false;
    // Undoes the turn that doNormalMove gave a defender. Without the flag, a player who had not
    // turned would be turned the wrong way.
    if (bTurned) {
        if (engine::Action* turn = turnAction()) runAction(turn->reverse());
        bTurned = false;
    }
    // The old list goes before the counters are reset; a late call from it would move them on and
    // shift the new script.
    removeChildByTag(kTagSteps, true);
    pRecord = recordOfPossession;
    iStep = iTargetIdx = iDelayIdx = iLeg = 0;
    if (pScript == nullptr) return;

    const GameClass* game = pGame;
    // Looks the receiver up by tag and reads his screen points, so the step list can time a pass
    // without knowing about the scene.
    const TargetPoint targetPoint = [game](int tag, int leg, engine::Vec2& point) {
        PlayerSprite* receiver = game != nullptr ? game->getPlayer(tag) : nullptr;
        if (receiver == nullptr || receiver->pScript == nullptr || leg < 0 || leg >= EditorSprite::kPoints)
            return false;
        point = receiver->pScript->arrScreenPoint[leg];
        return true;
    };
    // addBasket leaves iBallState alone when the ball is already there, so the inbound passer's
    // state is set here.
    const bool inbound = std::any_of(pScript->arrAct, pScript->arrAct + std::min(pScript->iActNum, 100),
                                     [](int code) { return code == kInbound; });
    if (inbound) iBallState = kHeldSide;
    const std::vector<TimedStep> steps = buildStepList(*pScript, targetPoint, actionTimes());

    std::vector<engine::Action*> actions;
    for (const TimedStep& step : steps) {
        void (PlayerSprite::*call)() = nullptr;
        switch (step.call) {
        // A wait has no call and must not touch iStep, since no code in the script belongs to it.
        case StepCall::Wait: break;
        case StepCall::MoveByPoint: call = &PlayerSprite::moveByPointOther; break;
        case StepCall::AddActionStep: call = &PlayerSprite::addActionStep; break;
        case StepCall::PassByOrder: call = &PlayerSprite::doPassByOrderOther; break;
        case StepCall::MoveToSendPoint: call = &PlayerSprite::moveToSendPoint; break;
        case StepCall::AddBasket: call = &PlayerSprite::addBasket; break;
        case StepCall::SendBallPass: call = &PlayerSprite::doSendBallPass; break;
        case StepCall::Steal: call = &PlayerSprite::doSteal; break;
        case StepCall::ActionByOrder: call = &PlayerSprite::doActionByOrderOther; break;
        }
        // The call comes before its delay: a step acts at the start of its time, and the delay
        // holds back the next one.
        if (call != nullptr) actions.push_back(engine::Call::create(this, call));
        actions.push_back(engine::Delay::create(step.wait));
    }
    // The list runs on a child node because doAction and doPassByTime call stopAllActions on the
    // player, which would otherwise end his own timetable. doSteal stops this node on purpose.
    engine::Node* runner = engine::Node::create();
    if (runner == nullptr) return;
    addChild(runner, 0, kTagSteps);
    if (engine::Sequence* sequence = engine::Sequence::create(actions)) runner->runAction(sequence);
}

// Runs one leg of the scripted possession in the time that buildStepList left for it, starting
// from wherever the player now stands.
void PlayerSprite::moveByPointOther() {
    // A move beyond the last leg goes nowhere but is still counted, so that the codes after it are
    // read from their own place.
    if (pScript == nullptr || iLeg >= EditorSprite::kLegs) {
        ++iStep;
        ++iLeg;
        return;
    }
    const bool started = pGame != nullptr && pGame->isQuarterStarted();
    if (isDefending() && started) {
        // Defenders face their own basket for the first leg and turn back for the second.
        if (iLeg == 0) {
            if (engine::Action* turn = turnAction()) runAction(turn);
        } else if (iLeg == 1) {
            if (engine::Action* turn = turnAction()) runAction(turn->reverse());
        }
    }
    if (iLeg == 2 && pRecord != nullptr && pGame != nullptr) {
        // For a defender this gives the same range whichever side attacks: on the full court place
        // 7 with side 0 gives 7, and place 2 with side 1 gives 2 + 5 = 7. Hence there is no wrap
        // here, unlike in attackIndex.
        const int help = getTag() - kTeamPlayerBase + iTeamSize * pGame->getAttackSide();
        if (pRecord->arrPlayer[3] != MSG_GAMEINFO_RESPONSE::kNobody && help == pRecord->arrPlayer[3]) {
            // Tried in this order; the first trigger for which the player has a skill ends the
            // search.
            for (int trigger : {27, 28, 30, 3})
                if (addSkillEffect(trigger)) break;
        }
    }
    // Point 0 is the start, so leg n ends at point n + 1.
    const engine::Vec2 point = pScript->arrScreenPoint[iLeg + 1];
    const float distance = getPosition().distance(point);
    // Turns the leg's time into a speed for the real distance: 240 points in 1.2 s give 0.005. A
    // player already on the point gets 0, which also avoids dividing by zero.
    const float perPoint = distance > 0 ? pScript->fTimes[iLeg] / distance : 0;
    ++iStep;
    ++iLeg;
    doMove(kRun, point, perPoint);
}

void PlayerSprite::doMove(int code, const engine::Vec2& point) {
    doMove(code, point, getMoveSpeed(code));
}

// Starts a run and, if the ball is in hand, its bounce. kDribble bounces on the spot, while the
// other dribble codes and kRun also move the player.
void PlayerSprite::doMove(int code, const engine::Vec2& point, float secondsPerPoint) {
    iActionCode = code;
    auto* ball = dynamic_cast<BasketSprite*>(getChildByTag(kTagBall));
    // Ends the previous bounce or carry, which would otherwise pull the ball against the new one.
    if (ball != nullptr) ball->stopAllActions();
    if (code == kDribble) iBallState = kDribbling;
    if (code == kSlowDribble || code == kFastDribble || code == kRun) {
        iBallState = kDribbling;
        // Stops the earlier run by its tag only, so a turn that is under way is not cut off.
        stopActionByTag(kTagMove);
        const float seconds = getPosition().distance(point) * secondsPerPoint;
        if (engine::Action* move = engine::MoveTo::create(seconds, point)) {
            move->setTag(kTagMove);
            runAction(move);
        }
    }
    if (iActionCode >= kDribble && iActionCode <= kRun && ball != nullptr) {
        const float w = getContentSize().width;
        // A third of the way in from one edge at the height of the feet, mirrored with the
        // direction: for a width of 90 it is x 30 for direction 1 and x 60 otherwise.
        const engine::Vec2 floor(iNowDirection == 1 ? w / 3 : 2 * w / 3, 0);
        // Players start every dribble with the run's bounce.
        ball->doAction(kRun, floor, getLocationByState(kHeldSide));
    }
}

// Ball positions in the player's own space. For a width of 100 and direction 1, kHeldLow is at x
// 10 and kHeldSide at x 90; the other direction swaps them. An unlisted state gives the middle of
// the card.
engine::Vec2 PlayerSprite::getLocationByState(int state) const {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    const bool right = iNowDirection == 1;
    switch (state) {
    case kHeldLow: return right ? engine::Vec2(10, h / 2) : engine::Vec2(w - 10, h / 2);
    case kHeldSide: return right ? engine::Vec2(w - 10, h / 2) : engine::Vec2(10, h / 2);
    case kHeldHigh: return right ? engine::Vec2(w / 3, h - 20) : engine::Vec2(2 * w / 3, h - 20);
    default: return engine::Vec2(w / 2, h / 2);
    }
}

// Direction 1 shoots at x 140 and the other at x 820, so a step towards the basket has an x of
// minus iNowDirection in the shots below. On the half court both teams share one basket.
engine::Vec2 PlayerSprite::getShootPoint() const {
    if (iCourt == 1) return GameUtil::getPointByMid(389, 498);
    return iNowDirection == 1 ? GameUtil::getPointByMid(140, 410) : GameUtil::getPointByMid(820, 410);
}

void PlayerSprite::moveToSendPoint() {
    const engine::Size win = winSize();
    // The half-court spot is laid out on a 960 by 720 field about the window's middle: at that
    // size it is (900, 130). On the full court the spot lies 430 points behind the middle as the
    // player faces.
    const engine::Vec2 spot = iCourt == 1 ? engine::Vec2(win.width / 2 - 480 + 900, win.height / 2 - 360 + 130)
                                          : engine::Vec2(win.width / 2 + 430.0f * float(iNowDirection),
                                                         win.height / 2 - 100);
    stopActionByTag(kTagMove);
    if (engine::Action* move = engine::MoveTo::create(0.2f, spot)) {
        move->setTag(kTagMove);
        runAction(move);
    }
}

// Makes sure the player has a visible ball. One already in hand keeps its place and state; only a
// new one sets iBallState.
void PlayerSprite::addBasket() {
    if (engine::Node* ball = getChildByTag(kTagBall)) {
        ball->setVisible(true);
        return;
    }
    BasketSprite* ball = BasketSprite::spriteWithFile(BasketSprite::kPicture);
    if (ball == nullptr) return;
    ball->setPosition(getContentSize().width - 20, getContentSize().height / 2);
    addChild(ball, 1, kTagBall);
    iBallState = kHeldSide;
}

// Lets the player drift with the court until startMoveOther or a shot ends it. A defender is
// turned first, and bTurned remembers this for startMoveOther.
void PlayerSprite::doNormalMove() {
    if (isDefending()) {
        if (engine::Action* turn = turnAction()) runAction(turn);
        bTurned = true;
    }
    bDrift = true;
}

// Flips the card over to another player's. Both faces turn at the same time, half a turn apart,
// and chgOrder exchanges them when the old one is edge-on.
void PlayerSprite::doTurnPlayer(const MSG_GAMECARD_INFO& card) {
    engine::Node* old = getChildByTag(kTagFace);
    engine::Node* face = createCard(card);
    // Both faces must exist before anything is changed, so a card that cannot be built leaves the
    // old one standing.
    if (old == nullptr || face == nullptr) return;
    removeChildByTag(kTagNewFace, true);  // a flip still under way gives way to this one
    bFaceSwapped = false;
    oldFace_ = old;
    addChild(face, -1, kTagNewFace);
    const float worldX = convertToWorldSpace(old->getPosition()).x;
    // The angle at which the card is seen edge-on: 90 degrees in the middle of the window and
    // 0.076 more for each point to the right, so 97.6 at 100 points.
    const float theta = (worldX - winSize().width / 2) * 0.076f + 90;
    old->stopAllActions();
    // The turns give a start angle and a change: from 0 by theta, then from theta by 180 - theta,
    // which ends at 180 with the old face removed.
    old->runAction(engine::Sequence::create(
        engine::OrbitTurn::create(kFlipHalfSeconds, 1, 0, 0, theta, 0, 0),
        engine::Call::create(this, &PlayerSprite::chgOrder),
        engine::OrbitTurn::create(kFlipHalfSeconds, 1, 0, theta, 180 - theta, 0, 0),
        engine::RemoveFromParent::create()));
    // Runs from 180 to 360, half a turn ahead of the old face throughout. Both sequences call
    // chgOrder at 0.5 s, so the swap does not depend on which one is updated first.
    face->runAction(engine::Sequence::create(
        engine::OrbitTurn::create(kFlipHalfSeconds, 1, 0, 180, theta, 0, 0),
        engine::Call::create(this, &PlayerSprite::chgOrder),
        engine::OrbitTurn::create(kFlipHalfSeconds, 1, 0, theta + 180, 180 - theta, 0, 0),
        engine::Delay::create(kFlipSettleSeconds), engine::Call::create(this, &PlayerSprite::checkTurnOn)));
}

void PlayerSprite::chgOrder() {
    // The second of the two calls must do nothing, or it would handle an exchange that is already
    // finished.
    if (bFaceSwapped) return;
    bFaceSwapped = true;
    engine::Node* face = getChildByTag(kTagNewFace);
    if (oldFace_ != nullptr && oldFace_->getParent() == this) {
        // The old face gives up its tag while it turns away, so that a search for kTagFace finds
        // the new one from here on.
        oldFace_->setTag(engine::kInvalidTag);
        reorderChild(oldFace_, 0);
    }
    if (face != nullptr) {
        reorderChild(face, 1);
        face->setTag(kTagFace);
    }
    oldFace_ = nullptr;
}

// Shows the substitute's skill once the flip has settled. Places 5 to 9 are the first team and
// read card 1 to 5, places 0 to 4 the second team: place 7 reads the first team's card 3, place 2
// the second team's card 3.
void PlayerSprite::checkTurnOn() {
    if (pGame == nullptr) return;
    const int j = getTag() - kTeamPlayerBase;
    if (j < 0 || j > 9) return;
    const bool firstTeam = j >= 5;
    const TeamGameDate* team = pGame->getTeamDate(firstTeam);
    if (team == nullptr) return;
    const int card = team->cardAt(firstTeam ? j - 4 : j + 1);
    if (card > 4) addSkillEffect(kSkillFromBench);
}

// Runs with each frame and keeps the stacking, half-court size and drift in line with the
// position. The order is touched only for running and dribbling codes, so the one set by
// dunkChgOrder holds during a shot.
void PlayerSprite::draw() {
    const float h = winSize().height;
    const float y = getPositionY();
    if (iActionCode == kSlowDribble || iActionCode == kFastDribble || iActionCode == kRun) {
        // Players on the rim line are drawn in front of the rim pieces (H - 275, H - 277).
        const int depth = (y >= 274 && y <= 278) ? 274 : int(y);
        // Lower on the screen means further in front. With a height of 720, y 276 counts as 274
        // and gives 446, above the rim pieces at 445 and 443; y 300 gives 420, behind them.
        const int z = int(h - float(depth));
        if (getParent() != nullptr && getZOrder() != z) setZOrder(z);
        // Players shrink towards the far end of the half court: at height 720, y 360 gives 0.8,
        // and from y 72 downwards the limit of 1.2 applies.
        if (iCourt == 1) setScale(std::min((h - y) / h + 0.3f, 1.2f));
    }
    if (bDrift && pGame != nullptr) {
        const int side = pGame->getAttackSide();
        const int q = pGame->getQuarter() <= 1 ? 1 : -1;
        // 1.8 points per frame, not per second. The sign changes with the attacking side and once
        // more from quarter 2 on.
        setPositionX(getPositionX() - 1.8f * float(1 - 2 * side) * float(q));
    }
}

// Plays arrCode rather than arrAct: waits come from distances, speeds and the fixed table instead
// of fTimes. Starting it removes a list that is already running.
void PlayerSprite::startMove() {
    removeChildByTag(kTagSteps, true);
    iStep = iTargetIdx = iDelayIdx = iLeg = 0;
    if (pScript == nullptr) return;
    std::vector<engine::Action*> actions;
    int leg = 0;
    int pause = 0;
    // The waits follow the same order as the calls, with leg and pause counted here and not by the
    // called methods.
    for (int i = 0; i < pScript->iCodeNum && i < EditorSprite::kMaxCodes; ++i) {
        const int code = pScript->arrCode[i];
        if (isMove(code)) {
            float wait = 0;
            if (leg < EditorSprite::kLegs)
                wait = pScript->arrPoint[leg].distance(pScript->arrPoint[leg + 1]) *
                       EditorSprite::secondsPerPoint(pScript->arrSpeed[leg]);
            ++leg;
            actions.push_back(engine::Call::create(this, &PlayerSprite::moveByPoint));
            actions.push_back(engine::Delay::create(wait));
        } else if (code == kPause) {
            actions.push_back(engine::Delay::create(pause < EditorSprite::kMaxCodes ? pScript->arrDelay[pause] : 0));
            ++pause;
        } else {
            const bool pass = code >= kPass && code <= 102;
            actions.push_back(engine::Call::create(this, pass ? &PlayerSprite::doPassByOrder
                                                              : &PlayerSprite::doActionByOrder));
            actions.push_back(engine::Delay::create(getActionTime(code)));
        }
    }
    engine::Node* runner = engine::Node::create();
    if (runner == nullptr) return;
    addChild(runner, 0, kTagSteps);
    if (engine::Sequence* sequence = engine::Sequence::create(actions)) runner->runAction(sequence);
}

// Speeds 0, 1 and 2 become kRun, kSlowDribble and kFastDribble, and anything else runs as kRun.
// The run's length comes from getMoveSpeed, while startMove takes its wait from
// EditorSprite::secondsPerPoint, so a change to one has to be matched in the other.
void PlayerSprite::moveByPoint() {
    if (pScript == nullptr || iLeg >= EditorSprite::kLegs) return;
    static const int kCodes[3] = {kRun, kSlowDribble, kFastDribble};
    const int speed = pScript->arrSpeed[iLeg];
    const int code = speed >= 0 && speed <= 2 ? kCodes[speed] : kRun;
    const engine::Vec2 point = pScript->arrScreenPoint[iLeg + 1];
    ++iLeg;
    ++iStep;
    doMove(code, point);
}

// Records the code and counts the step, without moving anything. A step outside the script is
// recorded as -1.
void PlayerSprite::doActionByOrder() {
    const int code = pScript != nullptr && iStep >= 0 && iStep < pScript->iCodeNum ? pScript->arrCode[iStep] : -1;
    record("doActionByOrder " + std::to_string(code));
    ++iStep;
}

void PlayerSprite::doPassByOrder() {
    record("doPassByOrder " + std::to_string(iTargetIdx));
    ++iTargetIdx;
    ++iStep;
}

// Its one task is to move iStep past a code that merely waits; the waiting itself is the delay
// after the call.
void PlayerSprite::addActionStep() {
    record("addActionStep");
    ++iStep;
}

// ---- the single actions ----------------------------------------------------------

namespace {

constexpr int kJumpShot = 3000;
constexpr int kFadeaway = 3001;
constexpr int kFloater = 3002;
// Played as a jump shot, but iActionCode keeps this code so that doShoot can hand the ball to the
// blocker.
constexpr int kBlockedShot = 3003;
constexpr int kLayup = 3010;
constexpr int kEuroStep = 3011;
constexpr int kTomahawk = 3020;
constexpr int kReverseDunk = 3021;
constexpr int kWindmill = 3022;
constexpr int kStandingDunk = 3023;
constexpr int kStandingReverse = 3024;
// Lies inside the range of isShot but outside that of isDunk, which ends at 3028.
constexpr int kThreePointer = 3029;
constexpr int kContest = 3030;
constexpr int kRebound = 7003;
constexpr int kLob = 102;
constexpr int kTagSpin = 4321;
// In points. A defender further from the shooter than this does not jump.
constexpr float kContestReach = 150;
constexpr float kTextRise = 30;
constexpr float kTextSeconds = 0.5f;

bool isShot(int code) {
    return code >= kJumpShot && code <= kThreePointer;
}
bool isDunk(int code) {
    return code >= kTomahawk && code <= 3028;
}
bool isLayup(int code) {
    return code >= kLayup && code <= 3019;
}

void playEffect(const char* file) {
    SoundUtil::shareSoundUtil()->playEffectMusic(file);
}

// Takes twice the given seconds, down and up again: squash(0.07) lasts 0.14 s, the figure that
// playDunk and the contest use to line up their second sequence.
engine::Action* squash(float seconds, float scaleY) {
    return engine::Sequence::create(engine::ScaleTo::create(seconds, 1, scaleY), engine::ScaleTo::create(seconds, 1, 1));
}

// Also takes twice the given seconds, and ends at the angle it began with.
engine::Action* lean(float angle, float seconds) {
    return engine::Sequence::create(engine::RotateBy::create(seconds, angle), engine::RotateBy::create(seconds, -angle));
}

// The seven rows of the skill-level colours (level 1 shows no burst).
engine::RgbaF skillColour(int level) {
    // Levels outside 1 to 7 are pulled to the nearest row, so the table is not read beyond its
    // ends.
    const int row = std::max(1, std::min(level, 7)) - 1;
    const engine::Rgb& c = arrQualityRGB[row];
    return engine::RgbaF(float(c.r) / 255, float(c.g) / 255, float(c.b) / 255, 1);
}

}  // namespace

// The player's number as the record counts it, attackers first: on the full court place 7 with
// side 1 gives (7 + 5) % 10 = 2, and place 2 with side 0 also gives 2.
int PlayerSprite::attackIndex() const {
    const int j = getTag() - kTeamPlayerBase;
    const int side = pGame != nullptr ? pGame->getAttackSide() : 0;
    return (j + iTeamSize * side) % (2 * iTeamSize);
}

// Moves iStep on before acting, and also when the step is outside the script, where nothing is
// played.
void PlayerSprite::doActionByOrderOther() {
    const int code = pScript != nullptr && iStep >= 0 && iStep < pScript->iActNum ? pScript->arrAct[iStep] : -1;
    record("doActionByOrderOther " + std::to_string(code));
    ++iStep;
    if (code >= 0) doAction(code);
}

void PlayerSprite::doAction() {
    doAction(iActionCode);
}

// Last call of the Euro step. iActionCode is still kEuroStep at this point, so doAction does not
// show a second skill for the same shot.
void PlayerSprite::doActionByNShoot1() {
    doAction(kLayup);
}

// Starts a single action: stops what the player and ball are doing, shows at most one skill for a
// shot, then plays the movement. Without a ball only a contest goes on.
void PlayerSprite::doAction(int code) {
    const int previous = iActionCode;
    // A blocked shot keeps its code through later calls here, because doShoot decides by it
    // whether the blocker gets the ball.
    if (previous != kBlockedShot) iActionCode = code;
    stopAllActions();
    engine::Node* ball = heldBall();
    if (ball != nullptr) ball->stopAllActions();
    if (ball == nullptr && code != kContest) return;
    if (isShot(code) && previous != kEuroStep && previous != kThreePointer) {
        const bool quick = pGame != nullptr && pGame->isQuickAttack();
        auto shows = [&](int trigger) { return addSkillEffect(trigger); };
        // The tests stand in order of priority, and the first skill shown ends the chain. A
        // tomahawk outside a quick attack tries 18, 12, 13, 20 and 5, and then 29 as the last
        // resort.
        bool shown = (quick && shows(7)) || (code == kThreePointer && shows(26)) ||
                     ((code == kJumpShot || code == kFadeaway) && (shows(28) || shows(14))) ||
                     (code == kThreePointer && shows(15)) ||
                     ((code == kJumpShot || code == kFadeaway || code == kThreePointer) && shows(19)) ||
                     (code >= kTomahawk && code <= kWindmill && shows(18)) ||
                     ((code == kFloater || (code >= kTomahawk && code <= kWindmill)) && shows(12)) ||
                     ((code == kLayup || code == kEuroStep || (code >= kTomahawk && code <= kWindmill)) && shows(13)) ||
                     (code > kFadeaway && code != kThreePointer && shows(20)) || shows(5);
        if (!shown) addSkillEffect(29);
    }
    performAction(code);
}

// The dribble moves 2003 and 2004 use the ball without a test, so callers must have checked that
// one is held, as doAction does.
void PlayerSprite::performAction(int code) {
    engine::Node* ball = heldBall();
    const float w = getContentSize().width;
    const float d = float(iNowDirection);
    switch (code) {
    case 2003:
    case 2004: {
        iBallState = kDribbling;
        const bool behind = code == 2004;
        const engine::Vec2 low = behind ? engine::Vec2(w / 2 + d * (w / 2 - 10), 10) : engine::Vec2(w / 2, 10);
        const engine::Vec2 via = getLocationByState(behind ? kHeldSide : kHeldLow);
        auto* basket = dynamic_cast<BasketSprite*>(ball);
        // Down, across, a short rest, and back: 4 times 0.07 and 0.1 make 0.38 s, which fits into
        // the 0.48 and 0.6 s of the time table.
        ball->runAction(engine::Sequence::create(
            engine::MoveTo::create(0.07f, low),
            engine::Call::create([basket] { if (basket) basket->chgToBack(); }),
            engine::MoveTo::create(0.07f, via), engine::Delay::create(0.1f), engine::MoveTo::create(0.07f, low),
            engine::Call::create([basket] { if (basket) basket->chgToFont(); }),
            engine::MoveTo::create(0.07f, getLocationByState(kHeldSide))));
        if (behind)
            runAction(engine::Sequence::create(engine::RotateBy::create(0.05f, 5 * d), engine::Delay::create(0.35f),
                                               engine::RotateBy::create(0.05f, -5 * d)));
        return;
    }
    case kBlockedShot:
    // All share the jump shot's movement. iActionCode keeps the real code, and doShoot works from
    // that.
    case kThreePointer: playShot(kJumpShot); return;
    case kStandingDunk:
        // Has to be set before playShot, as playDunk reads the flag and clears it at once.
        bStandDunk = true;
        playShot(kTomahawk);
        return;
    case kStandingReverse:
        bStandDunk = true;
        playShot(kReverseDunk);
        return;
    case kEuroStep:
        // Path and turn both last 0.45 s, and the turns of -80, 100 and -20 degrees add up to 0.
        // The layup starts when both are finished.
        runAction(engine::Sequence::create(
            engine::Parallel::create(
                engine::Sequence::create(engine::MoveBy::create(0.15f, engine::Vec2(-10 * d, -20)),
                                         engine::MoveBy::create(0.3f, engine::Vec2(-10 * d, 40))),
                engine::Sequence::create(engine::OrbitTurn::create(0.15f, 1, 0, 0, -80 * d, 0, 0),
                                         engine::OrbitTurn::create(0.15f, 1, 0, -80 * d, 100 * d, 0, 0),
                                         engine::OrbitTurn::create(0.15f, 1, 0, 20 * d, -20 * d, 0, 0))),
            engine::Call::create(this, &PlayerSprite::doActionByNShoot1)));
        return;
    case kContest: {
        PlayerSprite* attacker = nullptr;
        // An attacker's number is below the team size, so adding the side's offset cannot run past
        // the last player and needs no wrap.
        if (pGame != nullptr && pRecord != nullptr && pRecord->arrPlayer[0] < iTeamSize)
            attacker = pGame->getPlayer(kTeamPlayerBase + pRecord->arrPlayer[0] + iTeamSize * pGame->getAttackSide());
        if (attacker == nullptr || attacker->getPosition().distance(getPosition()) > kContestReach) return;
        // Set again here because doAction does not replace the code of a blocked shot.
        iActionCode = kContest;
        runAction(engine::Sequence::create(squash(0.07f, 0.85f),
                                           engine::MoveBy::create(0.4f, engine::Vec2(-30 * d, 50)),
                                           engine::MoveBy::create(0.1f, engine::Vec2(0, -50)), squash(0.07f, 0.85f)));
        // Starts after the 0.14 s of the squash and lasts until 0.64 s, the moment the jump comes
        // back to the floor.
        runAction(engine::Sequence::create(engine::Delay::create(0.14f), engine::RotateBy::create(0.1f, -10 * d),
                                           engine::Delay::create(0.3f), engine::RotateBy::create(0.1f, 10 * d)));
        showSkillCascadeForDefence(false);
        return;
    }
    case kSteal:
        // Just a short lunge. Taking the ball and ending the possession is done by doSteal.
        iActionCode = kSteal;
        runAction(engine::MoveBy::create(0.1f, engine::Vec2(20 * d, -20)));
        return;
    default:
        if (isShot(code)) playShot(code);
        return;
    }
}

// ---- shots -----------------------------------------------------------------------

float PlayerSprite::readyShoot(int code) {
    // Brings the ball up for the shot and returns how long the body must wait for it. The ball
    // drops to the floor, goes to the side, rests and rises; the returned time covers the drop and
    // the way to the side. With t 0.1, height 120 and the ball at y 60, the drop takes 0.1 and the
    // result is 0.2.
    float t = 0.1f;
    if (code == kTomahawk || code == kReverseDunk) t = 0.05f;
    if (code == kFadeaway || code == kFloater || code == kLayup) t = 0.02f;
    engine::Node* ball = heldBall();
    if (ball == nullptr) {
        addBasket();
        ball = heldBall();
        if (ball == nullptr) return 0;
    }
    // A ball already held high needs no gathering, so the body starts at once.
    if (iBallState != kDribbling && iBallState != kHeldLow && iBallState != kHeldSide) return 0;
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    const float d = float(iNowDirection);
    const float y = ball->getPositionY();
    const engine::Vec2 sidePoint(w / 2 - d * w / 2, h / 2);
    std::vector<engine::Action*> steps;
    float gather = t;
    if (y >= 0.1f) {
        // The drop takes t for a fall from half the card's height and in proportion otherwise. A
        // card without height would divide by zero and gets 0.
        const float drop = h > 0 ? t * y / (h / 2) : 0;
        steps.push_back(engine::MoveTo::create(drop, engine::Vec2(w / 2, 0)));
        gather = t * (1 + (h > 0 ? y / (h / 2) : 0));
    }
    steps.push_back(engine::MoveTo::create(t, sidePoint));
    steps.push_back(engine::Delay::create(t));
    // The tomahawk carries the ball back over 0.5 s, as long as the dunk's approach. The windmill
    // leaves it at the side, because playSwing moves it later.
    if (code == kTomahawk)
        steps.push_back(engine::EaseOut::create(engine::MoveTo::create(0.5f, engine::Vec2(w / 2 + d * w / 2 - 30 * d, h)), 2));
    else if (code == kWindmill)
        steps.push_back(engine::PlaceAt::create(engine::Vec2(w / 2 - d * w / 2, h / 2)));
    else
        steps.push_back(engine::EaseOut::create(
            engine::MoveTo::create(code == kReverseDunk ? 1.0f : t, engine::Vec2(w / 2 - d * w / 2, h - 10)), 2));
    ball->runAction(engine::Sequence::create(steps));
    // Set at once, before the ball has arrived, so that a second call does not gather it again.
    iBallState = kHeldHigh;
    return gather;
}

void PlayerSprite::endOfShot() {
    if (pGame != nullptr) pGame->chgAttackTeam(this, this);
}

// Builds the body's movement for a shot. doShoot is called at the top, while the ball is still in
// the hand, and endOfShot comes last in the sequence, after the landing part.
void PlayerSprite::playShot(int code) {
    const float d = float(iNowDirection);
    const engine::Vec2 basket = getShootPoint();
    auto call = [this](void (PlayerSprite::*method)()) { return engine::Call::create(this, method); };
    switch (code) {
    case kJumpShot: {
        const float gather = readyShoot(code);
        runAction(engine::Sequence::create(
            engine::Delay::create(gather), squash(0.1f, 0.8f),
            engine::EaseOut::create(engine::MoveBy::create(0.3f, engine::Vec2(0, 50)), 2), call(&PlayerSprite::doShoot),
            lean(-20 * d, 0.05f), engine::MoveBy::create(0.3f, engine::Vec2(0, -50)), call(&PlayerSprite::endOfShot)));
        return;
    }
    // Moves away from the basket in three steps of 50 points, one before the release and two after
    // it. cushion runs beside this sequence, whose 0.25 s wait holds the fall back meanwhile.
    case kFadeaway: {
        const float gather = readyShoot(code);
        runAction(engine::Sequence::create(
            engine::Delay::create(gather), squash(0.05f, 0.8f), engine::RotateBy::create(0, 20 * d),
            engine::MoveBy::create(0.3f, engine::Vec2(50 * d, 50)), call(&PlayerSprite::doShoot), lean(-20 * d, 0.05f),
            call(&PlayerSprite::cushion), engine::Delay::create(0.25f),
            engine::MoveBy::create(0.3f, engine::Vec2(50 * d, -50)), engine::MoveBy::create(0.4f, engine::Vec2(50 * d, 0)),
            call(&PlayerSprite::endOfShot)));
        return;
    }
    case kFloater:
        // The returned time is not used: body and ball start together in this quick shot.
        readyShoot(code);
        runAction(engine::Sequence::create(
            squash(0.05f, 0.8f), engine::EaseOut::create(engine::MoveBy::create(0.3f, engine::Vec2(-50 * d, 30)), 2),
            call(&PlayerSprite::doShoot), lean(-20 * d, 0.05f), engine::MoveBy::create(0.3f, engine::Vec2(-30 * d, -30)),
            call(&PlayerSprite::endOfShot)));
        return;
    case kLayup:
        // The jump aims at fixed points below the basket, so the layup arrives there from any
        // distance. dunkChgOrder comes before the release, to have the stacking right near the
        // rim.
        readyShoot(code);
        runAction(engine::Sequence::create(
            squash(0.05f, 0.8f),
            engine::EaseOut::create(engine::MoveTo::create(0.3f, engine::Vec2(basket.x, basket.y - 100)), 2),
            call(&PlayerSprite::dunkChgOrder), call(&PlayerSprite::doShoot), lean(-20 * d, 0.05f),
            engine::MoveTo::create(0.3f, engine::Vec2(basket.x, basket.y - float(iDunkHeight))),
            call(&PlayerSprite::endOfShot)));
        return;
    case kTomahawk:
    case kReverseDunk:
    case kWindmill: playDunk(code, readyShoot(code)); return;
    case 3026:
    // These dunks begin from the hand as it is, with neither gathering nor wait. 3028 is the
    // windmill in this form.
    case 3027: playDunk(code, 0); return;
    case 3028: playDunk(kWindmill, 0); return;
    default: return;
    }
}

// Runs two sequences side by side, one for the path and one for turning and release. They share
// the same start of gather plus 0.14 s, so a change of length in one has to be checked against the
// other.
void PlayerSprite::playDunk(int code, float gather) {
    const float d = float(iNowDirection);
    const engine::Vec2 basket = getShootPoint();
    const bool standing = bStandDunk;
    // Cleared straight away so that the next dunk is a running one again.
    bStandDunk = false;
    const engine::Vec2 start = getPosition();
    auto call = [this](void (PlayerSprite::*method)()) { return engine::Call::create(this, method); };
    const bool far = code == 3026 || code == 3027;
    const engine::Vec2 approach =
        far ? engine::Vec2(basket.x + 100 * d, basket.y - 100) : engine::Vec2(basket.x + 70 * d, basket.y - 80);
    const engine::Vec2 rim = code == kWindmill ? engine::Vec2(basket.x + 20 * d, basket.y - float(iDunkHeight))
                                               : engine::Vec2(basket.x + 30 * d, basket.y - float(iDunkHeight));

    std::vector<engine::Action*> moves{engine::Delay::create(gather), squash(0.07f, 0.85f), call(&PlayerSprite::dunkChgOrder)};
    if (standing) {
        moves.push_back(engine::EaseOut::create(engine::MoveBy::create(0.5f, engine::Vec2(0, 100)), 2));
        moves.push_back(engine::Delay::create(0.1f));
        // Returns to the stored place and not by an offset, so the player lands precisely where he
        // stood.
        moves.push_back(engine::MoveTo::create(0.1f, start));
    } else {
        moves.push_back(engine::EaseOut::create(engine::MoveTo::create(0.5f, approach), 2));
        moves.push_back(engine::Delay::create(0.1f));
        moves.push_back(engine::MoveTo::create(code == kWindmill ? 0.3f : 0.1f, rim));
        moves.push_back(engine::MoveBy::create(0.5f, engine::Vec2(-50 * d, 0)));
    }
    // The windmill reports at the end of its path, gather + 1.54 s. Its body sequence would
    // already be over at gather + 0.98 s, while the player is still sliding away.
    if (code == kWindmill) moves.push_back(call(&PlayerSprite::endOfShot));
    runAction(engine::Sequence::create(moves));

    // 0.14 s is the length of the squash at the start of the path.
    std::vector<engine::Action*> body{engine::Delay::create(gather + 0.14f)};
    // The turn, lean and rest take 0.5 s here against 0.6 s for the tomahawk and windmill, so this
    // ball leaves the hand 0.1 s sooner.
    if (code == kReverseDunk) {
        body.push_back(engine::OrbitTurn::create(0.1f, 1, 0, 0, 180 * d, 0, 0));
        body.push_back(engine::RotateBy::create(0.3f, 10 * d));
        body.push_back(engine::Delay::create(0.1f));
    } else if (code == kWindmill) {
        body.push_back(engine::RotateBy::create(0.1f, 5 * d));
        body.push_back(engine::Delay::create(0.4f));
        body.push_back(engine::Delay::create(0.1f));
    } else {
        if (code == 3027) body.push_back(engine::OrbitTurn::create(0.3f, 1, 0, 0, 180 * d, 0, 0));
        body.push_back(engine::RotateBy::create(0.5f, 20 * d));
        body.push_back(engine::Delay::create(0.1f));
    }
    // Has to come before doShoot and the lean back, so that the ghost image appears at the moment
    // of the release.
    body.push_back(call(&PlayerSprite::addPhantom));
    body.push_back(call(&PlayerSprite::doShoot));
    body.push_back(engine::RotateBy::create(0.1f, -20 * d));
    body.push_back(squash(0.07f, 0.85f));
    if (code != kWindmill) body.push_back(call(&PlayerSprite::endOfShot));
    runAction(engine::Sequence::create(body));
    // The ball swings in the hand 0.6 s into the dunk, with or without a gather.
    if (code == kWindmill) playSwing(gather + 0.6f);
}

void PlayerSprite::playSwing(float after) {
    engine::Node* ball = heldBall();
    if (ball == nullptr) return;
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    const float d = float(iNowDirection);
    // The end point comes first, followed by the two control points; the same order holds for the
    // other curves here.
    const engine::BezierConfig curve{engine::Vec2(w / 2, h), engine::Vec2(w / 2 + d * w / 2 + 50 * d, -50),
                             engine::Vec2(w / 2 + d * w / 2, h - 20)};
    ball->runAction(engine::Sequence::create(engine::Delay::create(after), engine::BezierTo::create(0.2f, curve)));
}

// Releases the ball into the scene and starts its flight; the recorded result picks the ending. A
// made shot drops through and vanishes, a miss leads to doRebound, and a blocked one goes to the
// defender. The parts run as separate sequences on the ball, so that their times overlap.
void PlayerSprite::doShoot() {
    engine::Node* held = heldBall();
    if (held == nullptr || pGame == nullptr) return;
    // Taken from iActionCode and not from the movement played, since three-pointers and blocked
    // shots both use the jump shot.
    const int code = iActionCode;
    const float d = float(iNowDirection);
    // 10000 keeps the ball in front of the players until crossBasketry puts it at the rim's depth.
    engine::Node* ball = looseBall(held, 10000);
    if (ball == nullptr) return;
    placeReleasedBall(code, ball);
    const ShotFlight style = shotFlight(code);
    iBallState = kReleased;
    // Without a record the shot counts as missed.
    const int result = pRecord != nullptr ? pRecord->iResult : MSG_GAMEINFO_RESPONSE::kResultMissed;
    const bool half = iCourt == 1;
    engine::Vec2 target = getShootPoint();
    if (result == MSG_GAMEINFO_RESPONSE::kResultMissed) {
        bool left = false;
        if (half && pRecord != nullptr) {
            const int rebounder = pRecord->iExtraPlayer;
            if (PlayerSprite* r = pGame->getPlayer(kTeamPlayerBase + (rebounder + iTeamSize * pGame->getAttackSide()) %
                                                                        (2 * iTeamSize)))
                left = r->getPositionX() < 330;
        }
        // A miss aims beside the basket and 22 points above it. On the half court it goes left
        // when the rebounder stands left of x 330, so the ball bounces towards him.
        target = target + (half && left ? engine::Vec2(-25, 22) : engine::Vec2(25 * d, 22));
    }
    // Spins without end; it stops when the ball is caught, since looseBall and addBasket stop its
    // actions, or when it is removed.
    ball->runAction(engine::Forever::create(engine::RotateBy::create(0.5f, 360)));
    const engine::Vec2 start = ball->getPosition();
    const bool dunk = isDunk(code);
    const bool layup = isLayup(code);
    const float lift = dunk ? (half ? 50.0f : 30.0f) : layup ? (half ? 60.0f : 40.0f) : 100.0f;
    const float flight = dunk ? 0.1f : 0.4f;
    // Height of both control points, so the curve itself stays below it. A jump shot from y 300 to
    // a basket at y 410 has them at 510.
    const float peak = std::max(start.y, target.y) + lift;
    const engine::BezierConfig curve{target, engine::Vec2(layup ? start.x + style.layupLead * d : start.x, peak),
                                     engine::Vec2(layup ? target.x + style.layupRimLead * d : target.x, peak)};
    std::vector<engine::Action*> steps;
    // The ball shrinks on its way to the half-court basket. doRebound brings it back to full size,
    // as does addBasket.
    if (half) steps.push_back(engine::Parallel::create(engine::BezierTo::create(flight, curve), engine::ScaleTo::create(flight, 0.75f)));
    else steps.push_back(engine::BezierTo::create(flight, curve));
    auto* basket = dynamic_cast<BasketSprite*>(ball);
    const engine::Size win = winSize();
    // On the full court this lies between the two rim pieces at H - 275 and H - 277, so the ball
    // passes behind one and in front of the other.
    const float rimZ = half ? win.height - target.y - style.halfCourtRimGap : win.height - 276;
    // Behind the rim, and on the full court a short drop under it.
    auto crossBasketry = [ball, rimZ, half, d] {
        if (ball->getParent() != nullptr) ball->getParent()->reorderChild(ball, int(rimZ));
        if (!half) ball->runAction(engine::MoveBy::create(0.1f, engine::Vec2(-5 * d, -40)));
    };
    if (dunk && result != MSG_GAMEINFO_RESPONSE::kResultMissed && style.dunkDropsIn) {
        crossBasketry();
        ball->runAction(engine::Sequence::create(
            engine::Delay::create(0.05f), engine::Call::create([basket] { if (basket != nullptr) basket->duckIn(); }),
            engine::Delay::create(0.15f), engine::RemoveFromParent::create()));
        // This dunk skips the flight, so the curve already in the list must not be started.
        steps.clear();
    } else if (result == MSG_GAMEINFO_RESPONSE::kResultMade) {
        steps.push_back(engine::Call::create([basket, dunk] {
            if (basket == nullptr) return;
            if (dunk) basket->duckIn();
            else basket->shootIn();
        }));
        if (!half) steps.push_back(engine::Delay::create(0.15f));
        steps.push_back(engine::RemoveFromParent::create());
        // The depth changes shortly before the ball arrives: at 0.35 s of a 0.4 s flight on the
        // full court, at 0.3 s on the half court. For a half-court dunk of 0.1 s that is at once.
        const float cross = std::max(flight - (half ? 0.1f : 0.05f), 0.0f);
        ball->runAction(engine::Sequence::create(engine::Delay::create(cross), engine::Call::create(crossBasketry)));
    } else if (result == MSG_GAMEINFO_RESPONSE::kResultMissed) {
        steps.push_back(engine::Call::create(this, &PlayerSprite::doRebound));
    } else if (code == kBlockedShot && result == MSG_GAMEINFO_RESPONSE::kResultBlocked && pRecord != nullptr) {
        // Turns the recorded number into a place: on the full court number 7 with side 1 gives (7
        // + 5) % 10 = 2. The blocker is looked up by tag only when the delay is over.
        const int defenderTag = kTeamPlayerBase + (pRecord->arrPlayer[2] + iTeamSize * pGame->getAttackSide()) % (2 * iTeamSize);
        GameClass* game = pGame;
        ball->runAction(engine::Sequence::create(engine::Delay::create(style.blockDelay), engine::Call::create([game, defenderTag] {
            if (PlayerSprite* blocker = game->getPlayer(defenderTag)) blocker->doCloseOver();
        })));
    }
    if (!steps.empty()) ball->runAction(engine::Sequence::create(steps));
    // Once the shot is released nobody drifts with the court any more.
    for (engine::Node* child : pGame->getChildren())
        if (auto* player = dynamic_cast<PlayerSprite*>(child)) player->bDrift = false;
}

// Only the reverse dunk shifts the ball, by half a card's width, because the body has been turned
// by 180 degrees before the release.
void PlayerSprite::placeReleasedBall(int code, engine::Node* ball) {
    if (code == kReverseDunk)
        ball->setPosition(ball->getPosition() + engine::Vec2(getContentSize().width / 2 * float(iNowDirection), 0));
}

// Takes the depth from where the feet end under the basket, not from the present height: with a
// window height of 720, a basket at y 410 and a dunk height of 180 it is 490. draw does not
// correct it during a shot.
void PlayerSprite::dunkChgOrder() {
    const engine::Vec2 basket = getShootPoint();
    if (getParent() != nullptr) setZOrder(int(winSize().height - (basket.y - float(iDunkHeight))));
}

// Adds a growing, fading copy of the card to the scene for 0.3 s. It uses the frame's texture
// alone; the portrait is a child of the frame and is not copied.
void PlayerSprite::addPhantom() {
    engine::Node* face = getChildByTag(kTagFace);
    auto* faceSprite = dynamic_cast<engine::Sprite*>(face);
    if (faceSprite == nullptr || getParent() == nullptr || faceSprite->getTexture() == nullptr) return;
    engine::Sprite* copy = engine::Sprite::createWithTexture(faceSprite->getTexture());
    if (copy == nullptr) return;
    // The position serves as a stopover: first in world coordinates, then converted into the
    // parent's.
    copy->setPosition(convertToWorldSpace(engine::Vec2(getContentSize().width / 2, getContentSize().height / 2)));
    copy->setPosition(getParent()->convertToNodeSpace(copy->getPosition()));
    copy->setRotation(10 * float(iNowDirection));
    getParent()->addChild(copy, int(winSize().height + 1));
    copy->runAction(engine::Sequence::create(
        engine::Parallel::create(engine::ScaleTo::create(0.3f, 3), engine::FadeOut::create(0.3f)),
        engine::RemoveFromParent::create()));
}

// Straightens the tilt of the fadeaway while the player is in the air. Its 0.4 s run beside the
// sequence that called it.
void PlayerSprite::cushion() {
    const float d = float(iNowDirection);
    runAction(engine::Sequence::create(engine::RotateBy::create(0.25f, -20 * d), engine::ScaleTo::create(0.05f, 1, 0.9f),
                                       engine::ScaleTo::create(0.05f, 1, 1), engine::RotateBy::create(0.05f, 5 * d)));
}

// ---- the ball between players -------------------------------------------------------

engine::Node* PlayerSprite::looseBall(engine::Node* ball, int z) {
    // Moves a ball from its holder into the scene without a visible jump and returns it. Without a
    // ball or scene it returns null and changes nothing.
    if (ball == nullptr || pGame == nullptr) return nullptr;
    engine::Node* holder = ball->getParent();
    // Must be read while the ball still hangs on its holder, whose place and turn decide where it
    // appears.
    const engine::Vec2 world = holder != nullptr ? holder->convertToWorldSpace(ball->getPosition()) : ball->getPosition();
    // Holds the ball while it has no parent; taking it off its holder could otherwise free it. The
    // release below leaves it to the scene.
    ball->retain();
    ball->stopAllActions();
    // The ball may itself be the scene's loose ball, as when a pass is stolen in flight. Taking it
    // off first keeps the next line from destroying it.
    if (holder != nullptr) ball->removeFromParent(false);
    pGame->removeChildByTag(kTagBall, true);  // an earlier loose ball (a shot still dropping) gives way
    ball->setPosition(pGame->convertToNodeSpace(world));
    pGame->addChild(ball, z, kTagBall);
    ball->release();
    return ball;
}

// The loose ball is looked for first; otherwise the first player found with one gives it.
engine::Node* PlayerSprite::findBall() const {
    if (pGame == nullptr) return nullptr;
    if (engine::Node* loose = pGame->getChildByTag(kTagBall)) return loose;
    for (engine::Node* child : pGame->getChildren())
        if (auto* player = dynamic_cast<PlayerSprite*>(child))
            if (engine::Node* ball = player->heldBall()) return ball;
    return nullptr;
}

// Puts a given ball into this player's hand. Callers set iBallState first, since it decides where
// the ball goes and whether it starts to bounce.
void PlayerSprite::addBasket(engine::Node* ball) {
    if (ball == nullptr) return;
    engine::Node* old = heldBall();
    // A player keeps one ball: another one still in his hand is removed, the same one stays.
    if (old != nullptr && old != ball) removeChildByTag(kTagBall, true);
    ball->retain();
    ball->stopAllActions();
    if (ball->getParent() != this) {
        if (ball->getParent() != nullptr) ball->removeFromParent(false);
        addChild(ball, 1, kTagBall);
    }
    ball->release();
    // Clears the turn from the spin and the smaller size of a half-court shot.
    ball->setRotation(0);
    ball->setScale(1);
    const int state = iBallState == kDribbling || iBallState == kHeldLow ? kHeldLow : iBallState;
    // Only the high and side states keep their own position; dribbling and the remaining states
    // are placed at kHeldLow.
    ball->setPosition(getLocationByState(state == kHeldHigh || state == kHeldSide ? state : kHeldLow));
    // A move to the present position in no time starts the bounce without shifting the player.
    if (iBallState == kDribbling) doMove(iActionCode, getPosition(), 0);
}

// Aims at the receiver's kHeldLow hand: with a width of 100, direction 1 and x 400 the ball goes
// to 400 - 50 + 10 = 360.
float PlayerSprite::doPass(int code, PlayerSprite* target) {
    if (target == nullptr) return 0;
    // Players stand on the middle of their card's bottom edge.
    const engine::Vec2 point = target->getPosition() - engine::Vec2(target->getContentSize().width / 2, 0) +
                               target->getLocationByState(kHeldLow);
    return doPass(code, target, point);
}

float PlayerSprite::doPass(int code, PlayerSprite* target, const engine::Vec2& point) {
    engine::Node* ball = heldBall();
    const engine::Vec2 from = ball != nullptr ? convertToWorldSpace(ball->getPosition()) : getPosition();
    const float distance = from.distance(point);
    // 1000 points a second, so a pass over 300 points flies 0.3 s.
    return doPassByTime(code, target, point, distance * 0.001f);
}

float PlayerSprite::doPassByTime(int code, PlayerSprite* target, const engine::Vec2& point, float seconds) {
    record("doPassByTime " + std::to_string(code));
    // Stops the passer's run, turn and lean. His timetable goes on, as it runs on the child tagged
    // kTagSteps.
    stopAllActions();
    const float d = float(iNowDirection);
    // Passer skills: the playmaker of an assisted possession once the play
    // has run two legs, any early pass of a quick attack.
    if (pRecord != nullptr && pRecord->iClientFlag == 1 && attackIndex() == pRecord->arrPlayer[1] && iLeg >= 2) {
        // Trigger 29 excludes the others; without it, 31 and 4 are both tried and both may be
        // shown.
        if (!addSkillEffect(29)) {
            addSkillEffect(31);
            addSkillEffect(4);
        }
    }
    if (iLeg < 1 && pGame != nullptr && pGame->isQuickAttack()) addSkillEffect(8);
    engine::Node* held = heldBall();
    if (held == nullptr || pGame == nullptr) return 0;
    const engine::Vec2 lowPoint = convertToWorldSpace(getLocationByState(kHeldLow));
    const engine::Vec2 sidePoint = convertToWorldSpace(getLocationByState(kHeldSide));
    engine::Node* ball = looseBall(held, int(winSize().height + 1));
    if (ball == nullptr) return 0;
    // The ball now belongs to the scene, so the passer's state has to say that his hands are
    // empty.
    iBallState = kNoBall;
    engine::Action* spin = engine::Forever::create(engine::RotateBy::create(0.5f, 360));
    if (spin != nullptr) {
        spin->setTag(kTagSpin);
        ball->runAction(spin);
    }
    GameClass* game = pGame;
    // The receiver is kept by tag and looked up again at the catch, so one who has left the scene
    // by then is simply not found.
    const int receiverTag = target != nullptr ? target->getTag() : engine::kInvalidTag;
    auto catchBy = [game, receiverTag, ball](int state, bool check) {
        return engine::Call::create([game, receiverTag, ball, state, check] {
            PlayerSprite* receiver = game->getPlayer(receiverTag);
            // If a steal or block has taken the ball from the scene in the meantime, the catch is
            // dropped.
            if (receiver == nullptr || ball->getParent() != game) return;
            // Must precede addBasket, which places the ball by this state.
            receiver->iBallState = state;
            receiver->addBasket(ball);
            if (check) receiver->checkAttackBefore();
        });
    };
    seconds = std::max(seconds, 0.0f);
    if (code == kBouncePass) {
        // The bounce is measured from where the passer stands, not from the
        // ball in his hands.
        const engine::Vec2 at = getPosition();
        const engine::Vec2 delta = point - at;
        // The bounce lies 65 percent of the way across and half of the way up: for a difference of
        // (200, 40) it is (130, 20) from the passer.
        const engine::Vec2 mid(at.x + 1.3f * (delta.x / 2), at.y + delta.y / 2);
        runAction(engine::Sequence::create(engine::RotateBy::create(0.1f, 10 * d), engine::Delay::create(0.2f),
                                           engine::RotateBy::create(0.05f, -10 * d)));
        // The ball spends 0.4 s at the hand before it flies, so the catch comes 0.4 s later than
        // the returned time.
        ball->runAction(engine::Sequence::create(engine::MoveTo::create(0.1f, game->convertToNodeSpace(sidePoint)),
                                                 engine::Delay::create(0.3f), engine::MoveTo::create(seconds / 2, mid),
                                                 engine::MoveTo::create(seconds / 2, point), catchBy(kHeldLow, true)));
        return seconds;
    }
    if (code == kLob) {
        const engine::Vec2 low = game->convertToNodeSpace(lowPoint);
        const engine::Vec2 side = game->convertToNodeSpace(sidePoint);
        ball->setPosition(low);
        // The control points of the arc lie 30 points above the higher of the two hands, so the
        // lob rises before it comes down to the receiver.
        const float top = std::max(side.y, point.y) + 30;
        const engine::BezierConfig wind{side, low - engine::Vec2(0, 50), side + engine::Vec2(50 * d, -50)};
        const engine::BezierConfig arc{point, engine::Vec2(side.x, top), engine::Vec2(point.x, top)};
        ball->runAction(engine::Sequence::create(engine::BezierTo::create(0.2f, wind),
                                                 engine::BezierTo::create(seconds, arc), catchBy(kHeldHigh, false)));
        return ball->getPosition().distance(point) * 0.001f;
    }
    runAction(lean(10 * d, 0.05f));
    ball->runAction(engine::Sequence::create(engine::Delay::create(0.05f), engine::MoveTo::create(seconds, point),
                                             catchBy(kHeldLow, true)));
    return seconds;
}

void PlayerSprite::doPassByOrderOther() {
    const int code = pScript != nullptr && iStep >= 0 && iStep < pScript->iActNum ? pScript->arrAct[iStep] : kPass;
    record("doPassByOrderOther " + std::to_string(iTargetIdx));
    PlayerSprite* target = nullptr;
    if (pScript != nullptr && pGame != nullptr && iTargetIdx >= 0 && iTargetIdx < pScript->iTargetNum &&
        iTargetIdx < EditorSprite::kMaxTargets)
        target = pGame->getPlayer(kTeamPlayerBase + pScript->arrTarget[iTargetIdx]);
    // Both counters move on before the early return, so a pass without a receiver does not shift
    // the codes and targets after it.
    ++iTargetIdx;
    ++iStep;
    if (target == nullptr || pScript == nullptr) return;
    engine::Vec2 point = target->getPosition();
    // The ball is led to where the receiver's current leg ends, not to where he stands now.
    if (target->pScript != nullptr && iLeg + 1 < EditorSprite::kPoints && iLeg + 1 >= 0)
        point = target->pScript->arrScreenPoint[iLeg + 1];
    point = point + engine::Vec2(float(target->iNowDirection) * target->getContentSize().width / 2,
                                 target->getContentSize().height / 2);
    // The flight is 0.1 s shorter than the leg's run, which covers the 0.05 s start of the pass: a
    // run of 1.2 s gives a flight of 1.1 s. After the last leg a fixed 0.2 s is used.
    const float seconds = iLeg >= 0 && iLeg < EditorSprite::kLegs ? pScript->fTimes[iLeg] - 0.1f : 0.2f;
    doPassByTime(code == kBouncePass ? kBouncePass : kPass, target, point, std::max(seconds, 0.05f));
}

// The inbound pass. It goes to where the receiver stands now, and its fixed 0.2 s fits into the
// wait that buildStepList gives it.
void PlayerSprite::doSendBallPass() {
    record("doSendBallPass " + std::to_string(iTargetIdx));
    PlayerSprite* target = nullptr;
    if (pScript != nullptr && pGame != nullptr && iTargetIdx >= 0 && iTargetIdx < pScript->iTargetNum &&
        iTargetIdx < EditorSprite::kMaxTargets)
        target = pGame->getPlayer(kTeamPlayerBase + pScript->arrTarget[iTargetIdx]);
    ++iTargetIdx;
    ++iStep;
    if (target == nullptr) return;
    const engine::Vec2 point =
        target->getPosition() + engine::Vec2(float(target->iNowDirection) * target->getContentSize().width / 2,
                                             target->getContentSize().height / 2);
    doPassByTime(kPass, target, point, 0.2f);
}

// Shows one skill as the ball is caught. 25 and 27 go first; trigger 2 is left for the recorded
// shooter once two legs have begun.
void PlayerSprite::checkAttackBefore() {
    if (addSkillEffect(25) || addSkillEffect(27)) return;
    if (pRecord != nullptr && attackIndex() == pRecord->arrPlayer[0] && iLeg >= 2) addSkillEffect(2);
}

// ---- rebounds, blocks and steals -----------------------------------------------------

void PlayerSprite::doRebound() {
    // Called on the shooter when a missed ball reaches the rim; sends it in an arc to the recorded
    // rebounder, who may be of either team.
    record("doRebound");
    if (pGame == nullptr || pRecord == nullptr) return;
    engine::Node* ball = pGame->getChildByTag(kTagBall);
    // Counted with the attackers first, like the other numbers in the record: 6 with side 1 on the
    // full court is place (6 + 5) % 10 = 1. A number beyond both teams means no catcher.
    const int rebounder = pRecord->iExtraPlayer;
    PlayerSprite* catcher =
        rebounder < 2 * iTeamSize
            ? pGame->getPlayer(kTeamPlayerBase + (rebounder + iTeamSize * pGame->getAttackSide()) % (2 * iTeamSize))
            : nullptr;
    playEffect("sound_bound.mp3");
    if (ball == nullptr || catcher == nullptr) return;  // nobody to catch it: the scene's watchdog ends the possession
    const engine::Vec2 start = ball->getPosition();
    // 30 points above the catcher's card, where his jump meets the ball.
    const engine::Vec2 target(catcher->getPositionX(), catcher->getPositionY() + catcher->getContentSize().height + 30);
    const float peak = std::max(start.y, target.y) + 50;
    // 200 points take 0.6 s, while 50 points are raised from 0.15 to 0.3 s. The lower limit also
    // keeps the delay below, seconds - 0.1, above zero.
    float seconds = std::max(start.distance(target) * 0.003f, 0.3f);
    if (iCourt == 1) seconds = std::min(seconds, 0.65f);
    const engine::BezierConfig curve{target, engine::Vec2(start.x, peak), engine::Vec2(target.x, peak)};
    std::vector<engine::Action*> flight{engine::BezierTo::create(seconds, curve)};
    if (iCourt == 1) flight = {engine::Parallel::create(engine::BezierTo::create(seconds, curve), engine::ScaleTo::create(seconds, 1))};
    ball->runAction(engine::Sequence::create(flight));
    GameClass* game = pGame;
    const int tag = catcher->getTag();
    // The catcher jumps 0.1 s before the ball arrives. doGetRebound waits another 0.1 s before it
    // takes the ball, so the catch falls at the end of the flight.
    ball->runAction(engine::Sequence::create(engine::Delay::create(seconds - 0.1f), engine::Call::create([game, tag, ball] {
        if (PlayerSprite* p = game->getPlayer(tag)) p->doGetRebound(ball);
    })));
}

void PlayerSprite::doGetRebound(engine::Node* ball) {
    record("doGetRebound");
    addSkillEffect(9);
    iActionCode = kRebound;
    stopAllActions();
    const float d = float(iNowDirection);
    GameClass* game = pGame;
    // Up for 0.3 s and down for 0.2 s with equal and opposite steps, so he lands where he stood;
    // reboundCaught is called on landing.
    runAction(engine::Sequence::create(
        engine::Parallel::create(engine::EaseOut::create(engine::MoveBy::create(0.3f, engine::Vec2(-20 * d, 80)), 2),
                                 engine::RotateBy::create(0.3f, 15 * d)),
        engine::Parallel::create(engine::MoveBy::create(0.2f, engine::Vec2(20 * d, -80)),
                                 engine::RotateBy::create(0.2f, -15 * d)),
        engine::Call::create([game] {
            if (game != nullptr) game->reboundCaught();
        }),
        engine::Delay::create(0.1f)));
    if (ball == nullptr) return;
    // Set before the delayed addBasket, which then puts the ball above the head and not at the
    // hip.
    iBallState = kHeldHigh;
    ball->runAction(engine::Sequence::create(engine::Delay::create(0.1f), engine::Call::create([this, ball] {
        // Does nothing if the ball is no longer loose by now.
        if (pGame == nullptr || ball->getParent() != pGame) return;
        addBasket(ball);
        const float w = getContentSize().width;
        const engine::BezierConfig carry{getLocationByState(kHeldLow), engine::Vec2(w / 2, getContentSize().height),
                                 getLocationByState(kHeldLow)};
        // Holds the ball high for 0.3 s while he comes down, then swings it over the card into the
        // low hand.
        ball->runAction(engine::Sequence::create(engine::Delay::create(0.3f), engine::BezierTo::create(0.1f, carry)));
        iBallState = kHeldLow;
    })));
}

// The blocker leaps up and back in 0.1 s, takes the ball and passes the attack on 0.4 s later.
// doShoot calls it through the ball's delayed action.
void PlayerSprite::doCloseOver() {
    record("doCloseOver");
    if (pGame == nullptr) return;
    const float d = float(iNowDirection);
    stopAllActions();
    runAction(engine::Sequence::create(
        engine::Parallel::create(engine::MoveBy::create(0.05f, engine::Vec2(-20 * d, 100)), engine::RotateBy::create(0.05f, -15)),
        engine::Parallel::create(engine::MoveBy::create(0.05f, engine::Vec2(20 * d, -100)), engine::RotateBy::create(0.05f, 15))));
    iBallState = kHeldHigh;
    // May still be the shot in flight. addBasket stops its actions, so the rest of the shot's
    // flight no longer runs.
    engine::Node* ball = findBall();
    GameClass* game = pGame;
    if (ball != nullptr) {
        addBasket(ball);
        if (auto* basket = dynamic_cast<BasketSprite*>(ball)) basket->addStar();
        const float w = getContentSize().width;
        const engine::BezierConfig curve{getLocationByState(kHeldLow), engine::Vec2(w / 2, getContentSize().height + 40),
                                 getLocationByState(kHeldLow)};
        ball->runAction(engine::Sequence::create(engine::BezierTo::create(0.4f, curve), engine::Call::create([game] {
            game->chgAttackTeamByOther();
        })));
    } else {
        // Without a ball to carry, the player runs the same 0.4 s wait, so that the possession
        // still ends.
        runAction(engine::Sequence::create(engine::Delay::create(0.4f),
                                           engine::Call::create([game] { game->chgAttackTeamByOther(); })));
    }
    iBallState = kHeldLow;
    floatText("盖帽");
    playEffect("sound_closeover.mp3");
    showSkillCascadeForDefence(true);
}

void PlayerSprite::doSteal() {
    record("doSteal");
    ++iStep;
    if (pGame == nullptr) return;
    // Stops the timetables of all players, this one included, so that no later run or pass of the
    // possession is carried out.
    for (engine::Node* child : pGame->getChildren())
        if (auto* player = dynamic_cast<PlayerSprite*>(child))
            if (engine::Node* steps = player->getChildByTag(kTagSteps)) steps->stopAllActions();
    iActionCode = kRun;
    const float h = getContentSize().height;
    const float d = float(iNowDirection);
    engine::Node* ball = findBall();
    GameClass* game = pGame;
    stopAllActions();
    if (ball != nullptr) {
        // Puts the ball into the scene first, so that its position is in the coordinates the
        // player moves in.
        ball = looseBall(ball, int(winSize().height));
        const engine::Vec2 at = ball->getPosition();
        setRotation(-30 * d);
        // Dives to a point below the ball that puts it 30 points above the middle of his card.
        runAction(engine::MoveTo::create(0.1f, engine::Vec2(at.x, at.y - h / 2 - 30)));
        if (getParent() != nullptr) setZOrder(int(winSize().height - (at.y - h / 2)));
        addBasket(ball);
        if (auto* basket = dynamic_cast<BasketSprite*>(ball)) basket->addStar();
    }
    // The lean is taken back after 0.1 s, when the dive ends, and the attack changes at 0.4 s.
    runAction(engine::Sequence::create(engine::Delay::create(0.1f), engine::RotateTo::create(0, 0), engine::Delay::create(0.3f),
                                       engine::Call::create([game] { game->chgAttackTeamByOther(); })));
    floatText("抢断");
    // One skill at most is shown, tried in the order 31, 26, 10.
    if (!addSkillEffect(31) && !addSkillEffect(26)) addSkillEffect(10);
    playEffect("sound_steal.mp3");
}

// Shared by contest and block; only a block tries 11 first. The recorded mode then narrows the
// choice: a block in mode 2 tries 11, 25, 23 and 16. Without a record the mode is -1 and fits none
// of them.
void PlayerSprite::showSkillCascadeForDefence(bool block) {
    const int mode = pRecord != nullptr ? pRecord->iPlayArg2 : -1;
    auto shows = [this](int trigger) { return addSkillEffect(trigger); };
    const bool shown = (block && shows(11)) || shows(25) || (mode == MSG_GAMEINFO_RESPONSE::kModeThreePointer && shows(22)) || (mode == 2 && shows(23)) ||
                       ((mode == 0 || mode == 1) && shows(24)) || ((mode == 10 || mode == 11) && shows(21)) ||
                       ((mode == 2 || mode == 10 || mode == 11) && shows(16)) ||
                       ((mode == MSG_GAMEINFO_RESPONSE::kModeThreePointer || mode == 0 || mode == 1) && shows(17));
    // Here both are tried, so two skills may appear together.
    if (!shown) {
        addSkillEffect(30);
        addSkillEffect(6);
    }
}

// The text hangs on the player's parent, not on him, so it neither turns nor moves with his jump.
// It rises 30 points in half a second and removes itself.
void PlayerSprite::floatText(const char* text) {
    engine::Node* parent = getParent();
    if (parent == nullptr) return;
    engine::TextLabel* label = engine::TextLabel::create(text, GameUtil::getTTF(), 30);
    if (label == nullptr) return;
    label->setColor(engine::Rgb::YELLOW);
    GameUtil::createStroke(label, engine::Rgb(255, 0, 0), false, 2);
    label->setPosition(getPositionX(), getPositionY() + getContentSize().height / 2 + 40);
    parent->addChild(label, 2000);
    label->runAction(engine::Sequence::create(engine::MoveBy::create(kTextSeconds, engine::Vec2(0, kTextRise)),
                                              engine::RemoveFromParent::create()));
}

// ---- skills ---------------------------------------------------------------------------

bool PlayerSprite::addSkillEffect(int trigger, int /*ignored*/) {
    // Shows the skill that the player's card has for this trigger and returns whether there was
    // one. The callers' chains rely on that answer. The call is recorded even when nothing is
    // shown.
    record("addSkillEffect " + std::to_string(trigger));
    const MSG_GAMECARD_INFO* card = pGame != nullptr ? pGame->getPlayerCard(getTag()) : nullptr;
    if (card == nullptr) return false;
    bool found = false;
    SkillDes shown;
    int level = 0;
    for (int slot = 0; slot < MSG_GAMECARD_INFO::kSkillSlots; ++slot) {
        // An empty slot.
        if (card->skId[slot] == 0) continue;
        const SkillDes skill = PlayerAttributeUtils::getSkNameBySkillId(card->skId[slot], card->sk[slot]);
        if (skill.iShowTime != trigger) continue;
        found = true;  // the last matching slot wins
        shown = skill;
        level = card->sk[slot];
    }
    if (!found) return false;
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    if (level != 1) {
        // A burst still glowing from the last skill gives way, so there is one at a time.
        removeChildByTag(kTagSparkle, true);
        if (engine::ParticleSystem* burst = engine::ParticleSystem::create("Skill_blink.plist")) {
            burst->setStartColor(skillColour(level));
            burst->setScale(0.4f);
            burst->setPosition(w / 2, 0);
            burst->setBlendMode(engine::BlendMode{engine::kBlendOneMinusSrcAlpha, engine::kBlendOne});
            addChild(burst, 4, kTagSparkle);
            burst->runAction(engine::Sequence::create(engine::Delay::create(1), engine::RemoveFromParent::create()));
        }
    }
    // The result does not depend on the pictures: with a missing icon the sound still plays and
    // true is returned.
    if (engine::Sprite* icon = engine::Sprite::create(shown.sImg)) {
        icon->setPosition(w / 2, h / 2);
        icon->setScale(2);
        addChild(icon, 4);
        icon->runAction(engine::Sequence::create(
            engine::Parallel::create(engine::ScaleTo::create(0.5f, 0.7f), engine::FadeTo::create(0.5f, 122)),
            engine::RemoveFromParent::create()));
    }
    playEffect("sound_skill.mp3");
    return true;
}

// ---- the action test scene -------------------------------------------------------------

void PlayerSprite::doReset() {
    const engine::Size win = winSize();
    stopAllActions();
    setRotation(0);
    setPosition(win.width - 300, win.height / 2);
    // The old ball is removed first because addBasket sets position and iBallState only for a ball
    // it creates.
    removeChildByTag(kTagBall, true);
    addBasket();
}

// Knocks the player over to 90 degrees and 100 points back, then stands him up where he landed; he
// does not return to his old place.
void PlayerSprite::blowFly() {
    const float d = float(iNowDirection);
    runAction(engine::Sequence::create(
        engine::Parallel::create(engine::RotateTo::create(0.2f, 90 * d), engine::MoveBy::create(0.2f, engine::Vec2(100 * d, 0))),
        engine::RotateTo::create(0.2f, 0)));
}

// The stronger knock: twice as far in 0.3 s, with the same time for getting up.
void PlayerSprite::blowFlyPower() {
    const float d = float(iNowDirection);
    runAction(engine::Sequence::create(
        engine::Parallel::create(engine::RotateTo::create(0.3f, 90 * d), engine::MoveBy::create(0.3f, engine::Vec2(200 * d, 0))),
        engine::RotateTo::create(0.2f, 0)));
}
