#pragma once

// A loopback TCP port that is bound for the object's lifetime but never
// listens: a connection to it is refused, and no other program can take the
// port over while the test uses it.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    // 0 when no port could be bound (the test then fails on its own).
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};
