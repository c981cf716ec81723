#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "FrameListener.h"
#include "Scenario.h"

class FrameReader;

// A stand-in for the game's servers on loopback, for development and tests:
// the gate (the server list) and the one game server that list names (club
// list, session, first team creation, the home hub's records). It answers in the reply layouts the
// client decodes and keeps each account's clubs in memory, seeded from a
// scenario.
//
// Every request after the session (10000) carries the session key first; a
// key the server did not hand out is answered with 10100. Login tokens and
// session keys are made from the system's random source and never logged.
class StandInServer {
public:
    using Bytes = FrameListener::Bytes;

    static constexpr int kServerList = 60005;
    static constexpr int kClubList = 62021;
    static constexpr int kSession = 10000;
    static constexpr int kCreateTeam = 10003;
    static constexpr int kSessionInvalid = 10100;
    // The home hub's load chain.
    static constexpr int kCareerCooldown = 55030;
    static constexpr int kRoleInfo = 11000;
    static constexpr int kCareerPlayer = 20018;
    static constexpr int kCardList = 11001;
    static constexpr int kTrainerList = 23000;
    static constexpr int kUnreadMail = 32000;
    static constexpr int kServerTime = 51048;
    static constexpr int kNews = 33000;
    // The challenge map.
    static constexpr int kChallengeList = 41001;
    static constexpr int kChallengeChests = 52000;
    static constexpr int kChallengeMatch = 41000;
    // The guide's matches (12000 + guide step 0 or 2), answered as 41000.
    static constexpr int kGuideMatchFirst = 12000;
    static constexpr int kGuideMatchSecond = 12002;
    static constexpr int kClubs = 300;
    static constexpr uint32_t kFirstClubId = 1000000;
    // Energy a challenge costs; the sample club table says the same.
    static constexpr int kChallengeEnergy = 5;
    static constexpr int kEnergyMax = 120;
    static constexpr int kEnergySeconds = 300;
    static constexpr size_t kKeyBytes = 32;

    // Listens on free ports unless ports are given.
    explicit StandInServer(Scenario scenario, int gatePort = 0, int gamePort = 0);
    ~StandInServer();

    bool listening() const;
    int gatePort() const;
    int gamePort() const;

    // What the server keeps, for tests: the club of an account.
    // A card's id is the club id times 100 plus its line-up position, which
    // is its place in the list (1-5 the starters).
    struct ClubState {
        Scenario::Club club;
        uint8_t logo = 0;
        // (model id, colour) of the team's cards in line-up order.
        std::vector<std::pair<uint16_t, uint8_t>> cards;
        uint16_t energyBuys = 0;  // energy refills bought today
        // Stars won against each open challenge club (club n at n - 1).
        std::vector<uint8_t> stars = {0};
        // When the energy last grew by a point; 0 until the club is first seen.
        uint32_t energyTime = 0;
        uint32_t matches = 0;
    };
    bool findClub(uint32_t accountId, uint32_t clubId, ClubState& out) const;

    // For tests of the client's recovery paths.
    // Every session key handed out so far is forgotten, as after a restart of
    // the game server: the next keyed request is answered with 10100.
    void forgetSessions();
    // The next request of this id is read and its connection closed without
    // an answer, as when the server dies mid-request.
    void dropNext(int id);

private:
    struct Account {
        Scenario::Account record;
        std::string loginToken;  // handed out by 62021
        uint32_t loginTime = 0;
        std::vector<ClubState> clubs;
    };
    struct Session {
        uint32_t accountId = 0;
        uint32_t clubId = 0;
    };
    using Handler = Bytes (StandInServer::*)(FrameReader& payload, const Session* session);

    Bytes answerGate(const Bytes& request);
    Bytes answerGame(const Bytes& request);
    // The scenario's refusal for a request id, once; -1 when none is set.
    int takeFailure(int id);
    // Whether dropNext asked for this request to go unanswered, once.
    bool takeDrop(int id);

    Bytes serverList(FrameReader& payload, const Session* session);
    Bytes clubList(FrameReader& payload, const Session* session);
    Bytes session(FrameReader& payload, const Session* session);
    Bytes createTeam(FrameReader& payload, const Session* session);
    Bytes careerCooldown(FrameReader& payload, const Session* session);
    Bytes roleInfo(FrameReader& payload, const Session* session);
    Bytes careerPlayer(FrameReader& payload, const Session* session);
    Bytes cardList(FrameReader& payload, const Session* session);
    Bytes trainerList(FrameReader& payload, const Session* session);
    Bytes unreadMail(FrameReader& payload, const Session* session);
    Bytes serverTime(FrameReader& payload, const Session* session);
    Bytes news(FrameReader& payload, const Session* session);

    Bytes challengeList(FrameReader& payload, const Session* session);
    Bytes challengeChests(FrameReader& payload, const Session* session);
    Bytes challengeMatch(FrameReader& payload, const Session* session);
    // Energy grows a point every kEnergySeconds up to kEnergyMax; seconds to the next point.
    int settleEnergy(ClubState& club);

    // The session's club with a team; none before the team is created.
    ClubState* teamOf(const Session& session);

    Account* accountById(uint32_t id);
    std::string randomKey();

    mutable std::mutex m_mutex;
    std::vector<Scenario::Server> m_servers;
    std::vector<std::string> m_takenNames;
    std::vector<std::string> m_bannedWords;
    std::map<int, int> m_failures;
    std::vector<int> m_drops;
    std::vector<Account> m_accounts;
    std::map<std::string, Session> m_sessions;  // by session key
    // The requests that need no session key, and those that do.
    std::map<int, Handler> m_open;
    std::map<int, Handler> m_keyed;
    uint32_t m_startTime = 0;
    uint32_t m_seed = 1;
    std::unique_ptr<FrameListener> m_gate;
    std::unique_ptr<FrameListener> m_game;
};
