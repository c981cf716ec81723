#pragma once

#include <functional>

#include "input/TouchHandler.h"
#include "node/Node.h"

namespace engine {

// A full-window node that can take touches. Its content size is the
// design size; its position places its lower-left corner.
//
// With touches enabled the layer registers with the touch dispatcher when
// it enters the stage and unregisters when it leaves, so a parent layer
// (entering first) is served after its children at equal priority. The
// default registration follows the touch mode: one-by-one registers the
// single-touch handlers (onTouchBegan...) at the touch priority with the swallow
// flag, all-at-once the multi-touch handlers (onTouchesBegan...). Layers that
// need another registration override registerTouches.
class Layer : public Node, public SingleTouchHandler, public MultiTouchHandler {
public:
    enum class TouchMode { AllAtOnce, OneByOne };
    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    // A layer without a touch class of its own (a script's) hears its
    // single touches through this; the answer to Began claims the touch.
    using TouchCallback = std::function<bool(TouchPhase phase, Touch* touch)>;

    static Layer* create();
    Layer();
    bool init() override;
    const char* describe() const override { return "Layer"; }

    void onEnter() override;
    void onExit() override;

    virtual void registerTouches();
    void unregisterTouches();

    bool isTouchEnabled() const { return touchEnabled_; }
    virtual void setTouchEnabled(bool enabled);
    TouchMode getTouchMode() const { return touchMode_; }
    // Changing mode, priority or swallowing while registered registers anew.
    void setTouchMode(TouchMode mode);
    int getTouchPriority() const { return touchPriority_; }
    virtual void setTouchPriority(int priority);
    bool isSwallowsTouches() const { return swallowsTouches_; }
    void setSwallowsTouches(bool swallows);

    // Replaces the touch callback (an empty one removes it).
    void setTouchCallback(TouchCallback callback) { touchCallback_ = std::move(callback); }
    bool hasTouchCallback() const { return static_cast<bool>(touchCallback_); }

    // Single-touch handlers: claim nothing unless overridden or a touch
    // callback is set.
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    // The dispatcher holds the layer by its reference count while registered.
    void retainHandler() override { retain(); }
    void releaseHandler() override { release(); }

private:
    void reregister();
    bool callTouchCallback(TouchPhase phase, Touch* touch);

    bool touchEnabled_ = false;
    bool registered_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
    TouchCallback touchCallback_;
};

}  // namespace engine
