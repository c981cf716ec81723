/*
 * Keeps the session's server and key in one mutex-guarded object and hands out whole copies, so
 * readers hold no reference to it.
 */
#include "net/NetSession.h"

#include <mutex>

namespace {

std::mutex& sessionMutex() {
    static std::mutex m;
    return m;
}

NetSession::Values& values() {
    static NetSession::Values v;
    return v;
}

}  // namespace

NetSession::Values NetSession::get() {
    std::lock_guard<std::mutex> lock(sessionMutex());
    return values();
}

void NetSession::setServer(const std::string& host, int port) {
    // One lock covers both fields, so get cannot return the new host with the old port. The key is
    // left as it was.
    std::lock_guard<std::mutex> lock(sessionMutex());
    values().host = host;
    values().port = port;
}

void NetSession::setKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(sessionMutex());
    values().key = key;
}

void NetSession::reset() {
    std::lock_guard<std::mutex> lock(sessionMutex());
    values() = NetSession::Values();
}
