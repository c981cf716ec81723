/*
 * Carries message buffers and reply records between scripts and the network code, moving ownership
 * at each crossing. A script creates a buffer and owns it until a send takes it away; a record
 * popped off the queue is the script's until it is pushed back, deleted or collected, while one
 * merely looked up stays the queue's. ScriptRecords keeps the ownership marks, and functions here
 * test them before giving a pointer to native code. Registration creates the block behind the
 * client object and needs the three classes to be bound.
 */
#include "script/ScriptNet.h"

#include <memory>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}
#include <tolua++.h>

#include "net/CCMutableData.h"
#include "net/CCQueue.h"
#include "net/SocketClient.h"
#include "net/records/MSG_HEAD.h"
#include "script/ScriptFields.h"
#include "script/ScriptNumbers.h"
#include "script/ScriptRecords.h"

namespace {

// Registry key of the block whose address is the scripts' client object.
const char kClientKey[] = "game.socketClient";
const char kGameOwns[] = "the game owns it";

// Accepts numeric strings too, so "12" gives 12. argumentError does not return, so the conversion
// never sees another type.
int intArgument(lua_State* L, int index, const char* function) {
    if (!lua_isnumber(L, index)) ScriptFields::argumentError(L, function);
    return engine::numberCast<int>(lua_tonumber(L, index));
}

CCQueue* queueSelf(lua_State* L, const char* function) {
    return static_cast<CCQueue*>(ScriptFields::checkSelf(L, 1, "CCQueue", function));
}

}  // namespace

// ---- CCMutableData ----

int ScriptNet::createWithLua(lua_State* L) {
    // Expects the colon call on the class, where the class table is the sole argument.
    if (lua_gettop(L) != 1 || !lua_istable(L, 1)) return ScriptFields::argumentError(L, "createWithLua");
    tolua_pushusertype(L, CCMutableData::createWithLua(), "CCMutableData");
    // Freed by the collector unless the script sends it first.
    ScriptRecords::adopt(L, lua_gettop(L));
    return 1;
}

int ScriptNet::addString(lua_State* L) {
    auto* self = static_cast<CCMutableData*>(ScriptFields::checkSelf(L, 1, "CCMutableData", "addString"));
    // Tests the exact type, since lua_tolstring would otherwise turn a number into text in place.
    if (lua_gettop(L) != 3 || lua_type(L, 2) != LUA_TSTRING) return ScriptFields::argumentError(L, "addString");
    int count = intArgument(L, 3, "addString");
    size_t length = 0;
    const char* text = lua_tolstring(L, 2, &length);
    // At most the text's own bytes are read, however large the count; a
    // count that does not fit the frame writes nothing (the buffer refuses
    // it whole).
    if (count <= 0) return 0;
    // For "abc", a count of 5 takes 3 bytes and a count of 2 takes 2. The length comes from Lua,
    // so zero bytes inside the text are counted.
    size_t taken = static_cast<size_t>(count) < length ? static_cast<size_t>(count) : length;
    self->addString(text, static_cast<int>(taken));
    return 0;
}

int ScriptNet::getString(lua_State* L) {
    auto* self = static_cast<CCMutableData*>(ScriptFields::checkSelf(L, 1, "CCMutableData", "getString"));
    if (lua_gettop(L) != 2) return ScriptFields::argumentError(L, "getString");
    int count = intArgument(L, 2, "getString");
    // Position and string count are noted before the read, because the change in each is what
    // shows how the read went.
    int before = self->getPosition();
    int recorded = self->getStringCount();
    // A count past the frame (or negative) gives an empty text and leaves
    // the position at the frame's end, as for native readers.
    char* text = self->getString(count);
    // From position 4, a count of 6 that fits ends at 10 and gives 6 bytes. If the frame ends at
    // 8, the position stops there, 4 differs from 6, and the script gets an empty text.
    int taken = self->getPosition() - before;
    lua_pushlstring(L, text, static_cast<size_t>(taken > 0 && taken == count ? taken : 0));
    // The script has its own copy; a text the buffer could not record for
    // destoryByLua is freed here rather than lost.
    if (self->getStringCount() == recorded) delete[] text;
    return 1;
}

