#pragma once

#include <cstddef>
#include <utility>

#include "base/RefCounted.h"

namespace engine {

// Holds one reference to a reference-counted object for as long as it lives; the
// engine's own containers use it so that ownership is visible in the type.
template <typename T>
class Retained {
public:
    Retained() = default;
    Retained(std::nullptr_t) {}
    explicit Retained(T* object) : m_ptr(object) {
        if (m_ptr != nullptr) m_ptr->retain();
    }
    Retained(const Retained& other) : Retained(other.m_ptr) {}
    Retained(Retained&& other) noexcept : m_ptr(other.m_ptr) { other.m_ptr = nullptr; }
    ~Retained() { reset(); }

    Retained& operator=(const Retained& other) {
        reset(other.m_ptr);
        return *this;
    }
    Retained& operator=(Retained&& other) noexcept {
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
    bool operator==(const Retained& other) const { return m_ptr == other.m_ptr; }
    bool operator!=(const Retained& other) const { return m_ptr != other.m_ptr; }

private:
    T* m_ptr = nullptr;
};

}  // namespace engine
