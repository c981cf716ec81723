#pragma once

#include <cassert>
#include <new>
#include <utility>

namespace engine {

// Intrusive reference count shared by every view object. A new object starts
// with one reference owned by its creator; `release` deletes it when the count
// reaches zero. Objects handed out by `create` factories are autoreleased: the
// frame's pool drops that first reference after the frame unless someone
// retained it. Reference counts are touched on the render thread only.
class RefCounted {
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted();

    // Inline: the frame loop retains what its callbacks might free.
    void retain() {
        assert(m_referenceCount > 0 && "retain of a freed object");
        ++m_referenceCount;
    }
    void release() {
        assert(m_referenceCount > 0 && "release of a freed object");
        if (--m_referenceCount == 0) delete this;
    }
    // Hands one reference to the current frame pool, which releases it
    // when the director drains the pool at the end of the frame.
    RefCounted* autorelease();
    unsigned int getReferenceCount() const { return m_referenceCount; }

protected:
    RefCounted() = default;

private:
    unsigned int m_referenceCount = 1;
};

// The factory pattern every `create` follows: construct, initialise with
// `init(object)` (one of the class's init functions), autorelease on success,
// and yield nullptr when initialisation fails.
template <typename T, typename Init>
T* createInitialised(Init&& init) {
    T* object = new (std::nothrow) T();
    if (object != nullptr && init(object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// The same with the class's plain `init(args...)`.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
    return createInitialised<T>([&](T* object) { return object->init(std::forward<Args>(args)...); });
}

}  // namespace engine
