/*
 * Changes a node or calls a function in a single update, ignoring the progress value. The
 * factories share one helper, and those that take an argument store it after creation. The node
 * actions do nothing without a target, while a Call needs none.
 */
#include "actions/InstantActions.h"

#include <new>

#include "node/Node.h"

namespace engine {

namespace {

template <typename T>
T* createInstant() {
    // A failed allocation gives null instead of throwing, and the factories pass that null on. The
    // object is autoreleased, so a caller that keeps it must retain it.
    T* action = new (std::nothrow) T();
    if (action != nullptr) action->autorelease();
    return action;
}

}  // namespace

Show* Show::create() { return createInstant<Show>(); }

void Show::update(float) {
    if (m_target != nullptr) m_target->setVisible(true);
}

Action* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return createInstant<Hide>(); }

void Hide::update(float) {
    if (m_target != nullptr) m_target->setVisible(false);
}

Action* Hide::reverse() const { return Show::create(); }

ToggleVisible* ToggleVisible::create() { return createInstant<ToggleVisible>(); }

void ToggleVisible::update(float) {
    if (m_target != nullptr) m_target->setVisible(!m_target->isVisible());
}

// Toggling twice restores the visibility, so the action is its own reversal.
Action* ToggleVisible::reverse() const { return ToggleVisible::create(); }

PlaceAt* PlaceAt::create(const Vec2& position) {
    PlaceAt* action = createInstant<PlaceAt>();
    if (action != nullptr) action->m_position = position;
    return action;
}

void PlaceAt::update(float) {
    if (m_target != nullptr) m_target->setPosition(m_position);
}

// The earlier position is not recorded, so the reversal places the node at the same spot again.
Action* PlaceAt::reverse() const { return PlaceAt::create(m_position); }

RemoveFromParent* RemoveFromParent::create(bool cleanup) {
    RemoveFromParent* action = createInstant<RemoveFromParent>();
    if (action != nullptr) action->m_cleanup = cleanup;
    return action;
}

void RemoveFromParent::update(float) {
    if (m_target != nullptr) m_target->removeFromParent(m_cleanup);
}

Action* RemoveFromParent::reverse() const { return RemoveFromParent::create(m_cleanup); }

Call* Call::create(std::function<void()> callback) {
    Call* action = createInstant<Call>();
    if (action != nullptr) action->m_callback = std::move(callback);
    return action;
}

void Call::update(float) {
    // Invoking an empty std::function is an error, so an empty one is skipped.
    if (m_callback) m_callback();
}

Action* Call::reverse() const { return Call::create(m_callback); }

}  // namespace engine
