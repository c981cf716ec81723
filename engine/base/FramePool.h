#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class RefCounted;

// The pool of references to drop at the end of the frame. The director drains
// it once per frame after drawing; an object nobody retained by then is freed.
class FramePool {
public:
    static FramePool& getInstance();
    // Drains the pool and destroys it (tests start clean with it).
    static void destroyInstance();

    void addObject(RefCounted* object);
    // Releases every pooled reference once. Objects autoreleased while the pool
    // drains (by destructors, say) are released in the same call.
    void clear();
    bool contains(const RefCounted* object) const;
    std::size_t getObjectCount() const { return m_objects.size(); }

private:
    FramePool() = default;
    ~FramePool();

    std::vector<RefCounted*> m_objects;
};

}  // namespace engine
