/*
 * Holds the process's one host in a function-local static and guards each read or swap of it with
 * a mutex. The lock covers the slot, not the pointer handed out: replacing or dropping the host
 * destroys the old object.
 */
#include "app/HostServices.h"

#include <mutex>
#include <utility>

#include "app/LocalHostServices.h"

namespace {

std::mutex& slotMutex() {
    static std::mutex m;
    return m;
}

std::unique_ptr<HostServices>& slot() {
    static std::unique_ptr<HostServices> host;
    return host;
}

}  // namespace

HostServices* HostServices::getInstance() {
    std::lock_guard<std::mutex> lock(slotMutex());
    if (!slot()) {
        slot() = std::make_unique<LocalHostServices>();
    }
    return slot().get();
}

void HostServices::setInstance(std::unique_ptr<HostServices> host) {
    std::lock_guard<std::mutex> lock(slotMutex());
    slot() = std::move(host);
}

void HostServices::destroyInstance() {
    std::lock_guard<std::mutex> lock(slotMutex());
    slot().reset();
}
