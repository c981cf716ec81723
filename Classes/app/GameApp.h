#pragma once

#include <array>
#include <memory>
#include <string>

namespace engine {
class Node;
}

struct MSG_BASE;
struct MSG_HANDBOOK_RESPONSE;
struct MSG_ROLEINFO_RESPONSE;
struct MSG_CARDINFO_LIST;
struct MSG_CARDINFO_RESPONSE;
struct MSG_TRAINER_LIST;
struct MSG_CAREERPLAYER_INFO;
struct MSG_THREETEAMINFO_LIST;
struct MSG_RANKING_LIST;
struct MSG_TEAMLIST_RESPONSE;
struct MSG_ACTIVITY_INFO;
struct MSG_LOGINCLUBLIST;
struct MSG_VALTOKEN;
struct MSG_BUFFTEAM_LIST;
struct MSG_HOMEINFO_LIST;
struct MSG_UNREADMAIL_RESPONSE;
struct MSG_TOOLINFO_LIST;

// The application object: start-up, pause and resume, and the process-wide
// cache of the server's records and of the session. Render thread only.
// The server and the session key it hands on to the network client's
// session (NetSession), which the send path reads.
//
// Records: a screen that takes a record off the reply queue and stores it
// here hands its ownership over (the unique_ptr fields below own them);
// storing a new one replaces (and deletes) the old one.
class GameApp {
public:
    // The process's application object, created on first use.
    static GameApp* getInstance();
    // Deletes it with everything it holds (process end; tests start clean).
    static void destroyInstance();

    ~GameApp();

    // ---- Lifecycle (driven by the host entry points) ----

    // The launch step: screen fit, frame rate, search paths, first-run
    // settings, resource key, first scene. Answers true.
    bool launch();
    void enterBackground();
    void enterForeground();

    // ---- Cached records ----
    std::unique_ptr<MSG_ROLEINFO_RESPONSE> roleInfo;        // 11000
    std::unique_ptr<MSG_CARDINFO_LIST> lineList;            // 11001
    std::unique_ptr<MSG_HANDBOOK_RESPONSE> cardBookInfo;    // 21000
    std::unique_ptr<MSG_CARDINFO_LIST> allCardList;         // 20000
    std::unique_ptr<MSG_CARDINFO_LIST> allCareerCardList;   // 55036
    std::unique_ptr<MSG_CAREERPLAYER_INFO> careerPlayerInfo;  // 20018
    std::unique_ptr<MSG_TRAINER_LIST> trainerList;          // 23000
    std::unique_ptr<MSG_THREETEAMINFO_LIST> arrThreeTeam;   // 41006
    std::array<std::unique_ptr<MSG_RANKING_LIST>, 4> rankingList;  // 31000, by ranking type
    std::unique_ptr<MSG_TOOLINFO_LIST> propsList;           // 22000 type 0
    std::unique_ptr<MSG_TOOLINFO_LIST> skillList;           // 22000 type 1
    std::unique_ptr<MSG_TOOLINFO_LIST> jokerList;           // 22000 type 2
    std::unique_ptr<MSG_TOOLINFO_LIST> propsCareerList;     // 22000 type 3
    std::unique_ptr<MSG_TOOLINFO_LIST> skillCareerList;     // 55034
    std::unique_ptr<MSG_TEAMLIST_RESPONSE> teamInfo;                 // 41001 (club progress)
    std::unique_ptr<MSG_ACTIVITY_INFO> actInfo;             // 51000 or 52000
    std::unique_ptr<MSG_LOGINCLUBLIST> loginClubList;       // 10006 or 62021
    std::unique_ptr<MSG_VALTOKEN> valToken;                 // 10000 (session record)
    std::unique_ptr<MSG_BUFFTEAM_LIST> buffTeamList;        // 54000
    std::unique_ptr<MSG_HOMEINFO_LIST> homeInfoList;        // 33000
    std::unique_ptr<MSG_UNREADMAIL_RESPONSE> unreadInfo;    // 32000

    // Kept beside the all-cards list and deleted with it.
    std::unique_ptr<int[]> allCardCompanion;
    // One card of allCardList chosen by the line-up lesson; not owned, and
    // cleared whenever the list goes.
    MSG_CARDINFO_RESPONSE* guideCard = nullptr;

    void cleanRoleInfo();
    void cleanLineList();
    void cleanCardList();  // also the handbook record, the companion and the guide card
    void cleanCareerCardList();
    void cleanCareerPlayerInfo();
    void cleanTrainerCard();
    void cleanPropsList();
    void cleanSkillList();
    void cleanJokerList();
    void cleamCareerPropsList();
    void cleanCareerSkillList();
    void cleanBuffList();
    void cleanTeamInfo();
    void cleanActInfo();
    void cleanLoginRes();

