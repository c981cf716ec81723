#include "app/GameApp.h"

GameApp* GameApp::getInstance() {
    static GameApp instance;
    return &instance;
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
