/*
 * Carries what replay scenes share: the report, lookups of players and cards by tag, the handover
 * from the intro and the changing match music. takeReportFrom moves the report out of the intro,
 * keepIntro puts the intro's node on this scene, and startAfterIntro removes it after a short wait
 * and calls playByTactics. pCurrent may point into pReport, so the report is replaced through
 * setReport, which clears it.
 */
#include "game/replay/GameClass.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "base/Log.h"
#include "game/replay/MatchIntro.h"
#include "game/replay/PlayerSprite.h"
#include "game/replay/PossessionRules.h"
#include "game/replay/TeamGameDate.h"
#include "label/TextLabel.h"
#include "net/records/MatchRecords.h"
#include "platform/Random.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/SoundUtil.h"
#include "public/toolkit/TextFormat.h"

namespace {

// Lengths in seconds of the match tunes "bg_game1.mp3" to "bg_game6.mp3".
constexpr int kTrackSeconds[6] = {35, 31, 16, 11, 24, 14};
// How long the intro stays once the scene is on stage, and how often the
// tunes are checked.
constexpr float kIntroLeaves = 0.25f;
constexpr float kMusicCheck = 0.05f;
const char* const kMusicKey = "playRandomBgMusic";

using textformat::formatted;

}  // namespace

GameClass::GameClass() = default;

// The report goes with the scene; a dungeon report's drops and text are its
// own members and go with it.
GameClass::~GameClass() = default;

bool GameClass::initWithSender(MatchIntro* /*sender*/) {
    return init();
}

// There are no line-ups at this level, so getPlayerCard gives null unless a derived scene supplies
// them.
const TeamGameDate* GameClass::getTeamDate(bool /*firstTeam*/) const {
    return nullptr;
}

PlayerSprite* GameClass::getPlayer(int tag) const {
    return dynamic_cast<PlayerSprite*>(getChildByTag(tag));
}

// Tags count the second team first, then the first team, and line-up places start at 1. With teams
// of five, offset 2 is place 3 of the second team and offset 7 is 7 - 5 + 1 = place 3 of the
// first, whose cards are the away ones. An offset outside both teams, or a card index outside the
// list, gives null.
const MSG_GAMECARD_INFO* GameClass::getPlayerCard(int playerTag) const {
    const int size = getTeamSize();
    const int j = playerTag - kTagFirstPlayer;
    if (j < 0 || j >= 2 * size || !pReport) return nullptr;
    const bool firstTeam = j >= size;
    const TeamGameDate* team = getTeamDate(firstTeam);
    if (team == nullptr) return nullptr;
    const int card = team->cardAt(firstTeam ? j - size + 1 : j + 1);
    const std::vector<MSG_GAMECARD_INFO>& cards = firstTeam ? pReport->arrAwayCard : pReport->arrHomeCard;
    if (card < 0 || size_t(card) >= cards.size()) return nullptr;
    return &cards[size_t(card)];
}

bool GameClass::isQuickAttack() const {
    return pCurrent != nullptr && pCurrent->iPlayType == MSG_GAMEINFO_RESPONSE::kKindQuick;
}

// The record decides who attacks next, not the figure that reached the ball: an offensive rebound
// keeps the side, any other changes it.
void GameClass::reboundCaught() {
    if (pCurrent == nullptr) return;
    const PossessionRules rules(getTeamSize());
    if (rules.offensiveRebound(rules.read(*pCurrent))) attackAgain();
    else chgAttackTeamByOther();
}

void GameClass::setReport(std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> report) {
    // Cleared first, as it may point into the report that the next line destroys.
    pCurrent = nullptr;
    pReport = std::move(report);
}

// True means that a report is held, including one from before this call. A record of another type
// is still taken from the intro and is freed here.
bool GameClass::takeReportFrom(MatchIntro* intro) {
    if (intro != nullptr) {
        std::unique_ptr<MSG_HEAD> record = intro->takeReport();
        if (auto* report = dynamic_cast<MSG_GAMEINFO_RESPONSE_LIST*>(record.get())) {
            record.release();
            setReport(std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST>(report));
        }
    }
    return pReport != nullptr;
}

int GameClass::recordsInQuarter(int quarter) const {
    if (!pReport || quarter < 0 || size_t(quarter) >= pReport->arrMatter.size()) return 0;
    return int(pReport->arrMatter[size_t(quarter)].arrGameInfo.size());
}

