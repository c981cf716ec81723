/*
 * Implements the scene tree: owning and ordering children, transforms, cascading opacity and
 * colour, entering and leaving the stage, drawing, and the link to timers and actions. A parent
 * holds one reference to each child and keeps m_children sorted by z order, which visitChildren
 * relies on. Edits of that list call beforeChildrenChange first, so that walks in progress carry
 * on over a copy. Timers and actions live in the director's scheduler and action manager;
 * m_running, m_paused and m_treeHeld together decide whether this node's entries run.
 */
#include "node/Node.h"

#include <algorithm>
#include <cmath>

#include "actions/ActionManager.h"
#include "base/Log.h"
#include "director/Director.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;

float toRadians(float degrees) { return degrees * kPi / 180.0f; }

// Treats 255 as 1.0 and truncates: 200 with 128 gives 25600 / 255 = 100, and 255 leaves the other
// value unchanged.
uint8_t mulOpacity(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); }

Rgb mulColor(const Rgb& a, const Rgb& b) {
    return {static_cast<uint8_t>(a.r * b.r / 255), static_cast<uint8_t>(a.g * b.g / 255),
            static_cast<uint8_t>(a.b * b.b / 255)};
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    // Entries in the director's scheduler and action manager point at this
    // node without owning it; they go with it.
    if (Director* director = Director::peekInstance()) {
        director->getScheduler()->forgetTarget(this);
        if (m_hasActionRecord) {
            director->getActionManager()->removeAllActionsFromTarget(this);
            director->getActionManager()->resumeTarget(this);
        }
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (i + kWalkLookAhead < m_children.size()) prefetch(m_children[i + kWalkLookAhead]);
        Node* child = m_children[i];
        // A child that someone else also retains outlives this node, so its parent pointer must
        // not be left dangling. No onExit or cleanup runs here.
        child->m_parent = nullptr;
        child->release();
    }
}

Node* Node::create() { return createAutoreleased<Node>(); }

bool Node::init() { return true; }

Scheduler* Node::scheduler() { return Director::getInstance()->getScheduler(); }

ActionManager* Node::actionManager() { return Director::getInstance()->getActionManager(); }

// --- children ---------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child != nullptr ? child->m_zOrder : 0); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child != nullptr ? child->m_tag : kInvalidTag); }

void Node::addChild(Node* child, int zOrder, int tag) {
    if (child == nullptr || child == this) return;
    if (child->m_parent != nullptr) {
        log("Node: addChild of a node that already has a parent, ignored");
        return;
    }
    // Given back by the autorelease in detachChild or the release in the destructor. The parent
    // link, list position and displayed colours are all set before onEnter, so its callbacks find
    // the child fully in place.
    child->retain();
    child->m_tag = tag;
    child->m_parent = this;
    insertChild(child, zOrder);
    if (m_cascadeOpacity) child->updateDisplayedOpacity(m_displayedOpacity);
    if (m_cascadeColor) child->updateDisplayedColor(m_displayedColor);
    if (m_running) {
        child->onEnter();
        // onEnter may have removed the child again.
        if (child->m_parent == this && m_running) child->onEnterTransitionDidFinish();
    }
}

// Running walks form a stack, with m_walks pointing at the innermost. A new walk starts on the
// live list and costs no copy unless the children change under it.
Node::ChildWalk::ChildWalk(Node* walked) : parent(walked), list(&walked->m_children), outer(walked->m_walks) {
    walked->m_walks = this;
}

// Correct only when walks end in the reverse order of their start, which holds for walks that are
// local variables. The walked node must still exist at this point.
Node::ChildWalk::~ChildWalk() { parent->m_walks = outer; }

// Call this before editing m_children. Suppose a walk over A, B, C is visiting B at index 1 and B
// removes itself: on the live list, now A, C, index 2 would be past the end and C would be
// skipped, but on the copy index 2 is still C.
void Node::beforeChildrenChange() {
    // Walks that began after the last change share the live list; older
    // ones already hold their copy, and so does everything further out.
    for (ChildWalk* walk = m_walks; walk != nullptr && walk->list == &m_children; walk = walk->outer) {
        walk->saved = m_children;
        walk->list = &walk->saved;
    }
}

