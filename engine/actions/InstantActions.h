#pragma once

#include <functional>

#include "actions/Action.h"
#include "base/Types.h"

namespace engine {

class Node;

// Actions that happen in one go on their first step (or when a Sequence
// reaches them). The callback forms may remove their node, stop its actions
// or replace the scene.

class Show : public InstantAction {
public:
    static Show* create();
    void update(float t) override;
    Action* reverse() const override;
};

class Hide : public InstantAction {
public:
    static Hide* create();
    void update(float t) override;
    Action* reverse() const override;
};

class ToggleVisible : public InstantAction {
public:
    static ToggleVisible* create();
    void update(float t) override;
    Action* reverse() const override;
};

class PlaceAt : public InstantAction {
public:
    static PlaceAt* create(const Vec2& position);
    void update(float t) override;
    Action* reverse() const override;

private:
    Vec2 m_position;
};

// Removes the node from its parent (with cleanup by default, which also stops
// the action running it).
class RemoveFromParent : public InstantAction {
public:
    static RemoveFromParent* create(bool cleanup = true);
    void update(float t) override;
    Action* reverse() const override;

private:
    bool m_cleanup = true;
};

// Calls a function. A callback that needs the node running the action
// captures it. The member-function form does not retain the target object:
// it must outlive the action (the node itself or one of its ancestors does).
class Call : public InstantAction {
public:
    static Call* create(std::function<void()> callback);
    template <typename T>
    static Call* create(T* target, void (T::*method)()) {
        return create([target, method] { (target->*method)(); });
    }
    void update(float t) override;
    Action* reverse() const override;

private:
    std::function<void()> m_callback;
};

}  // namespace engine
