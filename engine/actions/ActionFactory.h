#pragma once

#include <utility>

#include "base/RefCounted.h"

namespace engine {

// The factory shape of the actions: construct, initWithDuration(args...),
// autorelease; nullptr when initialisation fails.
template <typename T, typename... Args>
T* createAction(Args&&... args) {
    return createInitialised<T>([&](T* action) { return action->initWithDuration(std::forward<Args>(args)...); });
}

}  // namespace engine
