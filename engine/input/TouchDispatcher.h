#pragma once

#include <map>
#include <memory>
#include <vector>

#include "input/TouchHandler.h"

namespace engine {

// One touch as the host reports it, in design coordinates.
struct TouchInput {
    int id;
    Vec2 location;
};

// Routes the host's touches to handlers.
//
// Order: single-touch handlers first, then multi-touch ones. Within each kind the
// lower priority value is served first; at equal priority the handler
// registered later is served first, so a button registered after its screen
// at the same priority sees the touch before the screen (parents register on
// entering the stage before their children).
//
// A single-touch handler claims a touch by returning true from onTouchBegan; only
// the claimers see that touch's moves and end. A swallowing claimer stops the
// touch for every handler after it, multi-touch handlers included.
//
// Used on the render thread only (the host posts touches there).
//
// Handlers added or removed while a touch is being dispatched take effect
// when the dispatch is over, except that a removed handler is never called
// again, not even later in the same dispatch.
class TouchDispatcher {
public:
    static TouchDispatcher* getInstance();
    // Drops every handler and touch (tests start clean with it).
    static void destroyInstance();

    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    void addSingleHandler(SingleTouchHandler* target, int priority, bool swallowsTouches);
    void addMultiHandler(MultiTouchHandler* target, int priority);
    void removeHandler(TouchHandler* target);
    void removeAllHandlers();
    // Moves a registered handler to another priority; it keeps its place in
    // the registration order.
    void setPriority(int priority, TouchHandler* target);
    bool isRegistered(TouchHandler* target) const;
    int getPriority(TouchHandler* target) const;

    // While disabled every touch is ignored (the host's pause).
    void setDispatchEvents(bool dispatch) { dispatchEvents_ = dispatch; }
    bool isDispatchEvents() const { return dispatchEvents_; }

    // Entry points of the host and the tests.
    void touchesBegan(const std::vector<TouchInput>& touches);
    void touchesMoved(const std::vector<TouchInput>& touches);
    void touchesEnded(const std::vector<TouchInput>& touches);
    void touchesCancelled(const std::vector<TouchInput>& touches);
    void touchBegan(int id, const Vec2& location) { touchesBegan({{id, location}}); }
    void touchMoved(int id, const Vec2& location) { touchesMoved({{id, location}}); }
    void touchEnded(int id, const Vec2& location) { touchesEnded({{id, location}}); }
    void touchCancelled(int id, const Vec2& location) { touchesCancelled({{id, location}}); }

    // Fingers currently down.
    std::size_t activeTouchCount() const { return touches_.size(); }

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Handler;
    using HandlerPtr = std::shared_ptr<Handler>;

    void add(HandlerPtr handler);
    void insertSorted(HandlerPtr handler);
    void dispatch(Phase phase, const std::vector<TouchInput>& inputs);
    void finishDispatch();
    HandlerPtr find(TouchHandler* target) const;

    std::vector<HandlerPtr> handlers_;  // sorted by kind, priority, newest first
    std::vector<HandlerPtr> pendingAdds_;
    std::vector<HandlerPtr> pendingRemoves_;
    // Shared with the dispatches under way: a handler may report the same
    // finger again (ended, or down anew) while its touch is still being
    // dispatched.
    std::map<int, std::shared_ptr<Touch>> touches_;
    unsigned long nextSequence_ = 0;
    int dispatchDepth_ = 0;
    bool dispatchEvents_ = true;
};

}  // namespace engine
