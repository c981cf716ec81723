#pragma once

#include <string>

// What the game answers when the host calls the library's native methods.
// The bridge converts the Java arguments and calls these on the host's own
// thread: an implementation copies what it needs and hands state changes to
// the render thread itself.
class HostNatives {
public:
    virtual ~HostNatives() = default;

    // The renderer-initialisation entry, with the surface size in pixels.
    virtual void rendererInit(int width, int height) = 0;
    // After a partner login: user id, partner token, partner user name, channel id.
    virtual void setToken(const std::string& userId, const std::string& token,
                          const std::string& userName, const std::string& channelId) = 0;
    // After a payment: result code and amount.
    virtual void payResult(int code, int amount) = 0;
    // Whether push notices are on.
    virtual bool getMessageStates() = 0;
};
