#pragma once

// Told when the user asks to claim a mail's rewards.
class ReceiveMailDelegate {
public:
    virtual ~ReceiveMailDelegate() = default;
    virtual void receiveMail(int /*mailId*/) {}
};
