#include "base/RefCounted.h"

#include <cassert>

#include "base/FramePool.h"

namespace engine {

RefCounted::~RefCounted() = default;

void RefCounted::retain() {
    assert(m_referenceCount > 0 && "retain of a freed object");
    ++m_referenceCount;
}

void RefCounted::release() {
    assert(m_referenceCount > 0 && "release of a freed object");
    if (--m_referenceCount == 0) delete this;
}

RefCounted* RefCounted::autorelease() {
    FramePool::getInstance().addObject(this);
    return this;
}

}  // namespace engine