    // Deletes every cached record except the login club list, empties the
    // reply queue, resets the session values that are not kept and drops the
    // loaded data tables. Called on every arrival at the login scene.
    void cleanCache();

    // ---- Typed accessors (0 / nothing without a role record) ----
    int getMoney() const;
    int getDiamond() const;
    int getChongzhi() const;
    int getLoginDays() const;
    int getLv() const;
    void chgMoney(int delta);
    void chgDiamond(int delta);
    // Id 1: the item list; other ids: none.
    MSG_TOOLINFO_LIST* getAnyInfo(int id) const;

    // ---- Value tables shared with the Lua screens (ids are fixed) ----
    int getInt(int id);
    void setIntValue(int id, int value);
    bool getBool(int id) const;
    void setBoolValue(int id, bool flag);
    std::string getString(int id) const;
    void setStringValue(int id, const std::string& text);
    // The stored int that setIntValue wrote under that id, whether or not
    // getInt reads it back (the scene router reads 14, 20 and 25 this way,
    // the three-a-side result screen 17 to 19); 0 for other ids.
    int storedInt(int id) const;

    // Credits the pending purchase to the role record (the store screens
    // credit their own purchases; this path stays for the scripts).
    void doPaySuccess();

    // ---- Current game server (set by the login screens; read by the send path) ----
    void setServer(const std::string& host, int port);
    std::string getServerHost() const;
    int getServerPort() const;
    // Sets the session record's key (creating a record when none is cached)
    // and the key the requests carry. A screen that stores a session record
    // of its own hands its key on through here.
    void setSessionKey(const std::string& key);

    // ---- Session and process values ----
    // Kept by cleanCache: host, port, server id, partner login id, new-team
    // flag, account-completion flag, energy time stamp, returned-from-
    // background flag, recharge-done flag, screen-ratio flag, device address,
    // the stored ints 2, 8, 9, 13 and the stored flag.
    int serverId = 0;
    int partnerLoginId = 0;  // the chosen server entry's second u32
    int loginClubId = -1;
    int guideStep = 0;
    int lastChallengeTeam = -1;  // the challenge team being played, -1 the newest
    int entryTeam = -1;
    bool newTeamFlag = false;
    int careerModeFlag = 0;
    int mailCheckTime = 0;
    int homeInfoTime = 0;
    int roleInfoTime = 0;
    bool actNewSeen = false;      // the two activity-window flags
    bool actLimitedSeen = false;
    bool crossSeen = false;
    bool accountPending = false;
    int energyTime = -1;
    int energyRemain = 0;
    bool energyDirty = false;  // set by the return to the foreground
    bool luaScreenRunning = false;
    bool loginExpiredInLua = false;
    int payAmount = 0;  // pending purchase amount
    bool rechargeDone = false;
    int serverTimeSync = -1;  // absolute server time at the last 51048 reply
    int elapsedSync = -1;     // the reply's elapsed seconds
    int syncLocalTime = -1;   // local seconds when it arrived
    int elapsedOff = 0;       // the reply's off switch of the event counter; value-table id 12
    // 0 fixed-height fit, 1 fixed-width fit: set by the launch step's screen
    // fit, before the reset of the other values, which leaves it alone.
    int screenRatioFlag = 0;
    int iCareerRedraw = 0;
    int lastDungeonLevel = 0;
    int ladderCdTime = 0;
    bool payNotice = false;
    int scriptParam = 0;         // handed to the career script screens
    int careerGuideTrigger = 0;  // 1: the career hub shows its tutorial once
    int careerExpTime = 0;       // local seconds of the last career experience refresh
    std::array<int, 11> freeInts{};  // value-table ids 100-110
    // Career figures on stage: a figure takes a free slot when it enters
    // and clears it when it leaves. The figures are not owned here.
    std::array<int, 10> arrCareerItemUsed{};
    std::array<engine::Node*, 10> arrCareerItem{};
    std::string deviceAddress;

private:
    GameApp();
    // Start values of every session value (the launch step).
    void resetAll();
    // Start values of the values cleanCache does not keep.
    void resetSession();
    void writeFirstRunSettings();
    // Foreground catch-up of the energy for an absence on the same day.
    void creditEnergyOnReturn(int now);

    static constexpr int kStoredInts = 26;
    std::array<int, kStoredInts> m_storedInts{};
    bool m_storedFlag = false;
};
