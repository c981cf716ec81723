/*
 * Implements counted ownership: release deletes the object when the count reaches zero, and
 * autorelease queues one later release without changing the count.
 */
#include "base/Ref.h"

#include <cassert>

#include "base/AutoreleasePool.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    assert(m_referenceCount > 0 && "retain of a freed object");
    ++m_referenceCount;
}

void Ref::release() {
    assert(m_referenceCount > 0 && "release of a freed object");
    if (--m_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

}  // namespace engine
