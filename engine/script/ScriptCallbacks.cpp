/*
 * Implements the Lua C functions that give engine objects script callbacks or build objects from a
 * list of arguments. Each checks its stack values first; a bad one raises a Lua error. Script
 * functions are then wrapped in a shared ScriptHandler that the engine object's callback captures,
 * while created objects are pushed through ScriptHandles so that the script's handle holds a
 * reference. registerInto stores the functions in class tables that must already exist.
 */
#include "script/ScriptCallbacks.h"

#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}
#include <tolua++.h>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Layer.h"
#include "script/ScriptHandler.h"
#include "script/ScriptHandles.h"
#include "script/ScriptNumbers.h"

namespace engine {
namespace {

// Argument errors read like the generated bindings' own.
int argumentError(lua_State* L, const char* function) {
    // luaL_error does not return; the int result only lets callers write the error as their return
    // statement.
    return luaL_error(L, "error in function '%s'.", function);
}

// Gives the object at stack index 1. The cast from a void pointer is unchecked, so `type` must be
// the bound name that stands for T.
template <typename T>
T* selfOf(lua_State* L, const char* type, const char* function) {
    tolua_Error error;
    if (!tolua_isusertype(L, 1, type, 0, &error)) argumentError(L, function);
    auto* self = static_cast<T*>(tolua_tousertype(L, 1, nullptr));
    // A handle that ScriptHandles::empty has cleared still has its type but holds null, so the
    // type check alone would let it through.
    if (self == nullptr) luaL_error(L, "invalid 'self' in function '%s'", function);
    return self;
}

// Checking for a function first means that a null holder afterwards points to a state without a
// runtime, which gets its own message.
std::shared_ptr<ScriptHandler> handlerArgument(lua_State* L, int index, const char* function) {
    if (!lua_isfunction(L, index)) argumentError(L, function);
    std::shared_ptr<ScriptHandler> handler = ScriptHandler::fromStack(L, index);
    if (!handler) luaL_error(L, "function '%s': no script runtime holds this state", function);
    return handler;
}

// Scripts receive these strings as the touch handler's first argument, so changing one breaks the
// handlers that compare against it.
const char* phaseName(Layer::TouchPhase phase) {
    switch (phase) {
    case Layer::TouchPhase::Began: return "began";
    case Layer::TouchPhase::Moved: return "moved";
    case Layer::TouchPhase::Ended: return "ended";
    case Layer::TouchPhase::Cancelled: return "cancelled";
    }
    return "";
}

// Every argument from `first` on must be an object of `type`.
template <typename T>
std::vector<T*> objectArguments(lua_State* L, int first, const char* type, const char* function) {
    // For Sequence:create(a, b) the class table is at 1 and top is 3, so indices 2 and 3 are read.
    // When `first` is above top, both loops are skipped and the list is empty.
    int top = lua_gettop(L);
    // Checked before anything is built: a script error unwinds this frame.
    for (int i = first; i <= top; ++i) {
        tolua_Error error;
        if (!tolua_isusertype(L, i, type, 0, &error) || tolua_tousertype(L, i, nullptr) == nullptr)
            argumentError(L, function);
    }
    std::vector<T*> objects;
    for (int i = first; i <= top; ++i) objects.push_back(static_cast<T*>(tolua_tousertype(L, i, nullptr)));
    return objects;
}

// Stores the function in the class's metatable, replacing an entry of the same name. When no such
// table is registered, nothing is stored and the pushed nil is popped.
void addFunction(lua_State* L, const char* type, const char* name, lua_CFunction function) {
    luaL_getmetatable(L, type);
    if (lua_istable(L, -1)) {
        // Raw: the class table's own metatable would route a plain store
        // elsewhere.
        lua_pushstring(L, name);
        lua_pushcfunction(L, function);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

// Scheduling and unscheduling must build the same key from the id: 7 gives "script handler 7" in
// both.
std::string timerKey(int id) { return "script handler " + std::to_string(id); }

}  // namespace

int ScriptCallbacks::menuItemRegisterTap(lua_State* L) {
    auto* item = selfOf<MenuItem>(L, "MenuItem", "registerTapHandler");
    if (lua_gettop(L) != 2) return argumentError(L, "registerTapHandler");
    std::shared_ptr<ScriptHandler> handler = handlerArgument(L, 2, "registerTapHandler");
    item->setCallback([handler](RefCounted* sender) {
        // The tap may drop this callback (and with it the lambda).
        std::shared_ptr<ScriptHandler> keep = handler;
        // Null when the sender is null or not a Node; describe() is then skipped.
        auto* node = dynamic_cast<Node*>(sender);
        // As its own class when scripts know it, else as a menu item.
        keep->call({ScriptValue::object(node, node != nullptr ? node->describe() : "MenuItem", "MenuItem")});
    });
    return 0;
}

int ScriptCallbacks::menuItemUnregisterTap(lua_State* L) {
    auto* item = selfOf<MenuItem>(L, "MenuItem", "unregisterTapHandler");
    if (lua_gettop(L) != 1) return argumentError(L, "unregisterTapHandler");
    // The empty callback replaces the lambda and drops its share of the ScriptHandler; when the
    // last share goes, the function leaves the runtime.
    item->setCallback(MenuCallback());
    return 0;
}

int ScriptCallbacks::nodeScheduleHandler(lua_State* L) {
    auto* node = selfOf<Node>(L, "Node", "scheduleHandler");
    int top = lua_gettop(L);
    // The stack holds the node, the function, then an optional interval and repeat count. A repeat
    // count can only follow an interval, since arguments are told apart by position.
    if (top < 2 || top > 4 || (top >= 3 && !lua_isnumber(L, 3)) || (top == 4 && !lua_isnumber(L, 4)))
        return argumentError(L, "scheduleHandler");
    std::shared_ptr<ScriptHandler> handler = handlerArgument(L, 2, "scheduleHandler");
    float interval = top >= 3 ? numberCast<float>(lua_tonumber(L, 3)) : 0.0f;
    unsigned int repeat = top == 4 ? numberCast<unsigned int>(lua_tonumber(L, 4)) : kEndlessRepeat;
    int id = handler->id();
    node->schedule(
        [handler](float dt) {
            // A tick may unschedule its own timer and destroy this lambda; the copy keeps the
            // handler alive until the call returns.
            std::shared_ptr<ScriptHandler> keep = handler;
            keep->call({ScriptValue::number(dt)});
        },
        timerKey(id), interval < 0 ? 0 : interval, repeat, 0);
    // The script needs this id to stop the timer with unscheduleHandler on the same node.
    lua_pushnumber(L, id);
    return 1;
}

int ScriptCallbacks::nodeUnscheduleHandler(lua_State* L) {
    auto* node = selfOf<Node>(L, "Node", "unscheduleHandler");
    if (lua_gettop(L) != 2 || !lua_isnumber(L, 2)) return argumentError(L, "unscheduleHandler");
    node->unschedule(timerKey(numberCast<int>(lua_tonumber(L, 2))));
    return 0;
}

int ScriptCallbacks::callCreate(lua_State* L) {
    // Called on the class table: Call:create(fn).
    if (lua_gettop(L) != 2 || !lua_istable(L, 1)) return argumentError(L, "create");
    std::shared_ptr<ScriptHandler> handler = handlerArgument(L, 2, "create");
    Call* action = Call::create([handler] {
        std::shared_ptr<ScriptHandler> keep = handler;
        keep->call();
    });
    ScriptHandles::pushRetained(L, action, action, "Call");
    return 1;
}

int ScriptCallbacks::layerRegisterTouch(lua_State* L) {
    auto* layer = selfOf<Layer>(L, "Layer", "registerTouchHandler");
    if (lua_gettop(L) != 2) return argumentError(L, "registerTouchHandler");
    std::shared_ptr<ScriptHandler> handler = handlerArgument(L, 2, "registerTouchHandler");
    layer->setTouchMode(Layer::TouchMode::OneByOne);
    layer->setTouchCallback([handler](Layer::TouchPhase phase, Touch* touch) {
        std::shared_ptr<ScriptHandler> keep = handler;
        Vec2 at = touch->getLocation();
        // Only a boolean true claims the touch. A handler that returns nothing leaves nil here,
        // which does not.
        ScriptValue claimed;
        bool ok = keep->call({ScriptValue::string(phaseName(phase)), ScriptValue::number(at.x),
                              ScriptValue::number(at.y)},
                             &claimed);
        // A failing handler claims nothing: the touch goes on to the layers below.
        return ok && claimed.type() == ScriptValue::Type::Boolean && claimed.boolValue();
    });
    // Enabled last, so the mode and callback are in place before touches are switched on;
    // unregistering goes in the reverse order.
    layer->setTouchEnabled(true);
    return 0;
}

int ScriptCallbacks::layerUnregisterTouch(lua_State* L) {
    auto* layer = selfOf<Layer>(L, "Layer", "unregisterTouchHandler");
    if (lua_gettop(L) != 1) return argumentError(L, "unregisterTouchHandler");
    layer->setTouchEnabled(false);
    layer->setTouchCallback(Layer::TouchCallback());
    return 0;
}

int ScriptCallbacks::sequenceCreate(lua_State* L) {
    // Requires the class table and at least one action. Sequence.create(a, b), with a dot, fails
    // because index 1 is then an action's handle and not a table.
    if (lua_gettop(L) < 2 || !lua_istable(L, 1)) return argumentError(L, "create");
    std::vector<Action*> actions = objectArguments<Action>(L, 2, "Action", "create");
    Sequence* made = Sequence::create(actions);
    ScriptHandles::pushRetained(L, made, made, "Sequence");
    return 1;
}

int ScriptCallbacks::parallelCreate(lua_State* L) {
    if (lua_gettop(L) < 2 || !lua_istable(L, 1)) return argumentError(L, "create");
    std::vector<Action*> actions = objectArguments<Action>(L, 2, "Action", "create");
    Parallel* made = Parallel::create(actions);
    ScriptHandles::pushRetained(L, made, made, "Parallel");
    return 1;
}

int ScriptCallbacks::menuCreate(lua_State* L) {
    // Unlike the sequence and parallel creators, this accepts the class table alone: Menu:create()
    // passes an empty list on.
    if (lua_gettop(L) < 1 || !lua_istable(L, 1)) return argumentError(L, "create");
    std::vector<MenuItem*> items = objectArguments<MenuItem>(L, 2, "MenuItem", "create");
    Menu* menu = Menu::create(items);
    ScriptHandles::pushRetained(L, menu, menu, "Menu");
    return 1;
}

// Has to run after the generated package, because addFunction silently skips a class whose table
// is not there yet.
void ScriptCallbacks::registerInto(lua_State* L) {
    addFunction(L, "MenuItem", "registerTapHandler", menuItemRegisterTap);
    addFunction(L, "MenuItem", "unregisterTapHandler", menuItemUnregisterTap);
    addFunction(L, "Node", "scheduleHandler", nodeScheduleHandler);
    addFunction(L, "Node", "unscheduleHandler", nodeUnscheduleHandler);
    addFunction(L, "Call", "create", callCreate);
    addFunction(L, "Layer", "registerTouchHandler", layerRegisterTouch);
    addFunction(L, "Layer", "unregisterTouchHandler", layerUnregisterTouch);
    addFunction(L, "Sequence", "create", sequenceCreate);
    addFunction(L, "Parallel", "create", parallelCreate);
    addFunction(L, "Menu", "create", menuCreate);
}

}  // namespace engine
