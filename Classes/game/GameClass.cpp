/*
 * Owns the match report and looks up players and cards: getPlayerCard turns a player tag into a
 * seat, asks the team's TeamGameDate for the card index there, and returns null when a link is
 * missing.
 */
#include "game/GameClass.h"

#include "game/PlayerSprite.h"
#include "game/TeamGameDate.h"
#include "net/records/MatchRecords.h"

GameClass::GameClass() = default;

// The report goes with the scene; a dungeon report's drops and text are its
// own members and go with it.
GameClass::~GameClass() = default;

bool GameClass::initWithSender(void* /*sender*/) {
    return init();
}

const TeamGameDate* GameClass::getTeamDate(bool /*firstTeam*/) const {
    return nullptr;
}

PlayerSprite* GameClass::getPlayer(int tag) const {
    return dynamic_cast<PlayerSprite*>(getChildByTag(tag));
}

const MSG_GAMECARD_INFO* GameClass::getPlayerCard(int playerTag) const {
    const int size = getTeamSize();
    const int j = playerTag - kTagFirstPlayer;
    if (j < 0 || j >= 2 * size || !pReport) return nullptr;
    const bool firstTeam = j >= size;
    const TeamGameDate* team = getTeamDate(firstTeam);
    if (team == nullptr) return nullptr;
    // Seats count from 1. With size 5, offset 2 is seat 3 of arrHomeCard and offset 7 is seat 3 of
    // arrAwayCard.
    const int card = team->cardAt(firstTeam ? j - size + 1 : j + 1);
    const std::vector<MSG_GAMECARD_INFO>& cards = firstTeam ? pReport->arrAwayCard : pReport->arrHomeCard;
    if (card < 0 || size_t(card) >= cards.size()) return nullptr;
    return &cards[size_t(card)];
}

bool GameClass::isQuickAttack() const {
    return pCurrent != nullptr && pCurrent->iPlayType == 1;
}

void GameClass::setReport(std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> report) {
    // Until pCurrent is set again, isQuickAttack answers false.
    pCurrent = nullptr;
    pReport = std::move(report);
}
