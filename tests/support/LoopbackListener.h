#pragma once

// A TCP socket listening on a free port of 127.0.0.1, owned for the object's
// lifetime: the test servers accept their connections on it. A socket that
// cannot be made throws std::runtime_error, its text starting with `who`.
class LoopbackListener {
public:
    LoopbackListener(int backlog, const char* who);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int fd() const { return m_fd; }
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};
