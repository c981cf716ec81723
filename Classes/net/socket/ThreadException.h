#pragma once

#include <exception>
#include <string>

// A thread of the network layer could not be started. Log text only.
class ThreadException : public std::exception {
public:
    explicit ThreadException(std::string text) : m_text(std::move(text)) {}
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    std::string m_text;
};
