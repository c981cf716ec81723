/*
 * Runs a timed action on a bent clock: the wrapper copies the inner action's duration, and its
 * update passes a reshaped t on to the inner update. Start and stop reach both objects, so the two
 * keep the same target. Subclasses supply the curve and the reversal.
 */
#include "actions/EaseActions.h"

#include <cmath>

namespace engine {

namespace {

template <typename T>
T* createEase(TimedAction* action, float rate) {
    return createInitialised<T>([&](T* ease) { return ease->initWithAction(action, rate); });
}

}  // namespace

bool EasedAction::initWithAction(TimedAction* action, float rate) {
    // EaseOut and the reversals divide by the rate, so zero must not get in.
    if (action == nullptr || rate <= 0) return false;
    adopt(action);
    m_inner.reset(action);
    m_rate = rate;
    return TimedAction::initWithDuration(action->getDuration());
}

void EasedAction::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void EasedAction::forEachPart(PartVisitor visit, void* context) const {
    if (m_inner) visit(*m_inner, context);
}

// From t = 1 on the curve is bypassed, so the inner action ends on exactly 1.
void EasedAction::update(float t) { m_inner->update(t >= 1 ? 1.0f : ease(t)); }

void EasedAction::stop() {
    m_inner->stop();
    TimedAction::stop();
}

EaseIn* EaseIn::create(TimedAction* action, float rate) { return createEase<EaseIn>(action, rate); }

float EaseIn::ease(float t) const { return std::pow(t, m_rate); }

// Null when the inner action has no reversal, since dynamic_cast passes null through.
Action* EaseIn::reverse() const {
    auto* inner = dynamic_cast<TimedAction*>(m_inner->reverse());
    return inner != nullptr ? EaseIn::create(inner, 1 / m_rate) : nullptr;
}

EaseOut* EaseOut::create(TimedAction* action, float rate) { return createEase<EaseOut>(action, rate); }

float EaseOut::ease(float t) const { return std::pow(t, 1 / m_rate); }

Action* EaseOut::reverse() const {
    auto* inner = dynamic_cast<TimedAction*>(m_inner->reverse());
    return inner != nullptr ? EaseOut::create(inner, 1 / m_rate) : nullptr;
}

EaseInOut* EaseInOut::create(TimedAction* action, float rate) { return createEase<EaseInOut>(action, rate); }

// The halves meet at 0.5. With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float EaseInOut::ease(float t) const {
    const float u = t * 2;
    if (u < 1) return 0.5f * std::pow(u, m_rate);
    return 1.0f - 0.5f * std::pow(2 - u, m_rate);
}

// The rate stays because the curve is symmetric about its midpoint.
Action* EaseInOut::reverse() const {
    auto* inner = dynamic_cast<TimedAction*>(m_inner->reverse());
    return inner != nullptr ? EaseInOut::create(inner, m_rate) : nullptr;
}

}  // namespace engine
