#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// The pool of references to drop at the end of the frame. The director drains
// it once per frame after drawing; an object nobody retained by then is freed.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    // Drains the pool and destroys it (tests start clean with it).
    static void destroyInstance();

    void addObject(Ref* object);
    // Releases every pooled reference once. Objects autoreleased while the pool
    // drains (by destructors, say) are released in the same call.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t getObjectCount() const { return m_objects.size(); }

private:
    AutoreleasePool() = default;
    ~AutoreleasePool();

    std::vector<Ref*> m_objects;
};

}  // namespace engine
