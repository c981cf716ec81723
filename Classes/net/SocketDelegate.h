#pragma once

#include "net/records/MSG_HEAD.h"

// Kept for the script side, which may set one on a connection. Native code
// never calls it: replies reach the screens through the reply queue.
class SocketDelegate {
public:
    virtual ~SocketDelegate() = default;
    virtual void doReceive(MSG_HEAD* /*record*/) {}
};
