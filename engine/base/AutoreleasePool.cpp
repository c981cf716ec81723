/*
 * Collects references and releases them in batches. clear swaps the list into a local vector
 * first, so destructors that autorelease append to the emptied member instead of the vector being
 * walked, and it loops until nothing new arrives.
 */
#include "base/AutoreleasePool.h"

#include <algorithm>

#include "base/Ref.h"

namespace engine {

namespace {
AutoreleasePool* g_pool = nullptr;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    if (g_pool == nullptr) g_pool = new AutoreleasePool();
    return *g_pool;
}

void AutoreleasePool::destroyInstance() {
    if (g_pool == nullptr) return;
    g_pool->clear();
    delete g_pool;
    g_pool = nullptr;
}

AutoreleasePool::~AutoreleasePool() { clear(); }

// An object added twice is released twice.
void AutoreleasePool::addObject(Ref* object) {
    if (object != nullptr) m_objects.push_back(object);
}

void AutoreleasePool::clear() {
    while (!m_objects.empty()) {
        std::vector<Ref*> draining;
        draining.swap(m_objects);
        for (Ref* object : draining) object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

}  // namespace engine
