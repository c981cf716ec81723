/*
 * Runs a body on a new detached thread, turning a failed start into ThreadException.
 */
#include "net/ThreadBase.h"

#include <system_error>
#include <thread>

#include "net/ThreadException.h"

void ThreadBase::startDetached(std::function<void()> body) {
    try {
        std::thread(std::move(body)).detach();
    } catch (const std::system_error& e) {
        throw ThreadException(e.what());
    }
}
