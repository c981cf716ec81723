/*
 * Answers a game client's framed requests from state built out of a scenario and, where a path is
 * given, a snapshot file. Requests arrive through three listeners (gate, game and cross), and one
 * mutex lets a single answer at a time touch the shared accounts, sessions and reviews. A client
 * first gets a login token with its club list, trades that for a session key, and then puts the
 * key in front of its other game requests, which are looked up in a table of handlers. A handler
 * that changes something has the state written to disk before its reply leaves, and a failed write
 * turns the reply into a refusal.
 */
#include "StandInServer.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>

#include "FrameBuilder.h"
#include "SnapshotFile.h"
#include "TextCheck.h"
#include "net/FrameReader.h"

namespace {

constexpr const char* kLoopback = "127.0.0.1";
// Must equal the length of kFirstTeamColours, because createTeam reads this many cards and then
// compares their sorted colours with that whole list.
constexpr int kCardCount = 7;
constexpr size_t kMaxNameCharacters = 16;
// The colours of a first team: one star player, two good, four plain.
const std::vector<uint8_t> kFirstTeamColours = {1, 1, 1, 1, 2, 2, 3};
// The 16-bit value that has to end a create request. Since it is read last, a request whose fields
// are laid out differently is unlikely to have it in this place.
constexpr uint16_t kCreateTrailer = 2;

// Result bytes of the replies this server writes.
constexpr int kRefused = 1;        // 62021: not the account's token
constexpr int kBadLogin = 2;       // 10000: not the login this server handed out
constexpr int kNameTaken = 1;      // 10003
constexpr int kPlayersRefused = 2; // 10003
constexpr int kNameBanned = 3;     // 10003
constexpr int kOtherError = 4;     // 10003
constexpr int kSessionExpired = 1; // 10100's reason

// The longest text a reply's one-byte length can carry (a club name goes
// out in the club list that way).
constexpr size_t kShortTextBytes = 0xFF;
// The result of a change the server could not keep (its snapshot could not
// be written): the request's "other" refusal where it has one, otherwise a
// code no request gives, which the client shows as its fallback error.
constexpr int kNotSavedFallback = 99;
const std::map<int, int> kNotSaved = {{StandInServer::kCreateTeam, kOtherError}};

// The shortest reply: the id and one result byte. Replies whose refusals need more fields go
// through resultReply instead.
std::vector<unsigned char> resultOnly(int id, int result) {
    return FrameBuilder(uint16_t(id)).u8(uint32_t(result)).frame();
}

}  // namespace

// The format goes straight to fprintf, so it must hold exactly one conversion, and that one must
// take an int.
void StandInServer::logLine(const char* format, int value) {
    std::fprintf(stderr, format, value);
    std::fputc('\n', stderr);
}

StandInServer::StandInServer(Scenario scenario, int gatePort, int gamePort)
    : StandInServer(std::move(scenario), Options{gatePort, gamePort, 0, "", {}, true}) {}

