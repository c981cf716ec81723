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

void GameClass::setReport(std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> report) {
    pCurrent = nullptr;
    pReport = std::move(report);
}
