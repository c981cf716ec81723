#include "login/LoginScene.h"

#include "app/AppNatives.h"
#include "app/GameApp.h"
#include "app/SecureSettings.h"
#include "node/Scene.h"
#include "platform/SettingsStore.h"

#include <memory>
#include <mutex>

namespace {

struct PartnerToken {
    std::string userId;
    std::string token;
    std::string userName;
    std::string channelId;
};

std::unique_ptr<PartnerToken>& pendingToken() {
    static std::unique_ptr<PartnerToken> pending;
    return pending;
}

}  // namespace

engine::Scene* LoginScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (LoginScene* layer = LoginScene::create()) scene->addChild(layer, 0, kTag);
    return scene;
}

LoginScene* LoginScene::create() {
    return engine::createAutoreleased<LoginScene>();
}

bool LoginScene::init() {
    return engine::Layer::init();
}

void LoginScene::onEnter() {
    engine::Layer::onEnter();
    AppNatives::getInstance()->setTokenReceiver(this);
    // Every arrival at the login screen starts from a clean session. Done on
    // the first entering, not when the scene is built, so the screen being
    // replaced still finds its records during its last frame; entering again
    // (after a pushed scene) keeps the session being built.
    if (!m_arrived) {
        m_arrived = true;
        GameApp::getInstance()->cleanCache();
    }
    if (std::unique_ptr<PartnerToken> pending = std::move(pendingToken())) {
        setToken(pending->userId, pending->token, pending->userName, pending->channelId);
    }
}

void LoginScene::onExit() {
    AppNatives::getInstance()->withdrawTokenReceiver(this);
    engine::Layer::onExit();
}

void LoginScene::setToken(const std::string& userId, const std::string& token, const std::string& userName,
                          const std::string& channelId) {
    SecureSettings::setString(SecureSettings::kPartnerToken, token);
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    settings->setStringForKey("KEY_USERID", userId);
    settings->setStringForKey("mirlopusername", userName);
    settings->setStringForKey("KEY_CHANNELID", channelId);
    settings->setBoolForKey("KEY_LOGIN", true);
    settings->flush();
    m_relabel = true;
}

void LoginScene::keepPendingToken(const std::string& userId, const std::string& token, const std::string& userName,
                                  const std::string& channelId) {
    pendingToken() = std::make_unique<PartnerToken>(PartnerToken{userId, token, userName, channelId});
}

bool LoginScene::hasPendingToken() {
    return pendingToken() != nullptr;
}

void LoginScene::dropPendingToken() {
    pendingToken().reset();
}