// The initialiser list moves out only the scenario parts that the body does not read again;
// rivalClubs, reviews, accounts and seed must stay intact until the loops below have used them.
// The state and both handler tables are complete before a listener exists, since requests may come
// in as soon as one does.
StandInServer::StandInServer(Scenario scenario, Options options)
    : m_servers(std::move(scenario.servers)),
      m_remoteClubs(std::move(scenario.remoteClubs)),
      m_nationalPlayers(std::move(scenario.nationalPlayers)),
      m_careerStats(std::move(scenario.careerStats)),
      m_takenNames(std::move(scenario.takenNames)),
      m_bannedWords(std::move(scenario.bannedWords)),
      m_recipes(std::move(scenario.recipes)),
      m_failures(std::move(scenario.failures)) {
    // A rival gets the same ClubState as a player's club, so its cards and stars are copied out of
    // the club record into the fields that hold the live state.
    for (const Scenario::RemoteClub& r : scenario.rivalClubs) {
        Rival rival;
        rival.state.club = r.club;
        rival.state.cards = r.club.cards;
        rival.state.stars = r.club.stars;
        rival.strength = r.strength;
        m_rivals.push_back(std::move(rival));
    }
    // Seeded reviews take their ids from the same counter as later ones, in scenario order, so the
    // two kinds cannot share an id.
    for (const Scenario::Review& r : scenario.reviews) {
        m_reviews.push_back({m_nextReviewId++, r.model, r.praises, 0, r.author, r.text});
    }
    // The account keeps its scenario record, while each club is unpacked into a ClubState whose
    // lists can change during play. The numbering calls come after the lists they number have been
    // assigned, and would find nothing to number before that.
    for (Scenario::Account& a : scenario.accounts) {
        Account account;
        account.record = a;
        for (const Scenario::Club& c : a.clubs) {
            ClubState club;
            club.club = c;
            club.cards = c.cards;
            numberCards(club);
            club.stars = c.stars;
            club.items = c.items;
            club.league = c.league;
            club.career = c.career;
            numberCareer(club);
            club.trainers = c.trainers;
            numberTrainers(club);
            std::copy(std::begin(c.unread), std::end(c.unread), club.unread);
            account.clubs.push_back(std::move(club));
        }
        m_accounts.push_back(std::move(account));
    }
    // Requests that need no session key. Their handlers are called with a null session and must
    // not read it.
    m_open = {{kServerList, &StandInServer::serverList},
              {kClubList, &StandInServer::clubList},
              {kSession, &StandInServer::session}};
    // Requests that answerGame passes on only after it has read and matched the session key, so
    // these handlers get a valid session and a payload that starts after the key. Some ids share a
    // handler: the guide's matches, draw, level-up and evolve run the same code as the ordinary
    // ones. An id absent from this table is logged and gets an empty answer.
    m_keyed = {{kCreateTeam, &StandInServer::createTeam},
               // Career mode.
               {kCareerCards, &StandInServer::careerCards},
               {kCareerExp, &StandInServer::careerExp},
               {kCareerMove, &StandInServer::careerMove},
               {kCareerSkillEnd, &StandInServer::careerSkillEnd},
               {kCareerTrainingEnd, &StandInServer::careerTrainingEnd},
               {kCareerSlot, &StandInServer::careerSlot},
               {kSellCareerCards, &StandInServer::sellCareerCards},
               {kLockCareerCards, &StandInServer::lockCareerCards},
               {kCareerCreate, &StandInServer::createCareer},
               {kCareerRename, &StandInServer::renameCareer},
               {kCareerPosition, &StandInServer::moveCareer},
               {kCareerFace, &StandInServer::changeCareerFace},
               // The career training room.
               {kTrainingDay, &StandInServer::trainingDay},
               {kTrainingStart, &StandInServer::trainingStart},
               {kTrainingEnd, &StandInServer::trainingEnd},
               // The career information.
               {kCareerInfo, &StandInServer::careerInfo},
               {kCareerStatistics, &StandInServer::careerStatistics},
               {kCareerCooldown, &StandInServer::careerCooldown},
               {kRoleInfo, &StandInServer::roleInfo},
               {kCareerPlayer, &StandInServer::careerPlayer},
               {kCardList, &StandInServer::cardList},
               {kTrainerList, &StandInServer::trainerList},
               {kSaveTactics, &StandInServer::saveTactics},
               {kTrainerLevelUp, &StandInServer::trainerLevelUp},
               {kTrainerEvolve, &StandInServer::trainerEvolve},
               {kTrainerStrengthen, &StandInServer::trainerStrengthen},
               {kSellTrainers, &StandInServer::sellTrainers},
               {kLockTrainers, &StandInServer::lockTrainers},
               {kRaiseTactics, &StandInServer::raiseTactics},
               {kForgetTactic, &StandInServer::forgetTactic},
               {kStudyTactic, &StandInServer::studyTactic},
               {kUnreadMail, &StandInServer::unreadMail},
               {kServerTime, &StandInServer::serverTime},
               {kNews, &StandInServer::news},
               {kChallengeList, &StandInServer::challengeList},
               {kChallengeChests, &StandInServer::challengeChests},
               {kChallengeMatch, &StandInServer::challengeMatch},
               {kGuideMatchFirst, &StandInServer::challengeMatch},
               {kGuideMatchSecond, &StandInServer::challengeMatch},
               {kChestClaim, &StandInServer::chestClaim},
               {kEnergyRefill, &StandInServer::energyRefill},
               {kItemList, &StandInServer::itemList},
               {kUseItem, &StandInServer::useItem},
               {kShootInfo, &StandInServer::shootInfo},
               {kShootTable, &StandInServer::shootTable},
               {kShootResult, &StandInServer::shootResult},
               {kShootAuto, &StandInServer::shootAuto},
               // The more menu.
               {kRanking, &StandInServer::ranking},
               {kMailList, &StandInServer::mailList},
               {kReadMails, &StandInServer::readMails},
               {kClaimMail, &StandInServer::claimMail},
               {kHandbook, &StandInServer::handbook},
               {kReviewList, &StandInServer::reviewList},
               {kPostReview, &StandInServer::postReview},
               {kPraiseReview, &StandInServer::praiseReview},
               {kSellItem, &StandInServer::sellItem},
               {kRenameTeam, &StandInServer::renameTeam},
               {kCareerSkillCards, &StandInServer::careerSkillCards},
               {kSellCareerSkillCard, &StandInServer::sellCareerSkillCard},
               {kUseCareerItem, &StandInServer::useCareerItem},
               {kAllCards, &StandInServer::allCards},
               {kTrainingTeams, &StandInServer::trainingTeams},
               // Team training and titles.
               {kTrainPlayer, &StandInServer::trainPlayer},
               {kAdvanceTeam, &StandInServer::advanceTeam},
               {kTitleList, &StandInServer::titleList},
               {kWearTitle, &StandInServer::wearTitle},
               {kLineupSave, &StandInServer::lineupSave},
               {kGuideLineupSave, &StandInServer::guideLineupSave},
               {kLineupUpload, &StandInServer::lineupUpload},
               // The card warehouse and the club profile.
               {kSellCards, &StandInServer::sellCards},
               {kLockCards, &StandInServer::lockCards},
               {kClubView, &StandInServer::clubView},
               {kHonours, &StandInServer::honours},
               // The league, the daily dungeon and the ranked ladder.
               {kGuideAdvance, &StandInServer::guideAdvance},
               {kLeagueState, &StandInServer::leagueState},
               {kLeagueSignUp, &StandInServer::leagueSignUp},
               {kLeagueReward, &StandInServer::leagueReward},
               {kLeagueRanking, &StandInServer::leagueRanking},
               {kLeagueResults, &StandInServer::leagueResults},
               {kLeagueHistory, &StandInServer::leagueHistory},
               {kLeagueReplay, &StandInServer::leagueReplay},
               {kLeagueExchange, &StandInServer::leagueExchange},
               {kDungeonLevels, &StandInServer::dungeonLevels},
               {kDungeonMatch, &StandInServer::dungeonMatch},
               {kLadderList, &StandInServer::ladderList},
               {kLadderChallenge, &StandInServer::ladderChallenge},
               {kLadderClaim, &StandInServer::ladderClaim},
               {kLadderHistory, &StandInServer::ladderHistory},
               {kLadderReplay, &StandInServer::ladderReplay},
               // The store.
               {kDraw, &StandInServer::draw},
               {kGuideDraw, &StandInServer::draw},
               {kDrawTimers, &StandInServer::drawTimers},
               {kStoreList, &StandInServer::storeList},
               {kMarket, &StandInServer::market},
               {kMarketRefresh, &StandInServer::marketRefresh},
               {kMarketBuy, &StandInServer::marketBuy},
               // Skills.
               {kSkillLevelUp, &StandInServer::skillLevelUp},
               {kSkillReset, &StandInServer::skillReset},
               {kSkillReplace, &StandInServer::skillReplace},
               {kSkillFreeRefresh, &StandInServer::skillFreeRefresh},
               {kSkillRefresh, &StandInServer::skillRefresh},
               {kSkillCommit, &StandInServer::skillCommit},
               {kSkillBlueprint, &StandInServer::skillBlueprint},
               // Player development.
               {kLevelUp, &StandInServer::levelUp},
               {kGuideLevelUp, &StandInServer::levelUp},
               {kEvolve, &StandInServer::evolve},
               {kGuideEvolve, &StandInServer::evolve},
               {kStrengthen, &StandInServer::strengthen},
               {kResolve, &StandInServer::resolve},
               // Player synthesis.
               {kSynthesisFree, &StandInServer::synthesisFree},
               {kSynthesisRefresh, &StandInServer::synthesisRefresh},
               {kSynthesisCommit, &StandInServer::synthesisCommit},
               {kSynthesisRecipes, &StandInServer::synthesisRecipes}};
    m_seed = scenario.seed;
    m_startTime = uint32_t(std::time(nullptr));
    // A scenario's career cool-downs count from now.
    for (Account& a : m_accounts) {
        // Done before the snapshot is loaded: clubs restored from it replace these whole, so their
        // saved cool-down ends are not started afresh.
        for (ClubState& c : a.clubs) startCooldowns(c.career, m_startTime);
    }
    m_snapshotPath = options.snapshotPath;
    // A refused snapshot leaves the server closed rather than half-restored.
    if (!m_snapshotPath.empty() && !loadSnapshot()) return;
    // Without listening the state is still built and can be read through findClub, but the port
    // getters return 0 and listening() is false.
    if (!options.listen) return;
    // The game listener has to exist before the gate, because the gate's server list sends
    // gamePort(), which is 0 while m_game is null.
    m_game = std::make_unique<FrameListener>([this](const Bytes& r) { return answerGame(r); }, options.gamePort,
                                             options.limits);
    m_gate = std::make_unique<FrameListener>([this](const Bytes& r) { return answerGate(r); }, options.gatePort,
                                             options.limits);
    m_cross = std::make_unique<FrameListener>([this](const Bytes& r) { return answerCross(r); }, options.crossPort,
                                              options.limits);
}

