/*
 * Registers the game's Lua bindings with a script runtime: first the four generated tolua
 * packages, then the hand-written members that extend the class tables those packages made.
 * GameBindings::registerInto fixes that order. The last binding, openHandWritten, sets the global
 * constants, installs collectors for the table copies scripts own, and lets each script module add
 * its own members. One failed binding does not stop the ones after it, but it makes the result
 * false.
 */
#include "script/GameBindings.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "public/toolkit/CCDialog.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/CareerPlayerInfo.h"
#include "public/tables/PlayerAttribute.h"
#include "public/tables/SkillDes.h"
#include "public/tables/TagInfo.h"
#include "public/tables/ToolInfo.h"
#include "script/LuaRuntime.h"
#include "script/ScriptHandles.h"
#include "script/ScriptAppFields.h"
#include "script/ScriptFields.h"
#include "script/ScriptListFields.h"
#include "script/ScriptNet.h"
#include "script/ScriptRecords.h"
#include "script/ScriptTables.h"

// Defined by the generated lua_<package>.cpp files.
int tolua_GameNet_open(lua_State* L);
int tolua_GameApp_open(lua_State* L);
int tolua_GameTables_open(lua_State* L);
int tolua_GameScreens_open(lua_State* L);

namespace {

// Global constants scripts know by these names, from their classes.
struct Constant {
    const char* name;
    int value;
};
// The values are taken from the C++ classes, so scripts follow a changed value after a rebuild.
// The names are what scripts see as globals, so renaming one here breaks the scripts that use it.
const Constant kConstants[] = {
    {"DIALOG_SHOWMODE_WARN", CCDialog::DIALOG_SHOWMODE_WARN},
    {"DIALOG_SHOWMODE_CONFIRM", CCDialog::DIALOG_SHOWMODE_CONFIRM},
    {"TAG_DIALOG", CCDialog::TAG_DIALOG},
    {"PLAYERITEM_MODEL_SELECTBENCH", PlayerCardItem::PLAYERITEM_MODEL_SELECTBENCH},
    {"PLAYERITEM_MODEL_SELECTMAIN", PlayerCardItem::PLAYERITEM_MODEL_SELECTMAIN},
    {"PLAYERITEM_MODEL_SELECTUP", PlayerCardItem::PLAYERITEM_MODEL_SELECTUP},
    {"PLAYERITEM_MODEL_CARDBIG", PlayerCardItem::PLAYERITEM_MODEL_CARDBIG},
    {"PLAYERITEM_MODEL_CARDSML", PlayerCardItem::PLAYERITEM_MODEL_CARDSML},
    {"PLAYERITEM_MODEL_CARDMID", PlayerCardItem::PLAYERITEM_MODEL_CARDMID},
    {"PLAYERITEM_MODEL_TRAINERBIG", PlayerCardItem::PLAYERITEM_MODEL_TRAINERBIG},
    {"PLAYERITEM_MODEL_TRAINERMID", PlayerCardItem::PLAYERITEM_MODEL_TRAINERMID},
    {"PLAYERITEM_MODEL_TRAINERSML", PlayerCardItem::PLAYERITEM_MODEL_TRAINERSML},
    {"PLAYERITEM_MODEL_CAREEREFFCARDSML", PlayerCardItem::PLAYERITEM_MODEL_CAREEREFFCARDSML},
};

// The table copies scripts are given are theirs; what their handles handed
// out (an array field) goes empty when the collector frees them.
struct OwnedCopy {
    const char* name;
    lua_CFunction collector;
};
// Each name must be exactly the one its package registered the class under, since it is the key
// the metatable is looked up by.
const OwnedCopy kOwnedCopies[] = {
    {"PlayerAttribute", engine::collectOwned<PlayerAttribute>},
    {"ToolInfo", engine::collectOwned<ToolInfo>},
    {"CareerPlayerInfo", engine::collectOwned<CareerPlayerInfo>},
    {"SkillDes", engine::collectOwned<SkillDes>},
    {"TagInfo", engine::collectOwned<TagInfo>},
};

// The hand-written members go into the class tables the packages made.
int openHandWritten(lua_State* L) {
    for (const Constant& constant : kConstants) {
        lua_pushnumber(L, constant.value);
        lua_setglobal(L, constant.name);
    }
    for (const OwnedCopy& copy : kOwnedCopies) {
        luaL_getmetatable(L, copy.name);
        // The lookup pushes nil for a class no package registered. Such a class is skipped, and
        // the pop below removes the one pushed value in either case.
        if (lua_istable(L, -1)) {
            // tolua's garbage-collection handler looks for the function under this key in the
            // class metatable when it frees an object that Lua owns.
            lua_pushstring(L, ".collector");
            lua_pushcfunction(L, copy.collector);
            // With the key and the function pushed, the metatable sits at -3. The raw set pops
            // both and writes to the table itself without running metamethods.
            lua_rawset(L, -3);
        }
        lua_pop(L, 1);
    }
    ScriptRecords::registerInto(L);
    ScriptNet::registerInto(L);
    ScriptListFields::registerInto(L);
    ScriptAppFields::registerInto(L);
    ScriptTables::registerInto(L);
    ScriptFields::refuseAssignment(L, "TagInfo", "sName", "a tag's name comes from the tables");
    // Zero is the number of results handed back to Lua.
    return 0;
}

}  // namespace

bool GameBindings::registerInto(engine::LuaRuntime& runtime) {
    bool ok = runtime.addBindings(tolua_GameNet_open, "game bindings: network");
    // The call stands to the left of && ok, so it runs even after an earlier failure. Written the
    // other way round, one failed package would keep all the later ones from being registered.
    ok = runtime.addBindings(tolua_GameApp_open, "game bindings: application") && ok;
    ok = runtime.addBindings(tolua_GameTables_open, "game bindings: tables") && ok;
    ok = runtime.addBindings(tolua_GameScreens_open, "game bindings: screens") && ok;
    // Has to come after the packages: before them the class metatables would not exist, and the
    // loop over kOwnedCopies would skip its collectors without an error.
    ok = runtime.addBindings(openHandWritten, "game bindings: records and fields") && ok;
    return ok;
}

// Forwards to the class's function, so both entry points register the same bindings and give the
// same result.
bool registerGameBindings(engine::LuaRuntime& runtime) {
    return GameBindings::registerInto(runtime);
}
