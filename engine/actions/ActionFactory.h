#pragma once

#include <new>
#include <utility>

namespace engine {

// The factory shape of the actions: construct, initWithDuration(args...),
// autorelease; nullptr when initialisation fails.
template <typename T, typename... Args>
T* createAction(Args&&... args) {
    T* action = new (std::nothrow) T();
    if (action != nullptr && action->initWithDuration(std::forward<Args>(args)...)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

}  // namespace engine
