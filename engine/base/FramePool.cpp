/*
 * Defers releases of RefCounted objects until clear, which walks a swapped-out batch so that
 * objects added by destructors land in a new one, and repeats until the list stays empty.
 */
#include "base/FramePool.h"

#include <algorithm>

#include "base/RefCounted.h"

namespace engine {

namespace {
FramePool* g_pool = nullptr;
}

FramePool& FramePool::getInstance() {
    if (g_pool == nullptr) g_pool = new FramePool();
    return *g_pool;
}

void FramePool::destroyInstance() {
    if (g_pool == nullptr) return;
    // g_pool is still set here, so destructors that autorelease reach this pool.
    g_pool->clear();
    delete g_pool;
    g_pool = nullptr;
}

FramePool::~FramePool() { clear(); }

void FramePool::addObject(RefCounted* object) {
    if (object != nullptr) m_objects.push_back(object);
}

void FramePool::clear() {
    while (!m_objects.empty()) {
        std::vector<RefCounted*> draining;
        draining.swap(m_objects);
        for (RefCounted* object : draining) object->release();
    }
}

bool FramePool::contains(const RefCounted* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

}  // namespace engine
