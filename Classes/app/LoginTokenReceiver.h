#pragma once

#include <string>

// What takes the partner login result the host reports (AppNatives). The
// login layer implements it and announces itself to AppNatives while it is
// on stage, so the result reaches it without anyone looking for it in the
// scene. Called on the render thread.
class LoginTokenReceiver {
public:
    virtual ~LoginTokenReceiver() = default;

    // User id, partner token, partner user name, channel id.
    virtual void setToken(const std::string& userId, const std::string& token, const std::string& userName,
                          const std::string& channelId) = 0;
};
