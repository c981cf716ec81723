#pragma once

#include <cstddef>
#include <utility>

#include "base/Ref.h"

namespace engine {

// Holds one reference to a Ref-counted object for as long as it lives; the
// engine's own containers use it so that ownership is visible in the type.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    explicit RefPtr(T* object) : m_ptr(object) {
        if (m_ptr != nullptr) m_ptr->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.m_ptr) {}
    RefPtr(RefPtr&& other) noexcept : m_ptr(other.m_ptr) { other.m_ptr = nullptr; }
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) {
        reset(other.m_ptr);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            T* old = m_ptr;
            m_ptr = other.m_ptr;
            other.m_ptr = nullptr;
            if (old != nullptr) old->release();
        }
        return *this;
    }

    // Retains the new object before releasing the old one, so resetting to
    // the object already held is safe.
    void reset(T* object = nullptr) {
        if (object != nullptr) object->retain();
        T* old = m_ptr;
        m_ptr = object;
        if (old != nullptr) old->release();
    }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    bool operator==(const RefPtr& other) const { return m_ptr == other.m_ptr; }
    bool operator!=(const RefPtr& other) const { return m_ptr != other.m_ptr; }

private:
    T* m_ptr = nullptr;
};

}  // namespace engine
