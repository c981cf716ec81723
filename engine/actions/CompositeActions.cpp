/*
 * Builds actions out of other actions: one after another, side by side, a set number of times, or
 * without end. The first three receive overall progress from TimedAction::step and turn it back
 * into seconds or rounds to find each part's own progress; Forever steps its inner action directly
 * instead. In those three, a part that runs its course gets startWithTarget, its updates up to
 * update(1), then stop. A part's start or update may run a callback that drops the composite, and
 * the isCancelled() checks then end the run early.
 */
#include "actions/CompositeActions.h"

#include <algorithm>

namespace engine {

namespace {

template <typename T>
T* createComposite(const std::vector<Action*>& actions) {
    return createInitialised<T>([&](T* action) { return action->initWithActions(actions); });
}

// Reverses every part; nullptr if any part has no reverse.
bool reverseParts(const std::vector<Retained<Action>>& parts, std::vector<Action*>& out) {
    for (const auto& part : parts) {
        auto* reversed = dynamic_cast<Action*>(part->reverse());
        if (reversed == nullptr) return false;
        out.push_back(reversed);
    }
    return true;
}

}  // namespace

// --- sequence -------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<Action*>& actions) {
    return createComposite<Sequence>(actions);
}

bool Sequence::initWithActions(const std::vector<Action*>& actions) {
    double total = 0;
    for (Action* action : actions) {
        if (action == nullptr) continue;
        adopt(action);
        // Each part keeps the time at which it begins: lengths of 0.5, 0 and 1.5 give starts of 0,
        // 0.5 and 0.5, and a total of 2.
        m_parts.push_back({Retained<Action>(action), total});
        total += action->getDuration();
    }
    if (m_parts.empty()) return false;
    enterPart(0);
    return TimedAction::initWithDuration(static_cast<float>(total));
}

void Sequence::enterPart(std::size_t index) {
    m_next = index;
    // Past the last part m_part becomes null, which ends the loop in update().
    const bool inRange = index < m_parts.size();
    m_part = inRange ? m_parts[index].action.get() : nullptr;
    m_partStart = inRange ? m_parts[index].start : 0;
}

void Sequence::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    enterPart(0);
    m_partRunning = false;
}

void Sequence::update(float t) {
    const double now = static_cast<double>(t) * m_duration;
    // One frame may finish several parts. With lengths 0.5 and 1.5, a jump to t = 0.5 makes now 1:
    // the first part gets update(1) and stop(), the second starts and gets 0.5 / 1.5, about 0.33.
    while (m_part != nullptr) {
        Action* part = m_part;
        const double start = m_partStart;
        // At t = 1 the remaining parts all run, even if rounding leaves now just short of a start.
        if (t < 1 && now < start) return;
        if (!m_partRunning) {
            part->startWithTarget(m_target);
            m_partRunning = true;
            if (isCancelled()) return;
        }
        const double length = part->getDuration();
        // A part of zero length always ends here, so the division below never sees a zero length.
        if (t >= 1 || now >= start + length) {
            part->update(1);
            if (isCancelled()) return;
            part->stop();
            m_partRunning = false;
            enterPart(m_next + 1);
            continue;
        }
        part->update(static_cast<float>((now - start) / length));
        return;
    }
}

void Sequence::stop() {
    // Only a part caught midway needs stopping: the finished ones had their stop() in update().
    if (m_partRunning && m_part != nullptr) m_part->stop();
    m_partRunning = false;
    TimedAction::stop();
}

Action* Sequence::reverse() const {
    std::vector<Retained<Action>> actions;
    for (const Part& part : m_parts) actions.push_back(part.action);
    std::vector<Action*> parts;
    if (!reverseParts(actions, parts)) return nullptr;
    // Undoing runs backwards: A then B becomes the reverse of B, then the reverse of A.
    std::reverse(parts.begin(), parts.end());
    return create(parts);
}

// --- spawn ----------------------------------------------------------------------

Parallel* Parallel::create(const std::vector<Action*>& actions) {
    return createComposite<Parallel>(actions);
}

bool Parallel::initWithActions(const std::vector<Action*>& actions) {
    float longest = 0;
    for (Action* action : actions) {
        if (action == nullptr) continue;
        adopt(action);
        m_actions.emplace_back(action);
        longest = std::max(longest, action->getDuration());
    }
    if (m_actions.empty()) return false;
    return TimedAction::initWithDuration(longest);
}

void Parallel::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    // Cleared on each start, because stop() leaves every flag true.
    m_finished.assign(m_actions.size(), false);
    for (auto& part : m_actions) {
        part->startWithTarget(target);
        if (isCancelled()) return;
    }
}

