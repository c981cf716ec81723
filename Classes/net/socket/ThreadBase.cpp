/*
 * Runs the body on its own detached thread and turns std::system_error into ThreadException, text
 * kept.
 */
#include "net/socket/ThreadBase.h"

#include <system_error>
#include <thread>

#include "net/socket/ThreadException.h"

void ThreadBase::startDetached(std::function<void()> body) {
    try {
        std::thread(std::move(body)).detach();
    } catch (const std::system_error& e) {
        throw ThreadException(e.what());
    }
}
