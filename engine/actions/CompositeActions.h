#pragma once

#include <vector>

#include "actions/Action.h"
#include "base/Retained.h"

namespace engine {

// Actions that run other actions. They hold a reference to each part. A part
// that stops its own composite (a callback calling stopAllActions, say) ends
// the composite there: later parts do not run.

// Runs its parts one after another; instant parts fire when they are reached.
// create(a, b, c) skips null parts (a part whose factory failed) and yields
// nullptr when no part is left.
class Sequence : public TimedAction {
public:
    template <typename... Actions>
    static Sequence* create(Actions... actions) {
        return create({static_cast<Action*>(actions)...});
    }
    static Sequence* create(const std::vector<Action*>& actions);
    bool initWithActions(const std::vector<Action*>& actions);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    void forEachPart(PartVisitor visit, void* context) const override;
    Action* reverse() const override;

private:
    // A part with its start time, side by side: a step reads both.
    struct Part {
        Retained<Action> action;
        double start = 0;
    };
    void enterPart(std::size_t index);

    // What a step reads comes first, right after the base's fields: the part
    // at m_next and its start, copied out of the list, so that a step reads
    // this object and the part, not the list between them.
    Action* m_part = nullptr;  // nullptr once every part is finished
    double m_partStart = 0;
    bool m_partRunning = false;  // m_parts[m_next] was started
    std::size_t m_next = 0;      // first part not finished
    std::vector<Part> m_parts;
};

// Runs its parts together; lasts as long as the longest.
class Parallel : public TimedAction {
public:
    template <typename... Actions>
    static Parallel* create(Actions... actions) {
        return create({static_cast<Action*>(actions)...});
    }
    static Parallel* create(const std::vector<Action*>& actions);
    bool initWithActions(const std::vector<Action*>& actions);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    void forEachPart(PartVisitor visit, void* context) const override;
    Action* reverse() const override;

private:
    std::vector<Retained<Action>> m_actions;
    std::vector<bool> m_finished;
};

// Runs its part `times` times in a row, restarting it from the node's state.
class Repeat : public TimedAction {
public:
    static Repeat* create(Action* action, unsigned int times);
    bool initWithAction(Action* action, unsigned int times);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    void forEachPart(PartVisitor visit, void* context) const override;
    Action* reverse() const override;
    Action* getInnerAction() const { return m_inner.get(); }

private:
    Retained<Action> m_inner;
    unsigned int m_times = 1;
    unsigned int m_done = 0;
    bool m_innerRunning = false;
};

// Runs its part again and again until stopped; never done. The time left over
// when a round ends carries into the next round.
class Forever : public TimedAction {
public:
    static Forever* create(TimedAction* action);
    bool initWithAction(TimedAction* action);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    void forEachPart(PartVisitor visit, void* context) const override;
    Action* reverse() const override;
    TimedAction* getInnerAction() const { return m_inner.get(); }

private:
    Retained<TimedAction> m_inner;
};

}  // namespace engine
