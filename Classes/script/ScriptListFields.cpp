/*
 * Gives scripts a way into the vectors and the buffer that network records own, without passing on
 * ownership. A getter checks the record's class, takes the address of the first entry or of the
 * buffer, and pushes it as a handle the collector will not free. Assignment and delete are both
 * replaced by functions that raise an error, so the record stays the sole owner. Registration
 * needs the record classes to be bound already.
 */
#include "script/ScriptListFields.h"

#include <memory>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}
#include <tolua++.h>

#include "net/records/CardRecords.h"
#include "net/records/MSG_BASE.h"
#include "net/records/StoreRecords.h"
#include "script/ScriptFields.h"
#include "script/ScriptHandles.h"

namespace {

const char kBorrowedList[] = "the list belongs to its record; change its entries instead";

// Record and type must name the same class: the cast goes through void*, so the compiler can't
// notice a mismatch.
template <typename Record>
Record* selfAs(lua_State* L, const char* type, const char* field) {
    return static_cast<Record*>(ScriptFields::checkSelf(L, 1, type, field));
}

// Takes the vector by reference because the pushed address points into its storage; with a copy it
// would dangle on return. For a list of three entries the script gets entry 0.
template <typename Entry>
int pushFirst(lua_State* L, std::vector<Entry>& list, const char* type) {
    // An entry lives as long as the record it was reached through.
    engine::pushUnheld(L, list.empty() ? nullptr : &list.front(), type);
    return 1;
}

// Borrows the pointer; the unique_ptr keeps the buffer.
CCMutableData* bufferOf(const std::unique_ptr<CCMutableData>& data) { return data.get(); }

}  // namespace

int ScriptListFields::cardListFirst(lua_State* L) {
    return pushFirst(L, selfAs<MSG_CARDINFO_LIST>(L, "MSG_CARDINFO_LIST", "arrCard")->arrCard,
                     "MSG_CARDINFO_RESPONSE");
}

int ScriptListFields::teamCardFirst(lua_State* L) {
    return pushFirst(L, selfAs<MSG_THREETEAMINFO_RESPONSE>(L, "MSG_THREETEAMINFO_RESPONSE", "arrCard")->arrCard,
                     "MSG_CARDINFO_RESPONSE");
}

int ScriptListFields::teamListFirst(lua_State* L) {
    return pushFirst(L, selfAs<MSG_THREETEAMINFO_LIST>(L, "MSG_THREETEAMINFO_LIST", "arrTeam")->arrTeam,
                     "MSG_THREETEAMINFO_RESPONSE");
}

int ScriptListFields::toolListFirst(lua_State* L) {
    return pushFirst(L, selfAs<MSG_TOOLINFO_LIST>(L, "MSG_TOOLINFO_LIST", "arrTool")->arrTool,
                     "MSG_TOOLINFO_RESPONSE");
}

int ScriptListFields::storeListFirst(lua_State* L) {
    return pushFirst(L, selfAs<MSG_STORE_LIST>(L, "MSG_STORE_LIST", "arrItem")->arrItem, "MSG_STORE_ITEM");
}

int ScriptListFields::recordData(lua_State* L) {
    auto* record = selfAs<MSG_BASE>(L, "MSG_BASE", "data");
    engine::pushUnheld(L, bufferOf(record->data), "CCMutableData");
    return 1;
}

// Both paths raise an error. The first covers a call without a live object, such as a nil or an
// emptied handle; the second covers a real entry, which sits inside its owner's vector and so
// can't be deleted by itself.
int ScriptListFields::refuseDelete(lua_State* L) {
    if (lua_type(L, 1) != LUA_TUSERDATA || tolua_tousertype(L, 1, nullptr) == nullptr)
        return luaL_error(L, "invalid 'self' in function 'delete'");
    return luaL_error(L, "delete: this record is borrowed; the game frees it, a script must not");
}

void ScriptListFields::registerInto(lua_State* L) {
    // Cards come from two kinds of owner, a card list and a team, so arrCard is registered for
    // each with its own getter; both push the same entry class.
    ScriptFields::addReadOnly(L, "MSG_CARDINFO_LIST", "arrCard", cardListFirst, kBorrowedList);
    ScriptFields::addReadOnly(L, "MSG_THREETEAMINFO_RESPONSE", "arrCard", teamCardFirst, kBorrowedList);
    ScriptFields::addReadOnly(L, "MSG_THREETEAMINFO_LIST", "arrTeam", teamListFirst, kBorrowedList);
    ScriptFields::addReadOnly(L, "MSG_TOOLINFO_LIST", "arrTool", toolListFirst, kBorrowedList);
    ScriptFields::addReadOnly(L, "MSG_STORE_LIST", "arrItem", storeListFirst, kBorrowedList);
    ScriptFields::addReadOnly(L, "MSG_BASE", "data", recordData,
                              "the frame copy belongs to its record");
    // Entry classes only. The records that own the lists get their delete from ScriptRecords,
    // which does free an object the script owns.
    for (const char* type : {"MSG_CARDINFO_RESPONSE", "MSG_THREETEAMINFO_RESPONSE", "MSG_TOOLINFO_RESPONSE",
                             "MSG_STORE_ITEM", "MSG_ACTIVITY_INFOITEM"}) {
        ScriptFields::addFunction(L, type, "delete", refuseDelete);
    }
}
