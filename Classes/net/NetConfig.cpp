/*
 * Keeps the network settings in one object for the whole process, behind one mutex. Setters change
 * it in place under the lock, and get hands out a copy, so a request that already holds its copy
 * does not see later changes.
 */
#include "net/NetConfig.h"

#include <mutex>

namespace {

std::mutex& configMutex() {
    static std::mutex m;
    return m;
}

// Returns the shared object itself, so call it only with configMutex held and do not let the
// reference outlive the lock.
NetConfig::Values& values() {
    static NetConfig::Values v;
    return v;
}

}  // namespace

NetConfig::Values NetConfig::get() {
    std::lock_guard<std::mutex> lock(configMutex());
    return values();
}

void NetConfig::setGateHost(const std::string& host) {
    std::lock_guard<std::mutex> lock(configMutex());
    values().gateHost = host;
}

void NetConfig::setCrossHost(const std::string& host) {
    std::lock_guard<std::mutex> lock(configMutex());
    values().crossHost = host;
}

void NetConfig::setGatePort(int port) {
    std::lock_guard<std::mutex> lock(configMutex());
    values().gatePort = port;
}

void NetConfig::setNationalPort(int port) {
    std::lock_guard<std::mutex> lock(configMutex());
    values().nationalPort = port;
}

void NetConfig::setIoTimeout(std::chrono::milliseconds timeout) {
    std::lock_guard<std::mutex> lock(configMutex());
    values().ioTimeout = timeout;
}

void NetConfig::reset() {
    std::lock_guard<std::mutex> lock(configMutex());
    values() = NetConfig::Values();
}