StandInServer::~StandInServer() {
    // The listeners join their threads before the state they read goes.
    m_gate.reset();
    // Reset after the gate, whose server list reads m_game through gamePort().
    m_game.reset();
    m_cross.reset();
}

bool StandInServer::listening() const {
    // Testing m_gate is enough to guard the other two pointers: the constructor either creates all
    // three listeners or returns before the first.
    return m_startError.empty() && m_gate && m_gate->listening() && m_game->listening() && m_cross->listening();
}

int StandInServer::gatePort() const {
    return m_gate ? m_gate->port() : 0;
}

int StandInServer::gamePort() const {
    return m_game ? m_game->port() : 0;
}

int StandInServer::crossPort() const {
    return m_cross ? m_cross->port() : 0;
}

// Hands out a copy made under the lock, so the caller can read it while requests go on changing
// the original. When no club matches, out is left untouched.
bool StandInServer::findClub(uint32_t accountId, uint32_t clubId, ClubState& out) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Account& a : m_accounts) {
        if (a.record.accountId != accountId) continue;
        for (const ClubState& c : a.clubs) {
            if (c.club.id == clubId) {
                out = c;
                return true;
            }
        }
    }
    return false;
}

// The next keyed request on an old session gets the session-expired reply. Login tokens are kept,
// so a client can open a new session with the one it has.
void StandInServer::forgetSessions() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sessions.clear();
}

