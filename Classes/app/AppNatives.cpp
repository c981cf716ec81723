#include "app/AppNatives.h"

#include <jni.h>

#include <memory>

#include "app/GameApp.h"
#include "app/LoginTokenReceiver.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "director/Director.h"
#include "app/JniBridge.h"
#include "app/LoginTokenReceiver.h"
#include "platform/PlatformInfo.h"
#include "platform/SettingsStore.h"
#include "sprite/TextureCache.h"

namespace {

std::unique_ptr<AppNatives>& instanceSlot() {
    static std::unique_ptr<AppNatives> instance;
    return instance;
}

}  // namespace

// Library load: the engine's bridge keeps the VM, registers the natives on
// the host activity class (a setting, see JniBridge.h) and installs the
// JVM-backed host services. Only the phone's application loads the library
// through a Java VM, so from here on the engine runs as Android.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    engine::PlatformInfo::setCurrent(engine::PlatformKind::Android);
    return JniBridge::onLoad(vm, AppNatives::getInstance());
}

AppNatives* AppNatives::getInstance() {
    std::unique_ptr<AppNatives>& slot = instanceSlot();
    if (!slot) {
        slot.reset(new AppNatives());
    }
    return slot.get();
}

void AppNatives::destroyInstance() {
    instanceSlot().reset();
}

void AppNatives::rendererInit(int width, int height) {
    m_width.store(width);
    m_height.store(height);
    m_starts.fetch_add(1);
    engine::log("app: renderer started with a %d x %d surface", width, height);

    if (!m_launched.exchange(true)) {
        // The first start of the process: size the view, then GameApp
        // (created once per process) launches the game.
        engine::Director::getInstance()->getSurface()->setFrameSize(float(width), float(height));
        GameApp::getInstance()->launch();
        return;
    }
    // The graphics context was re-created: only the GL state comes back.
    engine::TextureCache::getInstance()->reloadAllTextures();
    engine::NotificationCenter::getInstance()->postNotification(kForegroundEvent);
}

void AppNatives::setToken(const std::string& userId, const std::string& token,
                          const std::string& userName, const std::string& channelId) {
    // The copies travel with the queued call; the host's strings are gone by
    // then. The receiver is looked up when the call runs, not when it was queued.
    engine::Director::getInstance()->runOnRenderThread([userId, token, userName, channelId] {
        AppNatives::getInstance()->deliverToken(userId, token, userName, channelId);
    });
}

void AppNatives::payResult(int code, int amount) {
    engine::Director::getInstance()->runOnRenderThread([code, amount] { deliverPayment(code, amount); });
}

bool AppNatives::getMessageStates() {
    // The settings store is safe to read from the host's thread.
    return engine::SettingsStore::getInstance()->getBoolForKey("bMessage", false);
}

void AppNatives::deliverToken(const std::string& userId, const std::string& token, const std::string& userName,
                              const std::string& channelId) {
    if (m_tokenReceiver != nullptr) {
        engine::log("app: setToken arrived for the login screen");
        m_tokenReceiver->setToken(userId, token, userName, channelId);
        return;
    }
    if (m_standbyReceiver != nullptr) {
        engine::log("app: setToken arrived without a login screen; kept for the next one");
        m_standbyReceiver->setToken(userId, token, userName, channelId);
        return;
    }
    engine::log("app: setToken arrived with nothing to take it; dropped");
}

namespace {
// Render thread only: set at start-up, read when a result is delivered.
AppNatives::PaymentSink g_paymentSink = nullptr;
}  // namespace

void AppNatives::setPaymentSink(PaymentSink sink) { g_paymentSink = sink; }

void AppNatives::deliverPayment(int code, int amount) {
    engine::log("app: payResult %d, %d arrived", code, amount);
    if (g_paymentSink == nullptr) {
        engine::log("app: no store to credit the payment");
        return;
    }
    g_paymentSink(code, amount);
}