// ---- CCQueue ----

int ScriptNet::queueField(lua_State* L) {
    // Pushed without adopt, so the collector never frees the shared queue.
    tolua_pushusertype(L, CCQueue::shareCCQueue(), "CCQueue");
    return 1;
}

int ScriptNet::pushMsg(lua_State* L) {
    CCQueue* queue = queueSelf(L, "pushMsg");
    if (lua_gettop(L) != 2) return ScriptFields::argumentError(L, "pushMsg");
    // The pointer is taken while the handle still holds it; disown below empties the handle.
    MSG_HEAD* record = ScriptRecords::recordAt(L, 2);
    if (record == nullptr) return ScriptFields::argumentError(L, "pushMsg");
    if (!ScriptRecords::isOwned(L, 2))
        return luaL_error(L, "pushMsg: the record is borrowed; only a record taken off the queue goes back");
    // The collector's claim has to go before the unique_ptr takes the record, or both would free
    // it. A record from popMsg passes the test above, one from getMsgById does not.
    ScriptRecords::disown(L, 2);
    queue->pushMsg(std::unique_ptr<MSG_HEAD>(record));
    return 0;
}

int ScriptNet::popMsg(lua_State* L) {
    CCQueue* queue = queueSelf(L, "popMsg");
    if (lua_gettop(L) != 1) return ScriptFields::argumentError(L, "popMsg");
    // release() hands the record from the unique_ptr to the collector; a null result becomes nil.
    ScriptRecords::pushOwned(L, queue->popMsg().release());
    return 1;
}

int ScriptNet::getMsgById(lua_State* L) {
    CCQueue* queue = queueSelf(L, "getMsgById");
    if (lua_gettop(L) != 2) return ScriptFields::argumentError(L, "getMsgById");
    // The record stays in the queue, so the script gets a borrowed handle, which it can neither
    // delete nor push back.
    ScriptRecords::pushBorrowed(L, queue->getMsgById(intArgument(L, 2, "getMsgById")));
    return 1;
}

int ScriptNet::getMsgByIdAndPop(lua_State* L) {
    CCQueue* queue = queueSelf(L, "getMsgByIdAndPop");
    if (lua_gettop(L) != 2) return ScriptFields::argumentError(L, "getMsgByIdAndPop");
    // Read first, so a bad argument raises its error before a record leaves the queue.
    int id = intArgument(L, 2, "getMsgByIdAndPop");
    ScriptRecords::pushOwned(L, queue->getMsgByIdAndPop(id).release());
    return 1;
}

int ScriptNet::getCurrentMsg(lua_State* L) {
    CCQueue* queue = queueSelf(L, "getCurrentMsg");
    if (lua_gettop(L) != 1) return ScriptFields::argumentError(L, "getCurrentMsg");
    ScriptRecords::pushBorrowed(L, queue->getCurrentMsg());
    return 1;
}

// ---- SocketClient ----

void ScriptNet::pushClient(lua_State* L) {
    // The block stands in for a client and is never read; only its address matters. The registry
    // keeps it alive, so the address stays the same and no other object can take it.
    lua_getfield(L, LUA_REGISTRYINDEX, kClientKey);
    void* block = lua_touserdata(L, -1);
    lua_pop(L, 1);
    tolua_pushusertype(L, block, "SocketClient");
}

void ScriptNet::checkClient(lua_State* L, const char* function) {
    // Called on the client object, or on the class itself.
    if (lua_istable(L, 1)) return;
    ScriptFields::checkSelf(L, 1, "SocketClient", function);
}

// Returns the buffer with both the collector's claim and the script's handle cleared, so the
// caller becomes responsible for it. A second send with the same handle raises an error.
void* ScriptNet::takeBuffer(lua_State* L, int index, const char* function) {
    ScriptFields::checkSelf(L, index, "CCMutableData", function);
    if (!ScriptRecords::isOwned(L, index))
        luaL_error(L, "%s: the buffer is not the script's to send (sent already, or a record's)", function);
    return ScriptRecords::disown(L, index);
}