// Each call queues one drop, so calling it twice with the same id leaves the next two requests of
// that id unanswered.
void StandInServer::dropNext(int id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_drops.push_back(id);
}

// Uses up one queued drop at most. The caller must already hold m_mutex, as the three answer
// functions do.
bool StandInServer::takeDrop(int id) {
    auto it = std::find(m_drops.begin(), m_drops.end(), id);
    if (it == m_drops.end()) return false;
    m_drops.erase(it);
    return true;
}

// Returns -1 when nothing is set for the id, so callers test for 0 or more and a scripted result
// of 0 counts too. The entry is erased on use, so the request is handled normally afterwards.
int StandInServer::takeFailure(int id) {
    auto it = m_failures.find(id);
    if (it == m_failures.end()) return -1;
    const int result = it->second;
    m_failures.erase(it);
    return result;
}

StandInServer::Bytes StandInServer::answerGate(const Bytes& request) {
    FrameReader payload = FrameReader::payload(request.data(), request.size());
    // The id is the third and fourth bytes, high byte first: 0x27 0x10 gives 0x27 * 256 + 0x10 =
    // 10000. The request must therefore be at least four bytes long.
    const int id = int(request[2]) << 8 | request[3];
    // Held until the answer is built. The mutex is not recursive, so a handler must not call
    // findClub, forgetSessions or dropNext, which lock it themselves.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (takeDrop(id)) return {};
    if (id == kServerList) return serverList(payload, nullptr);
    if (id == kRemoteClub) return remoteClub(payload);
    logLine("stand-in gate: no answer for request %d", id);
    return {};
}

