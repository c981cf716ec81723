#include "script/GameBindings.h"

extern "C" {
#include <lua.h>
}

#include "public/CCDialog.h"
#include "script/LuaRuntime.h"
#include "script/ScriptAppFields.h"
#include "script/ScriptFields.h"
#include "script/ScriptListFields.h"
#include "script/ScriptNet.h"
#include "script/ScriptRecords.h"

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
const Constant kConstants[] = {
    {"DIALOG_SHOWMODE_WARN", CCDialog::DIALOG_SHOWMODE_WARN},
    {"DIALOG_SHOWMODE_CONFIRM", CCDialog::DIALOG_SHOWMODE_CONFIRM},
    {"TAG_DIALOG", CCDialog::TAG_DIALOG},
};

// The hand-written members go into the class tables the packages made.
int openHandWritten(lua_State* L) {
    for (const Constant& constant : kConstants) {
        lua_pushnumber(L, constant.value);
        lua_setglobal(L, constant.name);
    }
    ScriptRecords::registerInto(L);
    ScriptNet::registerInto(L);
    ScriptListFields::registerInto(L);
    ScriptAppFields::registerInto(L);
    ScriptFields::refuseAssignment(L, "TagInfo", "sName", "a tag's name comes from the tables");
    return 0;
}

}  // namespace

bool GameBindings::registerInto(engine::LuaRuntime& runtime) {
    bool ok = runtime.addBindings(tolua_GameNet_open, "game bindings: network");
    ok = runtime.addBindings(tolua_GameApp_open, "game bindings: application") && ok;
    ok = runtime.addBindings(tolua_GameTables_open, "game bindings: tables") && ok;
    ok = runtime.addBindings(tolua_GameScreens_open, "game bindings: screens") && ok;
    ok = runtime.addBindings(openHandWritten, "game bindings: records and fields") && ok;
    return ok;
}

bool registerGameBindings(engine::LuaRuntime& runtime) {
    return GameBindings::registerInto(runtime);
}
