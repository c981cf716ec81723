/*
 * Turns the current possession record into action lists on the tactic's scripts and hands those
 * scripts to the players on court. buildNormal() or buildQuick() fills the lists by attacking
 * role, then placeScripts() converts points to the screen and roles to players. A normal
 * possession starts moving at the end of placeScripts(), while a quick attack waits for
 * startQuick() with the same script table. playSingleShot() needs no placement and starts its two
 * scripts itself. The steps share game_.pCurrent, whose player indices must already be filled in
 * and in range, because they index the scripts unchecked.
 */
#include "game/replay/PossessionScripts.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "director/Director.h"
#include "game/dev/EditorSprite.h"
#include "game/replay/GameClass.h"
#include "game/replay/PlayerSprite.h"
#include "net/records/MatchRecords.h"

namespace {

using Record = MSG_GAMEINFO_RESPONSE;
constexpr int kNobody = Record::kNobody;
constexpr int kResultBlocked = Record::kResultBlocked;
constexpr int kResultStealToPasser = Record::kResultPasserStolen;
constexpr int kResultStealToAttacker = Record::kResultAttackerStolen;
// The active-list codes a possession adds to the scripts.
constexpr int kPause = 5000;
constexpr int kEnd = 6000;
constexpr int kInbound = 7000;
constexpr int kInboundReceiver = 7001;
constexpr int kSend = 7002;
constexpr int kStealCode = 7004;
// The record's mode is added to this, so mode 2 gives 3002; a blocked shot takes its fixed code
// instead.
constexpr int kShot = 3000;
constexpr int kBlockedShot = 3003;
constexpr int kContest = 3030;
constexpr float kFirstPause = 0.2f;
// The quick attack's scripts: the passer, the attacker, the defender and
// the holder who sends the ball to the passer.
constexpr int kQuickScripts = 4;

}  // namespace

PossessionScripts::PossessionScripts(GameClass& game, int teamSize, ScriptFinder find)
    : game_(game), teamSize_(teamSize), find_(std::move(find)) {}

PlayerSprite* PossessionScripts::player(int j) const {
    return game_.getPlayer(GameClass::kTagFirstPlayer + j);
}

// Lets the player with the ball go on into his own shot. If his shot segment is step + 2, he gets
// the tactic's action for segment step + 1: after step 1 that means shot segment 3 and action 2.
// When that action closes with the end code, the code is overwritten by the shot, so the list ends
// on a shot and bFinish keeps later steps from appending to it.
void PossessionScripts::afterShotSegment(int step, int& ballScript) {
    EditorSprite* ball = find_(ballScript);
    if (ball == nullptr || ball->iShotSeg == -1 || ball->iShotSeg != step + 2) return;
    ball->addActionByTactics(step + 1);
    if (ball->lastAct() == kEnd) {
        ball->arrAct[ball->iActNum - 1] = kShot + game_.pCurrent->iPlayArg2;
        ball->bFinish = true;
        game_.pCurrent->arrPlayer[0] = uint8_t(ballScript);
    }
}

// Adds one pass segment to the lists. A completed pass moves ballScript to the receiver before
// afterShotSegment() runs, so the check looks at the new holder. On a steal ballScript stays with
// the passer, and the true result tells buildNormal() to stop before any shot or contest.
bool PossessionScripts::pass(const std::vector<EditorSprite*>& s, bool passes, int from, int to, int segment,
                             int stolen, int& ballScript) {
    bool steal = false;
    if (passes && !s[size_t(from)]->bFinish) {
        s[size_t(from)]->addActionByTactics(segment);
        s[size_t(from)]->appendTarget(to);
        if (game_.pCurrent->iResult == stolen) steal = true;
        else ballScript = to;
    }
    for (EditorSprite* each : s)
        if (!each->bFinish) each->appendAct(0);
    afterShotSegment(segment, ballScript);
    // A steal ends the possession at that pass: the thief's code is the last.
    if (steal) s[size_t(to + teamSize_)]->appendAct(kStealCode);
    return steal;
}