StandInServer::Bytes StandInServer::answerCross(const Bytes& request) {
    FrameReader payload = FrameReader::payload(request.data(), request.size());
    const int id = int(request[2]) << 8 | request[3];
    std::lock_guard<std::mutex> lock(m_mutex);
    if (takeDrop(id)) return {};
    if (id == kNationalStatistics) return nationalStatistics(payload);
    logLine("stand-in cross gate: no answer for request %d", id);
    return {};
}

StandInServer::Bytes StandInServer::answerGame(const Bytes& request) {
    FrameReader payload = FrameReader::payload(request.data(), request.size());
    const int id = int(request[2]) << 8 | request[3];
    std::lock_guard<std::mutex> lock(m_mutex);
    if (takeDrop(id)) return {};
    auto open = m_open.find(id);
    // The server list is in m_open but belongs to the gate. Sent to the game port, it falls
    // through to the key check and, not being in m_keyed, gets no answer even with a good key.
    if (open != m_open.end() && id != kServerList) return (this->*open->second)(payload, nullptr);

    // Everything else carries the session key first.
    const std::string key = payload.text(kKeyBytes);
    auto session = m_sessions.find(key);
    if (payload.cut() || session == m_sessions.end()) {
        logLine("stand-in game: request %d with a session key this server did not hand out", id);
        // Answered under the session-invalid id rather than the request's own, so the client has
        // to expect this frame in place of the reply it was waiting for.
        return resultOnly(kSessionInvalid, kSessionExpired);
    }
    auto keyed = m_keyed.find(id);
    if (keyed == m_keyed.end()) {
        logLine("stand-in game: no answer for request %d yet", id);
        return {};
    }
    // A refusal the scenario asked for: the result byte alone, which the
    // client reads as its short refusal.
    const int failure = takeFailure(id);
    // The handler is skipped altogether, so a scripted refusal changes no state and causes no
    // save.
    if (failure >= 0) return resultReply(id, failure);
    // What a change that cannot be saved is undone to.
    std::vector<Account> accountsBefore;
    std::map<std::string, Session> sessionsBefore;
    // The copies cover all accounts and sessions and are made before the handler runs, as it is
    // not known beforehand whether it will change anything. Without a snapshot path no save can
    // fail, so the cost is spared.
    if (!m_snapshotPath.empty()) {
        accountsBefore = m_accounts;
        sessionsBefore = m_sessions;
    }
    Bytes reply = (this->*keyed->second)(payload, &session->second);
    // Saved before the answer goes out: what the client was told has happened is on disk.
    if (m_changed) {
        // Cleared whether or not the write succeeds; left set, it would make a later request that
        // only reads save again.
        m_changed = false;
        if (!saveSnapshot()) {
            // Not kept, so not done: the client is told it failed, and the
            // next request sees the state as it was.
            m_accounts = std::move(accountsBefore);
            // Sessions are undone along with accounts because createTeam writes the new club's id
            // into its session. Left in place, that id would point to a club that has just been
            // taken back.
            m_sessions = std::move(sessionsBefore);
            auto code = kNotSaved.find(id);
            // The guide's matches are answered as the map's.
            const bool match = id == kGuideMatchFirst || id == kGuideMatchSecond;
            // A create request that could not be saved is answered with 4 from kNotSaved, and
            // other requests with 99.
            return resultReply(match ? kChallengeMatch : id,
                               code != kNotSaved.end() ? code->second : kNotSavedFallback);
        }
    }
    return reply;
}

// Returns false only when the server must not start, with the reason in m_startError, which
// listening() also checks. A missing file is a first run: the scenario's state stands and the
// result is true.
bool StandInServer::loadSnapshot() {
    std::vector<SnapshotFile::Account> saved;
    SnapshotFile::Reviews reviews;
    if (const int stale = SnapshotFile::removeStale(m_snapshotPath))
        logLine("stand-in: removed %d unfinished snapshot writes", stale);
    const SnapshotFile::Read read = SnapshotFile::load(m_snapshotPath, saved, reviews, m_startError);
    if (read == SnapshotFile::Read::Missing) return true;
    if (read == SnapshotFile::Read::Refused) return false;
    // Every account must be one of the scenario's: its partner token lives there.
    for (const SnapshotFile::Account& a : saved) {
        if (!accountById(a.accountId)) {
            m_startError = m_snapshotPath + ": snapshot line " + std::to_string(a.line) + ": account " +
                           std::to_string(a.accountId) + " is not in the scenario";
            return false;
        }
    }
    // A second pass, run only once all saved accounts are known, so an unknown account cannot
    // leave some clubs replaced and others not. Scenario accounts that the snapshot lacks keep
    // their scenario clubs.
    for (SnapshotFile::Account& a : saved) accountById(a.accountId)->clubs = std::move(a.clubs);
    // The walls as they were, the scenario's seeds included.
    m_reviews = std::move(reviews);
    // Moves the counter past the highest loaded id: with ids 4 and 9 the next review gets 10. It
    // never goes down, so ids used by the scenario's seeds are not given out again.
    for (const Review& r : m_reviews) m_nextReviewId = std::max(m_nextReviewId, r.id + 1);
    return true;
}

