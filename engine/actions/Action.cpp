/*
 * Supplies the default behaviour of actions: a plain one only remembers its target, a timed one
 * turns frame times into progress for update(t), and an instant one goes straight to update(1).
 */
#include "actions/Action.h"

#include <algorithm>

namespace engine {

Action::~Action() = default;

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_originalTarget = target;
}

void Action::stop() { m_target = nullptr; }

void Action::step(float /*dt*/) {}

void Action::update(float /*t*/) {}

bool Action::isCancelled() const {
    // The manager flags only the action it holds, so a nested part learns of it through its
    // owners.
    for (const Action* a = this; a != nullptr; a = a->m_owner) {
        if (a->m_cancelled) return true;
    }
    return false;
}

void Action::adopt(Action* child) const {
    if (child != nullptr) child->m_owner = this;
}

void Action::forEachPart(PartVisitor /*visit*/, void* /*context*/) const {}

bool TimedAction::initWithDuration(float duration) {
    // A zero duration still has to finish on its first step without
    // dividing by zero.
    m_duration = duration > 0 ? duration : 0;
    return true;
}

void TimedAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0;
    m_firstTick = true;
}

void TimedAction::step(float dt) {
    if (m_firstTick) {
        m_firstTick = false;
        m_elapsed = 0;
    } else {
        m_elapsed += dt;
    }
    float t = 1;
    // With a duration of 2, an elapsed 0.5 gives t = 0.25 and 1.999995 already gives 1.
    if (m_duration > 0 && m_elapsed + kTimeTolerance < m_duration) {
        t = static_cast<float>(std::max(0.0, m_elapsed / m_duration));
    }
    update(t);
}

void InstantAction::step(float /*dt*/) { update(1); }

}  // namespace engine
