#pragma once

namespace engine {

// Asks the processor to start loading the cache line at `address`. A hint
// only: it never faults and changes no result. Frame loops that walk
// scattered objects issue it a few elements ahead, so that the loads of
// several objects overlap instead of waiting for each in turn.
inline void prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

}  // namespace engine
