/*
 * Runs a replayed possession from its record to the next one. readCurrent turns the record into
 * current_, and the end callbacks and the watchdog go through endPossession, whose bLive check
 * lets one of them through per possession. finishPossession then scores by the record, checkMeter
 * moves the count on or ends the quarter, and closeCourt prepares side, holder and inbound before
 * playByTactics starts again. skipRestOfQuarter consumes the remaining records without play, using
 * bSettled to avoid counting a basket twice.
 */
#include "game/replay/ReplayCourt.h"

#include "base/Log.h"
#include "game/replay/ReplayLayout.h"
#include "net/records/MatchRecords.h"

namespace {

// Arming and disarming must name the same key, or the timer could not be cancelled.
const char* const kWatchdogKey = "possessionWatchdog";
constexpr int kFirstSide = 1;

}  // namespace

void ReplayCourt::readCurrent() {
    if (pCurrent == nullptr) return;
    bSettled = false;
    current_ = rules_.read(*pCurrent);
    // The rules work on a copy of the court's state; of what open changes, the side and the holder
    // are taken back.
    PossessionRules::Court court{iAttackSide, iBallHolder, bInbound, bStarted};
    rules_.open(court, current_);
    // The board follows the record's side either way (the box score does).
    if (court.attackSide != current_.side)
        engine::logAt(engine::LogLevel::Debug, "replay: possession %d of quarter %d names side %d, the court has %d",
                      iPossession + 1, iQuarter + 1, current_.side, court.attackSide);
    iAttackSide = court.attackSide;
    iBallHolder = court.ballHolder;
}

void ReplayCourt::closeCourt() {
    PossessionRules::Court court{iAttackSide, iBallHolder, bInbound, bStarted};
    rules_.close(court, current_);
    iAttackSide = court.attackSide;
    iBallHolder = court.ballHolder;
    bInbound = court.inbound;
    bStarted = court.started;
    if (tracesPlay()) engine::logAt(engine::LogLevel::Debug, "-------攻守转换---------");
}

bool ReplayCourt::endPossession() {
    if (!bLive) return false;
    // Cleared before the court is stopped, so an end callback arriving from here on finds no live
    // possession and cannot score or advance again.
    bLive = false;
    disarmWatchdog();
    stopCourt(2 * rules_.teamSize());
    bStarted = true;
    onPossessionEnded();
    return true;
}

void ReplayCourt::addScore(int side, int points) {
    if (points == 0) return;
    if (side == kFirstSide) iFirstScore += points;
    else iSecondScore += points;
    if (tracesPlay()) engine::logAt(engine::LogLevel::Debug, side == kFirstSide ? "客队加分" : "主队加分");
}

void ReplayCourt::finishPossession(engine::Node* shooter) {
    if (current_.result == MSG_GAMEINFO_RESPONSE::kResultMade) {
        const int points = PossessionRules::points(current_);
        addScore(PossessionRules::scoringSide(current_), points);
        // Set before the overlay check, because the quarter may be skipped while the overlay is up
        // and the skip must know these points are in.
        bSettled = true;
        if (shooter != nullptr && floatsPoints() && points > 0) floatPoints(shooter, points);
        // The overlay, when one opens, goes on when it closes.
        if (checkTurnPlayer() == 0) checkMeter();
        return;
    }
    // After a miss checkMeter leaves the next start to this method; 0 means the quarter ended, so
    // nothing more may be started here.
    if (checkMeter() == 0) return;
    closeCourt();
    playByTactics();
}

void ReplayCourt::chgAttackTeam(engine::Node* /*caller*/, engine::Node* shooter) {
    // A call for a record that is not a made basket leaves the possession live, to be ended by
    // another callback or the watchdog.
    if (!bLive || pCurrent == nullptr || current_.result != MSG_GAMEINFO_RESPONSE::kResultMade) return;
    endPossession();
    finishPossession(shooter);
}

void ReplayCourt::chgAttackTeamByOther() {
    if (endPossession()) finishPossession(nullptr);
}

void ReplayCourt::attackAgain() {
    if (endPossession()) finishPossession(nullptr);
}

void ReplayCourt::endStalledPossession() {
    if (pCurrent == nullptr || !bLive) return;
    engine::logAt(engine::LogLevel::Debug, "replay: possession %d of quarter %d ended by the watchdog (kind %d, result %d)",
                  iPossession + 1, iQuarter + 1, current_.kind, current_.result);
    endPossession();
    finishPossession(nullptr);
}

int ReplayCourt::checkMeter() {
    bSettled = false;
    if (countsPossessions()) {
        ++iPossession;
        // With 20 records, ending the one at index 19 makes the count 20, and the quarter ends
        // instead of reading past the list.
        if (iPossession >= quarterRecords()) {
            chgMeter();
            return 0;
        }
    }
    chgGameInfo();
    // current_ is still the possession that ended. After a made basket the next one is started
    // here, since finishPossession returns without doing it and the overlay may have delayed this
    // call.
    if (pCurrent == nullptr || current_.result != MSG_GAMEINFO_RESPONSE::kResultMade) return 1;
    closeCourt();
    playByTactics();
    return 1;
}

void ReplayCourt::resetQuarter() {
    iPossession = 0;
    PossessionRules::Court opening;
    iBallHolder = opening.ballHolder;
    bInbound = opening.inbound;
    bStarted = opening.started;
    removeChildByTag(kTagBall, true);
    for (int j = 0; j < 2 * rules_.teamSize(); ++j) removeChildByTag(kTagFirstPlayer + j, true);
}

void ReplayCourt::skipRestOfQuarter() {
    if (!pReport || iQuarter < 0 || size_t(iQuarter) >= pReport->arrMatter.size()) return;
    std::vector<MSG_GAMEINFO_RESPONSE>& records = pReport->arrMatter[size_t(iQuarter)].arrGameInfo;
    if (bSettled) {
        // A basket already counted whose substitution overlay is still up:
        // it goes with the quarter, and must not go on into the next one.
        removeChildByTag(ReplayLayout::kTagTurn, true);
        bSettled = false;
        ++iPossession;
    }
    // Starts at the possession under way, whose basket is not yet counted unless bSettled moved
    // the index past it.
    for (; iPossession < int(records.size()); ++iPossession) {
        MSG_GAMEINFO_RESPONSE& r = records[size_t(iPossession)];
        pCurrent = &r;
        current_ = rules_.read(r);
        if (current_.result != MSG_GAMEINFO_RESPONSE::kResultMade) continue;
        addScore(PossessionRules::scoringSide(current_), PossessionRules::points(current_));
        skippedBasket(r);
    }
}

float ReplayCourt::possessionAllowance() const {
    // Scripted legs of 6 seconds give 14 with the margin of 8.
    return scriptedSeconds() + kWatchdogMargin;
}

void ReplayCourt::armWatchdog(float seconds) {
    disarmWatchdog();
    scheduleOnce([this](float) { endStalledPossession(); }, kWatchdogKey, seconds);
}

void ReplayCourt::disarmWatchdog() {
    unschedule(kWatchdogKey);
}