// Negative leg times count as 0: 1.5, -1 and 2 give 3.5 seconds.
float GameClass::scriptedSeconds() const {
    float legs = 0;
    for (float t : fLegTimes) legs += std::max(t, 0.0f);
    return legs;
}

void GameClass::stopCourt(int players) {
    for (int j = 0; j < players; ++j) {
        PlayerSprite* p = getPlayer(kTagFirstPlayer + j);
        if (p == nullptr) continue;
        p->stopAllActions();
        // The steps are a child with actions of its own, which stopping the player does not reach.
        if (engine::Node* steps = p->getChildByTag(PlayerSprite::kTagSteps)) steps->stopAllActions();
    }
    // Only a loose ball is a child of the scene; one in a player's hands stays with him.
    removeChildByTag(kTagBall, true);
}

void GameClass::floatPoints(engine::Node* shooter, int points) {
    if (shooter == nullptr) return;
    engine::TextLabel* label = engine::TextLabel::create(formatted("+%d分", points), GameUtil::getTTF(), 30);
    if (label == nullptr) return;
    label->setColor(engine::Rgb::YELLOW);
    GameUtil::createStroke(label, engine::Rgb(255, 0, 0), false, 2);
    label->setPosition(shooter->getPositionX(), shooter->getPositionY() + shooter->getContentSize().height / 2 + 40);
    addChild(label, kZPoints);
    label->runAction(engine::Sequence::create(engine::MoveBy::create(0.5f, engine::Vec2(0, 30)),
                                              engine::RemoveFromParent::create()));
}

bool GameClass::changeBgMusic(int& track, int& trackStart) {
    const int now = GameUtil::getTimes();
    // A track outside 1-6 is read as the first one, which keeps the index into the lengths in
    // range. Track 3 lasts 16 seconds, so if it started at 100 it is changed from 116 on.
    const int current = track >= 1 && track <= 6 ? track : kFirstTrack;
    if (now - trackStart < kTrackSeconds[current - 1]) return false;
    int next = current;
    while (next == current) next = engine::Random::next() % 6 + 1;
    SoundUtil* sound = SoundUtil::shareSoundUtil();
    sound->stopBgMusic();
    sound->playBgMusic(formatted("bg_game%d.mp3", next));
    track = next;
    trackStart = now;
    return true;
}

void GameClass::restoreMenuMusic() {
    SoundUtil* sound = SoundUtil::shareSoundUtil();
    sound->stopAllEffects();
    sound->stopBgMusic();
    sound->playBgMusic(SoundUtil::kMenuMusic);
}

void GameClass::keepIntro(MatchIntro* intro, int z) {
    pSender = intro;
    if (intro == nullptr) return;
    engine::Node* node = intro->introNode();
    if (node == nullptr) return;
    // The reference is taken before the node leaves its old parent, which may hold the last one.
    // Removing without clean-up lets its actions go on here.
    introNode_.reset(node);
    if (node->getParent() != nullptr) node->removeFromParent(false);
    addChild(node, z);
}

// iBgTrack doubles as the mark that the start has been made: it is 0 before and a track number
// afterwards, so a second call does nothing.
void GameClass::startAfterIntro() {
    if (iBgTrack != 0) return;  // started already
    if (pSender != nullptr) pSender->doOpen();
    engine::Node* intro = introNode_.get();
    // The plain pointer stays valid during the wait because introNode_ holds the node until the
    // reset. The parent test leaves the node alone if it has moved elsewhere meanwhile.
    runAction(engine::Sequence::create(engine::Delay::create(kIntroLeaves), engine::Call::create([this, intro] {
        if (intro != nullptr && intro->getParent() == this) intro->removeFromParent(true);
        introNode_.reset();
        pSender = nullptr;
        playByTactics();
    })));
    iBgTrack = kFirstTrack;
    iBgTrackStart = GameUtil::getTimes();
    schedule([this](float dt) { playRandomBgMusic(dt); }, kMusicKey, kMusicCheck);
    SoundUtil::shareSoundUtil()->pauseBgMusic();
}

void GameClass::playRandomBgMusic(float /*dt*/) {
    // The change is tested first, so the music moves on even in scenes that do not trace it.
    if (changeBgMusic(iBgTrack, iBgTrackStart) && tracesMusic())
        engine::logAt(engine::LogLevel::Debug, "播放声音%d,时间%d", iBgTrack, iBgTrackStart);
}
