/*
 * Draws a player's card and plays the player's part of a possession from an EditorSprite script.
 * startMoveOther turns the arrAct codes into timed steps through buildStepList, while startMove
 * works straight from arrCode. Both queue callbacks and delays on a child node tagged kTagSteps,
 * and the callbacks share the counters iStep, iLeg and iTargetIdx, which a new start resets. Moves
 * end in doMove, which slides the sprite and bounces the ball, and draw then adjusts depth, scale
 * and drift. Separately, doTurnPlayer flips the card over to another player's face.
 */
#include "game/PlayerSprite.h"

#include <algorithm>
#include <cstdio>

#include "actions/Actions.h"
#include "career/CareerPlayerItem.h"
#include "director/Director.h"
#include "game/BasketSprite.h"
#include "game/EditorSprite.h"
#include "game/GameClass.h"
#include "game/TeamGameDate.h"
#include "net/records/MatchRecords.h"
#include "platform/FileUtils.h"
#include "platform/Value.h"
#include "public/GameUtil.h"
#include "public/PlayerAttributeUtils.h"

namespace {

// The player table of the design data.
constexpr int kPlayerTable = 1;
constexpr int kCareerType = 255;
constexpr float kPortraitScale = 25.0f / 33.0f;
constexpr float kCareerScale = 0.22f;
constexpr float kCareerLift = 15;
constexpr float kTurnSeconds = 0.2f;
constexpr float kFlipHalfSeconds = 0.5f;
constexpr float kFlipSettleSeconds = 2;
constexpr float kStealShortening = 0.35f;
constexpr float kPassFloorSpeed = 200;  // points per second a pass may fly no slower than
constexpr int kSkillFromBench = 1;

// doMove tests the whole range kDribble to kRun for bouncing the ball, so 2003 and 2004 count as
// dribbles there although they have no name here.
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
// startMove takes its waits for the 7000 codes from these rows, while buildStepList uses the
// constants below. A steal thus waits 0.1 s in one and 0.2 s in the other, and changing one place
// leaves the other as it was.
constexpr ActionTime kActionTimes[] = {
    {100, 0.3f}, {101, 0.6f}, {2003, 0.48f}, {2004, 0.6f}, {7000, 0.51f}, {7001, 0.71f}, {7002, 0.3f}, {7004, 0.1f},
};

constexpr float kInboundWalk = 0.3f;
constexpr float kInboundTake = 0.01f;
constexpr float kInboundPass = 0.3f;
constexpr float kInboundCharge = 0.51f;  // the builder's charge, though the waits add up to 0.61
constexpr float kReceiverWait = 0.71f;
constexpr float kSendWait = 0.3f;
constexpr float kStealWait = 0.2f;

// The three move codes are treated alike; the pace of a leg comes from the script's fTimes or
// arrSpeed, not from the code.
bool isMove(int code) {
    return code >= 0 && code <= 2;
}

engine::Size winSize() {
    return engine::Director::getInstance()->getWinSize();
}

// The format must hold exactly one int conversion. Text beyond 63 characters is cut off.
std::string formatted(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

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

// The direction and court fields must be set before initWithMsg, because createCard reads
// iNowDirection to mirror the picture.
bool PlayerSprite::initWith(const MSG_GAMECARD_INFO& card, int direction, bool host, bool halfCourt) {
    if (!Sprite::init()) return false;
    iNowDirection = direction;
    iCourt = halfCourt ? 1 : 0;
    iTeamSize = halfCourt ? 3 : 5;
    iDunkHeight = halfCourt ? 200 : 180;
    return initWithMsg(card, host);
}

bool PlayerSprite::initWithMsg(const MSG_GAMECARD_INFO& card, bool host) {
    // Set before createCard, which adds the clothes picture only for host players.
    bHost = host;
    engine::Node* face = createCard(card);
    if (face == nullptr) return false;
    addChild(face, 0, kTagFace);
    // Ball positions and dribble points are measured from this size, so the sprite takes on the
    // size of its card frame.
    setContentSize(face->getContentSize());
    return true;
}

// Returns the frame with the figure or portrait as its child. Only a missing frame picture gives
// null; a missing portrait falls back to a stock picture, and without that the bare frame is
// returned. doTurnPlayer also uses it for the replacement face, so it must not touch the current
// one.
engine::Node* PlayerSprite::createCard(const MSG_GAMECARD_INFO& card) {
    const engine::Value* table = PlayerAttributeUtils::sharePlist(kPlayerTable);
    const engine::Value& model =
        table != nullptr ? table->objectForKey(std::to_string(card.modelId)) : engine::Value::null();
    const int resid = model.objectForKey("resid").intValue();
    const bool career = model.objectForKey("type").intValue() == kCareerType;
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
        engine::Sprite* portrait = engine::Sprite::create(formatted("mplayer_%d.pvr.ccz", resid));
        if (portrait == nullptr) portrait = engine::Sprite::create("mcard_player_1.png");
        if (portrait != nullptr) {
            portrait->setScale(kPortraitScale);
            portrait->setPosition(size.width / 2, size.height / 2);
            portrait->setFlipX(mirrored);
            frame->addChild(portrait);
            const std::string clothes = formatted("clothes_%d.png", resid);
            // Not every portrait has a clothes picture, so the file is looked for before a sprite
            // is made from it.
            if (bHost && engine::FileUtils::getInstance()->isFileExist(clothes)) {
                if (engine::Sprite* kit = engine::Sprite::create(clothes)) {
                    kit->setAnchorPoint(engine::Vec2(0, 0));
                    kit->setPosition(0, 0);
                    kit->setFlipX(mirrored);
                    portrait->addChild(kit);
                }
            }
        }
    }
    frame->setPosition(size.width / 2, size.height / 2);
    return frame;
}

// A code without a row takes no time, so its step is followed at once by the next.
float PlayerSprite::getActionTime(int code) {
    for (const ActionTime& row : kActionTimes)
        if (row.code == code) return row.seconds;
    return 0;
}

// These are seconds per point, so a smaller number is faster: 100 points take 0.4 s at 0.004 and
// 0.2 s at 0.002.
float PlayerSprite::getMoveSpeed(int code) {
    switch (code) {
    case kSlowDribble: return 0.004f;
    case kFastDribble: return 0.002f;
    case kRun: return 0.006f;
    default: return 0;
    }
}

// Walks the codes once and gives each its callback and wait. Besides returning the list it
// overwrites script.fTimes with the time left for each run, which moveByPointOther reads later.
// Building again from the same script therefore starts from the shortened values.
std::vector<PlayerSprite::TimedStep> PlayerSprite::buildStepList(EditorSprite& script,
                                                                 const TargetPoint& targetPoint) {
    std::vector<TimedStep> steps;
    // Seconds charged since the last move. leg, target and delay count the moves, passes and
    // pauses met so far, each indexing its own script array.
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
                // With a leg of 2.0 s and a 0.3 s pass before the move, 1.7 s remain for running,
                // or 1.35 s if a steal comes next. If the earlier actions used up the whole leg,
                // the run gets 0 and happens at once.
                rest = script.fTimes[leg] - t;
                if (i + 1 < count && script.arrAct[i + 1] == kSteal) rest -= kStealShortening;
                rest = std::max(rest, 0.0f);
                // Stored back so that the run's speed matches the delay queued for it.
                script.fTimes[leg] = rest;
            }
            steps.push_back({StepCall::MoveByPoint, rest});
            ++leg;
            t = 0;
        } else if (code == kPause) {
            const float pause = delay < EditorSprite::kMaxCodes ? script.arrDelay[delay] : 0;
            ++delay;
            steps.push_back({StepCall::AddActionStep, pause});
            t += pause;
        } else if (code == kPass || code == kBouncePass) {
            const float passTime = getActionTime(code);
            if (leg < EditorSprite::kLegs && target < script.iTargetNum && target < EditorSprite::kMaxTargets) {
                // Time left in the leg once the pass action is done, which is the longest the ball
                // may fly.
                const float room = script.fTimes[leg] - (t + passTime);
                engine::Vec2 to;
                const int tag = kTeamPlayerBase + script.arrTarget[target];
                // Without a known receiver point the pass goes out with no extra wait. leg + 1 is
                // where the receiver's current leg ends.
                if (room > 0 && leg + 1 < EditorSprite::kPoints && targetPoint && targetPoint(tag, leg + 1, to)) {
                    const float distance = script.arrScreenPoint[leg].distance(to);
                    // A ball slower than the floor speed waits first, so that
                    // ball and receiver arrive together at the leg's end.
                    if (distance / room < kPassFloorSpeed) {
                        // Example: a 2.0 s leg and a 0.3 s pass leave room 1.7. Over 170 points
                        // the ball would fly at 100 points per second, so it waits 1.7 - (0.85 +
                        // 0.1) = 0.75 s. The move after the pass then gets 2.0 - 1.05 = 0.95 s,
                        // the 0.85 s flight plus 0.1 s.
                        const float wait = std::max(room - (distance / kPassFloorSpeed + 0.1f), 0.0f);
                        if (wait > 0) {
                            steps.push_back({StepCall::Wait, wait});
                            t += wait;
                        }
                    }
                }
            }
            steps.push_back({StepCall::PassByOrder, passTime});
            ++target;
            t += passTime;
        } else if (code == kInbound) {
            // One code becomes three steps, but only the last callback advances iStep, so the
            // counter still moves by one per code.
            steps.push_back({StepCall::MoveToSendPoint, kInboundWalk});
            steps.push_back({StepCall::AddBasket, kInboundTake});
            steps.push_back({StepCall::SendBallPass, kInboundPass});
            ++target;
            t += kInboundCharge;
        } else if (code == kInboundReceiver) {
            steps.push_back({StepCall::AddActionStep, kReceiverWait});
            t += kReceiverWait;
        } else if (code == kSend) {
            steps.push_back({StepCall::SendBallPass, kSendWait});
            t += kSendWait;
        } else if (code == kSteal) {
            // The wait is not added to t, so the next leg is not shortened by it; a move directly
            // before the steal has already given up 0.35 s.
            steps.push_back({StepCall::Steal, kStealWait});
        } else {
            const float time = getActionTime(code);
            steps.push_back({StepCall::ActionByOrder, time});
            t += time;
        }
    }
    return steps;
}

