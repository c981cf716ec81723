/*
 * Lets scripts read records that GameApp holds in unique_ptr members, as borrowed handles. One
 * template supplies the getters, and a table pairs them with field names, so a further cached
 * record needs just another row. A getter checks the GameApp handle, takes the raw pointer and
 * leaves the choice of script class to ScriptRecords. GameApp must be bound before registration,
 * since ScriptFields silently skips a class it can't find.
 */
#include "script/ScriptAppFields.h"

#include <memory>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}
#include <tolua++.h>

#include "app/GameApp.h"
#include "net/records/CardRecords.h"
#include "script/ScriptFields.h"
#include "script/ScriptNumbers.h"
#include "script/ScriptRecords.h"

namespace {

const char kCached[] = "GameApp owns its cached records; use the clean operations";

// A getter for one cached record, by member.
template <typename Record, std::unique_ptr<Record> GameApp::*Field>
int cachedRecord(lua_State* L) {
    auto* app = static_cast<GameApp*>(ScriptFields::checkSelf(L, 1, "GameApp", "GameApp"));
    ScriptRecords::pushBorrowed(L, (app->*Field).get());
    return 1;
}

struct CachedField {
    const char* name;
    lua_CFunction getter;
};

// The member pointer is a template argument, so each row gets its own plain function, which is
// what Lua needs: a lua_CFunction can't carry the member along.
const CachedField kCachedFields[] = {
    {"allCardList", cachedRecord<MSG_CARDINFO_LIST, &GameApp::allCardList>},
    {"allCareerCardList", cachedRecord<MSG_CARDINFO_LIST, &GameApp::allCareerCardList>},
    {"arrThreeTeam", cachedRecord<MSG_THREETEAMINFO_LIST, &GameApp::arrThreeTeam>},
    {"roleInfo", cachedRecord<MSG_ROLEINFO_RESPONSE, &GameApp::roleInfo>},
    {"careerPlayerInfo", cachedRecord<MSG_CAREERPLAYER_INFO, &GameApp::careerPlayerInfo>},
    {"skillList", cachedRecord<MSG_TOOLINFO_LIST, &GameApp::skillList>},
    {"propsCareerList", cachedRecord<MSG_TOOLINFO_LIST, &GameApp::propsCareerList>},
    {"skillCareerList", cachedRecord<MSG_TOOLINFO_LIST, &GameApp::skillCareerList>},
};

}  // namespace

int ScriptAppFields::getAnyInfo(lua_State* L) {
    auto* app = static_cast<GameApp*>(ScriptFields::checkSelf(L, 1, "GameApp", "getAnyInfo"));
    // Exactly the object and one number; a numeric string such as "7" also passes, because
    // lua_isnumber accepts it.
    if (lua_gettop(L) != 2 || !lua_isnumber(L, 2)) return ScriptFields::argumentError(L, "getAnyInfo");
    ScriptRecords::pushBorrowed(L, app->getAnyInfo(engine::numberCast<int>(lua_tonumber(L, 2))));
    return 1;
}

void ScriptAppFields::registerInto(lua_State* L) {
    for (const CachedField& field : kCachedFields) {
        ScriptFields::addReadOnly(L, "GameApp", field.name, field.getter, kCached);
    }
    ScriptFields::addFunction(L, "GameApp", "getAnyInfo", getAnyInfo);
}