bool PossessionScripts::buildNormal(bool inbound, int ballHolder, int attackSide, int inbounder) {
    MSG_GAMEINFO_RESPONSE& r = *game_.pCurrent;
    const int A = r.arrPlayer[0];
    const int P = r.arrPlayer[1];
    const int D = r.arrPlayer[2];
    const int H = r.arrPlayer[3];
    // The first passer is position 0, or position 1 when the record's passer is 0 himself, so the
    // opening pass never goes from a player to himself.
    const int F = P == 0 ? 1 : 0;
    const int count = scriptCount();
    std::vector<EditorSprite*> s(size_t(count), nullptr);
    // All scripts are looked up before one is reset, so a false result leaves them untouched.
    for (int i = 0; i < count; ++i) {
        s[size_t(i)] = find_(i);
        if (s[size_t(i)] == nullptr) return false;
    }
    int ballScript = 0;
    for (int i = 0; i < count; ++i) {
        EditorSprite* each = s[size_t(i)];
        each->reset();
        if (i == inbounder && inbound) {
            each->appendAct(kInbound);
            each->appendTarget(P == 0 ? 1 : 0);
        }
        if (i == ballHolder && !inbound) {
            if (P == 0) {
                each->appendAct(kSend);
                each->appendTarget(i == 1 ? 0 : 1);
            } else if (i != 0) {
                each->appendAct(kSend);
                each->appendTarget(0);
            }
        }
        if (i == F) {
            if (inbound) {
                each->appendAct(kInboundReceiver);
            } else {
                each->appendAct(kPause);
                each->appendDelay(kFirstPause);
            }
        }
        each->appendAct(0);
    }
    afterShotSegment(0, ballScript);

    if (pass(s, true, F, P, 1, kResultStealToPasser, ballScript)) return true;
    // Called even without an assist: no pass is added then, but the unfinished scripts still get
    // their entry for this segment and stay in step.
    if (pass(s, r.iClientFlag == 1, P, A, 2, kResultStealToAttacker, ballScript)) return true;
    if (!s[size_t(A)]->bFinish) s[size_t(A)]->appendAct(r.iResult == kResultBlocked ? kBlockedShot : kShot + r.iPlayArg2);
    if (r.iResult != kResultBlocked) s[size_t(D)]->appendAct(kContest);
    if (H != kNobody) {
        // The help defender's last point is set beside the shooter's: 50 to the left for side 0,
        // to the right for side 1, and pulled towards height 276. A shot from (700, 414) on side 0
        // puts him at (650, 389). These are tactic coordinates, so this has to happen before
        // placeScripts() converts them.
        const engine::Vec2 at = s[size_t(A)]->arrPoint[3];
        s[size_t(H)]->arrPoint[3] = at + engine::Vec2(-(50.0f - 100.0f * float(attackSide)), -(at.y - 276) * 50 / 276);
        s[size_t(H)]->appendAct(kContest);
    }
    return true;
}

bool PossessionScripts::buildQuick(int ballHolder, int attackSide, int* scriptOf) {
    // The record was read before (its rebounder is the defender already).
    MSG_GAMEINFO_RESPONSE& r = *game_.pCurrent;
    const int A = r.arrPlayer[0];
    const int P = r.arrPlayer[1];
    const int D = r.arrPlayer[2];
    EditorSprite* s[kQuickScripts] = {};
    for (int i = 0; i < kQuickScripts; ++i) {
        s[i] = find_(i);
        if (s[i] == nullptr) return false;
    }
    const int holder = ballHolder;
    for (int i = 0; i < kQuickScripts; ++i) {
        s[i]->reset();
        // The ball must reach the passer first. Script 3 sends it when the holder has no other
        // role, script 1 when the attacker holds it; the passer meanwhile waits out the pause
        // below.
        if ((i == 3 && holder != P && holder != A) || (i == 1 && holder == A)) {
            s[i]->appendAct(kSend);
            s[i]->appendTarget(P);
        }
        if (i == 0 && holder != P) {
            s[i]->appendAct(kPause);
            s[i]->appendDelay(kFirstPause);
            s[i]->appendAct(0);
        } else if (i < 3) {
            s[i]->appendAct(0);
        }
    }
    // Without an assist passer and attacker are the same player, who runs script 0, so that script
    // takes the shot; an assist moves it to script 1.
    int shooter = 0;
    int ballScript = 0;
    afterShotSegment(0, ballScript);
    for (int pass = 1; pass <= 2; ++pass) {
        for (int i = 0; i < 3; ++i) s[i]->appendAct(0);
        if (pass == 1 && r.iClientFlag == 1) {
            shooter = 1;
            if (!s[0]->bFinish) {
                s[0]->addActionByTactics(2);
                s[0]->appendTarget(A);
            }
        }
        afterShotSegment(pass, ballScript);
    }
    if (!s[shooter]->bFinish) s[shooter]->appendAct(r.iResult == kResultBlocked ? kBlockedShot : kShot + r.iPlayArg2);
    if (r.iResult != kResultBlocked) s[2]->appendAct(kContest);

    // Roles become court players: on side 1, five a side, passer 2 is player 7 and defender 8 is
    // player 3. The passer is tested first, so a player who is both passer and attacker gets
    // script 0. Players without a role keep -1.
    const int a = teamSize_ * attackSide;
    for (int j = 0; j < scriptCount(); ++j) {
        scriptOf[j] = -1;
        if (j == P + a) scriptOf[j] = 0;
        else if (j == A + a) scriptOf[j] = 1;
        else if (j == D - a) scriptOf[j] = 2;
        else if (holder != P && holder != A && j == holder + a) scriptOf[j] = 3;
    }
    return true;
}

