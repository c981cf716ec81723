/*
 * Scrolls a container inside a fixed view by moving it: the container's position is the content
 * offset. Drags, deceleration and immediate sets go through setOffsetNow, while animated moves run
 * as a tagged action on the container and report back; both routes end in notifyScrolled. A drag
 * leaves its last step in scrollDistance_, which decelerate uses as its speed and shrinks until
 * settleContainer brings the offset into range. touchId_ ties the callbacks to one finger, -1
 * meaning none. Initialisation must succeed first, since getContentOffset and its callers
 * dereference container_ unchecked.
 */
#include "widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "actions/Action.h"
#include "input/TouchDispatcher.h"

namespace engine {

namespace {

// Moves a scroll view's container to an offset over a duration. It runs on
// the container, so stopping the container's actions ends the scroll; the
// view is found through the container's parent at every step, so a container
// taken out of its view just stops being reported.
class ContentOffsetTo : public TimedAction {
public:
    bool init(float duration, const Vec2& offset) {
        m_end = offset;
        return initWithDuration(duration);
    }
    void startWithTarget(Node* target) override {
        TimedAction::startWithTarget(target);
        // Read when the action starts, not when it is created, so the scroll leaves from wherever
        // the container then stands.
        m_start = target->getPosition();
    }
    void update(float t) override {
        if (m_target == nullptr) return;
        // Linear in t: from 0 to -100, a t of 0.25 places the container at -25.
        m_target->setPosition(m_start + (m_end - m_start) * t);
        if (ScrollView* view = owner()) view->containerMovedByAction();
    }
    void stop() override {
        // Looked up before the base class stops the action, because owner() depends on m_target.
        ScrollView* view = owner();
        TimedAction::stop();
        if (view != nullptr) view->animatedScrollFinished();
    }

private:
    // The cast yields null for a missing parent as well as for one of another type. Comparing with
    // getContainer() also rules out a node that is some other child of a scroll view.
    ScrollView* owner() const {
        if (m_target == nullptr) return nullptr;
        auto* view = dynamic_cast<ScrollView*>(m_target->getParent());
        return view != nullptr && view->getContainer() == m_target ? view : nullptr;
    }

    Vec2 m_start;
    Vec2 m_end;
};

// When lo exceeds hi the result is lo, so callers first lower lo to at most hi.
float clampf(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return createInitialised<ScrollView>(
        [&](ScrollView* view) { return view->initWithViewSize(viewSize, container); });
}

ScrollView* ScrollView::create() { return create(Size(200, 200), nullptr); }

bool ScrollView::init() { return initWithViewSize(Size(200, 200), nullptr); }

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    if (container == nullptr) {
        container = Layer::create();
        if (container == nullptr) return false;
    }
    setContainer(container);
    setViewSize(viewSize);
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    direction_ = Direction::Both;
    bounceable_ = true;
    clipping_ = true;
    listener_ = nullptr;
    return true;
}

// The qualified call bypasses this class's override, which would resize the container once there
// is one.
void ScrollView::setViewSize(const Size& size) { Layer::setContentSize(size); }

const Size& ScrollView::getContentSize() const { return container_->getContentSize(); }

void ScrollView::setContentSize(const Size& size) {
    // Called by Layer::init before there is a container: that is the view size.
    if (container_ == nullptr) {
        Layer::setContentSize(size);
        return;
    }
    container_->setContentSize(size);
}

void ScrollView::setContainer(Node* container) {
    if (container == nullptr || container == container_) return;
    // Keeps the new container alive until addChild has given the node tree its hold on it.
    Retained<Node> keep(container);
    if (container_ != nullptr) removeChild(container_, true);
    container_ = container;
    container_->ignoreAnchorPointForPosition(false);
    // With the anchor in the lower-left corner, position equals the content offset and scaling
    // grows the content up and to the right, as minContainerOffset assumes.
    container_->setAnchorPoint(Vec2(0, 0));
    addChild(container_);
}

Vec2 ScrollView::getContentOffset() const { return container_->getPosition(); }

// A 200-wide view on 500-wide content gives -300, or -800 at scale 2. Content 100 wide gives +100,
// above the maximum of 0; setOffsetNow and settleContainer then lower the minimum to 0, which pins
// small content there.
Vec2 ScrollView::minContainerOffset() const {
    const Size& view = getViewSize();
    const Size& content = container_->getContentSize();
    return Vec2(view.width - content.width * container_->getScaleX(),
                view.height - content.height * container_->getScaleY());
}

Vec2 ScrollView::maxContainerOffset() const { return Vec2(0, 0); }

void ScrollView::setOffsetNow(const Vec2& offset) {
    Vec2 target = offset;
    if (!bounceable_) {
        const Vec2 lo = minContainerOffset();
        const Vec2 hi = maxContainerOffset();
        target.x = clampf(target.x, std::min(lo.x, hi.x), hi.x);
        target.y = clampf(target.y, std::min(lo.y, hi.y), hi.y);
    }
    container_->setPosition(target);
    notifyScrolled();
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        scrollToOffset(offset, kBounceDuration);
    } else {
        setOffsetNow(offset);
    }
}

