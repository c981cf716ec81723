/*
 * Connects a node to the touch dispatcher while it is on the stage with touches enabled.
 * registered_ records whether the layer is registered: onEnter, onExit and setTouchEnabled test
 * and set it so that the two calls stay paired. Single touches come back through the onTouch
 * handlers, which pass them to the optional callback.
 */
#include "node/Layer.h"

#include "director/Director.h"
#include "input/TouchDispatcher.h"

namespace engine {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

Layer::Layer() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    ignoreAnchorPointForPosition(true);
}

bool Layer::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The position then places the lower-left corner, while rotation and scale still turn about
    // the centre.
    ignoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::registerTouches() {
    TouchDispatcher* dispatcher = TouchDispatcher::getInstance();
    if (touchMode_ == TouchMode::OneByOne)
        dispatcher->addSingleHandler(this, touchPriority_, swallowsTouches_);
    else
        dispatcher->addMultiHandler(this, touchPriority_);
}

void Layer::unregisterTouches() { TouchDispatcher::getInstance()->removeHandler(this); }

void Layer::onEnter() {
    // Before the children enter: they register after their parent and so
    // are served before it at the same priority.
    if (touchEnabled_ && !registered_) {
        registered_ = true;
        registerTouches();
    }
    Node::onEnter();
}

void Layer::onExit() {
    if (registered_) {
        registered_ = false;
        unregisterTouches();
    }
    Node::onExit();
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    // Off the stage only the flag changes; the next onEnter acts on it.
    if (!isRunning()) return;
    if (enabled && !registered_) {
        registered_ = true;
        registerTouches();
    } else if (!enabled && registered_) {
        registered_ = false;
        unregisterTouches();
    }
}

// Mode, priority and swallow flag reach the dispatcher only as arguments of a registration, so a
// change needs a new one. removeHandler is given just the layer, so it does not matter that
// touchMode_ already holds the new mode.
void Layer::reregister() {
    if (!registered_) return;
    unregisterTouches();
    registerTouches();
}

void Layer::setTouchMode(TouchMode mode) {
    if (touchMode_ == mode) return;
    touchMode_ = mode;
    reregister();
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    reregister();
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallowsTouches_ == swallows) return;
    swallowsTouches_ = swallows;
    reregister();
}

bool Layer::callTouchCallback(TouchPhase phase, Touch* touch) {
    if (!touchCallback_) return false;
    // The callback may remove this layer or replace its own callback.
    Retained<Layer> keep(this);
    TouchCallback callback = touchCallback_;
    return callback(phase, touch);
}

bool Layer::onTouchBegan(Touch* touch, Event*) { return callTouchCallback(TouchPhase::Began, touch); }
void Layer::onTouchMoved(Touch* touch, Event*) { callTouchCallback(TouchPhase::Moved, touch); }
void Layer::onTouchEnded(Touch* touch, Event*) { callTouchCallback(TouchPhase::Ended, touch); }
void Layer::onTouchCancelled(Touch* touch, Event*) { callTouchCallback(TouchPhase::Cancelled, touch); }

}  // namespace engine
