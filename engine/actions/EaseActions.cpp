#include "actions/EaseActions.h"

#include <cmath>

namespace engine {

namespace {

template <typename T>
T* createEase(ActionInterval* action, float rate) {
    return createInitialised<T>([&](T* ease) { return ease->initWithAction(action, rate); });
}

}  // namespace

bool ActionEase::initWithAction(ActionInterval* action, float rate) {
    if (action == nullptr || rate <= 0) return false;
    adopt(action);
    m_inner.reset(action);
    m_rate = rate;
    return ActionInterval::initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::update(float t) { m_inner->update(t >= 1 ? 1.0f : ease(t)); }

void ActionEase::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) { return createEase<EaseIn>(action, rate); }

float EaseIn::ease(float t) const { return std::pow(t, m_rate); }

Action* EaseIn::reverse() const {
    auto* inner = dynamic_cast<ActionInterval*>(m_inner->reverse());
    return inner != nullptr ? EaseIn::create(inner, 1 / m_rate) : nullptr;
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) { return createEase<EaseOut>(action, rate); }

float EaseOut::ease(float t) const { return std::pow(t, 1 / m_rate); }

Action* EaseOut::reverse() const {
    auto* inner = dynamic_cast<ActionInterval*>(m_inner->reverse());
    return inner != nullptr ? EaseOut::create(inner, 1 / m_rate) : nullptr;
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) { return createEase<EaseInOut>(action, rate); }

float EaseInOut::ease(float t) const {
    const float u = t * 2;
    if (u < 1) return 0.5f * std::pow(u, m_rate);
    return 1.0f - 0.5f * std::pow(2 - u, m_rate);
}

Action* EaseInOut::reverse() const {
    auto* inner = dynamic_cast<ActionInterval*>(m_inner->reverse());
    return inner != nullptr ? EaseInOut::create(inner, m_rate) : nullptr;
}

}  // namespace engine
