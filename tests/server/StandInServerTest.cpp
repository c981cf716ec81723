/*
 * Drives a StandInServer over its gate and game ports and checks the answers in the client's own
 * records, along with the scenario parser that seeds it. A test builds a request with
 * FrameBuilder, sends it with exchange and reads the reply through decoded, checking for null.
 * Login is a chain: 62021 hands out a token, 10000 trades it for a session key, and the requests
 * that need a session start with that key. A server keeps its state through a test, so the order
 * of requests matters for energy, one-time failures and the created team.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameBuilder.h"
#include "Scenario.h"
#include "StandInServer.h"
#include "net/records/CardRecords.h"
#include "net/records/HomeRecords.h"
#include "net/records/LoginRecords.h"
#include "net/records/MatchRecords.h"
#include "net/records/ModeRecords.h"
#include "net/records/MSG_BASE.h"
#include "net/records/RawRecords.h"
#include "net/records/ReplyDecoder.h"
#include "StandInClient.h"

namespace {

using namespace standin_test;

// In a server line the name comes last and runs to the end, spaces included. The 0 in the club
// line means no team yet, which the creation tests need; the taken name and the banned word feed
// two of their refusals.
const char* const kWorld =
    "# one account, one club without a team\n"
    "server 1 4 11 一区\n"
    "server 2 5 22 二区 新 开\n"
    "account player-1 partner-token-1 100001\n"
    "club 5001 1 0 新球会\n"
    "taken 飞龙队\n"
    "banned 敏感\n";

class StandInServerTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can use server without
    // checking it.
    void SetUp() override {
        Scenario scenario;
        std::string error;
        ASSERT_TRUE(Scenario::parse(kWorld, scenario, error)) << error;
        server = std::make_unique<StandInServer>(std::move(scenario));
        ASSERT_TRUE(server->listening());
    }

    std::unique_ptr<MSG_LOGINCLUBLIST> clubList(const std::string& token = "partner-token-1") {
        const Bytes request =
            FrameBuilder(62021).text16(token).text16("player-1").text16("device-1").text16("channel-3").frame();
        return decoded<MSG_LOGINCLUBLIST>(exchange(server->gamePort(), request), 62021);
    }
    // The user id and login time are echoed from the club list. Token and club are separate
    // arguments so that a test can spoil one and keep the rest right.
    Bytes sessionRequest(const MSG_LOGINCLUBLIST& clubs, const std::string& token, uint32_t club = 5001) {
        return FrameBuilder(10000).fixed(token).u32(clubs.iUserId).u32(clubs.iLoginTime).u8(1).u32(club)
            .text16("device-1").frame();
    }
    // A logged-in session: the key of a validated login.
    std::string login() {
        auto clubs = clubList();
        if (!clubs) return "";
        auto session = decoded<MSG_VALTOKEN>(exchange(server->gamePort(), sessionRequest(*clubs, clubs->sToken)), 10000);
        return session ? session->sKey : "";
    }
    struct Card {
        unsigned model, slot, colour;
    };
    // A team the server accepts: slots 1 to 7 in order, a model on each card and a single card of
    // colour 3. The refusal cases copy it and break one of these points.
    static std::vector<Card> firstTeam() {
        return {{101, 1, 3}, {202, 2, 2}, {203, 3, 2}, {304, 4, 1}, {305, 5, 1}, {351, 6, 1}, {352, 7, 1}};
    }
    // The cards go out without a count before them, four bytes each. The default trailer and
    // account are the ones the server accepts, and 17 is the logo checked later in the club's
    // state.
    static Bytes createRequest(const std::string& key, const std::string& name, const std::vector<Card>& cards,
                               unsigned trailer = 2, uint32_t account = 100001) {
        FrameBuilder f(10003);
        f.fixed(key).u32(account).u8(17).text16(name);
        for (const Card& c : cards) f.u16(c.model).u8(c.slot).u8(c.colour);
        return f.text16("device-1").u16(trailer).frame();
    }
    // -1 keeps a missing answer apart from result 0 and the refusal codes.
    int createResult(const Bytes& request) {
        auto result = decoded<MSG_VALIDATE_RESPONSE>(exchange(server->gamePort(), request), 10003);
        return result ? result->getValidate() : -1;
    }

    std::unique_ptr<StandInServer> server;
};

TEST(ScenarioTest, ReadsItsFactsAndNamesTheLineItCannotRead) {
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(Scenario::parse(kWorld, scenario, error)) << error;
    ASSERT_EQ(scenario.servers.size(), 2u);
    EXPECT_EQ(scenario.servers[1].name, "二区 新 开");
    EXPECT_EQ(scenario.servers[1].state, 5);
    ASSERT_EQ(scenario.accounts.size(), 1u);
    ASSERT_EQ(scenario.accounts[0].clubs.size(), 1u);
    EXPECT_FALSE(scenario.accounts[0].clubs[0].hasTeam);

    const struct {
        const char* text;
        const char* line;
    } bad[] = {
        {"server 1 4 11\n", "line 1"},                               // no name
        {"server 70000 4 11 x\n", "line 1"},                         // id past 16 bits
        {"# fine\nclub 1 1 0 x\n", "line 2"},                        // a club before any account
        {"account a b 12x\n", "line 1"},                             // not a number
        {"fail 10003\n", "line 1"},                                  // no result
        {"fail 10003 256\n", "line 1"},                              // past a byte
        {"account a b 1\nclub 1 1 2 x\n", "line 2"},                 // has-team is 0 or 1
        {"bogus 1\n", "line 1"},
        {"account a b 1\nrole 1 0 30 100 5000 6\n", "line 2"},     // a standing before any club
        {"account a b 1\nclub 1 1 1 x\nrole 1 0 30 100 5000\n", "line 3"},  // no guide byte
        {"account a b 1\nclub 1 1 1 x\ncard 70000 1\n", "line 3"},          // model past 16 bits
    };
    for (const auto& row : bad) {
        SCOPED_TRACE(row.text);
        EXPECT_FALSE(Scenario::parse(row.text, scenario, error));
        EXPECT_NE(error.find(row.line), std::string::npos) << error;
    }
}

TEST_F(StandInServerTest, TheLoginRoadAnswersInTheClientsLayouts) {
    // The server list comes from the gate port and names the game port, where the rest of the
    // login goes.
    auto list = decoded<MSG_SERVER_LIST>(exchange(server->gatePort(), FrameBuilder(60005).u16(10200).frame()), 60005);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->arrServer.size(), 2u);
    EXPECT_EQ(list->arrServer[0].iServerId, 1);
    EXPECT_EQ(list->arrServer[0].sName, "一区");
    EXPECT_EQ(list->arrServer[0].sAddress, "127.0.0.1");
    EXPECT_EQ(list->arrServer[0].iPort, server->gamePort());
    EXPECT_EQ(list->arrServer[0].iLoginId, 11u);
    EXPECT_EQ(list->arrServer[0].iState, 4);
    EXPECT_EQ(list->arrServer[1].iState, 5);

    // Not the account's partner token: refused.
    auto refused = clubList("someone-else");
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->iResult, 1);

    auto clubs = clubList();
    ASSERT_NE(clubs, nullptr);
    EXPECT_EQ(clubs->iResult, 0);
    EXPECT_EQ(clubs->iUserId, 100001u);
    EXPECT_EQ(clubs->sToken.size(), 32u);
    ASSERT_EQ(clubs->arrClub.size(), 1u);
    EXPECT_EQ(clubs->arrClub[0].iClubId, 5001u);
    EXPECT_EQ(clubs->arrClub[0].sName, "新球会");

    // The session needs the login token just handed out, and a club of the account.
    std::string forged = clubs->sToken;
    // Changes one character for certain: an 'a' becomes 'b', anything else becomes 'a'. The length
    // stays right, so only the content can be refused.
    forged[0] = forged[0] == 'a' ? 'b' : 'a';
    for (const Bytes& request : {sessionRequest(*clubs, forged), sessionRequest(*clubs, clubs->sToken, 9999)}) {
        auto session = decoded<MSG_VALTOKEN>(exchange(server->gamePort(), request), 10000);
        ASSERT_NE(session, nullptr);
        EXPECT_EQ(session->iResult, 2);
    }
    // The same token still opens a session after the two refusals, so a refused try does not use
    // it up.
    auto session = decoded<MSG_VALTOKEN>(exchange(server->gamePort(), sessionRequest(*clubs, clubs->sToken)), 10000);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->iResult, 0);
    EXPECT_EQ(session->bHasTeam, 0);
    ASSERT_EQ(session->sKey.size(), 32u);

    // With the key, the team is created; the next session has a team.
    EXPECT_EQ(createResult(createRequest(session->sKey, "王者之队", firstTeam())), 0);
    StandInServer::ClubState club;
    ASSERT_TRUE(server->findClub(100001, 5001, club));
    EXPECT_TRUE(club.club.hasTeam);
    EXPECT_EQ(club.club.name, "王者之队");
    EXPECT_EQ(club.logo, 17);
    ASSERT_EQ(club.cards.size(), 7u);
    EXPECT_EQ(club.cards[0].model, 101);
    EXPECT_EQ(club.cards[0].colour, 3);
    auto again = clubList();
    ASSERT_NE(again, nullptr);
    auto second = decoded<MSG_VALTOKEN>(exchange(server->gamePort(), sessionRequest(*again, again->sToken)), 10000);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->bHasTeam, 1);
    // Both sessions are for the same account and club, yet a new login must bring a key of its
    // own.
    EXPECT_NE(second->sKey, session->sKey);
}

TEST_F(StandInServerTest, TheHubsRecordsDescribeTheCreatedClub) {
    const std::string key = login();
    ASSERT_EQ(createResult(createRequest(key, "王者之队", firstTeam())), 0);
    const auto ask = [&](int id) { return exchange(server->gamePort(), FrameBuilder(uint16_t(id)).fixed(key).frame()); };

    auto cooldown = decoded<MSG_VALIDATE_RESPONSE>(ask(55030), 55030);
    ASSERT_NE(cooldown, nullptr);
    EXPECT_EQ(cooldown->getValidate(), 0);

    auto role = decoded<MSG_ROLEINFO_RESPONSE>(ask(11000), 11000);
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->sName, "王者之队");
    // The world has no role line, so the created club must show the defaults of Scenario::Role.
    // Reading them from the type keeps the test right when the defaults change.
    const Scenario::Role seeded;
    EXPECT_EQ(role->iLevel, seeded.level);
    EXPECT_EQ(role->iEnergy, seeded.energy);
    EXPECT_EQ(role->iDiamond, seeded.diamonds);
    EXPECT_EQ(role->iMoney, seeded.coins);
    EXPECT_EQ(role->iRoleValue3, seeded.guide);
    EXPECT_LE(role->iRoleValue5, 300);

    auto career = decoded<MSG_CAREERPLAYER_INFO>(
        exchange(server->gamePort(), FrameBuilder(20018).fixed(key).u32(0).frame()), 20018);
    ASSERT_NE(career, nullptr);
    EXPECT_EQ(career->cardId, 0u);

    auto cards = decoded<MSG_CARDINFO_LIST>(ask(11001), 11001);
    ASSERT_NE(cards, nullptr);
    ASSERT_EQ(cards->arrCard.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cards->arrCard[i].modelId, firstTeam()[i].model);
        EXPECT_EQ(cards->arrCard[i].color, firstTeam()[i].colour);
        EXPECT_EQ(cards->arrCard[i].bUsed, i + 1);  // five starters, two on the bench
        // The id is the club id times 100 plus the place: 500101 for the first card, 500107 for
        // the seventh.
        EXPECT_EQ(cards->arrCard[i].cardId, 5001u * 100 + i + 1);
    }

    auto trainers = decoded<MSG_TRAINER_LIST>(ask(23000), 23000);
    ASSERT_NE(trainers, nullptr);
    EXPECT_NE(trainers->iAttackTacticId, 0);
    EXPECT_NE(trainers->iDefendTacticId, 0);

    auto unread = decoded<MSG_UNREADMAIL_RESPONSE>(ask(32000), 32000);
    ASSERT_NE(unread, nullptr);

    // The server time is read by the hub from the bytes: two u32 and a u8.
    const Bytes time = ask(51048);
    // Four bytes of frame head, then 4 + 4 + 1 of payload. The first u32 therefore starts at
    // offset 4, high byte first.
    ASSERT_EQ(time.size(), 4u + 9u);
    const uint32_t now = uint32_t(time[4]) << 24 | uint32_t(time[5]) << 16 | uint32_t(time[6]) << 8 | time[7];
    EXPECT_GT(now, 1600000000u);

    auto news = decoded<MSG_HOMEINFO_LIST>(ask(33000), 33000);
    ASSERT_NE(news, nullptr);
}

TEST(StandInScenarioTest, ASeededClubsStandingAndCardsAreWhatTheHubReads) {
    Scenario scenario;
    std::string error;
    // The role line gives level 12, iRoleValue1 3400, energy 55, diamonds 880, coins 123456 and
    // guide byte 9. The six values all differ, so swapped fields would show.
    ASSERT_TRUE(Scenario::parse("server 1 4 11 一区\n"
                                "account player-1 partner-token-1 100001\n"
                                "club 5001 1 1 老球会\n"
                                "role 12 3400 55 880 123456 9\n"
                                "card 101 3\ncard 202 2\n"
                                "fail 55030 7\n",
                                scenario, error))
        << error;
    StandInServer server(std::move(scenario));
    const Bytes clubs =
        exchange(server.gamePort(), FrameBuilder(62021).text16("partner-token-1").text16("player-1").text16("d")
                                        .text16("c").frame());
    auto list = decoded<MSG_LOGINCLUBLIST>(clubs, 62021);
    ASSERT_NE(list, nullptr);
    auto session = decoded<MSG_VALTOKEN>(
        exchange(server.gamePort(), FrameBuilder(10000).fixed(list->sToken).u32(list->iUserId)
                                        .u32(list->iLoginTime).u8(1).u32(5001).text16("d").frame()),
        10000);
    ASSERT_NE(session, nullptr);
    ASSERT_EQ(session->bHasTeam, 1);
    const auto ask = [&](int id) {
        return exchange(server.gamePort(), FrameBuilder(uint16_t(id)).fixed(session->sKey).frame());
    };

    auto role = decoded<MSG_ROLEINFO_RESPONSE>(ask(11000), 11000);
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->sName, "老球会");
    EXPECT_EQ(role->iLevel, 12);
    EXPECT_EQ(role->iRoleValue1, 3400u);
    EXPECT_EQ(role->iEnergy, 55);
    EXPECT_EQ(role->iDiamond, 880);
    EXPECT_EQ(role->iMoney, 123456);
    EXPECT_EQ(role->iRoleValue3, 9);

    // The failure flag holds for the hub's requests too: refused once, then answered.
    for (int expected : {7, 0}) {
        auto cooldown = decoded<MSG_VALIDATE_RESPONSE>(ask(55030), 55030);
        ASSERT_NE(cooldown, nullptr);
        EXPECT_EQ(cooldown->getValidate(), expected);
    }
    auto cards = decoded<MSG_CARDINFO_LIST>(ask(11001), 11001);
    ASSERT_NE(cards, nullptr);
    ASSERT_EQ(cards->arrCard.size(), 2u);
    EXPECT_EQ(cards->arrCard[1].modelId, 202);
    EXPECT_EQ(cards->arrCard[1].bUsed, 2);
}

// Six cards give five starters and a sixth man, and energy 12 pays for two matches at 5 each. The
// extra lines come last; the tests use them for a failure or another seed.
std::unique_ptr<StandInServer> challengeServer(const std::string& extra = "") {
    Scenario scenario;
    std::string error;
    EXPECT_TRUE(Scenario::parse("server 1 4 11 一区\n"
                                "account player-1 partner-token-1 100001\n"
                                "club 5001 1 1 老球会\n"
                                "role 3 500 12 100 1000 9\n"
                                "card 101 3\ncard 202 2\ncard 203 2\ncard 304 1\ncard 305 1\ncard 351 1\n" +
                                    extra,
                                scenario, error))
        << error;
    return std::make_unique<StandInServer>(std::move(scenario));
}

// The club is sent as an offset from 1000000: club 1 goes out as 1000001, and 0 gives an id just
// below the first club's.
Bytes matchRequest(const std::string& key, uint32_t club, int id = 41000) {
    return FrameBuilder(uint16_t(id)).fixed(key).u32(1000000 + club).frame();
}

TEST(StandInChallengeTest, AMatchIsAValidReportWhoseScoreDecidesTheStars) {
    auto server = challengeServer();
    const std::string key = loginSeeded(*server);
    ASSERT_EQ(key.size(), 32u);
    auto list = decoded<MSG_TEAMLIST_RESPONSE>(
        exchange(server->gamePort(), FrameBuilder(41001).fixed(key).frame()), 41001);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->iNum, 1);
    EXPECT_EQ(list->arrStar[0], 0);
    auto chests = decoded<MSG_ACTIVITY_INFO>(
        exchange(server->gamePort(), FrameBuilder(52000).fixed(key).u32(0).frame()), 52000);
    ASSERT_NE(chests, nullptr);
    EXPECT_EQ(chests->iNum, 8);

    // The raw frame is kept because the replay checks at the end compare it byte for byte.
    const Bytes frame = exchange(server->gamePort(), matchRequest(key, 1));
    auto report = decoded<MSG_GAMEINFO_RESPONSE_LIST>(frame, 41000);
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isValid());
    EXPECT_EQ(report->sAwayName, "老球会");
    // The seeded club's own cards stand on the away side of the report.
    ASSERT_EQ(report->arrAwayCard.size(), 6u);
    EXPECT_EQ(report->arrAwayCard[0].modelId, 101);
    ASSERT_EQ(report->arrMatter.size(), 4u);

    // The score the replay counts: made shots, three points for mode 29.
    int first = 0, second = 0, seconds = 0;
    int substitutions = 0;
    for (const auto& period : report->arrMatter) {
        ASSERT_GT(period.arrGameInfo.size(), 0u);
        // Both variables start afresh with each period, so a second attack cannot open one. The 2
        // is never compared, since previousSide is read only after a play has set it.
        uint8_t previousSide = 2;
        bool rebounded = false;
        for (const auto& p : period.arrGameInfo) {
            seconds += p.iTime;
            EXPECT_LE(p.iResult, 4);
            EXPECT_NE(p.iPlayArg2, 3);  // a blocked shot is a result, not a mode
            // A second attack follows its own side's offensive rebound, and only that.
            EXPECT_EQ(p.iPlayType == 2, rebounded);
            if (rebounded) { EXPECT_EQ(p.iAttackSide, previousSide); }
            // Results 1 and 2 are misses, and a rebounder below 5 belongs to the attacking side. A
            // result of 1 with iExtraPlayer 3 thus demands a next play of type 2 by the same side;
            // from 5 up, no second attack may follow.
            rebounded = (p.iResult == 1 || p.iResult == 2) && p.iExtraPlayer < 5;
            // Only result 0 scores: 3 points for mode 29 and 2 for another, added to first for
            // side 1 and to second otherwise.
            if (p.iResult == 0) (p.iAttackSide == 1 ? first : second) += p.iPlayArg2 == 29 ? 3 : 2;
            // A rebounder only after a miss.
            EXPECT_EQ(p.iExtraPlayer != MSG_GAMEINFO_RESPONSE::kNobody, p.iResult == 1 || p.iResult == 2);
            substitutions += p.iAwayTurnNum + p.iHomeTurnNum;
            previousSide = p.iAttackSide;
        }
    }
    // The plays must fill four periods of 720 seconds exactly, 2880 in all.
    EXPECT_EQ(seconds, 4 * 720);
    EXPECT_EQ(substitutions, 2);  // each side's sixth man comes in once

    // The server's view after the match agrees with the report.
    auto role = decoded<MSG_ROLEINFO_RESPONSE>(
        exchange(server->gamePort(), FrameBuilder(11000).fixed(key).frame()), 11000);
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->iEnergy, 12 - 5);
    // The awards in the report are new totals and not gains: iAward1 equals the value read after
    // the match and lies above the seeded 500.
    EXPECT_EQ(role->iRoleValue1, report->iAward1);
    EXPECT_EQ(uint32_t(role->iMoney), report->iAward2);
    EXPECT_GT(report->iAward1, 500u);
    list = decoded<MSG_TEAMLIST_RESPONSE>(exchange(server->gamePort(), FrameBuilder(41001).fixed(key).frame()), 41001);
    ASSERT_NE(list, nullptr);
    const int margin = first - second;
    // A margin of 9 gives one star, 10 gives two and 15 gives three; a draw or a loss gives none.
    // One star is enough to open the second club.
    const int stars = margin < 1 ? 0 : margin < 10 ? 1 : margin < 15 ? 2 : 3;
    EXPECT_EQ(list->arrStar[0], stars) << first << ":" << second;
    EXPECT_EQ(list->iNum, stars > 0 ? 2 : 1);

    // The same seed plays the same match.
    auto again = challengeServer();
    const std::string otherKey = loginSeeded(*again);
    const Bytes replay = exchange(again->gamePort(), matchRequest(otherKey, 1));
    EXPECT_EQ(replay, frame);
    auto reseeded = challengeServer("seed 99\n");
    EXPECT_NE(exchange(reseeded->gamePort(), matchRequest(loginSeeded(*reseeded), 1)), frame);
}

TEST(StandInChallengeTest, AMatchIsRefusedWithTheMapsCodes) {
    auto server = challengeServer("fail 41000 9\n");
    const std::string key = loginSeeded(*server);
    // The rows share one server and its 12 energy, so their order counts. The one-time failure
    // must meet the first request, the refusals cost nothing, and the two matches take the energy
    // from 12 to 7 to 2, too little for the last row. A code of -1 means that a match report is
    // expected.
    const struct {
        const char* what;
        Bytes request;
        int code;
    } rows[] = {
        {"the scenario's refusal", matchRequest(key, 1), 9},
        {"a club not open yet", matchRequest(key, 2), 1},
        {"no club", matchRequest(key, 0), 1},
        {"a cut request", FrameBuilder(41000).fixed(key).u16(1).frame(), 1},
        {"energy for two matches", matchRequest(key, 1), -1},
        {"the guide's match, answered as 41000", matchRequest(key, 1, 12000), -1},
        {"energy short", matchRequest(key, 1), 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const Bytes reply = exchange(server->gamePort(), row.request);
        // A report and a refusal both come under id 41000 in different layouts, so the expected
        // code picks the record to decode.
        if (row.code < 0) {
            auto report = decoded<MSG_GAMEINFO_RESPONSE_LIST>(reply, 41000);
            ASSERT_NE(report, nullptr);
            EXPECT_TRUE(report->isValid());
        } else {
            auto refused = decoded<MSG_VALIDATE_RESPONSE>(reply, 41000);
            ASSERT_NE(refused, nullptr);
            EXPECT_EQ(refused->getValidate(), row.code);
        }
    }
    auto role = decoded<MSG_ROLEINFO_RESPONSE>(
        exchange(server->gamePort(), FrameBuilder(11000).fixed(key).frame()), 11000);
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->iEnergy, 2);
}

TEST_F(StandInServerTest, AKeyTheServerDidNotHandOutIsAnsweredWith10100) {
    const std::string key = login();
    ASSERT_EQ(key.size(), 32u);
    std::string wrong = key;
    // Changing one character keeps the length at 32, so this key fails by its content alone;
    // "short" below covers a key cut off early.
    wrong[31] = wrong[31] == 'x' ? 'y' : 'x';
    for (const Bytes& request : {createRequest(wrong, "王者之队", firstTeam()), FrameBuilder(10003).fixed("short").frame()}) {
        // The refusal comes under id 10100 and not under the request's 10003, so createResult
        // would not see it.
        auto invalid = decoded<MSG_VALIDATE_RESPONSE>(exchange(server->gamePort(), request), 10100);
        ASSERT_NE(invalid, nullptr);
        EXPECT_EQ(invalid->getValidate(), 1);
    }
    StandInServer::ClubState club;
    ASSERT_TRUE(server->findClub(100001, 5001, club));
    EXPECT_FALSE(club.club.hasTeam);
}

TEST_F(StandInServerTest, ACreationIsRefusedWithTheCodeOfItsFault) {
    const std::string key = login();
    std::vector<Card> twoStars = firstTeam();
    twoStars[1].colour = 3;
    std::vector<Card> slotsSwapped = firstTeam();
    // The slots 1 to 7 are all still there; only the order of the last two is wrong.
    std::swap(slotsSwapped[5].slot, slotsSwapped[6].slot);
    std::vector<Card> noModel = firstTeam();
    noModel[2].model = 0;
    // Code 1 is a name in use, 2 a fault in the cards, 3 a banned word, and 4 covers the rest,
    // such as a malformed name. The refusals leave the club without a team, so the valid creation
    // near the end can still succeed, and the last row needs it done.
    const struct {
        const char* what;
        Bytes request;
        int result;
    } rows[] = {
        {"a name in use", createRequest(key, "飞龙队", firstTeam()), 1},
        {"two star players", createRequest(key, "王者之队", twoStars), 2},
        {"slots out of order", createRequest(key, "王者之队", slotsSwapped), 2},
        {"a card without a model", createRequest(key, "王者之队", noModel), 2},
        {"a banned word", createRequest(key, "敏感球队", firstTeam()), 3},
        {"no name", createRequest(key, "", firstTeam()), 4},
        {"one character and 300 continuation bytes", createRequest(key, "A" + std::string(300, '\x80'), firstTeam()),
         4},
        {"an overlong form", createRequest(key, "王\xC0\xAF", firstTeam()), 4},
        {"a surrogate", createRequest(key, "王\xED\xA0\x80", firstTeam()), 4},
        {"a cut character", createRequest(key, "王者\xE4\xB9", firstTeam()), 4},
        {"a stray continuation byte", createRequest(key, "\xB9王者", firstTeam()), 4},
        {"past U+10FFFF", createRequest(key, "王\xF4\x90\x80\x80", firstTeam()), 4},
        {"seventeen characters", createRequest(key, "王者之队王者之队王者之队王者之队王", firstTeam()), 4},
        {"another account", createRequest(key, "王者之队", firstTeam(), 2, 100002), 4},
        {"a wrong trailer", createRequest(key, "王者之队", firstTeam(), 3), 4},
        {"a cut request", FrameBuilder(10003).fixed(key).u32(100001).u8(17).frame(), 4},
        {"created with sixteen characters, four of four bytes",
         createRequest(key, "王者之队王者之队王者之队\xF0\x9F\x8F\x80\xF0\x9F\x8F\x80\xF0\x9F\x8F\x80\xF0\x9F\x8F\x80",
                       firstTeam()),
         0},
        {"created twice", createRequest(key, "王者之二", firstTeam()), 4},
    };
    // The name limit counts characters and not bytes: twelve of three bytes and four of four bytes
    // make 16 characters in 52 bytes and pass, while 17 characters in 51 bytes do not. Malformed
    // UTF-8 is refused even when short: C0 AF is a two-byte '/', ED A0 80 is U+D800 and F4 90 80
    // 80 is U+110000.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(createResult(row.request), row.result);
    }
}

TEST(StandInScenarioTest, AFailureFlagRefusesTheNextRequestOfItsIdOnce) {
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(Scenario::parse(std::string(kWorld) + "fail 62021 1\n", scenario, error)) << error;
    StandInServer server(std::move(scenario));
    // The request is right in both rounds, so the 1 can only come from the scenario's line. A
    // login before the loop would use up the flag.
    const Bytes request =
        FrameBuilder(62021).text16("partner-token-1").text16("player-1").text16("d").text16("c").frame();
    for (int expected : {1, 0}) {
        auto clubs = decoded<MSG_LOGINCLUBLIST>(exchange(server.gamePort(), request), 62021);
        ASSERT_NE(clubs, nullptr);
        EXPECT_EQ(clubs->iResult, expected);
    }
}

TEST_F(StandInServerTest, FramesItCannotTrustAreClosedWithoutAnAnswer) {
    const std::string key = login();
    // A frame starts with its length, and its head takes four bytes. The first row claims 3, less
    // than the head itself; the third claims 40 and brings 6, the head and one u16.
    const Bytes rows[] = {
        {0x00, 0x03, 0x27},                            // a head shorter than a frame's head
        FrameBuilder(60005).u16(1).frameWithHead(13000),  // past the frame limit
        FrameBuilder(60005).u16(1).frameWithHead(40),     // longer than what comes
        FrameBuilder(2).fixed(key).frame(),            // an id no one answers
    };
    for (const Bytes& request : rows) EXPECT_TRUE(exchange(server->gamePort(), request).empty());
    // 62021 is answered on the game port; the gate closes it without a reply.
    EXPECT_TRUE(exchange(server->gatePort(), FrameBuilder(62021).frame()).empty());
}

TEST(StandInRecoveryTest, ForgottenSessionsAndDroppedRequestsAreWhatTheClientMeetsAfterARestart) {
    auto server = challengeServer();
    const std::string key = loginSeeded(*server);
    ASSERT_EQ(key.size(), 32u);
    // The same bytes are sent four times below, so the different outcomes come from the server's
    // state and not from the request.
    const Bytes roleRequest = FrameBuilder(11000).fixed(key).frame();
    ASSERT_NE(decoded<MSG_ROLEINFO_RESPONSE>(exchange(server->gamePort(), roleRequest), 11000), nullptr);

    // A dropped request is read and left unanswered once; the next is answered.
    server->dropNext(11000);
    EXPECT_TRUE(exchange(server->gamePort(), roleRequest).empty());
    EXPECT_NE(decoded<MSG_ROLEINFO_RESPONSE>(exchange(server->gamePort(), roleRequest), 11000), nullptr);
    server->dropNext(60005);
    EXPECT_TRUE(exchange(server->gatePort(), FrameBuilder(60005).frame()).empty());
    EXPECT_FALSE(exchange(server->gatePort(), FrameBuilder(60005).frame()).empty());

    server->forgetSessions();
    // The key worked a moment ago; once forgotten, it gets the same 10100 as a key that was never
    // handed out.
    auto invalid = decoded<MSG_VALIDATE_RESPONSE>(exchange(server->gamePort(), roleRequest), 10100);
    ASSERT_NE(invalid, nullptr);
    EXPECT_EQ(invalid->getValidate(), 1);
    // A new login is served again.
    EXPECT_EQ(loginSeeded(*server).size(), 32u);
}

}  // namespace