void Parallel::update(float t) {
    const double now = static_cast<double>(t) * m_duration;
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (m_finished[i]) continue;
        Action* part = m_actions[i].get();
        const double length = part->getDuration();
        // With lengths 1 and 2, t = 0.75 makes now 1.5: the first part is capped at 1 and stopped,
        // the second gets 0.75. A zero length goes straight to 1, avoiding a division by zero.
        const float local = (t >= 1 || length <= 0) ? 1.0f : static_cast<float>(std::min(1.0, now / length));
        part->update(local);
        if (isCancelled()) return;
        if (local >= 1) {
            part->stop();
            m_finished[i] = true;
        }
    }
}

void Parallel::stop() {
    for (std::size_t i = 0; i < m_actions.size() && i < m_finished.size(); ++i) {
        if (!m_finished[i]) m_actions[i]->stop();
    }
    m_finished.assign(m_actions.size(), true);
    TimedAction::stop();
}

Action* Parallel::reverse() const {
    std::vector<Action*> parts;
    if (!reverseParts(m_actions, parts)) return nullptr;
    return create(parts);
}

// --- repeat ---------------------------------------------------------------------

Repeat* Repeat::create(Action* action, unsigned int times) {
    return createInitialised<Repeat>([&](Repeat* repeat) { return repeat->initWithAction(action, times); });
}

bool Repeat::initWithAction(Action* action, unsigned int times) {
    if (action == nullptr) return false;
    adopt(action);
    m_inner.reset(action);
    m_times = times;
    return TimedAction::initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    m_done = 0;
    m_innerRunning = false;
}

void Repeat::update(float t) {
    // With 4 times, t = 0.6 makes rounds 2.4: two whole rounds are completed, then the third
    // stands at 0.4.
    const double rounds = static_cast<double>(t) * m_times;
    // An inner action of zero length brings t = 1 at the first step, so all its rounds run in that
    // one call.
    while (m_done < m_times && (t >= 1 || rounds >= m_done + 1.0)) {
        if (!m_innerRunning) {
            m_inner->startWithTarget(m_target);
            m_innerRunning = true;
            if (isCancelled()) return;
        }
        m_inner->update(1);
        if (isCancelled()) return;
        m_inner->stop();
        m_innerRunning = false;
        ++m_done;
    }
    if (m_done < m_times && t < 1) {
        if (!m_innerRunning) {
            m_inner->startWithTarget(m_target);
            m_innerRunning = true;
            if (isCancelled()) return;
        }
        m_inner->update(static_cast<float>(rounds - m_done));
    }
}

void Repeat::stop() {
    if (m_innerRunning) m_inner->stop();
    m_innerRunning = false;
    TimedAction::stop();
}

Action* Repeat::reverse() const {
    auto* reversed = dynamic_cast<Action*>(m_inner->reverse());
    return reversed != nullptr ? Repeat::create(reversed, m_times) : nullptr;
}

// --- repeat forever -------------------------------------------------------------

Forever* Forever::create(TimedAction* action) {
    return createInitialised<Forever>([&](Forever* repeat) { return repeat->initWithAction(action); });
}

bool Forever::initWithAction(TimedAction* action) {
    if (action == nullptr) return false;
    adopt(action);
    m_inner.reset(action);
    return TimedAction::initWithDuration(0);
}

void Forever::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void Forever::step(float dt) {
    m_inner->step(dt);
    if (isCancelled() || !m_inner->isDone()) return;
    // Carry the overshoot into the next round (at most one round's worth,
    // so a long frame does not replay many rounds at once).
    float overshoot = m_inner->getElapsed() - m_inner->getDuration();
    // An overshoot longer than a round is dropped: a 1 second round that reached 2.5 starts again
    // from 0.
    if (overshoot > m_inner->getDuration()) overshoot = 0;
    m_inner->startWithTarget(m_target);
    // An instant round fires once per frame, not twice.
    if (m_inner->getDuration() <= 0) return;
    // A timed action ignores the dt of its first step, so step(0) uses that up. A 1 second round
    // that ended at 1.02 then goes on at 0.02, not at 0.
    m_inner->step(0);
    if (isCancelled()) return;
    if (overshoot > 0) m_inner->step(overshoot);
}

void Forever::stop() {
    m_inner->stop();
    TimedAction::stop();
}

Action* Forever::reverse() const {
    auto* reversed = dynamic_cast<TimedAction*>(m_inner->reverse());
    return reversed != nullptr ? Forever::create(reversed) : nullptr;
}

// The manager marks running actions through this, nested composites included; a part left out
// could be started on a second node while it still runs here.
void Sequence::forEachPart(PartVisitor visit, void* context) const {
    for (const Part& part : m_parts) visit(*part.action, context);
}

void Parallel::forEachPart(PartVisitor visit, void* context) const {
    for (const auto& part : m_actions) visit(*part, context);
}

void Repeat::forEachPart(PartVisitor visit, void* context) const {
    if (m_inner) visit(*m_inner, context);
}

void Forever::forEachPart(PartVisitor visit, void* context) const {
    if (m_inner) visit(*m_inner, context);
}

}  // namespace engine
