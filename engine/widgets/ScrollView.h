#pragma once

#include "node/Layer.h"

namespace engine {

class ScrollView;

// What a scroll view tells its owner. The owner sets itself as the listener
// right after creating the view and outlives it (or clears the listener).
class ScrollViewListener {
public:
    virtual ~ScrollViewListener() = default;
    // After every change of the content offset: a drag step, a set, each
    // frame of an animated scroll and of the deceleration.
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    virtual void scrollViewDidZoom(ScrollView* view) = 0;
};

// A window onto a larger container node that the user drags.
//
// The view's own content size is the view size; the scrolled content is the
// container, a child placed by its lower-left corner at the content offset.
// The offset runs from the minimum (view size minus the container's scaled
// size, per axis) to (0, 0). A bounceable view may be dragged up to a fifth
// of the view size past either end and springs back when the finger lifts; a
// view that does not bounce is held inside the range.
//
// Touch: the view registers a single-touch handler when it enters the stage, at
// the priority set with setTouchPrority (which may be called before it
// enters), and never swallows, so the owner's own handler sees every touch.
// A touch that begins inside the view rectangle drags the content along the
// view's direction. When a drag ends the content keeps moving and slows down
// in the timer decelerate, stepped by the director's frames: per
// 1/60 s the speed falls to 0.95 of itself; it stops under one point per
// frame or at an end of the range, and then the offset is brought back into
// range. unscheduleAll() on the view ends a deceleration, and
// stopAllActions() on the container ends an animated scroll.
class ScrollView : public Layer {
public:
    enum class Direction { None, Horizontal, Vertical, Both };

    static constexpr float kInsetRatio = 0.2f;
    static constexpr float kDecelerationRate = 0.95f;
    static constexpr float kStopSpeed = 1.0f;       // points per 1/60 s
    static constexpr float kBounceDuration = 0.15f;  // seconds, animated offset changes
    // Tag of the action that animates the content offset.
    static constexpr int kScrollActionTag = 0x5c011;

    // A view of `viewSize` on `container` (a new empty layer when nullptr).
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    static ScrollView* create();
    bool init() override;
    bool initWithViewSize(const Size& viewSize, Node* container);
    const char* describe() const override { return "ScrollView"; }

    // --- geometry ----------------------------------------------------------
    const Size& getViewSize() const { return Layer::getContentSize(); }
    void setViewSize(const Size& size);
    // The content size is the container's size (as a scroll view's owner
    // thinks of it); the view's own node size is the view size.
    const Size& getContentSize() const;
    void setContentSize(const Size& size) override;
    Node* getContainer() const { return container_; }
    // Replaces the container (the old one is removed with clean-up).
    void setContainer(Node* container);

    Direction getDirection() const { return direction_; }
    void setDirection(Direction direction) { direction_ = direction; }
    bool isBounceable() const { return bounceable_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }

    // --- offset ------------------------------------------------------------
    Vec2 getContentOffset() const;
    // Without animation the offset changes at once (held inside the range
    // unless the view bounces) and the listener hears of it; with animation
    // it moves there in kBounceDuration.
    void setContentOffset(const Vec2& offset, bool animated = false);
    // Moves the container to the offset over `duration` seconds by an action
    // on the container (tag kScrollActionTag); 0 or less sets it at once.
    // The listener hears of every frame's offset.
    void scrollToOffset(const Vec2& offset, float duration);
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    // Brings the offset back into range.
    void settleContainer(bool animated);
    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }
    bool isDecelerating() const;

    // --- zoom --------------------------------------------------------------
    float getZoomScale() const;
    // Scales the container within [min, max] about the view's centre.
    void setZoomScale(float scale);
    void setMinScale(float scale) { minScale_ = scale; }
    void setMaxScale(float scale) { maxScale_ = scale; }

    // --- clipping ----------------------------------------------------------
    // Headless nothing is cut; a visit records the rectangle it would cut to.
    bool isClippingToBounds() const { return clipping_; }
    void setClippingToBounds(bool clipping) { clipping_ = clipping; }
    // The window rectangle of the last clipped visit (zero before one).
    const Rect& getLastClipRect() const { return lastClip_; }
    unsigned long getClippedVisitCount() const { return clippedVisits_; }

    // The view's rectangle in window coordinates.
    Rect getViewRect() const;
    // Whether a child of the container shows in the view.
    bool isNodeVisible(const Node* node) const;

    // --- touch -------------------------------------------------------------
    // Spelled so: screens and scripts call it by this name. Takes effect
    // when the view registers, or at once when it is already registered.
    void setTouchPrority(int priority) { setTouchPriority(priority); }
    void registerTouches() override;
    void setTouchEnabled(bool enabled) override;

    ScrollViewListener* getListener() const { return listener_; }
    void setListener(ScrollViewListener* listener) { listener_ = listener; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    void visit() override;
    // A view leaving the stage forgets the touch it was following.
    void onExit() override;

    // The deceleration timer (public so screens can test and stop it by name).
    void decelerate(float dt);

    // The animated-scroll action reports each frame here.
    void containerMovedByAction();
    void animatedScrollFinished();

private:
    void notifyScrolled();
    void setOffsetNow(const Vec2& offset);

    Node* container_ = nullptr;  // a child: the node tree owns it
    ScrollViewListener* listener_ = nullptr;  // not owned
    Direction direction_ = Direction::Both;
    bool bounceable_ = true;
    bool clipping_ = true;
    bool dragging_ = false;
    bool touchMoved_ = false;
    int touchId_ = -1;
    Vec2 touchPoint_;
    Vec2 scrollDistance_;
    float minScale_ = 0.5f;
    float maxScale_ = 2.0f;
    Rect lastClip_;
    unsigned long clippedVisits_ = 0;
};

}  // namespace engine
