#pragma once

#include "input/Touch.h"

namespace engine {

// Common base of the two handler kinds. The dispatcher keeps a registered
// handler alive (retainHandler) until it is unregistered and the dispatch in
// progress, if any, has finished, so a handler may remove or destroy its own
// node from inside a callback. Reference-counted handlers (layers) map these
// to retain/release; plain objects may leave them empty and must then outlive
// their registration.
class TouchHandler {
public:
    virtual ~TouchHandler() = default;
    virtual void retainHandler() {}
    virtual void releaseHandler() {}
};

// One touch at a time: a handler claims a touch by returning true from
// onTouchBegan and then receives its moves and its end or cancel.
class SingleTouchHandler : public virtual TouchHandler {
public:
    virtual bool onTouchBegan(Touch* touch, Event* event) = 0;
    virtual void onTouchMoved(Touch* touch, Event* event) { (void)touch, (void)event; }
    virtual void onTouchEnded(Touch* touch, Event* event) { (void)touch, (void)event; }
    virtual void onTouchCancelled(Touch* touch, Event* event) { (void)touch, (void)event; }
};

// All touches of a step at once, after the single-touch handlers; it sees only
// the touches no swallowing single-touch handler took.
class MultiTouchHandler : public virtual TouchHandler {
public:
    virtual void onTouchesBegan(const TouchSet& touches, Event* event) { (void)touches, (void)event; }
    virtual void onTouchesMoved(const TouchSet& touches, Event* event) { (void)touches, (void)event; }
    virtual void onTouchesEnded(const TouchSet& touches, Event* event) { (void)touches, (void)event; }
    virtual void onTouchesCancelled(const TouchSet& touches, Event* event) { (void)touches, (void)event; }
};

}  // namespace engine
