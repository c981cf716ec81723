#include "platform/PlatformInfo.h"

#include <atomic>

namespace engine {

namespace {
// Set at library load, possibly on the loader's thread, read on the render thread.
std::atomic<PlatformKind> s_current{PlatformKind::Desktop};
}  // namespace

PlatformKind PlatformInfo::current() { return s_current.load(); }

void PlatformInfo::setCurrent(PlatformKind kind) { s_current.store(kind); }

}  // namespace engine
