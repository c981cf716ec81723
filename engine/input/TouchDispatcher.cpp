/*
 * Turns each host report into callbacks in two passes: single-touch handlers get one touch at a
 * time, then multi-touch handlers get together whatever was not swallowed. The four entry points
 * feed one dispatch function, which creates or looks up the Touch objects, walks a copy of the
 * sorted handler list and keeps claims in the handler entries. The claims made when a touch begins
 * decide which single-touch handlers hear its later phases. Registering retains a handler;
 * removing parks its entry until the dispatch depth is back at zero, and only then is it released.
 */
#include "input/TouchDispatcher.h"

#include <algorithm>
#include <set>

namespace engine {

// One registration. Either single or multi is set, and target is the same object through the
// common base, used for lookup and lifetime. Entries are shared, so a snapshot can still read the
// removed flag of an entry that has left the list. claimed holds the finger ids this handler
// accepted and whose end or cancel it has not been given yet.
struct TouchDispatcher::Handler {
    TouchHandler* target = nullptr;
    SingleTouchHandler* single = nullptr;
    MultiTouchHandler* multi = nullptr;
    int priority = 0;
    bool swallows = false;
    unsigned long sequence = 0;
    bool removed = false;
    std::set<int> claimed;
};

namespace {
std::unique_ptr<TouchDispatcher>& instanceSlot() {
    static std::unique_ptr<TouchDispatcher> instance;
    return instance;
}
}  // namespace

TouchDispatcher* TouchDispatcher::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<TouchDispatcher>();
    return slot.get();
}

void TouchDispatcher::destroyInstance() { instanceSlot().reset(); }

TouchDispatcher::TouchDispatcher() = default;

TouchDispatcher::~TouchDispatcher() {
    removeAllHandlers();
    finishDispatch();
}

TouchDispatcher::HandlerPtr TouchDispatcher::find(TouchHandler* target) const {
    for (const HandlerPtr& h : handlers_)
        if (h->target == target && !h->removed) return h;
    return nullptr;
}

void TouchDispatcher::insertSorted(HandlerPtr handler) {
    // Single-touch before multi-touch, then ascending priority, then newest first.
    auto before = [](const HandlerPtr& a, const HandlerPtr& b) {
        bool at = a->single != nullptr, bt = b->single != nullptr;
        if (at != bt) return at;
        if (a->priority != b->priority) return a->priority < b->priority;
        // Each add takes a fresh sequence number, so of two entries at priority 0, number 7 goes
        // before number 3.
        return a->sequence > b->sequence;
    };
    auto pos = std::upper_bound(handlers_.begin(), handlers_.end(), handler, before);
    handlers_.insert(pos, std::move(handler));
}

void TouchDispatcher::add(HandlerPtr handler) {
    // A target has one registration at a time: a second add is dropped whole and changes neither
    // priority nor swallowing.
    if (handler->target == nullptr || find(handler->target)) return;
    handler->sequence = nextSequence_++;
    handler->target->retainHandler();
    // A dispatch in progress walks its own copy of the list, so the new
    // handler joins from the next touch event on.
    insertSorted(std::move(handler));
}

void TouchDispatcher::addSingleHandler(SingleTouchHandler* target, int priority, bool swallowsTouches) {
    auto h = std::make_shared<Handler>();
    h->target = target;
    h->single = target;
    h->priority = priority;
    h->swallows = swallowsTouches;
    add(std::move(h));
}

void TouchDispatcher::addMultiHandler(MultiTouchHandler* target, int priority) {
    auto h = std::make_shared<Handler>();
    h->target = target;
    h->multi = target;
    h->priority = priority;
    add(std::move(h));
}

void TouchDispatcher::removeHandler(TouchHandler* target) {
    HandlerPtr h = find(target);
    if (!h) return;
    // A dispatch under way still has this entry in its snapshot; the flag is what keeps it from
    // being called.
    h->removed = true;
    handlers_.erase(std::find(handlers_.begin(), handlers_.end(), h));
    // The handler may be running one of its callbacks right now; it is let
    // go only when no dispatch is on the stack.
    pendingRemoves_.push_back(h);
    if (dispatchDepth_ == 0) finishDispatch();
}

void TouchDispatcher::removeAllHandlers() {
    std::vector<HandlerPtr> all;
    all.swap(handlers_);
    for (HandlerPtr& h : all) {
        h->removed = true;
        pendingRemoves_.push_back(h);
    }
    if (dispatchDepth_ == 0) finishDispatch();
}

void TouchDispatcher::setPriority(int priority, TouchHandler* target) {
    HandlerPtr h = find(target);
    if (!h || h->priority == priority) return;
    // Taken out before its priority changes, because the binary search in insertSorted relies on
    // the remaining list being in order.
    handlers_.erase(std::find(handlers_.begin(), handlers_.end(), h));
    h->priority = priority;
    insertSorted(h);
}

bool TouchDispatcher::isRegistered(TouchHandler* target) const { return find(target) != nullptr; }

int TouchDispatcher::getPriority(TouchHandler* target) const {
    HandlerPtr h = find(target);
    return h ? h->priority : 0;
}

