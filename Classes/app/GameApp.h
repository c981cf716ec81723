#pragma once

#include <string>

// The application object and process-wide state. This is the least the
// network layer needs; the application-state work completes it.
class GameApp {
public:
    static GameApp* getInstance();

    // The current game server (set by the login screens; read by the send path).
    void setServer(const std::string& host, int port);
    std::string getServerHost() const;
    int getServerPort() const;

    // Value table: id 0 is the 32-character session key (empty without one).
    std::string getString(int id) const;
    void setSessionKey(const std::string& key);

private:
    GameApp() = default;

    std::string m_host;
    int m_port = 0;
    std::string m_sessionKey;
};
