#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "FrameListener.h"
#include "MatchSimulation.h"
#include "Scenario.h"

class FrameBuilder;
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
    using Card = Scenario::Card;

    static constexpr int kServerList = 60005;
    // The cross-server gate's requests, neither with a session key: a club
    // of another server (on the gate's port) and a career player's national
    // statistics (on the cross port).
    static constexpr int kRemoteClub = 46007;
    static constexpr int kNationalStatistics = 46023;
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
    static constexpr int kChestClaim = 52001;
    static constexpr int kEnergyRefill = 50004;
    // The item list (the refill dialog counts its energy drinks in it).
    static constexpr int kItemList = 22000;
    // Energy drinks used from the refill dialog.
    static constexpr int kUseItem = 22002;
    static constexpr uint32_t kEnergyDrink = 10144;
    static constexpr int kEnergyPerDrink = 5;
    // The shooting training: today's tries and best (40003), a game's target
    // table (40000, a try), its throws and their coins (40001), and
    // auto-training (40002, a try). Tries start again each day (UTC).
    static constexpr int kShootInfo = 40003;
    static constexpr int kShootTable = 40000;
    static constexpr int kShootResult = 40001;
    static constexpr int kShootAuto = 40002;
    static constexpr int kShootTries = 10;
    static constexpr int kShootTargets = 80;  // 40 a row, two rows
    // What auto-training gives: the average of a played game.
    static constexpr int kShootAutoCoins = 150;
    // The player review walls.
    static constexpr int kReviewList = 59000;
    static constexpr int kPostReview = 59001;
    static constexpr int kPraiseReview = 59002;
    static constexpr int kFreeReviews = 3;
    static constexpr int kReviewPrice = 50;
    static constexpr int kReviewCooling = 1800;
    static constexpr int kPraisesPerDay = 5;
    static constexpr size_t kLongestReview = 70;
    // The bag: selling, the team rename, the career lists and uses.
    static constexpr int kSellItem = 22001;
    static constexpr int kRenameTeam = 22003;
    static constexpr int kCareerSkillCards = 55034;
    static constexpr int kSellCareerSkillCard = 55035;
    static constexpr int kUseCareerItem = 55021;
    static constexpr uint32_t kRenameCard = 10145;
    // The line-up: every card, the training teams, the save (12003 in the
    // guide's lesson, answered as 42000) and the daily uploads.
    static constexpr int kAllCards = 20000;
    static constexpr int kTrainingTeams = 54000;
    // Team training and titles (StandInServerTraining.cpp).
    static constexpr int kAdvanceTeam = 54001;
    static constexpr int kTrainPlayer = 54002;
    static constexpr int kTitleList = 63000;
    static constexpr int kWearTitle = 63001;
    static constexpr int kLineupSave = 42000;
    static constexpr int kGuideLineupSave = 12003;
    static constexpr int kLineupUpload = 46002;
    static constexpr int kUploadsPerDay = 3;
    static constexpr int kLineupSlots = 14;
    // The card warehouse and the club profile (StandInServerProfile.cpp):
    // selling and locking cards, another club of this server, the honours.
    static constexpr int kSellCards = 21001;
    static constexpr int kLockCards = 21002;
    static constexpr int kClubView = 11002;
    static constexpr int kHonours = 11003;
    // Cards a club holds at most, as many as one 20000 frame holds beside
    // the career player's card (25 bytes a card with a one-digit experience
    // and no tags); a combination past it is refused.
    static constexpr size_t kPlainCardBytes = 25;
    static constexpr size_t kMostCards =
        ListInFrame::most(kPlainCardBytes, ListInFrame::kHeadBytes + 2 + kPlainCardBytes);
    static constexpr int kClubs = 300;
    static constexpr uint32_t kFirstClubId = 1000000;
    // Energy a challenge costs; the sample club table says the same.
    static constexpr int kChallengeEnergy = 5;
    static constexpr int kEnergyMax = 120;
    static constexpr int kEnergySeconds = 300;
    // A diamond refill costs this times the refills already bought today.
    static constexpr int kRefillPrice = 50;
    static constexpr size_t kKeyBytes = 32;
    // The tactics a club's trainers hold, and those the computer clubs play
    // (1 to kTactics by club number): the sample data has a script file
    // "Tactics<id>.plist" for each.
    static constexpr uint16_t kClubAttackTactic = 1;
    static constexpr uint16_t kClubDefendTactic = 1;
    static constexpr int kTactics = 4;
    // The league, the daily dungeon and the ranked ladder (StandInServerModes.cpp).
    static constexpr int kGuideAdvance = 12006;
    static constexpr int kLeagueState = 44000;
    static constexpr int kLeagueSignUp = 44001;
    static constexpr int kLeagueReward = 44002;
    static constexpr int kLeagueRanking = 44003;
    static constexpr int kLeagueResults = 44004;
    static constexpr int kLeagueHistory = 44005;
    static constexpr int kLeagueReplay = 44006;
    static constexpr int kLeagueExchange = 44007;
    static constexpr int kDungeonLevels = 45000;
    static constexpr int kDungeonMatch = 45001;
    static constexpr int kLadderList = 43000;
    static constexpr int kLadderChallenge = 43001;
    static constexpr int kLadderClaim = 43002;
    static constexpr int kLadderHistory = 43003;
    static constexpr int kLadderReplay = 43004;
    static constexpr int kLadderClaimsPerDay = 10;
    // ---- The store ----
    // The card draw (the guide's 12004 is answered as 50000), its timers
    // and the store list; the career market, its paid refresh and purchases.
    static constexpr int kDraw = 50000;
    static constexpr int kGuideDraw = 12004;
    static constexpr int kDrawTimers = 50001;
    static constexpr int kStoreList = 50002;
    static constexpr int kMarket = 55045;
    static constexpr int kMarketRefresh = 55046;
    static constexpr int kMarketBuy = 55047;
    // Cards a club may hold, line-up and drawn ones together.
    static constexpr size_t kCardBank = 60;
    // Free draws of a tab's first pool a day.
    static constexpr uint32_t kFreeDraws = 5;

    // ---- Career mode (StandInServerCareer.cpp) ----
    // The career cards (the player's own at his position), the experience
    // refresh and the move between career mode and the club's team.
    static constexpr int kCareerCards = 55036;
    static constexpr int kCareerExp = 55015;
    static constexpr int kCareerMove = 55027;
    // The reports of an ended skill queue and of ended special training.
    static constexpr int kCareerSkillEnd = 55009;
    static constexpr int kCareerTrainingEnd = 55012;
    // The career card library and lineup (StandInServerCareerCards.cpp).
    static constexpr int kCareerSlot = 55014;
    static constexpr int kSellCareerCards = 55037;
    static constexpr int kLockCareerCards = 55038;
    // The career player wizard (StandInServerCareerWizard.cpp).
    static constexpr int kCareerCreate = 55000;
    static constexpr int kCareerRename = 55019;
    static constexpr int kCareerPosition = 55020;
    static constexpr int kCareerFace = 55022;
    // Career card ids: a range of their own, so that they never meet the
    // club's card ids (club id x 100 + n); the player's is the first.
    static constexpr uint32_t kCareerIds = 0x70000000;
    // ---- The career training room (StandInServerCareerTraining.cpp) ----
    // Today's training (55050), a treadmill run opened (55048) and ended
    // with its taps (55049): a point a tap, at most kTrainingPoints a day (UTC).
    static constexpr int kTrainingDay = 55050;
    static constexpr int kTrainingStart = 55048;
    static constexpr int kTrainingEnd = 55049;
    static constexpr int kTrainingPoints = 250;
    // ---- The career information (StandInServerCareerInfo.cpp) ----
    // A career player's record and lineup (55039) and his statistics (55040).
    static constexpr int kCareerInfo = 55039;
    static constexpr int kCareerStatistics = 55040;

    // ---- Skills (StandInServerSkills.cpp) ----
    // Skill level-up and reset, replacement, and skill-card synthesis: the
    // day's free refresh (20015), a refresh's preview (20013), its commit
    // (20014) and a blueprint's synthesis (20016).
    static constexpr int kSkillLevelUp = 20005;
    static constexpr int kSkillReset = 20017;
    static constexpr int kSkillReplace = 20012;
    static constexpr int kSkillFreeRefresh = 20015;
    static constexpr int kSkillRefresh = 20013;
    static constexpr int kSkillCommit = 20014;
    static constexpr int kSkillBlueprint = 20016;
    static constexpr int kSkillResetPrice = 100;
    static constexpr int kSkillRefreshGold = 20000;
    static constexpr int kSkillRefreshDiamonds = 100;

    // ---- Player development (StandInServerDevelopment.cpp) ----
    // The level-up (12001 in the guide's lesson, answered as 20001).
    static constexpr int kLevelUp = 20001;
    static constexpr int kGuideLevelUp = 12001;
    // The wildcard card, never a level-up material.
    static constexpr uint16_t kWildcardModel = 10001;
    // Evolution (12005 in the guide's lesson, answered as 20003),
    // strengthening and dismantling.
    static constexpr int kEvolve = 20003;
    static constexpr int kGuideEvolve = 12005;
    static constexpr int kStrengthen = 20011;
    static constexpr int kResolve = 20006;
    // ---- Player synthesis (StandInServerSynthesis.cpp) ----
    // Is today's (UTC) free refresh unused (20010), a preview from five
    // cards (20008: free once a day, else gold or diamonds), the commit of
    // the kept preview (20009) and the day's recipes (20007).
    static constexpr int kSynthesisFree = 20010;
    static constexpr int kSynthesisRefresh = 20008;
    static constexpr int kSynthesisCommit = 20009;
    static constexpr int kSynthesisRecipes = 20007;
    static constexpr int kSynthesisMaterials = 5;
    // A paid refresh: the price without a title, or diamonds.
    static constexpr int32_t kSynthesisGold = 20000;
    static constexpr int32_t kSynthesisDiamonds = 100;

    // ---- The trainers (StandInServerTrainer.cpp) ----
    // The head coach and the two team tactics saved (23000 lists them).
    static constexpr int kSaveTactics = 23001;
    // ---- Trainer tactics (StandInServerTrainerTactics.cpp) ----
    // Tactic levels raised (23003), a learned tactic forgotten (23008) and
    // a tactic learned from another trainer card, which is consumed (23007).
    static constexpr int kRaiseTactics = 23003;
    static constexpr int kForgetTactic = 23008;
    static constexpr int kStudyTactic = 23007;
    static constexpr int32_t kForgetPrice = 100;  // diamonds
    // Trainer card ids: a range of their own, club id x 100 + n above it.
    static constexpr uint32_t kTrainerIds = 0x78000000;
    using Trainer = Scenario::Trainer;
    // ---- Trainer development (StandInServerTrainerDevelopment.cpp) ----
    static constexpr int kTrainerLevelUp = 23002;
    static constexpr int kSellTrainers = 23004;
    static constexpr int kTrainerEvolve = 23005;
    static constexpr int kTrainerStrengthen = 23006;
    static constexpr int kLockTrainers = 21003;

    // ---- The more menu (StandInServerMore.cpp) ----
    // The rankings of types 0-3 (clubs by strength, star players, training
    // scores, career players), the mailbox, its read report and a claim,
    // and the handbook record.
    static constexpr int kRanking = 31000;
    static constexpr int kRankingTypes = 4;
    static constexpr int kMailList = 32001;
    static constexpr int kReadMails = 32002;
    static constexpr int kClaimMail = 32003;
    static constexpr int kHandbook = 21000;
    static constexpr size_t kHandbookModels = 25;  // u16 model ids in its 50 bytes

    struct Options {
        // 0 takes a free port.
        int gatePort = 0;
        int gamePort = 0;
        int crossPort = 0;
        // When set, the clubs are read from this file if it exists, and the
        // whole state is written back to it after each request that changed a club.
        std::string snapshotPath;
        // How long a peer has for a whole frame, and how many are served at once.
        FrameListener::Limits limits;
        // False: no ports at all, the requests come through answerGame and
        // its kind only (the request fuzzer).
        bool listen = true;
    };

    // Listens on free ports unless ports are given.
    explicit StandInServer(Scenario scenario, int gatePort = 0, int gamePort = 0);
    StandInServer(Scenario scenario, Options options);
    ~StandInServer();

    // False when a port could not be taken or the snapshot was refused (see startError()).
    bool listening() const;
    const std::string& startError() const { return m_startError; }
    // One whole request frame (at least its head) answered as the gate, the
    // game or the cross port answers it: what the listeners call, and the
    // request fuzzer without them. Empty for no answer.
    Bytes answerGate(const Bytes& request);
    Bytes answerGame(const Bytes& request);
    Bytes answerCross(const Bytes& request);
    // The game port's listener, for tests of its limits.
    const FrameListener* gameListener() const { return m_game.get(); }
    int gatePort() const;
    int gamePort() const;
    int crossPort() const;

    // What the server keeps, for tests: the club of an account.
    // A card keeps the id it was given: a scenario's cards and those of a
    // new team take the club id times 100 plus their place in the list
    // (1-5 the starters), a card added later one more than the highest.
    // A review on a player model's wall.
    struct Review {
        uint32_t id = 0;
        uint32_t model = 0;
        uint16_t praises = 0;
        uint32_t time = 0;  // seconds since 1970
        std::string author;
        std::string text;
    };
    struct ClubState {
        Scenario::Club club;
        // The review walls' counters of one day (since 1970, UTC): posts,
        // praises, and when the last post was made.
        uint32_t reviewDay = 0;
        uint16_t reviewPosts = 0;
        uint16_t reviewPraises = 0;
        uint32_t lastReviewTime = 0;
        uint8_t logo = 0;
        // The team's cards, in the order they were added.
        std::vector<Card> cards;
        // Player synthesis: the day (since 1970, UTC) today's free refresh
        // was used on, the refreshes made (they pick the preview's model),
        // and the last preview with the five it was made from. The preview
        // lives in memory only: a restarted server has none.
        uint32_t synthesisFreeDay = 0;
        uint32_t synthesisRefreshes = 0;
        bool hasSynthesisPreview = false;
        Card synthesisPreview;
        std::vector<uint32_t> synthesisMaterials;
        uint16_t energyBuys = 0;  // energy refills bought today
        uint32_t energyBuyDay = 0;  // the day (since 1970, UTC) energyBuys counts
        // Stars won against each open challenge club (club n at n - 1).
        std::vector<uint8_t> stars = {0};
        // When the energy last grew by a point; 0 until the club is first seen.
        uint32_t energyTime = 0;
        uint32_t matches = 0;
        // The achievement ids of the chests claimed, and the items held (id -> count).
        std::set<uint16_t> claimedChests;
        std::map<uint32_t, uint32_t> items;
        // The shooting training: tries spent on shotDay (since 1970, UTC),
        // the best game's coins, and the target table of the game under way
        // (empty when none is).
        uint8_t shotTries = 0;
        uint32_t shotDay = 0;
        uint16_t shotBest = 0;
        std::vector<uint8_t> shotTable;
        // Line-up positions by card (0 none, 1-5 starters, 6-10 bench, 11-13
        // camp, 14 camp substitute). Until the first save it is empty and
        // a card stands at its list place when that is 1-10, as clubs before
        // the editor did; cards added after a save stand nowhere.
        std::vector<uint8_t> positions;
        uint16_t uploads = 0;     // line-up uploads made today
        uint32_t uploadDay = 0;   // the day (since 1970, UTC) uploads counts
        // The league, the dungeon and the ladder. The counts of today start
        // again on a new day (since 1970, UTC: also the dungeon's day).
        Scenario::League league;
        uint32_t leagueSignTime = 0;
        uint32_t modesDay = 0;
        uint8_t dungeonWins[4] = {};  // by level
        uint32_t ladderRank = 0;      // 0 until the club is first on the ladder
        uint16_t ladderChallenges = 0;
        uint32_t ladderCooldownEnd = 0;
        uint8_t ladderClaims = 0;
        uint32_t ladderBox = 0;  // the club's own box (0 none) and when it opens
        uint32_t ladderBoxReady = 0;
        // The ladder matches played, newest first (not kept in a snapshot).
        struct LadderMatch {
            uint32_t id = 0;
            std::string rival;
            uint16_t ownScore = 0, rivalScore = 0;
            uint32_t time = 0;
            uint8_t moved = 0;
            uint32_t seed = 0;
            uint32_t rivalRank = 0;
        };
        std::vector<LadderMatch> ladderHistory;
        // The store's part of the club.
        struct MarketSlot {
            uint8_t slot = 0;
            bool onSale = true;
            uint16_t model = 0;
            uint8_t colour = 1;
            uint16_t level = 1;
            uint32_t gold = 0;  // 0: not for gold
            uint32_t diamonds = 0;
            uint8_t discount = 100;
        };
        struct Store {
            uint32_t recharged = 0;     // diamonds credited by payments, in total
            uint8_t monthCardDays = 0;  // while not 0 a month card runs
            uint8_t autoCount = 0;      // automatic matches left
            // Career cards bought in the market.
            std::vector<std::pair<uint16_t, uint8_t>> careerCards;
            // When each pool's next free draw comes (tab 0 pools 0-2, tab 1 pools 0-2).
            uint32_t freeAt[6] = {};
            // Free draws of each tab's first pool used on freeDay.
            uint32_t freeUsed[2] = {};
            uint32_t freeDay = 0;
            uint32_t draws = 0;  // draws made, for the draws' random sequence
            // The market lives only in memory: a restarted server opens a new one.
            std::vector<MarketSlot> market;
            uint16_t marketRefreshes = 0;  // paid refreshes on marketDay
            uint32_t marketDay = 0;
            uint32_t marketRenewAt = 0;  // when the market renews itself
            uint32_t marketLists = 0;
        } store;
        // Skill-card synthesis: the day (since 1970, UTC) the free refresh
        // was used, and the preview the last refresh offered (0 none).
        uint32_t skillRefreshDay = 0;
        uint32_t skillPreview = 0;
        // The career player and his cards (none until the club made him).
        Scenario::Career career;
        // The trainer cards, and the club's two team tactics with the card
        // id of the trainer each is played from (0: none chosen yet, the
        // header names a coach that knows it).
        std::vector<Trainer> trainers;
        uint16_t attackTactic = kClubAttackTactic;
        uint32_t attackOwner = 0;
        uint16_t defendTactic = kClubDefendTactic;
        uint32_t defendOwner = 0;
        // What 32000 answers (not kept in a snapshot).
        uint8_t unread[6] = {};
        // The training room: the points won on trainingDay (since 1970, UTC)
        // and whether a run is open (not kept in a snapshot).
        uint32_t trainingDay = 0;
        uint8_t trainingPoints = 0;
        bool trainingRun = false;
    };
    static uint8_t positionOf(const ClubState& club, size_t card);
    // ---- The career records ----
    // Gives the career player and the career cards without one their ids.
    static void numberCareer(ClubState& club);
    static uint32_t careerPlayerId(const ClubState& club);
    // The cool-downs a scenario gave from the server's start, as end times.
    static void startCooldowns(Scenario::Career& career, uint32_t start);
    // The position (1-5) his model plays.
    static uint8_t careerPosition(const Scenario::Career& career);
    // The player's own card as the card lists carry it (20000's layout).
    static void writeCareerCard(FrameBuilder& out, const ClubState& club);
    // ---- The trainer records ----
    // Gives a scenario's trainers their ids by list place.
    static void numberTrainers(ClubState& club);
    // The place in `trainers` of the trainer of that id; -1 when the club has none.
    static int trainerIndex(const ClubState& club, uint32_t id);
    // The tactics a trainer knows with their levels: the model's innate ones,
    // then the learned slots in order (empty ones passed over).
    static std::vector<std::pair<uint16_t, uint8_t>> tacticsOf(const Trainer& trainer);
    // ---- The card records ----
    // Gives a scenario's (or a new team's) cards their ids by list place.
    static void numberCards(ClubState& club);
    // A card added to the club with the next id. Until the first save it
    // stands at its list place when that is 1-10, afterwards nowhere.
    static Card& addCard(ClubState& club, uint16_t model, uint8_t colour);
    // The place in `cards` of the card of that id; -1 when the club has none.
    static int cardIndex(const ClubState& club, uint32_t id);
    // Removes those cards; the others keep their ids and positions.
    static void removeCards(ClubState& club, const std::vector<uint32_t>& ids);
    // A card as the card lists carry it, from its id to its strengthening;
    // the experience as a decimal text (11001, 20000) or a number (46007).
    static void writeCard(FrameBuilder& out, const Card& card, uint8_t position, bool textExperience);
    // The cards a match plays: those at 1-10, in position order.
    static std::vector<size_t> playedCards(const ClubState& club);
    // The partner platform's notice of a payment of `price` yuan for a club:
    // the diamonds of the credit table, the recharge total, the month card
    // (30 yuan) and the automatic matches a higher VIP level brings. False
    // when no such club exists.
    bool creditPayment(uint32_t clubId, int price);
    bool findClub(uint32_t accountId, uint32_t clubId, ClubState& out) const;
    // Every review on the walls, oldest first (for tests).
    std::vector<Review> reviews() const;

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

    // The scenario's refusal for a request id, once; -1 when none is set.
    int takeFailure(int id);
    // The reply that is a result alone (a refusal, or a success with nothing to
    // tell), in the reply layout of the request id.
    static Bytes resultReply(int id, int result);
    // A handler that changed a club says so; the state is saved after its answer.
    void changed() { m_changed = true; }
    // Replaces the scenario's clubs with the snapshot's; false with m_startError set.
    bool loadSnapshot();
    // False (logged) when the state could not be written.
    bool saveSnapshot();
    // Whether dropNext asked for this request to go unanswered, once.
    bool takeDrop(int id);

    Bytes serverList(FrameReader& payload, const Session* session);
    Bytes remoteClub(FrameReader& payload);
    // The card warehouse and the club profile (StandInServerProfile.cpp).
    Bytes sellCards(FrameReader& payload, const Session* session);
    Bytes lockCards(FrameReader& payload, const Session* session);
    Bytes clubView(FrameReader& payload, const Session* session);
    Bytes honours(FrameReader& payload, const Session* session);
    // Another club's view up to its cards, as 11002 and 46007 carry it (the
    // experience as a text for 11002, a number for 46007).
    static void writeClubView(FrameBuilder& out, const Scenario::Club& club, uint32_t strength, bool textExperience);
    // The gold a sold card fetches.
    static int32_t salePrice(const Card& card);
    Bytes nationalStatistics(FrameReader& payload);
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
    Bytes chestClaim(FrameReader& payload, const Session* session);
    Bytes energyRefill(FrameReader& payload, const Session* session);
    Bytes itemList(FrameReader& payload, const Session* session);
    Bytes useItem(FrameReader& payload, const Session* session);

    Bytes shootInfo(FrameReader& payload, const Session* session);
    Bytes shootTable(FrameReader& payload, const Session* session);
    Bytes shootResult(FrameReader& payload, const Session* session);
    Bytes shootAuto(FrameReader& payload, const Session* session);
    // Today's tries start again from 0 on a new day; the tries left.
    static int settleShots(ClubState& club);
    Bytes reviewList(FrameReader& payload, const Session* session);
    Bytes postReview(FrameReader& payload, const Session* session);
    Bytes praiseReview(FrameReader& payload, const Session* session);
    // The day's review counters start again from 0 on a new day.
    static void settleReviews(ClubState& club, uint32_t now);
    Bytes sellItem(FrameReader& payload, const Session* session);
    Bytes renameTeam(FrameReader& payload, const Session* session);
    Bytes careerSkillCards(FrameReader& payload, const Session* session);
    Bytes sellCareerSkillCard(FrameReader& payload, const Session* session);
    Bytes useCareerItem(FrameReader& payload, const Session* session);
    Bytes allCards(FrameReader& payload, const Session* session);
    // Team training and titles (StandInServerTraining.cpp).
    Bytes trainingTeams(FrameReader& payload, const Session* session);
    Bytes trainPlayer(FrameReader& payload, const Session* session);
    Bytes advanceTeam(FrameReader& payload, const Session* session);
    Bytes titleList(FrameReader& payload, const Session* session);
    Bytes wearTitle(FrameReader& payload, const Session* session);
    // Every training team of the club at the top level with all its players.
    static bool allTrained(const ClubState& club);
    // Any account's club of that id, or the scenario's rival club of it, or null.
    const ClubState* clubById(uint32_t clubId) const;
    Bytes lineupSave(FrameReader& payload, const Session* session);
    Bytes guideLineupSave(FrameReader& payload, const Session* session);
    Bytes lineupUpload(FrameReader& payload, const Session* session);
    // The result of a save of those 14 card ids (0: kept).
    static int lineupRefusal(const ClubState& club, const std::vector<uint32_t>& ids);
    Bytes saveLineup(FrameReader& payload, const Session* session, bool guide);
    // Takes `count` of an item the club holds; false (nothing taken) when
    // it holds fewer.
    static bool spendItem(ClubState& club, uint32_t item, uint32_t count);
    // The result of a team rename to `name` (0 when it may be taken).
    int renameRefusal(const ClubState& club, const std::string& name) const;
    Bytes guideAdvance(FrameReader& payload, const Session* session);
    Bytes leagueState(FrameReader& payload, const Session* session);
    Bytes leagueSignUp(FrameReader& payload, const Session* session);
    Bytes leagueReward(FrameReader& payload, const Session* session);
    Bytes leagueRanking(FrameReader& payload, const Session* session);
    Bytes leagueResults(FrameReader& payload, const Session* session);
    Bytes leagueHistory(FrameReader& payload, const Session* session);
    Bytes leagueReplay(FrameReader& payload, const Session* session);
    Bytes leagueExchange(FrameReader& payload, const Session* session);
    Bytes dungeonLevels(FrameReader& payload, const Session* session);
    Bytes dungeonMatch(FrameReader& payload, const Session* session);
    Bytes ladderList(FrameReader& payload, const Session* session);
    Bytes ladderChallenge(FrameReader& payload, const Session* session);
    Bytes ladderClaim(FrameReader& payload, const Session* session);
    Bytes ladderHistory(FrameReader& payload, const Session* session);
    Bytes ladderReplay(FrameReader& payload, const Session* session);
    // Today's mode counts start again on a new day; a club new to the ladder gets its place.
    static void settleModes(ClubState& club);
    // The club's side of a match, and a computer club's (its cards numbered from firstCard).
    static MatchSimulation::Team clubTeam(const ClubState& club);
    static MatchSimulation::Team computerTeam(const std::string& name, uint32_t number, uint32_t firstCard);
    // Today's refill count starts again from 0 on a new day.
    static void settleRefills(ClubState& club);
    // Energy grows a point every kEnergySeconds up to kEnergyMax; seconds to the next point.
    int settleEnergy(ClubState& club);

    // Player development (StandInServerDevelopment.cpp).
    Bytes levelUp(FrameReader& payload, const Session* session);
    Bytes evolve(FrameReader& payload, const Session* session);
    Bytes strengthen(FrameReader& payload, const Session* session);
    Bytes resolve(FrameReader& payload, const Session* session);
    // Player synthesis (StandInServerSynthesis.cpp).
    Bytes synthesisFree(FrameReader& payload, const Session* session);
    Bytes synthesisRefresh(FrameReader& payload, const Session* session);
    Bytes synthesisCommit(FrameReader& payload, const Session* session);
    Bytes synthesisRecipes(FrameReader& payload, const Session* session);

    // The trainers (StandInServerTrainer.cpp).
    Bytes saveTactics(FrameReader& payload, const Session* session);
    // Trainer development (StandInServerTrainerDevelopment.cpp).
    Bytes trainerLevelUp(FrameReader& payload, const Session* session);
    Bytes trainerEvolve(FrameReader& payload, const Session* session);
    Bytes trainerStrengthen(FrameReader& payload, const Session* session);
    Bytes sellTrainers(FrameReader& payload, const Session* session);
    Bytes lockTrainers(FrameReader& payload, const Session* session);
    // Trainer tactics (StandInServerTrainerTactics.cpp).
    Bytes raiseTactics(FrameReader& payload, const Session* session);
    Bytes forgetTactic(FrameReader& payload, const Session* session);
    Bytes studyTactic(FrameReader& payload, const Session* session);
    // Skills (StandInServerSkills.cpp).
    Bytes skillLevelUp(FrameReader& payload, const Session* session);
    Bytes skillReset(FrameReader& payload, const Session* session);
    Bytes skillReplace(FrameReader& payload, const Session* session);
    Bytes skillFreeRefresh(FrameReader& payload, const Session* session);
    Bytes skillRefresh(FrameReader& payload, const Session* session);
    Bytes skillCommit(FrameReader& payload, const Session* session);
    Bytes skillBlueprint(FrameReader& payload, const Session* session);

    // The store's requests (StandInServerStore.cpp).
    Bytes draw(FrameReader& payload, const Session* session);
    Bytes drawTimers(FrameReader& payload, const Session* session);
    Bytes storeList(FrameReader& payload, const Session* session);
    Bytes market(FrameReader& payload, const Session* session);
    Bytes marketRefresh(FrameReader& payload, const Session* session);
    Bytes marketBuy(FrameReader& payload, const Session* session);
    // A new day starts the free draws and the paid refreshes again; a
    // market past its time is renewed.
    void settleStore(ClubState& club);
    void renewMarket(ClubState& club);
    Bytes marketFrame(int id, const ClubState& club) const;

    // Career mode (StandInServerCareer.cpp).
    Bytes careerCards(FrameReader& payload, const Session* session);
    Bytes careerExp(FrameReader& payload, const Session* session);
    Bytes careerMove(FrameReader& payload, const Session* session);
    Bytes careerSkillEnd(FrameReader& payload, const Session* session);
    Bytes careerTrainingEnd(FrameReader& payload, const Session* session);
    // The career card library and lineup (StandInServerCareerCards.cpp).
    Bytes careerSlot(FrameReader& payload, const Session* session);
    Bytes sellCareerCards(FrameReader& payload, const Session* session);
    Bytes lockCareerCards(FrameReader& payload, const Session* session);
    // The cards bought in the market become career cards of their own,
    // with the ids 55036 lists them under.
    static void adoptBoughtCareerCards(ClubState& club);
    // The career player wizard (StandInServerCareerWizard.cpp).
    Bytes createCareer(FrameReader& payload, const Session* session);
    Bytes renameCareer(FrameReader& payload, const Session* session);
    Bytes moveCareer(FrameReader& payload, const Session* session);
    Bytes changeCareerFace(FrameReader& payload, const Session* session);
    // 0 for a name the career player may take, else the refusal given for
    // its length, its characters or a banned word.
    int careerNameRefusal(const std::string& name, int length, int characters, int banned) const;
    // The career training room (StandInServerCareerTraining.cpp).
    Bytes trainingDay(FrameReader& payload, const Session* session);
    Bytes trainingStart(FrameReader& payload, const Session* session);
    Bytes trainingEnd(FrameReader& payload, const Session* session);
    // Today's points start again from 0 on a new day.
    static void settleTraining(ClubState& club);
    // The career information (StandInServerCareerInfo.cpp).
    Bytes careerInfo(FrameReader& payload, const Session* session);
    Bytes careerStatistics(FrameReader& payload, const Session* session);
    // The club a career request's role id names: 0, the club's id or its
    // career player's are the session's own; none for any other id.
    ClubState* careerClubOf(const Session& session, uint32_t roleId);
    // The VIP level a recharge total reaches (StandInServerStore.cpp).
    static int vipLevel(uint32_t recharged);

    // The more menu (StandInServerMore.cpp).
    Bytes ranking(FrameReader& payload, const Session* session);
    Bytes mailList(FrameReader& payload, const Session* session);
    Bytes readMails(FrameReader& payload, const Session* session);
    Bytes claimMail(FrameReader& payload, const Session* session);
    Bytes handbook(FrameReader& payload, const Session* session);

    // The session's club with a team; none before the team is created.
    ClubState* teamOf(const Session& session);

    Account* accountById(uint32_t id);
    // One line on standard error; never a key or a token.
    static void logLine(const char* format, int value);
    std::string randomKey();

    mutable std::mutex m_mutex;
    std::vector<Scenario::Server> m_servers;
    std::vector<Scenario::RemoteClub> m_remoteClubs;
    // The scenario's other clubs of this server (never in a snapshot), with
    // the strength their profile shows.
    struct Rival {
        ClubState state;
        uint32_t strength = 0;
    };
    std::vector<Rival> m_rivals;
    const Rival* rivalOf(uint32_t clubId) const;
    std::vector<Scenario::NationalPlayer> m_nationalPlayers;
    std::vector<Scenario::CareerStats> m_careerStats;
    std::vector<std::string> m_takenNames;
    std::vector<std::string> m_bannedWords;
    std::vector<Scenario::Recipe> m_recipes;
    std::map<int, int> m_failures;
    std::vector<int> m_drops;
    std::vector<Account> m_accounts;
    std::vector<Review> m_reviews;
    uint32_t m_nextReviewId = 1;
    std::map<std::string, Session> m_sessions;  // by session key
    // The requests that need no session key, and those that do.
    std::map<int, Handler> m_open;
    std::map<int, Handler> m_keyed;
    uint32_t m_startTime = 0;
    uint32_t m_seed = 1;
    bool m_changed = false;
    std::string m_snapshotPath;
    std::string m_startError;
    std::unique_ptr<FrameListener> m_gate;
    std::unique_ptr<FrameListener> m_game;
    std::unique_ptr<FrameListener> m_cross;
};
