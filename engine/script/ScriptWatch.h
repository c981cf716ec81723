#pragma once

#include <memory>
#include <vector>

namespace engine {

class LuaRuntime;

// Kept by an object that scripts are given handles into but do not own (a
// record the game frees, with the entries of its lists). When the object
// ends, every handle given out for it, in every runtime, is emptied, so a
// later use is a script error ("invalid 'self'") instead of a use of freed
// memory. A copy watches nothing: handles belong to the object they were
// given out for, not to its value.
//
// Until a script is given a handle the watch is empty and costs nothing, on
// any thread; once it is not, the object ends on the render thread, where
// the scripts run.
class ScriptWatch {
public:
    ScriptWatch() = default;
    ScriptWatch(const ScriptWatch&) {}
    ScriptWatch& operator=(const ScriptWatch&) { return *this; }
    ~ScriptWatch() { end(); }

    // Empties the handles now, for an owner that frees what it lent without
    // ending itself (a cache dropping its contents). Later handles tie anew.
    void end() {
        if (m_end != nullptr) m_end(*this);
    }

private:
    friend class ScriptHandles;

    // Set by the first handle tied here; the header stays free of the
    // script runtime, so code that never gives out handles links without it.
    void (*m_end)(ScriptWatch&) = nullptr;
    std::vector<std::weak_ptr<LuaRuntime* const>> m_runtimes;
};

}  // namespace engine
