#include "actions/InstantActions.h"

#include <new>

#include "node/Node.h"

namespace engine {

namespace {

template <typename T>
T* createInstant() {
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

ToggleVisibility* ToggleVisibility::create() { return createInstant<ToggleVisibility>(); }

void ToggleVisibility::update(float) {
    if (m_target != nullptr) m_target->setVisible(!m_target->isVisible());
}

Action* ToggleVisibility::reverse() const { return ToggleVisibility::create(); }

Place* Place::create(const Vec2& position) {
    Place* action = createInstant<Place>();
    if (action != nullptr) action->m_position = position;
    return action;
}

void Place::update(float) {
    if (m_target != nullptr) m_target->setPosition(m_position);
}

Action* Place::reverse() const { return Place::create(m_position); }

RemoveSelf* RemoveSelf::create(bool cleanup) {
    RemoveSelf* action = createInstant<RemoveSelf>();
    if (action != nullptr) action->m_cleanup = cleanup;
    return action;
}

void RemoveSelf::update(float) {
    if (m_target != nullptr) m_target->removeFromParentAndCleanup(m_cleanup);
}

Action* RemoveSelf::reverse() const { return RemoveSelf::create(m_cleanup); }

CallFunc* CallFunc::create(std::function<void()> callback) {
    CallFunc* action = createInstant<CallFunc>();
    if (action != nullptr) action->m_callback = std::move(callback);
    return action;
}

void CallFunc::update(float) {
    if (m_callback) m_callback();
}

Action* CallFunc::reverse() const { return CallFunc::create(m_callback); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> callback) {
    CallFuncN* action = createInstant<CallFuncN>();
    if (action != nullptr) action->m_callback = std::move(callback);
    return action;
}

void CallFuncN::update(float) {
    if (m_callback) m_callback(m_target);
}

Action* CallFuncN::reverse() const { return CallFuncN::create(m_callback); }

CallFuncND* CallFuncND::create(std::function<void(Node*, void*)> callback, void* data) {
    CallFuncND* action = createInstant<CallFuncND>();
    if (action != nullptr) {
        action->m_callback = std::move(callback);
        action->m_data = data;
    }
    return action;
}

void CallFuncND::update(float) {
    if (m_callback) m_callback(m_target, m_data);
}

Action* CallFuncND::reverse() const { return CallFuncND::create(m_callback, m_data); }

}  // namespace engine
