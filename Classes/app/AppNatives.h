#pragma once

#include <atomic>
#include <string>

#include "app/HostNatives.h"

class LoginTokenReceiver;

// The game's answers to the host's native calls (JNI_OnLoad, in
// AppNatives.cpp, hands this object to the engine's bridge).
//
// rendererInit runs on the renderer's thread: the first call sizes the
// frame, creates GameApp and launches it; a later call (the graphics
// context was re-created) only reloads and posts
// "event_come_to_foreground".
//
// setToken and payResult arrive on the host's thread: their arguments are
// copied and the call is queued to run on the render thread at the start of
// the next frame. There the token goes to the login layer on stage (the
// receiver that announced itself); a token that finds none is kept until a
// login layer enters. A payment is credited by the store's own path. The
// token texts are never logged.
class AppNatives : public HostNatives {
public:
    static constexpr const char* kForegroundEvent = "event_come_to_foreground";

    static AppNatives* getInstance();
    static void destroyInstance();

    void rendererInit(int width, int height) override;
    void setToken(const std::string& userId, const std::string& token, const std::string& userName,
                  const std::string& channelId) override;
    void payResult(int code, int amount) override;
    // Where a payment result goes on the render thread: the store registers
    // its credit path at start-up. Unset (or null), a result is only logged.
    using PaymentSink = void (*)(int code, int amount);
    static void setPaymentSink(PaymentSink sink);

    // The "bMessage" setting (push notices); false until first-run settings exist.
    bool getMessageStates() override;

    // The login layer on stage announces itself on entering and withdraws on
    // leaving (render thread); it is not owned. Withdrawing a receiver that
    // is not the current one changes nothing.
    void setTokenReceiver(LoginTokenReceiver* receiver) { m_tokenReceiver = receiver; }
    void withdrawTokenReceiver(const LoginTokenReceiver* receiver) {
        if (m_tokenReceiver == receiver) m_tokenReceiver = nullptr;
    }
    // What takes a token that arrives with no login layer on stage, to hand
    // it to the next one; the login subsystem fills it at start-up (not
    // owned). Unset, such a token is dropped (one log line).
    void setStandbyTokenReceiver(LoginTokenReceiver* receiver) { m_standbyReceiver = receiver; }

    // The surface size of the last renderer start (0 x 0 before the first)
    // and how many starts there were.
    int surfaceWidth() const { return m_width.load(); }
    int surfaceHeight() const { return m_height.load(); }
    int rendererStarts() const { return m_starts.load(); }

private:
    AppNatives() = default;

    // Render thread: the queued halves of setToken and payResult.
    void deliverToken(const std::string& userId, const std::string& token, const std::string& userName,
                             const std::string& channelId);
    static void deliverPayment(int code, int amount);

    std::atomic<int> m_width{0};
    std::atomic<int> m_height{0};
    std::atomic<int> m_starts{0};
    std::atomic<bool> m_launched{false};
    LoginTokenReceiver* m_tokenReceiver = nullptr;  // render thread only
    LoginTokenReceiver* m_standbyReceiver = nullptr;  // render thread only
};
