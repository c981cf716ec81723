#include "app/AppNatives.h"

#include <jni.h>

#include <memory>
#include <utility>

#include "base/Log.h"
#include "director/Director.h"
#include "jni/JniBridge.h"
#include "platform/UserDefault.h"

namespace {

std::unique_ptr<AppNatives>& instanceSlot() {
    static std::unique_ptr<AppNatives> instance;
    return instance;
}

}  // namespace

// Library load: the engine's bridge keeps the VM, registers the natives on
// the host activity class (a setting, see JniBridge.h) and installs the
// JVM-backed host services.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    return engine::JniBridge::onLoad(vm, AppNatives::getInstance());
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
    if (m_rendererHook) {
        m_rendererHook(width, height);
    }
}

void AppNatives::setToken(const std::string& userId, const std::string& token,
                          const std::string& userName, const std::string& channelId) {
    // The copies travel with the queued call; the host's strings are gone by
    // then. The receiver is looked up when the call runs, not when it was queued.
    engine::Director::getInstance()->runOnRenderThread([userId, token, userName, channelId] {
        AppNatives* self = AppNatives::getInstance();
        if (self->m_tokenHandler) {
            self->m_tokenHandler(userId, token, userName, channelId);
        } else {
            engine::log("app: setToken arrived (no receiver yet)");
        }
    });
}

void AppNatives::payResult(int code, int amount) {
    engine::Director::getInstance()->runOnRenderThread([code, amount] {
        AppNatives* self = AppNatives::getInstance();
        if (self->m_payHandler) {
            self->m_payHandler(code, amount);
        } else {
            engine::log("app: payResult %d, %d arrived (no receiver yet)", code, amount);
        }
    });
}

bool AppNatives::getMessageStates() {
    // The settings store is safe to read from the host's thread.
    return engine::UserDefault::getInstance()->getBoolForKey("bMessage", false);
}

void AppNatives::setRendererHook(RendererHook hook) {
    m_rendererHook = std::move(hook);
}

void AppNatives::setTokenHandler(TokenHandler handler) {
    m_tokenHandler = std::move(handler);
}

void AppNatives::setPayHandler(PayHandler handler) {
    m_payHandler = std::move(handler);
}
