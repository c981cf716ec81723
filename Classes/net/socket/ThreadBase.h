#pragma once

#include <functional>

// Starts the short-lived detached threads of the network client. The body
// must hold (by value) everything it uses: nobody joins it.
class ThreadBase {
public:
    // Throws ThreadException when the system refuses a new thread; the body
    // has then not run and is destroyed on the caller's thread.
    static void startDetached(std::function<void()> body);
};
