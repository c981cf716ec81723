/*
 * Queues one later release in the frame pool, leaving the count unchanged.
 */
#include "base/RefCounted.h"

#include "base/FramePool.h"

namespace engine {

RefCounted::~RefCounted() = default;

RefCounted* RefCounted::autorelease() {
    FramePool::getInstance().addObject(this);
    return this;
}

}  // namespace engine
