#include "app/GameApp.h"

#include "net/DevelopmentRecords.h"
#include "net/MSG_CARDINFO_LIST.h"
#include "net/MSG_CAREERPLAYER_INFO.h"
#include "net/MSG_ROLEINFO_RESPONSE.h"

namespace {
std::unique_ptr<GameApp> g_instance;
}

GameApp* GameApp::getInstance() {
    if (!g_instance) {
        g_instance.reset(new GameApp());
    }
    return g_instance.get();
}

void GameApp::destroyInstance() {
    g_instance.reset();
}

GameApp::~GameApp() = default;

void GameApp::cleanRoleInfo() {
    roleInfo.reset();
}

void GameApp::setServer(const std::string& host, int port) {
    m_host = host;
    m_port = port;
}

std::string GameApp::getServerHost() const {
    return m_host;
}

int GameApp::getServerPort() const {
    return m_port;
}

std::string GameApp::getString(int id) const {
    return id == 0 ? m_sessionKey : std::string();
}

void GameApp::setSessionKey(const std::string& key) {
    m_sessionKey = key;
}
