#pragma once

#include <memory>
#include <string>

struct MSG_ROLEINFO_RESPONSE;
struct MSG_CARDINFO_LIST;
struct MSG_TRAINER_LIST;
struct MSG_CAREERPLAYER_INFO;
struct MSG_BUFFTEAM_LIST;

// The application object and process-wide state. This is the least the
// network layer needs; the application-state work completes it.
class GameApp {
public:
    static GameApp* getInstance();
    // Deletes it with everything it holds (tests start clean).
    static void destroyInstance();
    ~GameApp();

    // ---- Cached records and values the card formulas and clock services read ----
    // (the least of the application state; the application-state work owns
    // these names and completes the set). The records are owned here.
    std::unique_ptr<MSG_ROLEINFO_RESPONSE> roleInfo;         // 11000
    std::unique_ptr<MSG_CARDINFO_LIST> allCardList;          // 20000
    std::unique_ptr<MSG_CARDINFO_LIST> allCareerCardList;    // 55036
    std::unique_ptr<MSG_CAREERPLAYER_INFO> careerPlayerInfo; // 20018
    std::unique_ptr<MSG_TRAINER_LIST> trainerList;           // 23000
    std::unique_ptr<MSG_BUFFTEAM_LIST> buffTeamList;         // 54000
    void cleanRoleInfo();
    int energyTime = -1;      // seconds of the last energy update
    int energyRemain = 0;     // seconds not yet turned into energy
    int serverTimeSync = -1;  // server time at the last synchronisation
    int syncLocalTime = -1;   // local seconds when it arrived
    // ---- end of the formulas block ----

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
