/*
 * Answers questions about training teams from the cached design tables and a club's training list.
 * A team id picks a design group, a scan finds its entry there, and the result is kept per team id
 * together with the two numbers read from it. memberLevelForBonus goes the other way and turns a
 * bonus percentage back into a member level by searching the level table.
 */
#include "public/tables/TeamTrainingLookups.h"

#include <string>
#include <vector>

#include "app/GameApp.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "platform/Value.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/tables/TableAccess.h"

using engine::Value;

namespace {

using tables::entryOf;
using tables::intField;
using tables::keyOf;
using tables::tableOf;

// The first item whose id field holds that id.
template <typename Item, typename Id>
const Item* firstWithId(const std::vector<Item>& items, Id Item::*idField, int id) {
    // The cast to int lets records with differently typed id fields share this search.
    for (const Item& item : items) {
        if (static_cast<int>(item.*idField) == id) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace

const char* TeamTrainingLookups::groupOf(int teamId) {
    if (teamId < 1000) {
        return "team3";
    }
    return teamId < 2000 ? "team1" : "team2";
}

const Value* TeamTrainingLookups::teamEntryOf(int teamId) {
    return teamDesignOf(teamId).entry;
}

// The entry points into the cached table, which the kept value is dropped with.
TeamTrainingLookups::TeamDesign TeamTrainingLookups::teamDesignOf(int teamId) {
    return DesignTables::derived<TeamDesign>(PLIST_BUFF, DesignTables::Derived::TeamEntry, teamId, [teamId] {
        TeamDesign design;
        design.entry = scanTeamEntry(teamId);
        // For an unknown team the defaults stand: a null entry, addType 3 and related 0.
        if (design.entry) {
            design.addType = addTypeOf(*design.entry);
            design.related = intField(*design.entry, "relate");
        }
        return design;
    });
}

const Value* TeamTrainingLookups::scanTeamEntry(int teamId) {
    const Value& group = tableOf(PLIST_BUFF).objectForKey(groupOf(teamId));
    // Entries are read by the keys "1" to the count, so their numbering must have no gaps: with
    // keys 1, 2 and 4 the count is 3 and entry 4 is never reached.
    int count = static_cast<int>(group.count());
    for (int i = 1; i <= count; ++i) {
        const Value& e = group.objectForKey(keyOf(i));
        if (intField(e, "teamid") == teamId) {
            return &e;
        }
    }
    return nullptr;
}

int TeamTrainingLookups::addTypeOf(const Value& teamEntry) {
    // The key is tested first because an absent field would read as 0, not as the default 3.
    return teamEntry.hasKey("addtype") ? intField(teamEntry, "addtype") : 3;
}

int TeamTrainingLookups::topTeamLevel() {
    return static_cast<int>(tableOf(PLIST_BUFFQUALITY).count());
}

int TeamTrainingLookups::relateAddByTeamLevel(int teamLevel) {
    int top = topTeamLevel();
    // With 5 entries in the table, level 7 reads entry 5.
    int level = teamLevel < top ? teamLevel : top;
    return intField(entryOf(PLIST_BUFFQUALITY, level), "relateadd");
}

const MSG_BUFFTEAM_ITEM* TeamTrainingLookups::findTeam(const MSG_BUFFTEAM_LIST* list, int teamId) {
    return list ? firstWithId(list->arrTeam, &MSG_BUFFTEAM_ITEM::iTeamId, teamId) : nullptr;
}

const MSG_BUFFPLAYER_ITEM* TeamTrainingLookups::findMember(const MSG_BUFFTEAM_ITEM* team, int modelId) {
    return team ? firstWithId(team->arrPlayer, &MSG_BUFFPLAYER_ITEM::iModelId, modelId) : nullptr;
}

int TeamTrainingLookups::memberTopLevel(int addType) {
    return intField(entryOf(PLIST_BUFFQUALITY, topTeamLevel()), tables::fieldName("needlv%d", addType));
}

int TeamTrainingLookups::memberLevelForBonus(int bonus, int teamId) {
    GameApp* app = GameApp::getInstance();
    if (!app->buffTeamList || bonus < 1) {
        return 0;
    }
    const Value* entry = teamEntryOf(teamId);
    if (!entry) {
        return 0;
    }
    const MSG_ROLEINFO_RESPONSE* role = app->roleInfo.get();
    const bool allTrainingComplete = role && role->iRoleValue18 == 1;
    // The related team's share is taken off before the search: with a bonus of 12 and a share of
    // 4, the level giving 8 is looked up.
    if (teamId >= 2000 && !allTrainingComplete) {
        int related = intField(*entry, "relate");
        if (related > 0) {
            bonus -= relateAddByTeamLevel(PlayerAttributeUtils::getBuffTeamLevelByID(related, nullptr));
        }
    }
    int addType = addTypeOf(*entry);
    std::string field = tables::fieldName("addinfo%d", addType);
    // When two levels of one type carry the same percentage, the lower level is shown.
    int best = -1;
    for (const auto& [key, level] : tableOf(PLIST_BUFFLVLADD).asDictionary()) {
        // The subtraction above can leave a bonus of 0, and an absent field also reads as 0, so
        // hasKey keeps such levels from matching.
        if (!level.hasKey(field) || intField(level, field) != bonus) {
            continue;
        }
        // Keys are texts; as numbers, 9 sorts below 10.
        int number = Value(key).intValue();
        if (best < 0 || number < best) {
            best = number;
        }
    }
    if (best < 0) {
        return 0;
    }
    int top = memberTopLevel(addType);
    return best < top ? best : top;
}
