#pragma once

#include "actions/Action.h"
#include "base/RefPtr.h"

namespace engine {

// Runs an interval action on a reshaped time curve; same duration as the inner action.
class ActionEase : public ActionInterval {
public:
    bool initWithAction(ActionInterval* action, float rate);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionInterval* getInnerAction() const { return m_inner.get(); }
    float getRate() const { return m_rate; }

protected:
    virtual float ease(float t) const = 0;

    RefPtr<ActionInterval> m_inner;
    float m_rate = 1;
};

// Starts slow: t^rate.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    Action* reverse() const override;

protected:
    float ease(float t) const override;
};

// Ends slow: t^(1/rate).
class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    Action* reverse() const override;

protected:
    float ease(float t) const override;
};

// Slow at both ends: the first half eases in, the second half eases out.
class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    Action* reverse() const override;

protected:
    float ease(float t) const override;
};

}  // namespace engine
