#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace testutil {

// Waits for `done` on a busy machine: true as soon as it holds, false (and
// a test failure naming `what`) once `limit` has passed. Every wait in a
// test goes through here, so none can hang a run.
template <typename Done>
bool waitFor(const std::string& what, Done done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ADD_FAILURE() << "gave up waiting for " << what;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testutil
