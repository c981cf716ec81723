/*
 * Keeps a countdown in whole game seconds and shows it on labels looked up by tag in the scene.
 * Between possessions a timer of the scene lowers iClock; at a possession change nextPossession
 * discards those ticks and computes from iClockStart, the exact time at the start of the
 * possession just ended. startQuarter has to come before a quarter's first nextPossession, as it
 * resets both counters.
 */
#include "game/replay/GameClock.h"

#include <cstdio>

#include "director/Director.h"
#include "label/TextHolder.h"
#include "label/TextLabel.h"
#include "node/Node.h"

namespace {

const char* const kTickKey = "timeMeter";
const char* const kQuarterNames[] = {"1st", "2nd", "3rd", "4th"};

void setText(engine::Node* node, const std::string& text) {
    // A missing node or one that holds no text gives a null cast here and is skipped.
    if (auto* holder = dynamic_cast<engine::TextHolder*>(node)) holder->setString(text);
}

}  // namespace

GameClock::GameClock(engine::Node* scene) : scene_(scene) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::TextLabel* quarter = engine::TextLabel::create("1St", "Arial-BoldMT", 20)) {
        quarter->setPosition(win.width / 2, win.height - 72);
        scene_->addChild(quarter, 4, kTagQuarter);
    }
    if (engine::TextLabel* clock = engine::TextLabel::create(clockText(iClock), "Arial-BoldMT", 20)) {
        clock->setColor(engine::Rgb::YELLOW);
        clock->setPosition(win.width / 2, win.height - 35);
        scene_->addChild(clock, 4, kTagClock);
    }
}

GameClock::~GameClock() {
    // The timer's lambda captures this, so it must not outlive the clock.
    scene_->unschedule(kTickKey);
}

std::string GameClock::quarterName(int quarter) {
    if (quarter < 0) quarter = 0;
    return kQuarterNames[quarter < 3 ? quarter : 3];
}

std::string GameClock::clockText(int seconds) {
    char text[24];
    // 125 seconds give "02 : 05".
    std::snprintf(text, sizeof text, "%02d : %02d", seconds / 60, seconds % 60);
    return text;
}

void GameClock::startQuarter() {
    iClock = iClockStart = kQuarterSeconds;
    chgMeterTime();
    scene_->schedule([this](float) { timeMeter(); }, kTickKey, kTickSeconds);
}

void GameClock::nextPossession(int duration) {
    // From a start of 700, a duration of 18 sets 682 however far the ticks got, and 682 is the
    // next base.
    iClock = iClockStart - duration;
    if (iClock < 0) iClock = 0;
    iClockStart = iClock;
    chgMeterTime();
}

void GameClock::stopQuarter() {
    scene_->unschedule(kTickKey);
    iClock = 0;
    chgMeterTime();
}

void GameClock::timeMeter() {
    if (iClock > 0) --iClock;
    chgMeterTime();
}

void GameClock::chgMeterTime() {
    setText(scene_->getChildByTag(kTagClock), clockText(iClock));
}

void GameClock::chgGameInfo(int quarter, int firstScore, int secondScore) {
    setText(scene_->getChildByTag(kTagQuarter), quarterName(quarter));
    if (engine::Node* board = scene_->getChildByTag(kTagBoard)) {
        setText(board->getChildByTag(kTagFirstScore), std::to_string(firstScore));
        setText(board->getChildByTag(kTagSecondScore), std::to_string(secondScore));
    }
}