void Node::insertChild(Node* child, int zOrder) {
    beforeChildrenChange();
    child->m_zOrder = zOrder;
    child->m_arrival = m_nextArrival++;
    // Finds the first child with a greater z order, so equals keep their order of insertion:
    // adding 0 to orders -1, 0, 0, 5 puts it at index 3, in front of the 5.
    auto at = std::upper_bound(m_children.begin(), m_children.end(), zOrder,
                               [](int z, const Node* n) { return z < n->m_zOrder; });
    m_children.insert(at, child);
    m_hasChildren = true;
}

// When several children share a tag, the one earliest in z order is returned.
Node* Node::getChildByTag(int tag) const {
    if (tag == kInvalidTag) return nullptr;
    for (Node* child : m_children) {
        if (child->m_tag == tag) return child;
    }
    return nullptr;
}

void Node::detachChild(Node* child, bool cleanup) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    // m_parent stays set while onExit and cleanup run, so a callback there can ask for the same
    // removal again. It ends here, as the child is already off the list, and the reference is not
    // given back twice.
    if (it == m_children.end()) return;
    // Out of the list first, so that callbacks run by onExit see it gone.
    beforeChildrenChange();
    m_children.erase(it);
    m_hasChildren = !m_children.empty();
    if (child->m_running) child->onExit();
    if (cleanup) child->cleanup();
    child->m_parent = nullptr;
    // Deferred release: a callback or traversal that removed this node may
    // still be using it.
    child->autorelease();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr || child->m_parent != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (m_parent != nullptr) m_parent->removeChild(this, cleanup);
}

// Looks at the list afresh on every pass, so callbacks may add or remove children; any they add
// are removed too. Taking the last child avoids shifting the others.
void Node::removeAllChildren(bool cleanup) {
    while (!m_children.empty()) removeChild(m_children.back(), cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    if (child == nullptr || child->m_parent != this) return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    // Running walks take their copy here, with the child still in it. The second call, inside
    // insertChild, finds them already on copies and does nothing.
    beforeChildrenChange();
    m_children.erase(it);
    insertChild(child, zOrder);
}

void Node::setZOrder(int zOrder) {
    if (m_parent != nullptr) {
        m_parent->reorderChild(this, zOrder);
    } else {
        // Without a parent there is no list to sort; the value is kept for the addChild overload
        // that takes no z order.
        m_zOrder = zOrder;
    }
}

// --- geometry ---------------------------------------------------------------

void Node::setPosition(const Vec2& position) { m_position = position; }

// Maps the anchor to the position, or to position plus anchor when the anchor is ignored. Take an
// anchor of (50, 25) points, position (10, 20) and no turn or scale: the node's origin lands at
// (-40, -5) normally, and at (10, 20) with the anchor ignored.
Transform2D Node::toParent() const {
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = m_position;
    if (m_ignoreAnchorPointForPosition) origin += anchor;
    // translate(origin) * rotate * skew * scale * translate(-anchor)
    const float r = toRadians(m_rotation);
    const float cosR = std::cos(r);
    const float sinR = std::sin(r);
    const Transform2D rotate(cosR, -sinR, sinR, cosR, 0, 0);  // clockwise
    const Transform2D skew(1, std::tan(toRadians(m_skewY)), std::tan(toRadians(m_skewX)), 1, 0, 0);
    return Transform2D::translation(origin.x, origin.y)
        .concat(rotate)
        .concat(skew)
        .concat(Transform2D::scale(m_scaleX, m_scaleY))
        .concat(Transform2D::translation(-anchor.x, -anchor.y));
}

Transform2D Node::toWorld() const {
    Transform2D t = toParent();
    // Each ancestor goes on the left, so its transform applies after those below it. Nothing is
    // cached here, so the cost grows with depth.
    for (const Node* p = m_parent; p != nullptr; p = p->m_parent) t = p->toParent().concat(t);
    return t;
}

Rect Node::bounds() const {
    return toParent().apply(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return fromWorld().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return toWorld().apply(nodePoint); }

// Measures from the anchor instead of the node's origin: with an anchor of (50, 25) points,
// node-space point (60, 25) becomes (10, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// --- opacity and colour -------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    m_realOpacity = opacity;
    const uint8_t parent =
        (m_parent != nullptr && m_parent->m_cascadeOpacity) ? m_parent->m_displayedOpacity : 255;
    updateDisplayedOpacity(parent);
}

// Stores this node's share and passes it down until a node that does not cascade. Real opacity 128
// under a parent showing 128 gives 64, and a child at 255 below it then shows 64 too.
void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    m_displayedOpacity = mulOpacity(m_realOpacity, parentOpacity);
    if (m_cascadeOpacity) {
        for (Node* child : m_children) child->updateDisplayedOpacity(m_displayedOpacity);
    }
}

