/*
 * Swaps the card-faced players and the substitution overlay of the three-a-side replay for
 * armature ones. The base class keeps the flow of a possession and calls these overrides when it
 * takes a record, brings players on or opens substitutions. Kits are read from the report the
 * scene holds.
 */
#include "game/replay/GameSceneThree_Skeleton.h"

#include "base/Log.h"
#include "game/replay/PlayerSprite_Skeleton.h"
#include "game/replay/TurnLayer_Skeleton.h"
#include "net/records/MatchRecords.h"
#include "node/Scene.h"

namespace {
constexpr int kHalfCourt = 1;  // the substitution overlay's three-a-side flag
}

engine::Scene* GameSceneThree_Skeleton::scene(MatchIntro* sender) {
    return sceneWith<GameSceneThree_Skeleton>(sender);
}

PlayerSprite* GameSceneThree_Skeleton::createPlayer(const MSG_GAMECARD_INFO& card, bool host) {
    // The second team (host) wears its home logo's kit, the first its away one.
    const int kit = pReport ? (host ? pReport->iHomeLogo : pReport->iAwayLogo) : 0;
    PlayerSprite_Skeleton* player = PlayerSprite_Skeleton::createThreeWithMsg(card, 1, host, kit);
    // Both teams attack the one basket, so a first-team figure starts unflipped, whatever the
    // factory set.
    if (player != nullptr && !host) player->setFlipX(false);
    return player;
}

TurnLayer* GameSceneThree_Skeleton::createTurnLayer(const TurnInfo& info) {
    return TurnLayer_Skeleton::createWithInfo(info, kHalfCourt);
}

void GameSceneThree_Skeleton::getMsByList() {
    GameSceneThree::getMsByList();
    // Past the period's last record the base call returns without touching pCurrent, which may
    // still point at an earlier possession; the second test keeps that one from being logged
    // again.
    if (pCurrent == nullptr || iPossession >= recordsInQuarter(iQuarter)) return;
    const MSG_GAMEINFO_RESPONSE& r = *pCurrent;
    engine::logAt(engine::LogLevel::Debug, "从服务器获取战报:当前小节:%d,第%d/%d条战报\n当前时间%d\n战术种类%d\n战术ID:%d\n进攻方式%d\n是否助攻:%d\n"
                "进攻者:%d\n传球者:%d\n是否进球:%d\n篮板者:%d\n防守者:%d\n协防者:%d\n是否主队%d\n",
                iQuarter, iPossession, recordsInQuarter(iQuarter), int(r.iTime), int(r.iPlayType), int(r.iPlayArg1),
                int(r.iPlayArg2), int(r.iClientFlag), int(r.arrPlayer[0]), int(r.arrPlayer[1]), int(r.iResult),
                int(r.iExtraPlayer), int(r.arrPlayer[2]), int(r.arrPlayer[3]), int(r.iAttackSide));
}

void GameSceneThree_Skeleton::onPossessionEnded() {
    PlayerSprite_Skeleton::settleCourt(*this);
}