void ScrollView::scrollToOffset(const Vec2& offset, float duration) {
    // Done before the duration test, so that an immediate jump is not overwritten by a scroll
    // still running, and two scrolls never compete for the position.
    container_->stopActionByTag(kScrollActionTag);
    if (duration <= 0) {
        setOffsetNow(offset);
        return;
    }
    ContentOffsetTo* action = createAutoreleased<ContentOffsetTo>(duration, offset);
    action->setTag(kScrollActionTag);
    container_->runAction(action);
}

void ScrollView::containerMovedByAction() { notifyScrolled(); }

void ScrollView::animatedScrollFinished() { notifyScrolled(); }

void ScrollView::notifyScrolled() {
    if (listener_ != nullptr) listener_->scrollViewDidScroll(this);
}

// An axis the view does not scroll along is left alone, except that Direction::None settles both.
// An offset of 30 in the range -300 to 0 goes to 0; one already in range starts nothing and the
// listener is not called.
void ScrollView::settleContainer(bool animated) {
    const Vec2 old = getContentOffset();
    const Vec2 lo = minContainerOffset();
    const Vec2 hi = maxContainerOffset();
    Vec2 target = old;
    if (direction_ != Direction::Vertical) target.x = clampf(old.x, std::min(lo.x, hi.x), hi.x);
    if (direction_ != Direction::Horizontal) target.y = clampf(old.y, std::min(lo.y, hi.y), hi.y);
    if (target != old) setContentOffset(target, animated);
}

bool ScrollView::isDecelerating() const { return isScheduled(&ScrollView::decelerate); }

float ScrollView::getZoomScale() const { return container_->getScale(); }

void ScrollView::setZoomScale(float scale) {
    scale = clampf(scale, minScale_, maxScale_);
    if (container_->getScale() == scale) return;
    // Keep the point under the view's centre where it is.
    const Vec2 centre(getViewSize().width / 2, getViewSize().height / 2);
    const Vec2 inContainer = container_->convertToNodeSpace(convertToWorldSpace(centre));
    container_->setScale(scale);
    const Vec2 moved = convertToNodeSpace(container_->convertToWorldSpace(inContainer));
    if (listener_ != nullptr) listener_->scrollViewDidZoom(this);
    // Scaling moved the remembered point, so the offset takes back the difference. In a 200-wide
    // view at offset 0, going from scale 1 to 2 moves the centre point from 100 to 200, and the
    // offset becomes -100. The zoom callback runs before this correction, the scroll callback
    // after it.
    setContentOffset(getContentOffset() - (moved - centre));
}

Rect ScrollView::getViewRect() const {
    const Vec2 origin = convertToWorldSpace(Vec2(0, 0));
    float scaleX = 1;
    float scaleY = 1;
    // Starts at the view itself, because its size is in its own unscaled space. Only scales enter,
    // so the rectangle stays parallel to the window's axes.
    for (const Node* n = this; n != nullptr; n = n->getParent()) {
        scaleX *= n->getScaleX();
        scaleY *= n->getScaleY();
    }
    Rect rect(origin, Size(getViewSize().width * scaleX, getViewSize().height * scaleY));
    // A negative scale turns the rectangle over; keep it upright.
    if (rect.size.width < 0) {
        // An origin of 300 with width -200 becomes origin 100 with width 200.
        rect.origin.x += rect.size.width;
        rect.size.width = -rect.size.width;
    }
    if (rect.size.height < 0) {
        rect.origin.y += rect.size.height;
        rect.size.height = -rect.size.height;
    }
    return rect;
}

bool ScrollView::isNodeVisible(const Node* node) const {
    if (node == nullptr) return false;
    // The bounds are read as lying in the container's space, so the node must be its direct child.
    // The transform takes them to the view's space, where the window starts at (0, 0).
    const Rect inView = container_->toParent().apply(node->bounds());
    return Rect(Vec2(0, 0), getViewSize()).intersectsRect(inView);
}

void ScrollView::registerTouches() {
    TouchDispatcher::getInstance()->addSingleHandler(this, getTouchPriority(), false);
}

void ScrollView::setTouchEnabled(bool enabled) {
    Layer::setTouchEnabled(enabled);
    // A touch id left behind would make onTouchBegan refuse every later touch.
    if (!enabled) {
        dragging_ = false;
        touchMoved_ = false;
        touchId_ = -1;
    }
}