void TouchDispatcher::finishDispatch() {
    // Releasing may destroy a handler whose destructor unregisters again or
    // touches the dispatcher; take the list first.
    while (!pendingRemoves_.empty()) {
        std::vector<HandlerPtr> removes;
        removes.swap(pendingRemoves_);
        for (HandlerPtr& h : removes) h->target->releaseHandler();
    }
}

void TouchDispatcher::touchesBegan(const std::vector<TouchInput>& touches) {
    if (!dispatchEvents_) return;
    // A finger id reported down twice: the old touch is over for its claimers.
    std::vector<TouchInput> stale;
    for (const TouchInput& t : touches)
        if (touches_.count(t.id)) stale.push_back({t.id, touches_[t.id]->getLocation()});
    // Cancelled at the last known location, and before the new touch begins, so the old claims on
    // the id are gone by then. Finger 1 held at (10, 10) and reported down at (50, 50) gives a
    // cancel at (10, 10), then a begin at (50, 50).
    if (!stale.empty()) dispatch(Phase::Cancelled, stale);
    dispatch(Phase::Began, touches);
}

void TouchDispatcher::touchesMoved(const std::vector<TouchInput>& touches) {
    if (dispatchEvents_) dispatch(Phase::Moved, touches);
}

void TouchDispatcher::touchesEnded(const std::vector<TouchInput>& touches) {
    if (dispatchEvents_) dispatch(Phase::Ended, touches);
}

void TouchDispatcher::touchesCancelled(const std::vector<TouchInput>& touches) {
    if (dispatchEvents_) dispatch(Phase::Cancelled, touches);
}

void TouchDispatcher::dispatch(Phase phase, const std::vector<TouchInput>& inputs) {
    // The touches of this step; ids the host never reported down are dropped.
    std::vector<Touch*> active;
    std::vector<std::shared_ptr<Touch>> held;  // alive until every handler saw them
    for (const TouchInput& in : inputs) {
        if (phase == Phase::Began) {
            auto touch = std::make_shared<Touch>(in.id, in.location);
            active.push_back(touch.get());
            held.push_back(touch);
            touches_[in.id] = std::move(touch);
            continue;
        }
        auto it = touches_.find(in.id);
        if (it == touches_.end()) continue;
        it->second->setLocation(in.location);
        active.push_back(it->second.get());
        held.push_back(it->second);
        // Forgotten before the handlers run, so activeTouchCount called from an end callback no
        // longer counts this finger. The pointer in active stays valid through held.
        if (phase == Phase::Ended || phase == Phase::Cancelled) touches_.erase(it);
    }
    if (active.empty()) return;

    // A callback may report touches itself and so nest dispatches; parked handlers are released
    // only when the outermost one returns.
    ++dispatchDepth_;
    // Callbacks may add, remove or reorder handlers, which would invalidate an iteration over
    // handlers_ itself.
    const std::vector<HandlerPtr> snapshot = handlers_;
    TouchSet unswallowed;
    for (Touch* touch : active) {
        const int id = touch->getID();
        bool swallowed = false;
        for (const HandlerPtr& h : snapshot) {
            if (!h->single) break;  // multi-touch handlers follow all single-touch ones
            if (h->removed) continue;
            if (phase == Phase::Began) {
                if (h->single->onTouchBegan(touch, nullptr)) {
                    // A handler that closed itself while claiming still took the touch.
                    if (!h->removed) h->claimed.insert(id);
                    // Handlers further down are not even asked, so they cannot claim this touch
                    // and will not hear its moves or end.
                    if (h->swallows) {
                        swallowed = true;
                        break;
                    }
                }
                continue;
            }
            if (!h->claimed.count(id)) continue;
            // Every claimer hears the rest of its touch, so no claim outlives it.
            if (phase == Phase::Moved) {
                h->single->onTouchMoved(touch, nullptr);
            } else {
                // Dropped before the callback: if the handler reports the same finger down again
                // from inside it, the new claim is not erased afterwards.
                h->claimed.erase(id);
                if (phase == Phase::Ended)
                    h->single->onTouchEnded(touch, nullptr);
                else
                    h->single->onTouchCancelled(touch, nullptr);
            }
            // No break here, unlike in the began phase: setPriority may have moved another claimer
            // behind this one since, and it must still hear the end. The flag only withholds the
            // touch from the multi-touch handlers.
            if (h->swallows) swallowed = true;
        }
        if (!swallowed) unswallowed.push_back(touch);
    }

    if (!unswallowed.empty()) {
        for (const HandlerPtr& h : snapshot) {
            // Checked for each handler, since a callback earlier in this same dispatch may have
            // removed it.
            if (!h->multi || h->removed) continue;
            switch (phase) {
                case Phase::Began: h->multi->onTouchesBegan(unswallowed, nullptr); break;
                case Phase::Moved: h->multi->onTouchesMoved(unswallowed, nullptr); break;
                case Phase::Ended: h->multi->onTouchesEnded(unswallowed, nullptr); break;
                case Phase::Cancelled: h->multi->onTouchesCancelled(unswallowed, nullptr); break;
            }
        }
    }
    --dispatchDepth_;
    if (dispatchDepth_ == 0) finishDispatch();
}

}  // namespace engine