// Writes the whole state each time, not just what changed. With no path there is nothing to keep,
// which counts as success.
bool StandInServer::saveSnapshot() {
    if (m_snapshotPath.empty()) return true;
    std::vector<SnapshotFile::Account> accounts;
    // The 0 fills the line number, which matters only for messages about a file that was read.
    for (const Account& a : m_accounts) accounts.push_back({a.record.accountId, 0, a.clubs});
    std::string error;
    if (!SnapshotFile::save(m_snapshotPath, SnapshotFile::format(accounts, m_reviews), error)) {
        std::fprintf(stderr, "stand-in: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Builds a refusal in the layout of the request's normal reply, so that the client's reader finds
// the fields it expects. The guide ids are mapped first because the comparisons below know only
// the ordinary ones. Layouts that differ much return early; the rest start with a result byte and
// add empty fields. A skill refresh, for example, becomes the result byte, a 32-bit 0 and an empty
// text.
StandInServer::Bytes StandInServer::resultReply(int id, int result) {
    // The lesson's save is answered as the editor's, the guide's draw as the draw.
    if (id == kGuideLineupSave) id = kLineupSave;
    if (id == kGuideDraw) id = kDraw;
    if (id == kGuideLevelUp) id = kLevelUp;
    if (id == kGuideEvolve) id = kEvolve;
    FrameBuilder reply{uint16_t(id)};
    if (id == kStrengthen) return reply.u8(uint32_t(result)).u32(0).text16("").frame();
    // Replies that carry the titles earned carry an empty list here.
    if (id == kUseItem || id == kSellItem || id == kRenameTeam) return reply.u32(uint32_t(result)).text16("").frame();
    // A refused card sale (the warehouse's or the career's) keeps its gold
    // field and its title list.
    if (id == kSellCards || id == kSellCareerCards) return reply.u8(uint32_t(result)).u32(0).text16("").frame();
    // The shooting training's replies in their own layouts: no tries, no coins.
    if (id == kShootInfo) return reply.u8(0).u16(0).u32(0).frame();
    // Like the shoot info reply above, this layout has no result field, so the code passed in is
    // not sent.
    if (id == kShootAuto) return reply.u16(0).text16("").frame();
    if (id == kShootResult) return reply.u8(uint32_t(result)).u16(0).text16("").frame();
    reply.u8(uint32_t(result));
    if (id == kEnergyRefill || id == kLineupSave || id == kLevelUp || id == kSynthesisCommit || id == kClaimMail)
        reply.text16("");
    if (id == kEvolve || id == kResolve) reply.text16("");
    // The skills' replies: a title list, after the item of a synthesis.
    if (id == kSkillRefresh || id == kSkillCommit || id == kSkillBlueprint) reply.u32(0);
    // Level-up and reset carry only the title list, while the other three have already been given
    // their 32-bit field, which must come before it.
    if (id == kSkillLevelUp || id == kSkillReset || id == kSkillRefresh || id == kSkillCommit || id == kSkillBlueprint)
        reply.text16("");
    return reply.frame();
}

std::string StandInServer::randomKey() {
    static const char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::random_device source;
    // The array holds 62 characters and a closing zero, so sizeof is 63 and the last usable index
    // is 61. The distribution includes both ends, hence the minus 2.
    std::uniform_int_distribution<int> pick(0, int(sizeof kAlphabet) - 2);
    std::string key(kKeyBytes, '0');
    for (char& c : key) c = kAlphabet[pick(source)];
    return key;
}

// Returns null for an unknown id. The pointer leads into m_accounts and is good only while that
// vector is neither resized nor replaced, as the undo in answerGame does.
StandInServer::Account* StandInServer::accountById(uint32_t id) {
    for (Account& a : m_accounts) {
        if (a.record.accountId == id) return &a;
    }
    return nullptr;
}

StandInServer::Bytes StandInServer::serverList(FrameReader&, const Session*) {
    FrameBuilder reply(kServerList);
    reply.u16(uint32_t(m_servers.size()));
    for (const Scenario::Server& s : m_servers) {
        // Each listed server gets the loopback address and this process's own game port, so
        // whichever one the client picks, it connects back here.
        reply.u16(s.id).text16(s.name).text16(kLoopback).u16(uint32_t(gamePort())).u32(0).u32(s.loginId).u8(s.state);
    }
    return reply.frame();
}

// Checks the user id and partner token together, then issues a fresh login token and time. These
// replace the previous pair, so an earlier club list can no longer be used to open a session,
// while sessions already open carry on.
StandInServer::Bytes StandInServer::clubList(FrameReader& payload, const Session*) {
    const std::string token = payload.text16();
    const std::string userId = payload.text16();
    payload.text16();  // device id
    payload.text16();  // channel id
    const int failure = takeFailure(kClubList);
    if (failure >= 0) return resultOnly(kClubList, failure);
    Account* account = nullptr;
    for (Account& a : m_accounts) {
        if (a.record.userId == userId && a.record.partnerToken == token) account = &a;
    }
    // One test after all the reads is enough to catch a request that ended early, as the fields
    // are not acted on before it.
    if (payload.cut() || !account) return resultOnly(kClubList, kRefused);
    account->loginToken = randomKey();
    account->loginTime = uint32_t(std::time(nullptr));
    FrameBuilder reply(kClubList);
    reply.u8(0).u32(account->record.accountId).u32(account->loginTime).fixed(account->loginToken);
    reply.u16(uint32_t(account->clubs.size()));
    // The name goes behind a one-byte length, which is why createTeam limits names to
    // kShortTextBytes.
    for (const ClubState& c : account->clubs) reply.u32(c.club.id).text8(c.club.name).u32(c.club.order);
    return reply.frame();
}

StandInServer::Bytes StandInServer::session(FrameReader& payload, const Session*) {
    const std::string loginToken = payload.text(kKeyBytes);
    const uint32_t accountId = payload.u32();
    const uint32_t loginTime = payload.u32();
    payload.u8();  // login mode
    const uint32_t clubId = payload.u32();
    payload.text16();  // device id
    // A refusal keeps the shape of a success: the result, no team, and a key length of 0 with no
    // key after it.
    const auto refuse = [](int result) { return FrameBuilder(kSession).u8(uint32_t(result)).u8(0).u8(0).frame(); };
    const int failure = takeFailure(kSession);
    if (failure >= 0) return refuse(failure);
    Account* account = accountById(accountId);
    // The empty check keeps out an account that has not fetched its club list since the start: it
    // has no token yet, and an equally empty one must not match it. The time must also be the one
    // sent with that token.
    if (payload.cut() || !account || account->loginToken.empty() || account->loginToken != loginToken ||
        account->loginTime != loginTime) {
        return refuse(kBadLogin);
    }
    const ClubState* club = nullptr;
    for (const ClubState& c : account->clubs) {
        if (c.club.id == clubId) club = &c;
    }
    // Club id 0 is allowed and means that the account has no club yet; createTeam fills in the
    // session's id later.
    if (clubId != 0 && !club) return refuse(kBadLogin);
    const std::string key = randomKey();
    // Adds a key without removing the account's earlier ones, so several sessions of one account
    // can be open side by side.
    m_sessions[key] = {accountId, clubId};
    return FrameBuilder(kSession).u8(0).u8(club && club->club.hasTeam ? 1 : 0).u8(kKeyBytes).fixed(key).frame();
}

// Reads the whole request first, then checks in a fixed order that decides which code the client
// sees: request and account, existing team, players, name form, banned words, taken name. With
// both wrong colours and a taken name, the answer is kPlayersRefused. Nothing is changed until the
// last check has passed.
StandInServer::Bytes StandInServer::createTeam(FrameReader& payload, const Session* session) {
    const uint32_t accountId = payload.u32();
    const uint8_t logo = payload.u8();
    const std::string name = payload.text16();
    std::vector<Card> cards;
    bool slotsInOrder = true;
    for (int i = 0; i < kCardCount; ++i) {
        const uint16_t model = payload.u16();
        const uint8_t slot = payload.u8();
        const uint8_t colour = payload.u8();
        // Slots must arrive as 1 to 7 in that order: the first card (i = 0) needs slot 1, the last
        // (i = 6) slot 7.
        slotsInOrder = slotsInOrder && slot == i + 1;
        cards.push_back({model, colour});
    }
    payload.text16();  // device id
    const uint16_t trailer = payload.u16();
    const int failure = takeFailure(kCreateTeam);
    if (failure >= 0) return resultOnly(kCreateTeam, failure);

    Account* account = accountById(accountId);
    // The account in the request must be the session's own, so one login cannot create a team for
    // another account.
    if (payload.cut() || trailer != kCreateTrailer || !account || accountId != session->accountId) {
        return resultOnly(kCreateTeam, kOtherError);
    }
    ClubState* club = nullptr;
    for (ClubState& c : account->clubs) {
        if (c.club.id == session->clubId) club = &c;
    }
    // A club that exists without a team is filled in below under its own id; one that already has
    // a team is refused, so a repeated request cannot overwrite it.
    if (club && club->club.hasTeam) return resultOnly(kCreateTeam, kOtherError);

    std::vector<uint8_t> colours;
    for (const Card& card : cards) {
        colours.push_back(card.colour);
        // A model of 0 is no player, and goes through the same flag because the refusal code is
        // the same.
        if (card.model == 0) slotsInOrder = false;
    }
    // Sorting makes the comparison ignore which slot holds which colour: 2, 1, 3, 1, 2, 1, 1
    // becomes 1, 1, 1, 1, 2, 2, 3 and passes. It works on a separate list so that the cards keep
    // their slot order.
    std::sort(colours.begin(), colours.end());
    if (!slotsInOrder || colours != kFirstTeamColours) return resultOnly(kCreateTeam, kPlayersRefused);
    // A name is text the client shows and every later club list carries
    // behind a one-byte length: UTF-8, counted in characters, never longer
    // than that byte says.
    size_t characters = 0;
    // The order matters: utf8Characters fills in the count that the last test reads. Sixteen
    // characters of three bytes each make 48 bytes and pass, while a seventeenth is refused
    // although the bytes would still fit.
    if (name.empty() || name.size() > kShortTextBytes || !textcheck::utf8Characters(name, characters) ||
        characters > kMaxNameCharacters) {
        return resultOnly(kCreateTeam, kOtherError);
    }
    for (const std::string& word : m_bannedWords) {
        // Matches the word anywhere inside the name, byte for byte, so a different letter case is
        // not caught.
        if (name.find(word) != std::string::npos) return resultOnly(kCreateTeam, kNameBanned);
    }
    bool taken = std::find(m_takenNames.begin(), m_takenNames.end(), name) != m_takenNames.end();
    for (const Account& a : m_accounts) {
        // Only clubs with a team hold on to their name, and the search covers all accounts, not
        // just this one.
        for (const ClubState& c : a.clubs) taken = taken || (c.club.hasTeam && c.club.name == name);
    }
    if (taken) return resultOnly(kCreateTeam, kNameTaken);

    if (!club) {
        // A first club on this server.
        uint32_t next = 1;
        // Ids are unique across all accounts: with clubs 3 and 7 present the new one is 8.
        // Counting starts at 1 because 0 stands for no club.
        for (const Account& a : m_accounts) {
            for (const ClubState& c : a.clubs) next = std::max(next, c.club.id + 1);
        }
        ClubState fresh;
        fresh.club.id = next;
        account->clubs.push_back(std::move(fresh));
        // Taken after the push, which may move the whole vector and would leave an earlier pointer
        // dangling.
        club = &account->clubs.back();
        for (auto& [key, s] : m_sessions) {
            // The handler's session is const, so the stored one is found by its address and
            // updated there. Without this the session would stay at club 0, and a second create
            // request on it would add another club.
            if (&s == session) s.clubId = next;
        }
    }
    club->club.hasTeam = true;
    club->club.name = name;
    club->logo = logo;
    club->cards = cards;
    // Has to follow the assignment of the cards, which replaces the whole list along with any
    // numbers in it.
    numberCards(*club);
    // Makes answerGame save before replying; if that fails, the success returned below is
    // discarded and the client gets kOtherError.
    changed();
    return resultOnly(kCreateTeam, 0);
}
