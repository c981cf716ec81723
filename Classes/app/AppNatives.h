#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "jni/HostNatives.h"

// The game's answers to the host's native calls (JNI_OnLoad, in
// AppNatives.cpp, hands this object to the engine's bridge).
//
// setToken and payResult arrive on the host's thread: their arguments are
// copied and the call is queued to run on the render thread at the start of
// the next frame. Where they go then is a handler the application sets
// (the login and recharge screens); without one the arrival is only logged.
// The token texts are never logged.
class AppNatives : public engine::HostNatives {
public:
    using RendererHook = std::function<void(int width, int height)>;
    using TokenHandler = std::function<void(const std::string& userId, const std::string& token,
                                            const std::string& userName, const std::string& channelId)>;
    using PayHandler = std::function<void(int code, int amount)>;

    static AppNatives* getInstance();
    static void destroyInstance();

    void rendererInit(int width, int height) override;
    void setToken(const std::string& userId, const std::string& token, const std::string& userName,
                  const std::string& channelId) override;
    void payResult(int code, int amount) override;
    // The "bMessage" setting (push notices); false until first-run settings exist.
    bool getMessageStates() override;

    // Called by the renderer entry after the size is recorded, on the
    // renderer's thread; the application start-up goes here.
    void setRendererHook(RendererHook hook);
    // Render-thread handlers of the two queued calls. Set them on the
    // render thread (or before the host can call).
    void setTokenHandler(TokenHandler handler);
    void setPayHandler(PayHandler handler);

    // The surface size of the last renderer start (0 x 0 before the first)
    // and how many starts there were.
    int surfaceWidth() const { return m_width.load(); }
    int surfaceHeight() const { return m_height.load(); }
    int rendererStarts() const { return m_starts.load(); }

private:
    AppNatives() = default;

    std::atomic<int> m_width{0};
    std::atomic<int> m_height{0};
    std::atomic<int> m_starts{0};
    RendererHook m_rendererHook;
    TokenHandler m_tokenHandler;
    PayHandler m_payHandler;
};
