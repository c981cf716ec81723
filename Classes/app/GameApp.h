#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/KeptValues.h"
#include "app/SessionValues.h"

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
// It hands the game server and the session key on to the network session
// (NetSession), which the send path reads.
//
// Records: a screen that takes a record off the reply queue and stores it
// here hands its ownership over (the unique_ptr fields below own them);
// storing a new one replaces (and deletes) the old one.
class GameApp : public KeptValues, public SessionValues {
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
    // and the key the requests carry.
    void setSessionKey(const std::string& key);
    // Keeps the login's session record (10000) and makes its key the one the
    // requests carry; null ends the session (no record, no key). The record
    // is never stored alone, so the requests never carry an earlier key.
    void storeSession(std::unique_ptr<MSG_VALTOKEN> record);
    // The session record; null before a login and after the session ended.
    const MSG_VALTOKEN* sessionRecord() const { return valToken.get(); }

    // ---- Session and process values ----
    // The session values (SessionValues) and the kept ones (KeptValues) are
    // fields of the application object itself. This one belongs to neither:
    // 0 fixed-height fit, 1 fixed-width fit, set by the launch step's screen
    // fit before the values start again, which leaves it alone.
    int screenRatioFlag = 0;

    // ---- The tables behind the accessors (tests and tools walk them) ----

    // One id of the value tables: what reading it answers and what writing
    // it does; either may be absent (a read answers 0, false or the empty
    // text; a write does nothing). Reading and writing one id need not touch
    // the same value: the ids are fixed by the scripts.
    struct IntValue {
        int id;
        int (*get)(GameApp&);
        void (*set)(GameApp&, int);
    };
    struct BoolValue {
        int id;
        bool (*get)(const GameApp&);
        void (*set)(GameApp&, bool);
    };
    struct TextValue {
        int id;
        std::string (*get)(const GameApp&);
        void (*set)(GameApp&, const std::string&);
    };
    static const std::vector<IntValue>& intValues();
    static const std::vector<BoolValue>& boolValues();
    static const std::vector<TextValue>& textValues();

    // The clean operation a cached record goes with (None: only cleanCache
    // deletes it; LoginClubs: cleanCache keeps it).
    enum class CacheGroup {
        None, Role, LineUp, Cards, CareerCards, CareerPlayer, Trainers, Items, SkillCards, Fragments,
        CareerItems, CareerSkills, TrainingTeams, TeamList, Activity, LoginClubs,
    };
    // One cached record: its name, its clean operation, whether it is held,
    // how it is dropped (with whatever goes with it), and how an empty one is
    // put in its place (tests and tools).
    struct CachedRecord {
        const char* name;
        CacheGroup group;
        bool (*held)(const GameApp&);
        void (*drop)(GameApp&);
        void (*storeEmpty)(GameApp&);
    };
    static const std::vector<CachedRecord>& cachedRecords();
    // Drops every record of the group.
    void cleanGroup(CacheGroup group);

private:
    GameApp();
    // Start values of every session and kept value (the launch step).
    void resetAll();
    // Start values of the values cleanCache does not keep.
    void resetSession();
    void writeFirstRunSettings();
    // Foreground catch-up of the energy for an absence on the same day.
    void creditEnergyOnReturn(int now);

    // The stored ints the value tables read and write as they are.
    template <int Id>
    static int storedRead(GameApp& app) { return app.m_storedInts[Id]; }
    template <int Id>
    static void storedWrite(GameApp& app, int value) { app.m_storedInts[Id] = value; }

    std::unique_ptr<MSG_VALTOKEN> valToken;  // 10000 (session record): storeSession only

    static constexpr int kStoredInts = 26;
    std::array<int, kStoredInts> m_storedInts{};
    bool m_storedFlag = false;
};