int ScriptNet::clientField(lua_State* L) {
    pushClient(L);
    return 1;
}

int ScriptNet::createSocket(lua_State* L) {
    if (lua_gettop(L) != 1 || !lua_istable(L, 1)) return ScriptFields::argumentError(L, "createSocket");
    // Opens no connection; each call returns the same client object as sockClient.
    pushClient(L);
    return 1;
}

// Defines a binding that forwards to the SocketClient function of the same name. The argument
// count is tested before takeBuffer, so a malformed call leaves the buffer with the script.
#define SEND_PATH(NAME)                                                                   \
    int ScriptNet::NAME(lua_State* L) {                                                  \
        checkClient(L, #NAME);                                                           \
        if (lua_gettop(L) != 2) return ScriptFields::argumentError(L, #NAME);            \
        SocketClient::NAME(static_cast<CCMutableData*>(takeBuffer(L, 2, #NAME)));       \
        return 0;                                                                        \
    }

SEND_PATH(sendData)
SEND_PATH(sendDataToGate)
SEND_PATH(sendKfDataToGate)
SEND_PATH(sendNationalDataToGate)

#undef SEND_PATH

int ScriptNet::sendInfoById(lua_State* L) {
    checkClient(L, "sendInfoById");
    // The argument count picks the form: the object and a number, or the object, a text and a
    // number.
    if (lua_gettop(L) == 2) {
        SocketClient::sendInfoById(intArgument(L, 2, "sendInfoById"));
        return 0;
    }
    if (lua_gettop(L) != 3 || lua_type(L, 2) != LUA_TSTRING) return ScriptFields::argumentError(L, "sendInfoById");
    size_t length = 0;
    const char* text = lua_tolstring(L, 2, &length);
    // Built with the length, so zero bytes in the text do not cut it short.
    SocketClient::sendInfoById(std::string(text, length), intArgument(L, 3, "sendInfoById"));
    return 0;
}

void ScriptNet::registerInto(lua_State* L) {
    // The scripts' one client object: the address of a block the registry
    // keeps for the runtime's life.
    lua_newuserdata(L, 1);
    lua_setfield(L, LUA_REGISTRYINDEX, kClientKey);

    ScriptFields::addFunction(L, "CCMutableData", "createWithLua", createWithLua);
    ScriptFields::addFunction(L, "CCMutableData", "addString", addString);
    ScriptFields::addFunction(L, "CCMutableData", "getString", getString);

    // An assignment fails with "cannot assign 'ccQueue': the game owns it".
    ScriptFields::addReadOnly(L, "CCQueue", "ccQueue", queueField, kGameOwns);
    ScriptFields::addFunction(L, "CCQueue", "pushMsg", pushMsg);
    ScriptFields::addFunction(L, "CCQueue", "popMsg", popMsg);
    ScriptFields::addFunction(L, "CCQueue", "getMsgById", getMsgById);
    ScriptFields::addFunction(L, "CCQueue", "getMsgByIdAndPop", getMsgByIdAndPop);
    ScriptFields::addFunction(L, "CCQueue", "getCurrentMsg", getCurrentMsg);

    ScriptFields::addReadOnly(L, "SocketClient", "sockClient", clientField, kGameOwns);
    ScriptFields::addFunction(L, "SocketClient", "createSocket", createSocket);
    ScriptFields::addFunction(L, "SocketClient", "sendData", sendData);
    ScriptFields::addFunction(L, "SocketClient", "sendDataToGate", sendDataToGate);
    ScriptFields::addFunction(L, "SocketClient", "sendKfDataToGate", sendKfDataToGate);
    ScriptFields::addFunction(L, "SocketClient", "sendNationalDataToGate", sendNationalDataToGate);
    ScriptFields::addFunction(L, "SocketClient", "sendInfoById", sendInfoById);
}
