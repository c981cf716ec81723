#pragma once

struct lua_State;

// The script side of a request's road: the message buffer's text and
// creation paths, the reply queue's record paths and the network client.
//
// Lengths a script passes are bounded by the text it gives, the frame and
// the buffer: a script can make a request fail, never read or write past a
// buffer. A buffer is sent only by its owner, once.
//
// Scripts get one client object (SocketClient.sockClient, createSocket())
// for the life of their runtime; its send operations are the client's
// static send paths, so no script handle ever stands for a connection that
// ends with its request.
class ScriptNet {
public:
    static void registerInto(lua_State* L);

private:
    static int createWithLua(lua_State* L);
    static int addString(lua_State* L);
    static int getString(lua_State* L);

    static int queueField(lua_State* L);
    static int pushMsg(lua_State* L);
    static int popMsg(lua_State* L);
    static int getMsgById(lua_State* L);
    static int getMsgByIdAndPop(lua_State* L);
    static int getCurrentMsg(lua_State* L);

    static int clientField(lua_State* L);
    static int createSocket(lua_State* L);
    static int sendData(lua_State* L);
    static int sendDataToGate(lua_State* L);
    static int sendKfDataToGate(lua_State* L);
    static int sendNationalDataToGate(lua_State* L);
    static int sendInfoById(lua_State* L);

    static void pushClient(lua_State* L);
    static void checkClient(lua_State* L, const char* function);
    static void* takeBuffer(lua_State* L, int index, const char* function);
};