void Node::setColor(const Rgb& color) {
    m_realColor = color;
    const Rgb parent =
        (m_parent != nullptr && m_parent->m_cascadeColor) ? m_parent->m_displayedColor : Rgb::WHITE;
    updateDisplayedColor(parent);
}

void Node::updateDisplayedColor(const Rgb& parentColor) {
    m_displayedColor = mulColor(m_realColor, parentColor);
    if (m_cascadeColor) {
        for (Node* child : m_children) child->updateDisplayedColor(m_displayedColor);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    m_cascadeOpacity = enabled;
    // Turning the cascade off recomputes the children against the neutral 255, so they go back to
    // their own opacity, which the cascade never overwrites.
    const uint8_t value = enabled ? m_displayedOpacity : 255;
    for (Node* child : m_children) child->updateDisplayedOpacity(value);
}

void Node::setCascadeColorEnabled(bool enabled) {
    m_cascadeColor = enabled;
    const Rgb value = enabled ? m_displayedColor : Rgb::WHITE;
    for (Node* child : m_children) child->updateDisplayedColor(value);
}

// --- orbit turn ---------------------------------------------------------------

void Node::setOrbitTurn(float radius, float angleZ, float angleX) {
    m_orbitRadius = radius;
    m_orbitAngleZ = angleZ;
    m_orbitAngleX = angleX;
}

bool Node::isShowingBack() const {
    // The sign tells which side faces the viewer: 180 and 0 degrees give -1, the back, while 180
    // and 180 give 1, the front again. The small margin makes an edge-on node, whose cosine
    // rounding leaves slightly off zero, count as front.
    const double facing = std::cos(toRadians(m_orbitAngleZ)) * std::cos(toRadians(m_orbitAngleX));
    return facing < -1e-6;
}

// --- lifecycle ------------------------------------------------------------------

void Node::onEnter() {
    m_running = true;
    // Also lifts a pauseAll made before entering. A hold from pauseTree survives, and keeps the
    // entries paused until resumeTree.
    resumeAll();
    forEachChild([](Node* child) {
        if (!child->m_running) child->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    forEachChild([](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExit() {
    // Off the stage a node answers to its own pause alone; a hold of the
    // tree it left does not follow it to its next parent.
    m_treeHeld = false;
    // Sets m_paused, which the next onEnter clears, so timers and actions wait while the node is
    // off the stage.
    pauseAll();
    m_running = false;
    forEachChild([](Node* child) {
        if (child->m_running) child->onExit();
    });
}

// Drops timers and actions for the whole subtree for good, whereas onExit only pauses them. A
// child removed without cleanup can therefore pick them up again when it is added back.
void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    forEachChild([](Node* child) { child->cleanup(); });
}

void Node::visit() {
    if (!m_visible) return;
    // Leaves, most of a tree, return from here without setting up a walk.
    if (m_hasChildren) {
        visitChildren();
    } else {
        draw();
    }
}

// Draws children with negative z order, then the node, then the rest: orders -2, -1, 0, 3 give two
// children, the node, two children. The list and its size are read through walk.list at every
// step, because a visit or draw may switch the walk to its copy.
void Node::visitChildren() {
    ChildWalk walk(this);
    const auto visitAt = [this, &walk](std::size_t i) {
        const std::vector<Node*>& list = *walk.list;
        // Starts loading a later child while this one is visited: children
        // are scattered in memory, and a large tree is bound by those loads.
        if (i + kWalkLookAhead < list.size()) prefetch(list[i + kWalkLookAhead]);
        Node* child = list[i];
        // A walk still on the live list sees only children of this node; only
        // a copy, made because the list changed, can hold ones that have left.
        if (walk.list == &m_children || child->m_parent == this) child->visit();
    };
    std::size_t i = 0;
    for (; i < walk.list->size() && (*walk.list)[i]->m_zOrder < 0; ++i) visitAt(i);
    draw();
    for (; i < walk.list->size(); ++i) visitAt(i);
}

// --- actions --------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (action == nullptr) return nullptr;
    // An action given to a node that is off the stage or paused is added paused, and starts moving
    // when the node's entries are resumed.
    actionManager()->addAction(action, this, holdsEntries());
    return action;
}

void Node::stopAction(Action* action) { actionManager()->removeAction(action); }

void Node::stopActionByTag(int tag) { actionManager()->removeActionByTag(tag, this); }

void Node::stopAllActions() {
    if (m_hasActionRecord) actionManager()->removeAllActionsFromTarget(this);
}

Action* Node::getActionByTag(int tag) const { return actionManager()->getActionByTag(tag, this); }

std::size_t Node::runningActionCount() const {
    return actionManager()->runningActionCount(this);
}

// --- scheduling -----------------------------------------------------------------

void Node::scheduleUpdate(int priority) {
    // The lambda holds a bare pointer and does not keep the node alive; the destructor's
    // forgetTarget removes the entry before the pointer goes stale.
    scheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, priority, holdsEntries());
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

void Node::schedule(TimerMethod method, float interval, unsigned int repeat, float delay) {
    scheduler()->schedule(method, this, interval, repeat, delay, holdsEntries());
}

void Node::unschedule(TimerMethod method) { scheduler()->unschedule(method, this); }

bool Node::isScheduled(TimerMethod method) const { return scheduler()->isScheduled(method, this); }

void Node::schedule(SchedulerFunc callback, const std::string& key, float interval, unsigned int repeat,
                    float delay) {
    scheduler()->schedule(std::move(callback), this, key, interval, repeat, delay, holdsEntries());
}

void Node::scheduleOnce(SchedulerFunc callback, const std::string& key, float delay) {
    schedule(std::move(callback), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(key, this); }

void Node::unscheduleAll() { scheduler()->unscheduleAllForTarget(this); }

// The node's own pause is kept apart from the tree's hold, and entries run only when neither is
// set. After pauseAll, pauseTree and resumeTree the node is still paused, until resumeAll.
void Node::pauseAll() {
    m_paused = true;
    pauseEntries();
}

void Node::resumeAll() {
    m_paused = false;
    if (!m_treeHeld) resumeEntries();
}

// Holds are not counted: one resumeTree undoes any number of pauseTree calls. The children are
// walked even when this node is already held, which reaches those added since.
void Node::pauseTree() {
    if (!m_treeHeld) {
        m_treeHeld = true;
        pauseEntries();
    }
    forEachChild([](Node* child) { child->pauseTree(); });
}

void Node::resumeTree() {
    if (m_treeHeld) {
        m_treeHeld = false;
        // A node off the stage stays paused here; its onEnter resumes the entries.
        if (!m_paused && m_running) resumeEntries();
    }
    forEachChild([](Node* child) { child->resumeTree(); });
}

void Node::pauseEntries() {
    // Only where the node has entries: every entry it adds later passes its
    // pause along, so a tree that leaves the stage records nothing for its
    // many nodes that have no timer or action.
    Scheduler* timers = scheduler();
    if (timers->hasEntries(this)) timers->pauseTarget(this);
    if (m_hasActionRecord) actionManager()->pauseTarget(this);
}

void Node::resumeEntries() {
    scheduler()->resumeTarget(this);
    if (m_hasActionRecord) actionManager()->resumeTarget(this);
}

// Passed along with each new timer or action so that it starts in the state the node's existing
// entries are in. It has to agree with the conditions in resumeAll and resumeTree, or a new entry
// would run while the older ones wait.
bool Node::holdsEntries() const { return m_paused || m_treeHeld || !m_running; }

}  // namespace engine
