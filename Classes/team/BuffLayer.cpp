#include "team/BuffLayer.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/CardRecords.h"
#include "platform/Value.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/tables/TableAccess.h"
#include "public/tables/TeamTrainingLookups.h"

using engine::Value;

namespace {

using tables::entryOf;
using tables::fieldName;
using tables::intField;
using tables::keyOf;
using tables::tableOf;

int capOf(int teamLevel, int addType) {
    return intField(entryOf(PLIST_BUFFQUALITY, teamLevel), fieldName("needlv%d", addType));
}

}  // namespace

int BuffLayer::addTypeOf(const Value& teamEntry) {
    return TeamTrainingLookups::addTypeOf(teamEntry);
}

const char* BuffLayer::groupOf(int teamId) {
    return TeamTrainingLookups::groupOf(teamId);
}

const Value* BuffLayer::teamEntryOf(int teamId) {
    return TeamTrainingLookups::teamEntryOf(teamId);
}

int BuffLayer::wildcardModelOf(int teamId) {
    if (teamId < 2000) {
        return kWildcardBase + teamId;
    }
    return teamId > 2000 ? kLegendWildcard : 0;
}

int BuffLayer::getPlayerLvlLimit(int teamLevel, int addType) {
    if (teamLevel > TeamTrainingLookups::topTeamLevel()) {
        return 0;
    }
    return capOf(teamLevel, addType);
}

int BuffLayer::getPlayerMaxLvl(int addType) {
    return TeamTrainingLookups::memberTopLevel(addType);
}

int BuffLayer::getRelateAddByTeamLvl(int teamLevel) {
    return TeamTrainingLookups::relateAddByTeamLevel(teamLevel);
}

int BuffLayer::getTeamLvlByPlayerLvl(int playerLevel, int addType, int teamLevel) {
    int top = TeamTrainingLookups::topTeamLevel();
    for (int e = 1; e <= top; ++e) {
        int cap = capOf(e, addType);
        if (cap >= playerLevel) {
            // A player exactly at the cap of a stage his team has passed is
            // already in the next stage.
            return (e < teamLevel && playerLevel == cap) ? e + 1 : e;
        }
    }
    return 1;
}

int BuffLayer::getTeamIsCanUp(int teamId, int teamLevel, int levelCount, int addType) {
    if (levelCount <= 0) {
        levelCount = TeamTrainingLookups::topTeamLevel();
    }
    if (teamLevel >= levelCount) {
        return 2;
    }
    const MSG_BUFFTEAM_LIST* list = GameApp::getInstance()->buffTeamList.get();
    if (!list) {
        return 0;
    }
    int limit = getPlayerLvlLimit(teamLevel, addType);
    bool found = false;
    for (const MSG_BUFFTEAM_ITEM& team : list->arrTeam) {
        if (static_cast<int>(team.iTeamId) != teamId) {
            continue;
        }
        found = true;
        for (const MSG_BUFFPLAYER_ITEM& player : team.arrPlayer) {
            if (static_cast<int>(player.iLevel) < limit) {
                return 0;
            }
        }
    }
    return found ? 1 : 0;
}

int BuffLayer::getCanUpPlayerNum(int teamId, int teamLevel, int modelId, int playerLevel, int addType) {
    int quality = PlayerAttributeUtils::getQualityByModleId(modelId);
    if (playerLevel < 0) {
        playerLevel = PlayerAttributeUtils::getBuffPlayerLevelByID(teamId, modelId, nullptr);
    }
    int stage = getTeamLvlByPlayerLvl(playerLevel, addType, teamLevel);
    int needColor = intField(entryOf(PLIST_BUFFQUALITY, stage), fieldName("needcolor%d", quality));
    if (getPlayerLvlLimit(teamLevel, addType) - playerLevel < 1) {
        return 0;
    }
    const MSG_CARDINFO_LIST* cards = GameApp::getInstance()->allCardList.get();
    if (!cards) {
        return 0;
    }
    int wildcard = wildcardModelOf(teamId);
    int count = 0;
    for (const MSG_CARDINFO_RESPONSE& card : cards->arrCard) {
        if (card.bLock != 0 || card.bUsed != 0 || card.iDivisionUse != 0 || card.iCareerUsed > 0 ||
            card.color < needColor) {
            continue;
        }
        if (card.modelId == modelId || (wildcard != 0 && card.modelId == wildcard)) {
            ++count;
        }
    }
    return count;
}

int BuffLayer::getTeamFinishByID(int teamId, const MSG_BUFFTEAM_LIST* list) {
    const MSG_BUFFTEAM_ITEM* team = findTeam(list, teamId);
    return team ? team->bFinished : 0;
}

const MSG_BUFFTEAM_ITEM* BuffLayer::findTeam(const MSG_BUFFTEAM_LIST* list, int teamId) {
    return TeamTrainingLookups::findTeam(list, teamId);
}

const MSG_BUFFPLAYER_ITEM* BuffLayer::findMember(const MSG_BUFFTEAM_ITEM* team, int modelId) {
    return TeamTrainingLookups::findMember(team, modelId);
}

int BuffLayer::getMyBuffPlayerLevelByAdd(int bonus, int teamId) {
    return TeamTrainingLookups::memberLevelForBonus(bonus, teamId);
}

float BuffLayer::getFinishRate(const MSG_BUFFTEAM_LIST* list) {
    long long possible = 0;
    for (const char* groupKey : {"team1", "team2", "team3"}) {
        for (const auto& entry : tableOf(PLIST_BUFF).objectForKey(groupKey).asDictionary()) {
            const Value& team = entry.second;
            possible += static_cast<long long>(getPlayerMaxLvl(addTypeOf(team))) *
                        static_cast<long long>(team.objectForKey("player").count());
        }
    }
    long long achieved = 0;
    if (list) {
        for (const MSG_BUFFTEAM_ITEM& team : list->arrTeam) {
            for (const MSG_BUFFPLAYER_ITEM& player : team.arrPlayer) {
                achieved += static_cast<long long>(player.iLevel);
            }
        }
    }
    if (possible == 0) {
        return 0.0f;
    }
    return static_cast<float>(achieved * 100) / static_cast<float>(possible);
}