void PossessionScripts::startQuick(const int* scriptOf) const {
    for (int j = 0; j < scriptCount(); ++j) {
        PlayerSprite* p = player(j);
        if (p == nullptr) continue;
        // The script can be null despite a valid index, because placeScripts() clears it when the
        // script is missing or not loaded.
        if (scriptOf[j] >= 0 && p->getScript() != nullptr) {
            p->startMoveOther(game_.pCurrent);
            // A list of a single code, such as the extra holder's lone send, leaves him nothing
            // more to run, so he also gets the normal move.
            if (p->getScript()->iActNum == 1) p->doNormalMove();
        } else {
            p->pRecord = game_.pCurrent;
            p->doNormalMove();
        }
    }
}

void PossessionScripts::playSingleShot(int ballHolder, int attackSide) {
    MSG_GAMEINFO_RESPONSE& r = *game_.pCurrent;
    EditorSprite* s0 = find_(0);
    EditorSprite* s1 = find_(1);
    if (s0 == nullptr || s1 == nullptr) return;
    s0->reset();
    s1->reset();
    if (r.iResult == kResultBlocked) {
        s0->appendAct(kBlockedShot);
    } else {
        s0->appendAct(kShot + r.iPlayArg2);
        s1->appendAct(kContest);
    }
    const int count = scriptCount();
    const int a = teamSize_ * attackSide;
    // The shooter is whoever holds the ball, not the record's attacker. Five a side on side 1,
    // holder 2 is player 7, and defender 7 wraps round to player 2.
    const int shooter = (ballHolder + a) % count;
    const int contester = (r.arrPlayer[2] + a) % count;
    for (int j = 0; j < count; ++j) {
        PlayerSprite* p = player(j);
        if (p == nullptr) continue;
        EditorSprite* s = j == shooter ? s0 : (j == contester && r.iResult != kResultBlocked) ? s1 : nullptr;
        p->setScript(s);
        if (s != nullptr) p->startMoveOther(game_.pCurrent);
        else p->pRecord = game_.pCurrent;
    }
}

void PossessionScripts::placeScripts(const int* scriptOf, int count, int attackSide, float mirror,
                                     const BringOn& bringOn) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const int players = scriptCount();
    const int a = teamSize_ * attackSide;
    const bool normal = scriptOf == nullptr;
    for (int j = 0; j < players; ++j) {
        // The same shift leads from player to role: five a side on side 1, player 7 runs script 2
        // and player 3 runs script 8.
        const int index = normal ? (j + a) % players : scriptOf[j];
        EditorSprite* s = index >= 0 && index < count ? find_(index) : nullptr;
        PlayerSprite* runner = player(j);
        if (s == nullptr || !s->bLoaded) {
            if (!normal && runner != nullptr) runner->setScript(nullptr);
            continue;
        }
        for (int k = 0; k < EditorSprite::kPoints; ++k) {
            const engine::Vec2& p = s->arrPoint[k];
            // Tactic point (480, 320) lands on the window's centre; a mirror of -1 flips x around
            // it and leaves y alone.
            s->arrScreenPoint[k] = engine::Vec2(win.width / 2 + (p.x - 480) * mirror, win.height / 2 + (p.y - 320));
        }
        // When bringOn returns false, the target shift, leg times and script assignment are left
        // out for this player, though the screen points are already set. The runner passed in may
        // be null.
        if (normal && bringOn && !bringOn(j, *s, runner)) continue;
        // The tactic names targets by attacking role; the court by player.
        for (int t = 0; t < s->iTargetNum && t < EditorSprite::kMaxTargets; ++t) s->arrTarget[t] += a;
        std::copy(std::begin(game_.fLegTimes), std::end(game_.fLegTimes), s->fTimes);
        if (runner != nullptr) runner->setScript(s);
    }
    if (normal) {
        // A separate loop, so that no player starts before every script has its screen points and
        // targets.
        for (int j = 0; j < players; ++j)
            if (PlayerSprite* p = player(j)) p->startMoveOther(game_.pCurrent);
    }
}

// Adds a ball only if none lies on the court and no player holds one, so calling it again does not
// produce a second.
void PossessionScripts::giveHolderTheBall(int ballHolder, int attackSide) const {
    if (game_.getChildByTag(GameClass::kTagBall) != nullptr) return;
    for (int j = 0; j < scriptCount(); ++j)
        if (PlayerSprite* p = player(j))
            if (p->heldBall() != nullptr) return;
    if (PlayerSprite* holder = player((ballHolder + teamSize_ * attackSide) % scriptCount())) holder->addBasket();
}
