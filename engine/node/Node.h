#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "base/Prefetch.h"
#include "base/RefCounted.h"
#include "base/Retained.h"
#include "base/Types.h"
#include "scheduler/Scheduler.h"

namespace engine {

class Action;
class ActionManager;
struct ActionTargetRecord;

// Tag of a node or action that was given none.
constexpr int kInvalidTag = -1;

// A node of the scene tree.
//
// Children are kept ordered by z, then by the order they were added (or last
// reordered). A parent holds one reference to each child. Removing a child
// hands that reference to the frame pool instead of dropping it, so a
// node removed from inside a callback or a traversal stays alive until the end
// of the frame; traversals skip children removed while they run.
//
// Lifecycle: a node is running between onEnter and onExit. Adding a child to a
// running node enters the child (onEnter, onEnterTransitionDidFinish); removing
// it exits it (onExit) and, with cleanup, stops its actions and timers, down
// the whole subtree. While a node is not running its actions and timers are
// paused. Overrides of the lifecycle functions must call the base version.
//
// Geometry: rotation is in degrees, clockwise; skews are in degrees; the anchor
// point is a fraction of the content size. With ignoreAnchorPointForPosition
// the position places the lower-left corner instead of the anchor.
//
// Opacity and colour are the node's own ("real") values; the displayed values
// also include the parent's when the parent cascades them.
//
// A subclass that overrides one overload of a name (addChild, setPosition,
// setScale) adds `using Node::addChild;` (etc.) so the others stay visible.
class Node : public RefCounted {
public:
    // Constructors are public so that createAutoreleased<T>() can build any
    // subclass; code outside the engine uses the create() factories.
    Node();
    static Node* create();
    ~Node() override;
    virtual bool init();

    // Class name used by tree dumps; subclasses override it.
    virtual const char* describe() const { return "Node"; }

    // --- children -------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return m_children; }
    std::size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    // Moves the child to the end of its new z group.
    virtual void reorderChild(Node* child, int zOrder);

    // --- identity -------------------------------------------------------
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    int getZOrder() const { return m_zOrder; }
    // Changes z; under a parent this reorders the child within the parent.
    void setZOrder(int zOrder);
    void* getUserData() const { return m_userData; }
    void setUserData(void* data) { m_userData = data; }
    RefCounted* getUserObject() const { return m_userObject.get(); }
    // Retains the object for the life of the node (or until replaced).
    void setUserObject(RefCounted* object) { m_userObject.reset(object); }

    // --- geometry -------------------------------------------------------
    const Vec2& getPosition() const { return m_position; }
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    virtual void setAnchorPoint(const Vec2& anchor) { m_anchorPoint = anchor; }
    Vec2 getAnchorPointInPoints() const {
        return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
    }
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }
    void ignoreAnchorPointForPosition(bool ignore) { m_ignoreAnchorPointForPosition = ignore; }
    const Size& getContentSize() const { return m_contentSize; }
    virtual void setContentSize(const Size& size) { m_contentSize = size; }
    // Uniform scale reads scaleX (the two agree unless set apart).
    float getScale() const { return m_scaleX; }
    virtual void setScale(float scale) { m_scaleX = m_scaleY = scale; }
    void setScale(float scaleX, float scaleY) { setScaleX(scaleX); setScaleY(scaleY); }
    float getScaleX() const { return m_scaleX; }
    virtual void setScaleX(float scale) { m_scaleX = scale; }
    float getScaleY() const { return m_scaleY; }
    virtual void setScaleY(float scale) { m_scaleY = scale; }
    float getRotation() const { return m_rotation; }
    virtual void setRotation(float degrees) { m_rotation = degrees; }
    float getSkewX() const { return m_skewX; }
    virtual void setSkewX(float degrees) { m_skewX = degrees; }
    float getSkewY() const { return m_skewY; }
    virtual void setSkewY(float degrees) { m_skewY = degrees; }
    bool isVisible() const { return m_visible; }
    virtual void setVisible(bool visible) { m_visible = visible; }

