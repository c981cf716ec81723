#pragma once

struct lua_State;

// The record fields that stand for a list or a buffer the record owns:
// `arrCard`, `arrTool`, `arrTeam` and `arrItem` read as the list's first
// entry (nil for an empty list) and `data` as the record's frame copy. All
// of them are borrowed, and assigning one is refused: the game would free
// what a script put there, or lose what it owned. Sub-records (cards, items,
// teams) have a `delete` that refuses too.
class ScriptListFields {
public:
    static void registerInto(lua_State* L);

private:
    static int cardListFirst(lua_State* L);
    static int teamCardFirst(lua_State* L);
    static int teamListFirst(lua_State* L);
    static int toolListFirst(lua_State* L);
    static int storeListFirst(lua_State* L);
    static int recordData(lua_State* L);
    static int refuseDelete(lua_State* L);
};
