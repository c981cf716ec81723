#pragma once

#include <functional>

#include "actions/Action.h"
#include "base/Types.h"

namespace engine {

class Node;

// Actions that happen in one go on their first step (or when a Sequence
// reaches them). The callback forms may remove their node, stop its actions
// or replace the scene.

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Action* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Action* reverse() const override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float t) override;
    Action* reverse() const override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float t) override;
    Action* reverse() const override;

private:
    Vec2 m_position;
};

// Removes the node from its parent (with cleanup by default, which also stops
// the action running it).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;
    Action* reverse() const override;

private:
    bool m_cleanup = true;
};

// Calls a function. The member-function forms do not retain the target object:
// it must outlive the action (the node itself or one of its ancestors does).
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> callback);
    template <typename T>
    static CallFunc* create(T* target, void (T::*method)()) {
        return create([target, method] { (target->*method)(); });
    }
    void update(float t) override;
    Action* reverse() const override;

private:
    std::function<void()> m_callback;
};

// Calls a function with the node running the action.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> callback);
    template <typename T>
    static CallFuncN* create(T* target, void (T::*method)(Node*)) {
        return create([target, method](Node* node) { (target->*method)(node); });
    }
    void update(float t) override;
    Action* reverse() const override;

private:
    std::function<void(Node*)> m_callback;
};

// Calls a function with the node and a data pointer the action does not own.
class CallFuncND : public ActionInstant {
public:
    static CallFuncND* create(std::function<void(Node*, void*)> callback, void* data);
    template <typename T>
    static CallFuncND* create(T* target, void (T::*method)(Node*, void*), void* data) {
        return create([target, method](Node* node, void* d) { (target->*method)(node, d); }, data);
    }
    void update(float t) override;
    Action* reverse() const override;

private:
    std::function<void(Node*, void*)> m_callback;
    void* m_data = nullptr;
};

}  // namespace engine