    // The content rectangle (0, 0, content size) in the parent's space.
    Rect bounds() const;
    Transform2D toParent() const;
    Transform2D fromParent() const { return toParent().invert(); }
    Transform2D toWorld() const;
    Transform2D fromWorld() const { return toWorld().invert(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The AR variants measure node points from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // A touch location (in the design space, y up) in this node's space.
    Vec2 convertTouchToNodeSpace(const Vec2& touchLocation) const { return convertToNodeSpace(touchLocation); }
    Vec2 convertTouchToNodeSpaceAR(const Vec2& touchLocation) const {
        return convertToNodeSpaceAR(touchLocation);
    }

    // --- opacity and colour ---------------------------------------------
    uint8_t getOpacity() const { return m_realOpacity; }
    uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    virtual void setOpacity(uint8_t opacity);
    const Rgb& getColor() const { return m_realColor; }
    const Rgb& getDisplayedColor() const { return m_displayedColor; }
    virtual void setColor(const Rgb& color);
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    void setCascadeColorEnabled(bool enabled);
    // Called with the parent's displayed value; overrides refresh what they show.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Rgb& parentColor);

    // --- orbit turn (headless record of a card turn) -------------------
    // The orbit action records its angles here. The node shows its back while
    // cos(angleZ) * cos(angleX) < 0, i.e. for angleX 0 while angleZ lies in
    // (90, 270) modulo 360: turned edge-on counts as the front.
    void setOrbitTurn(float radius, float angleZ, float angleX);
    float getOrbitRadius() const { return m_orbitRadius; }
    float getOrbitAngleZ() const { return m_orbitAngleZ; }
    float getOrbitAngleX() const { return m_orbitAngleX; }
    bool isShowingBack() const;

    // --- lifecycle and drawing -------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops this node's actions and timers, and those of its subtree.
    virtual void cleanup();
    bool isRunning() const { return m_running; }
    // Draws the subtree: nothing when invisible; else children with z < 0,
    // then this node's draw(), then the other children.
    virtual void visit();
    // Called once per frame on every visible node, in visit order.
    virtual void draw() {}

    // --- actions ---------------------------------------------------------
    // Starts the action on this node and returns it (nullptr stays nullptr).
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    std::size_t runningActionCount() const;

    // --- scheduling --------------------------------------------------------
    // update(dt) every frame; lower priority values run first.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}

    // Timers on member functions, e.g. schedule(&MatchLayer::tick, 0.6f).
    template <typename T>
    void schedule(void (T::*method)(float), float interval = 0, unsigned int repeat = kEndlessRepeat,
                  float delay = 0) {
        static_assert(std::is_base_of<Node, T>::value, "timers run member functions of nodes");
        schedule(static_cast<TimerMethod>(method), interval, repeat, delay);
    }
    template <typename T>
    void scheduleOnce(void (T::*method)(float), float delay) {
        schedule(method, 0, 0, delay);
    }
    template <typename T>
    void unschedule(void (T::*method)(float)) {
        unschedule(static_cast<TimerMethod>(method));
    }
    template <typename T>
    bool isScheduled(void (T::*method)(float)) const {
        return isScheduled(static_cast<TimerMethod>(method));
    }
    // Timers on functions, named by a key unique within this node.
    void schedule(SchedulerFunc callback, const std::string& key, float interval = 0,
                  unsigned int repeat = kEndlessRepeat, float delay = 0);
    void scheduleOnce(SchedulerFunc callback, const std::string& key, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Removes every timer and the per-frame update of this node (not children).
    void unscheduleAll();
    // Hold and release this node's own timers, update and actions.
    void pauseAll();
    void resumeAll();
    // Hold the timers, updates and actions of this node and of every node now
    // in its subtree, each where it stands, until resumeTree. What joins the
    // subtree afterwards is not held, so a pop-up added over a held screen
    // stays live. A node that leaves the stage leaves the hold. Holds do not
    // nest: resumeTree releases every node of the subtree (a node's own
    // pauseAll still keeps it paused).
    void pauseTree();
    void resumeTree();
    bool isTreeHeld() const { return m_treeHeld; }

    void schedule(TimerMethod method, float interval, unsigned int repeat, float delay);
    void unschedule(TimerMethod method);
    bool isScheduled(TimerMethod method) const;

protected:
    // Calls fn on the children as they were when it began, skipping any that
    // leave this node while it runs. A template, so that the lifecycle walks
    // of a large tree make direct calls.
    template <typename Fn>
    void forEachChild(Fn&& fn) {
        if (!m_hasChildren) return;
        ChildWalk walk(this);
        for (std::size_t i = 0; i < walk.list->size(); ++i) {
            if (i + kWalkLookAhead < walk.list->size()) prefetch((*walk.list)[i + kWalkLookAhead]);
            Node* child = (*walk.list)[i];
            if (child->m_parent == this) fn(child);
        }
    }

private:
    friend class ActionManager;

    // How many children ahead a walk starts loading the next ones: children
    // are scattered in memory, and walks over a large tree wait on them.
    static constexpr std::size_t kWalkLookAhead = 4;

    // A walk over the children in progress (on the walker's stack). Walks see
    // the list as it was when they began: a change to the list while walks
    // are under way first gives each of them its own copy, so an unchanged
    // list, the usual case in a frame, is walked without one.
    struct ChildWalk {
        explicit ChildWalk(Node* parent);
        ~ChildWalk();
        ChildWalk(const ChildWalk&) = delete;
        ChildWalk& operator=(const ChildWalk&) = delete;
        Node* parent;
        const std::vector<Node*>* list;
        std::vector<Node*> saved;
        ChildWalk* outer;
    };
    void beforeChildrenChange();
    void visitChildren();
    // Whether entries added now start paused: off the stage, paused or held.
    bool holdsEntries() const;
    void pauseEntries();
    void resumeEntries();
    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, bool cleanup);
    static Scheduler* scheduler();
    static ActionManager* actionManager();

    // What a frame reads of a leaf (the vtable, these two flags) sits in the
    // object's first 16 bytes, which never straddle a cache line: a traversal
    // of a large tree then loads one line per node.
    bool m_visible = true;
    bool m_hasChildren = false;  // !m_children.empty(), without loading the list
    bool m_running = false;
    bool m_paused = false;  // by pauseAll, until resumeAll
    bool m_treeHeld = false;  // by pauseTree here or above, until resumeTree
    // Kept by the action manager: it holds actions or a pause for this node.
    // Most nodes never run an action, and then leave without asking it.
    bool m_hasActionRecord = false;
    int m_zOrder = 0;
    int m_tag = kInvalidTag;
    Node* m_parent = nullptr;  // not owned: the parent owns this node
    // Near the top: the property most actions change every frame.
    Vec2 m_position;
    std::vector<Node*> m_children;  // each holds one reference
    ChildWalk* m_walks = nullptr;   // innermost walk first

    uint64_t m_nextArrival = 0;
    uint64_t m_arrival = 0;
    void* m_userData = nullptr;
    Retained<RefCounted> m_userObject;
    // Kept by the action manager, so that it finds a node's actions and pause
    // without a table look-up: the node's record there, and its place in the
    // list of paused nodes (kNotPaused when it has none).
    static constexpr std::size_t kNotPaused = static_cast<std::size_t>(-1);
    ActionTargetRecord* m_actionRecord = nullptr;
    std::size_t m_pausedSlot = kNotPaused;

    Vec2 m_anchorPoint;
    Size m_contentSize;
    bool m_ignoreAnchorPointForPosition = false;
    float m_scaleX = 1;
    float m_scaleY = 1;
    float m_rotation = 0;
    float m_skewX = 0;
    float m_skewY = 0;

    uint8_t m_realOpacity = 255;
    uint8_t m_displayedOpacity = 255;
    Rgb m_realColor = Rgb::WHITE;
    Rgb m_displayedColor = Rgb::WHITE;
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;

    float m_orbitRadius = 0;
    float m_orbitAngleZ = 0;
    float m_orbitAngleX = 0;

};

}  // namespace engine
