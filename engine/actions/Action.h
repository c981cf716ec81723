#pragma once

#include "base/RefCounted.h"

namespace engine {

class Node;
class ActionManager;

// Something a node does over time. The action manager drives it:
//   startWithTarget(node)  when the node runs it (state captured from the node)
//   step(dt)               once per frame while it runs
//   isDone()               checked after each step; when true the manager
//                          calls stop() and drops the action
// Removing an action early (stopAction, cleanup) drops it without stop().
// An action object runs on one node at a time; a finished or stopped action
// may be run again and starts afresh. Running one that already runs on
// another node, itself or as a part of a composite, is refused (one log
// line): it would keep stepping the first node after that node is gone.
// Every action has a known duration in seconds: 0 for instant actions, the
// whole run for composites.
class Action : public RefCounted {
public:
    ~Action() override;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const { return true; }
    virtual void step(float dt);
    // Applies the action at progress t in [0, 1].
    virtual void update(float t);
    // A new autoreleased action that undoes this one, or nullptr where no
    // reverse is defined.
    virtual Action* reverse() const { return nullptr; }

    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }

    Action() = default;

protected:
    // True once the action manager dropped this action, or the composite
    // action that runs it was dropped. Composites check it between their
    // parts, so a callback that stops its own action ends the sequence there.
    bool isCancelled() const;
    // Composites adopt the actions they run so cancellation reaches them.
    void adopt(Action* child) const;
    // Composites name the actions they run, so that the manager knows which
    // node each one runs on.
    using PartVisitor = void (*)(Action& part, void* context);
    virtual void forEachPart(PartVisitor visit, void* context) const;

    // Ordered so that the fields fill the base's tail without gaps: a step
    // of a nested action walks several of these objects.
    float m_duration = 0;
    Node* m_target = nullptr;          // not owned
    Node* m_originalTarget = nullptr;  // not owned

private:
    friend class ActionManager;

    const Action* m_owner = nullptr;  // the composite running this action, if any
    const Node* m_runningOn = nullptr;  // set by the manager while m_runs > 0
    int m_runs = 0;                     // how often it runs there, itself or as a part
    int m_tag = -1;
    bool m_cancelled = false;
};

// An action spread over its duration. step(dt) turns elapsed time into
// progress and calls update(t) with t in [0, 1]; the first step after start
// counts as time zero, so the action shows its start state in the frame it
// begins and reaches t = 1 after `duration` more seconds (within
// kTimeTolerance, which absorbs the rounding of float frame times). Subclasses
// implement startWithTarget (call the base first) and update(t).
class TimedAction : public Action {
public:
    static constexpr double kTimeTolerance = 1e-5;

    bool initWithDuration(float duration);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return m_elapsed + kTimeTolerance >= m_duration; }
    float getElapsed() const { return static_cast<float>(m_elapsed); }

    TimedAction() = default;

protected:
    bool m_firstTick = true;
    double m_elapsed = 0;
};

// An action that happens at once: its first step calls update(1) and it is done.
class InstantAction : public Action {
public:
    bool isDone() const override { return true; }
    void step(float dt) override;

    InstantAction() = default;
};

}  // namespace engine
