#pragma once

#include "actions/Action.h"
#include "base/Retained.h"

namespace engine {

// Runs an interval action on a reshaped time curve; same duration as the inner action.
class EasedAction : public TimedAction {
public:
    bool initWithAction(TimedAction* action, float rate);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    void forEachPart(PartVisitor visit, void* context) const override;
    TimedAction* getInnerAction() const { return m_inner.get(); }
    float getRate() const { return m_rate; }

protected:
    virtual float ease(float t) const = 0;

    Retained<TimedAction> m_inner;
    float m_rate = 1;
};

// Starts slow: t^rate.
class EaseIn : public EasedAction {
public:
    static EaseIn* create(TimedAction* action, float rate);
    Action* reverse() const override;

protected:
    float ease(float t) const override;
};

// Ends slow: t^(1/rate).
class EaseOut : public EasedAction {
public:
    static EaseOut* create(TimedAction* action, float rate);
    Action* reverse() const override;

protected:
    float ease(float t) const override;
};

// Slow at both ends: the first half eases in, the second half eases out.
class EaseInOut : public EasedAction {
public:
    static EaseInOut* create(TimedAction* action, float rate);
    Action* reverse() const override;

protected:
    float ease(float t) const override;
};

}  // namespace engine