bool ScrollView::onTouchBegan(Touch* touch, Event* /*event*/) {
    if (!isVisible() || touchId_ != -1) return false;
    if (!getViewRect().containsPoint(touch->getLocation())) return false;
    touchId_ = touch->getID();
    touchPoint_ = convertTouchToNodeSpace(touch->getLocation());
    touchMoved_ = false;
    // A deceleration still running sees this flag at its next step and unschedules itself.
    dragging_ = true;
    scrollDistance_ = Vec2(0, 0);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* /*event*/) {
    if (!isVisible() || !dragging_ || touch->getID() != touchId_) return;
    touchMoved_ = true;
    const Vec2 newPoint = convertTouchToNodeSpace(touch->getLocation());
    Vec2 distance = newPoint - touchPoint_;
    // Updated before the rectangle test, so movement made outside the view is not saved up and the
    // content does not jump when the finger returns.
    touchPoint_ = newPoint;
    if (!getViewRect().containsPoint(touch->getLocation())) return;
    switch (direction_) {
        case Direction::Horizontal: distance.y = 0; break;
        case Direction::Vertical: distance.x = 0; break;
        case Direction::None: distance = Vec2(0, 0); break;
        case Direction::Both: break;
    }
    Vec2 target = getContentOffset() + distance;
    if (bounceable_) {
        // The finger may pull the content a fifth of the view past either end.
        const Vec2 inset(getViewSize().width * kInsetRatio, getViewSize().height * kInsetRatio);
        const Vec2 lo = minContainerOffset() - inset;
        const Vec2 hi = maxContainerOffset() + inset;
        target.x = clampf(target.x, std::min(lo.x, hi.x), hi.x);
        target.y = clampf(target.y, std::min(lo.y, hi.y), hi.y);
    }
    // Must be taken before the offset changes. It is the step after clamping: with an upper limit
    // of 40, pulling 25 from offset 30 records 10.
    scrollDistance_ = target - getContentOffset();
    setContentOffset(target);
}

void ScrollView::onTouchEnded(Touch* touch, Event* /*event*/) {
    if (touch->getID() != touchId_) return;
    touchId_ = -1;
    // touchMoved_ is read before it is cleared below; a tap without movement starts no
    // deceleration.
    if (isVisible() && touchMoved_) schedule(&ScrollView::decelerate);
    dragging_ = false;
    touchMoved_ = false;
}

// A cancelled touch stops where it is: no deceleration follows.
void ScrollView::onTouchCancelled(Touch* touch, Event* /*event*/) {
    if (touch->getID() != touchId_) return;
    touchId_ = -1;
    dragging_ = false;
    touchMoved_ = false;
}

void ScrollView::decelerate(float dt) {
    if (dragging_) {
        unschedule(&ScrollView::decelerate);
        return;
    }
    // The speed is kept per 1/60 s; a longer frame moves further and slows more.
    const float frames = dt > 0 ? dt * 60.0f : 0.0f;
    Vec2 lo = minContainerOffset();
    Vec2 hi = maxContainerOffset();
    if (bounceable_) {
        const Vec2 inset(getViewSize().width * kInsetRatio, getViewSize().height * kInsetRatio);
        lo -= inset;
        hi += inset;
    }
    lo.x = std::min(lo.x, hi.x);
    lo.y = std::min(lo.y, hi.y);
    const Vec2 moved = getContentOffset() + scrollDistance_ * frames;
    const Vec2 target(clampf(moved.x, lo.x, hi.x), clampf(moved.y, lo.y, hi.y));
    // At 1/30 s frames is 2: a speed of 10 moves the content 20 and drops to 10 * 0.95 * 0.95 =
    // 9.025.
    scrollDistance_ = scrollDistance_ * std::pow(kDecelerationRate, frames);
    setContentOffset(target);

    const bool slow = std::fabs(scrollDistance_.x) <= kStopSpeed && std::fabs(scrollDistance_.y) <= kStopSpeed;
    // Exact comparison works here because clampf returns an in-range value unchanged.
    const bool atEnd = target.x != moved.x || target.y != moved.y;
    if (slow || atEnd) {
        // The timer goes first, since further steps would set the offset against the settling
        // animation.
        unschedule(&ScrollView::decelerate);
        settleContainer(true);
    }
}

void ScrollView::onExit() {
    dragging_ = false;
    touchMoved_ = false;
    touchId_ = -1;
    Layer::onExit();
}

void ScrollView::visit() {
    // A hidden or unclipped visit leaves the last rectangle and the count as they were.
    if (isVisible() && clipping_) {
        lastClip_ = getViewRect();
        ++clippedVisits_;
    }
    Layer::visit();
}

}  // namespace engine
