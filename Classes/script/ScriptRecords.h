#pragma once

struct lua_State;
struct MSG_HEAD;

// How reply records and message buffers cross into scripts, and who owns
// them there.
//
// A record is always pushed as the bound class it really is (the nearest
// bound base for classes scripts do not see), so a script reads the fields
// that are there, and `tolua.cast` to a record class the object is not
// gives nil: a short error reply that arrives under a list's message id
// cannot be read as the list.
//
// Script-owned objects (records taken off the queue, buffers made by
// CCMutableData:createWithLua) are registered with the collector. When one
// leaves the script (deleted, sent, pushed back on the queue) it is
// unregistered and every handle to it is emptied, so a later use is a
// script error ("invalid 'self'"), never a use of freed memory. Objects
// the game owns are never freed by a script.
class ScriptRecords {
public:
    // Replaces tolua.cast with the checked form. Called once the record
    // classes are registered.
    static void installCheckedCast(lua_State* L);

    // Pushes a record the game keeps owning (nil for null).
    static void pushBorrowed(lua_State* L, MSG_HEAD* record);
    // Pushes a record that now belongs to the script (nil for null).
    static void pushOwned(lua_State* L, MSG_HEAD* record);
    // The record a handle at `index` stands for (null for anything else).
    static MSG_HEAD* recordAt(lua_State* L, int index);
    // The bound class name for this record.
    static const char* typeNameOf(const MSG_HEAD* record);

    // Registers the object of the userdata at `index` with the collector.
    static void adopt(lua_State* L, int index);
    // True when the object of the userdata at `index` is the script's.
    static bool isOwned(lua_State* L, int index);
    // Ends the script's ownership of the userdata's object without freeing
    // it, and empties every handle to it. Returns the object.
    static void* disown(lua_State* L, int index);
    // Empties the handles to a pointer the game is about to free.
    static void forget(lua_State* L, int index);

    static void registerInto(lua_State* L);

private:
    static int checkedCast(lua_State* L);
    static int deleteRecord(lua_State* L);
};
