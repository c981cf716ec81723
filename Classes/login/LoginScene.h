#pragma once

#include <string>

#include "app/LoginTokenReceiver.h"
#include "node/Layer.h"

namespace engine {
class Scene;
}

// The login screen's layer, held by its scene under kTag. While it is on
// stage it is the receiver of the host's partner login result. This is the
// part the rest of the game relies on (the scene, the token hand-over); the
// login flow itself builds on it.
class LoginScene : public engine::Layer, public LoginTokenReceiver {
public:
    static constexpr int kTag = 10000;

    static engine::Scene* scene();
    static LoginScene* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    const char* describe() const override { return "LoginScene"; }

    // The partner login result: user id, partner token, partner user name,
    // channel id. Stores them (the token in protected storage), flushes the
    // settings and sets "KEY_LOGIN". Never logs the token.
    void setToken(const std::string& userId, const std::string& token, const std::string& userName,
                  const std::string& channelId) override;

    // A token that arrived while no login layer was running is kept here
    // (latest wins) and taken by the next login layer that enters.
    static void keepPendingToken(const std::string& userId, const std::string& token, const std::string& userName,
                                 const std::string& channelId);
    static bool hasPendingToken();
    static void dropPendingToken();

    // Set by setToken; the login button is relabelled at the next draw.
    bool relabelPending() const { return m_relabel; }

private:
    bool m_relabel = false;
    bool m_arrived = false;
};
