#include "platform/DecodeHook.h"

#include <mutex>

#include "base/Log.h"

namespace engine {
namespace {

std::mutex& hookMutex() {
    static std::mutex m;
    return m;
}

DecodeHook& currentHook() {
    static DecodeHook hook;
    return hook;
}

}  // namespace

DecodeHook setDecodeHook(DecodeHook hook) {
    std::lock_guard<std::mutex> lock(hookMutex());
    DecodeHook previous = std::move(currentHook());
    currentHook() = std::move(hook);
    return previous;
}

void clearDecodeHook() { setDecodeHook(DecodeHook()); }

std::vector<unsigned char> applyDecodeHook(const std::vector<unsigned char>& data, const std::string& origin) {
    DecodeHook hook;
    {
        // Run the hook outside the lock: a decoder may be slow, and a hook
        // that logs must not deadlock against another thread installing one.
        std::lock_guard<std::mutex> lock(hookMutex());
        hook = currentHook();
    }
    if (!hook) return data;
    std::optional<std::vector<unsigned char>> plain = hook(data);
    if (!plain) {
        log("decode: cannot decode \"%s\", treated as empty", origin.c_str());
        return {};
    }
    return std::move(*plain);
}

}  // namespace engine