void PlayerSprite::record(const std::string& call) {
    calls_.push_back(call);
}

// With side 0 a host player attacks and a non-host defends; side 1 swaps them. Without a game
// nobody defends.
bool PlayerSprite::isDefending() const {
    if (pGame == nullptr) return false;
    // Side 0: the second team (bHost) attacks.
    return bHost == (pGame->getAttackSide() == 1);
}

bool PlayerSprite::holdsBall() const {
    return getChildByTag(kTagBall) != nullptr;
}

// The sign of iNowDirection decides which way the card turns. Each call makes a new action, so
// callers can run its reverse to undo an earlier turn.
engine::Action* PlayerSprite::turnAction() const {
    return engine::OrbitTurn::create(kTurnSeconds, 1, 0, 0, 180.0f * float(iNowDirection), 0, 0);
}

// Starts this player's part of a possession. The other players' pScript should be set first,
// because pass waits are worked out here from the receivers' points; a receiver without a script
// gets no wait.
void PlayerSprite::startMoveOther(MSG_GAMEINFO_RESPONSE* recordOfPossession) {
    setRotation(0);
    bDrift = false;
    // Undoes the turn made by doNormalMove, so the defender begins the new script facing as
    // before.
    if (bTurned) {
        if (engine::Action* turn = turnAction()) runAction(turn->reverse());
        bTurned = false;
    }
    // Dropping the old runner cancels its pending callbacks, which would otherwise advance the
    // counters reset below.
    removeChildByTag(kTagSteps, true);
    pRecord = recordOfPossession;
    iStep = iTargetIdx = iDelayIdx = iLeg = 0;
    if (pScript == nullptr) return;

    const GameClass* game = pGame;
    const TargetPoint targetPoint = [game](int tag, int leg, engine::Vec2& point) {
        PlayerSprite* receiver = game != nullptr ? game->getPlayer(tag) : nullptr;
        if (receiver == nullptr || receiver->pScript == nullptr || leg < 0 || leg >= EditorSprite::kPoints)
            return false;
        point = receiver->pScript->arrScreenPoint[leg];
        return true;
    };
    const bool inbound = std::any_of(pScript->arrAct, pScript->arrAct + std::min(pScript->iActNum, 100),
                                     [](int code) { return code == kInbound; });
    // The player who throws in has the ball at the side from the start, before addBasket creates
    // or shows it.
    if (inbound) iBallState = kHeldSide;
    const std::vector<TimedStep> steps = buildStepList(*pScript, targetPoint);

    std::vector<engine::Action*> actions;
    for (const TimedStep& step : steps) {
        void (PlayerSprite::*call)() = nullptr;
        switch (step.call) {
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
        // The callback comes before its delay, so an action starts at once and the wait holds back
        // the next step. A Wait step has only the delay.
        if (call != nullptr) actions.push_back(engine::Call::create(this, call));
        actions.push_back(engine::Delay::create(step.wait));
    }
    // The steps run on a child node of their own, so removing that child stops the script without
    // stopping moves or turns running on the player itself.
    engine::Node* runner = engine::Node::create();
    if (runner == nullptr) return;
    addChild(runner, 0, kTagSteps);
    if (engine::Sequence* sequence = engine::Sequence::create(actions)) runner->runAction(sequence);
}

void PlayerSprite::moveByPointOther() {
    if (pScript == nullptr || iLeg >= EditorSprite::kLegs) {
        // A move beyond the last leg still counts as a step, which keeps iStep in line with arrAct
        // for doActionByOrderOther.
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
        // Shifts the tag offset by one team when side 1 attacks, to compare it with the record's
        // player number: with five a side, offset 2 becomes 7. If it matches, triggers are tried
        // in order until addSkillEffect accepts one.
        const int help = getTag() - kTeamPlayerBase + iTeamSize * pGame->getAttackSide();
        if (pRecord->arrPlayer[3] != MSG_GAMEINFO_RESPONSE::kNobody && help == pRecord->arrPlayer[3]) {
            for (int trigger : {27, 28, 30, 3})
                if (addSkillEffect(trigger)) break;
        }
    }
    const engine::Vec2 point = pScript->arrScreenPoint[iLeg + 1];
    const float distance = getPosition().distance(point);
    // Chosen so that doMove's distance times secondsPerPoint gives back the leg's time: 1.7 s over
    // 340 points is 0.005 s per point. A player already on the spot gets 0, which avoids dividing
    // by zero.
    const float perPoint = distance > 0 ? pScript->fTimes[iLeg] / distance : 0;
    ++iStep;
    ++iLeg;
    doMove(kRun, point, perPoint);
}

void PlayerSprite::doMove(int code, const engine::Vec2& point) {
    doMove(code, point, getMoveSpeed(code));
}

// Only the slow dribble, fast dribble and run move the sprite; other codes just record the action
// and, within the dribble range, bounce the ball. The ball's running actions are stopped in any
// case, so two bounces never overlap.
void PlayerSprite::doMove(int code, const engine::Vec2& point, float secondsPerPoint) {
    iActionCode = code;
    auto* ball = dynamic_cast<BasketSprite*>(getChildByTag(kTagBall));
    if (ball != nullptr) ball->stopAllActions();
    if (code == kDribble) iBallState = kDribbling;
    if (code == kSlowDribble || code == kFastDribble || code == kRun) {
        iBallState = kDribbling;
        // An unfinished move would compete with the new one for the position. The new one starts
        // from wherever the player is now.
        stopActionByTag(kTagMove);
        const float seconds = getPosition().distance(point) * secondsPerPoint;
        if (engine::Action* move = engine::MoveTo::create(seconds, point)) {
            move->setTag(kTagMove);
            runAction(move);
        }
    }
    if (iActionCode >= kDribble && iActionCode <= kRun && ball != nullptr) {
        const float w = getContentSize().width;
        const engine::Vec2 floor(iNowDirection == 1 ? w / 3 : 2 * w / 3, 0);
        // Players start every dribble with the run's bounce.
        ball->doAction(kRun, floor, getLocationByState(kHeldSide));
    }
}

// Gives the ball's place within the card, mirrored by direction: on a card 90 wide, kHeldSide is x
// 80 for direction 1 and x 10 otherwise. States without a case get the centre.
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

// On the half court the point is the same for both directions; on the full court the two x values
// lie 340 either side of 480.
engine::Vec2 PlayerSprite::getShootPoint() const {
    if (iCourt == 1) return GameUtil::getPointByMid(389, 498);
    return iNowDirection == 1 ? GameUtil::getPointByMid(140, 410) : GameUtil::getPointByMid(820, 410);
}

void PlayerSprite::moveToSendPoint() {
    const engine::Size win = winSize();
    const engine::Vec2 spot = iCourt == 1 ? engine::Vec2(win.width / 2 - 480 + 900, win.height / 2 - 360 + 130)
                                          : engine::Vec2(win.width / 2 + 430.0f * float(iNowDirection),
                                                         win.height / 2 - 100);
    stopActionByTag(kTagMove);
    // The walk takes 0.2 s and its step lasts 0.3 s, so the player has arrived when addBasket
    // runs.
    if (engine::Action* move = engine::MoveTo::create(0.2f, spot)) {
        move->setTag(kTagMove);
        runAction(move);
    }
}

void PlayerSprite::addBasket() {
    // A ball already held is shown again instead of adding a second one, since other methods find
    // the ball by its tag and expect one.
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

// Lets the player drift with the court until startMoveOther ends it. A defender also turns round,
// and bTurned remembers this so that the turn can be reversed.
void PlayerSprite::doNormalMove() {
    if (isDefending()) {
        if (engine::Action* turn = turnAction()) runAction(turn);
        bTurned = true;
    }
    bDrift = true;
}

// Flips the card over to another player. The new face starts behind the old one, and both turn
// together until chgOrder swaps them halfway. Nothing changes if there is no current face or the
// new one cannot be made.
void PlayerSprite::doTurnPlayer(const MSG_GAMECARD_INFO& card) {
    engine::Node* old = getChildByTag(kTagFace);
    engine::Node* face = createCard(card);
    if (old == nullptr || face == nullptr) return;
    removeChildByTag(kTagNewFace, true);  // a flip still under way gives way to this one
    bFaceSwapped = false;
    oldFace_ = old;
    addChild(face, -1, kTagNewFace);
    const float worldX = convertToWorldSpace(old->getPosition()).x;
    // The angle at which the card is seen edge-on from the middle of the screen: 90 degrees at the
    // centre, and 97.6 for a card 100 points to its right. Swapping there hides the change of
    // faces.
    const float theta = (worldX - winSize().width / 2) * 0.076f + 90;
    // Also cancels an earlier flip's callbacks on this face, which could swap the faces too early.
    old->stopAllActions();
    // The old face turns from 0 to theta and on to 180, then removes itself.
    old->runAction(engine::Sequence::create(
        engine::OrbitTurn::create(kFlipHalfSeconds, 1, 0, 0, theta, 0, 0),
        engine::Call::create(this, &PlayerSprite::chgOrder),
        engine::OrbitTurn::create(kFlipHalfSeconds, 1, 0, theta, 180 - theta, 0, 0),
        engine::RemoveFromParent::create()));
    // The new face starts turned away at 180, reaches 180 + theta at the swap and ends at 360,
    // facing front. checkTurnOn follows two seconds later.
    face->runAction(engine::Sequence::create(
        engine::OrbitTurn::create(kFlipHalfSeconds, 1, 0, 180, theta, 0, 0),
        engine::Call::create(this, &PlayerSprite::chgOrder),
        engine::OrbitTurn::create(kFlipHalfSeconds, 1, 0, theta + 180, 180 - theta, 0, 0),
        engine::Delay::create(kFlipSettleSeconds), engine::Call::create(this, &PlayerSprite::checkTurnOn)));
}

void PlayerSprite::chgOrder() {
    // Both faces' sequences call this at the halfway point; the first call swaps and the second
    // must do nothing.
    if (bFaceSwapped) return;
    bFaceSwapped = true;
    engine::Node* face = getChildByTag(kTagNewFace);
    if (oldFace_ != nullptr && oldFace_->getParent() == this) {
        // The old face gives up its tag before the new one takes kTagFace, so a lookup during the
        // second half of the flip finds the new face.
        oldFace_->setTag(engine::kInvalidTag);
        reorderChild(oldFace_, 0);
    }
    if (face != nullptr) {
        reorderChild(face, 1);
        face->setTag(kTagFace);
    }
    oldFace_ = nullptr;
}

void PlayerSprite::checkTurnOn() {
    if (pGame == nullptr) return;
    const int j = getTag() - kTeamPlayerBase;
    // Ten seats, five a side: offset 2 is seat 3 of the second team and offset 7 is seat 3 of the
    // first.
    if (j < 0 || j > 9) return;
    const bool firstTeam = j >= 5;
    const TeamGameDate* team = pGame->getTeamDate(firstTeam);
    if (team == nullptr) return;
    const int card = team->cardAt(firstTeam ? j - 4 : j + 1);
    // Card indexes start at 0, so 5 and above lie outside the first five cards.
    if (card > 4) addSkillEffect(kSkillFromBench);
}

void PlayerSprite::draw() {
    const float h = winSize().height;
    const float y = getPositionY();
    if (iActionCode == kSlowDribble || iActionCode == kFastDribble || iActionCode == kRun) {
        // Players on the rim line are drawn in front of the rim pieces (H - 275, H - 277).
        const int depth = (y >= 274 && y <= 278) ? 274 : int(y);
        // A player lower on the screen gets a higher order and covers those behind: with a height
        // of 640, y 100 gives 540 and y 300 gives 340. At y 276 the depth is held at 274, giving
        // 366, just above the rim's 365.
        const int z = int(h - float(depth));
        if (getParent() != nullptr && getZOrder() != z) setZOrder(z);
        // Players shrink with distance: at half the screen height the scale is 0.8, and it stops
        // growing at 1.2 in the lowest tenth.
        if (iCourt == 1) setScale(std::min((h - y) / h + 0.3f, 1.2f));
    }
    if (bDrift && pGame != nullptr) {
        const int side = pGame->getAttackSide();
        const int q = pGame->getQuarter() <= 1 ? 1 : -1;
        // Shifts 1.8 points per draw, not per second. In the first quarter side 0 drifts left and
        // side 1 right; later quarters reverse this.
        setPositionX(getPositionX() - 1.8f * float(1 - 2 * side) * float(q));
    }
}

// Plays arrCode with speeds from arrSpeed instead of fixed leg times. Run lengths are worked out
// here from arrPoint, so the whole timeline is settled before the first step runs.
void PlayerSprite::startMove() {
    removeChildByTag(kTagSteps, true);
    iStep = iTargetIdx = iDelayIdx = iLeg = 0;
    if (pScript == nullptr) return;
    std::vector<engine::Action*> actions;
    int leg = 0;
    int pause = 0;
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
            // Code 102 counts as a pass but has no row in kActionTimes, so it is given no wait.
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

void PlayerSprite::moveByPoint() {
    if (pScript == nullptr || iLeg >= EditorSprite::kLegs) return;
    // Indexed by arrSpeed: 0 runs at 0.006 s per point, 1 dribbles at 0.004 and 2 at 0.002. Values
    // outside this range run.
    static const int kCodes[3] = {kRun, kSlowDribble, kFastDribble};
    const int speed = pScript->arrSpeed[iLeg];
    const int code = speed >= 0 && speed <= 2 ? kCodes[speed] : kRun;
    const engine::Vec2 point = pScript->arrScreenPoint[iLeg + 1];
    ++iLeg;
    ++iStep;
    doMove(code, point);
}

void PlayerSprite::doActionByOrder() {
    // The index is checked against the script's length, and -1 is recorded when there is no code
    // for this step.
    const int code = pScript != nullptr && iStep >= 0 && iStep < pScript->iCodeNum ? pScript->arrCode[iStep] : -1;
    record("doActionByOrder " + std::to_string(code));
    ++iStep;
}

void PlayerSprite::doPassByOrder() {
    record("doPassByOrder " + std::to_string(iTargetIdx));
    ++iTargetIdx;
    ++iStep;
}

// Used for pauses and for the inbound receiver: nothing is played, but the step must still be
// counted.
void PlayerSprite::addActionStep() {
    record("addActionStep");
    ++iStep;
}

void PlayerSprite::doActionByOrderOther() {
    const int code = pScript != nullptr && iStep >= 0 && iStep < pScript->iActNum ? pScript->arrAct[iStep] : -1;
    record("doActionByOrderOther " + std::to_string(code));
    ++iStep;
}

void PlayerSprite::doPassByOrderOther() {
    record("doPassByOrderOther " + std::to_string(iTargetIdx));
    ++iTargetIdx;
    ++iStep;
}

// Ends the inbound sequence as well as serving a plain send, and it is here that the inbound
// code's single step is counted.
void PlayerSprite::doSendBallPass() {
    record("doSendBallPass " + std::to_string(iTargetIdx));
    ++iTargetIdx;
    ++iStep;
}

void PlayerSprite::doSteal() {
    record("doSteal");
    ++iStep;
}

bool PlayerSprite::addSkillEffect(int trigger, int /*ignored*/) {
    record("addSkillEffect " + std::to_string(trigger));
    // False makes the loop in moveByPointOther go on to its next trigger.
    return false;
}
