// The stand-in server's career state: the scenario lines, what the role
// record, the career player, the card lists, the experience refresh and the
// career move carry of it, and what its snapshot keeps.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "FrameBuilder.h"
#include "Scenario.h"
#include "SnapshotFile.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "TempDir.h"
#include "net/FrameReader.h"
#include "net/records/CardRecords.h"
#include "net/records/MSG_BASE.h"
#include "net/records/HomeRecords.h"
#include "net/records/RawRecords.h"

namespace {

using namespace standin_test;

// The tests start a server from scenario text or from a snapshot, log in, send framed requests to
// its game port and decode the replies with the client's own record classes. loginSeeded()
// supplies the key that each later request has to carry. What the server stores is checked
// separately through findClub() or by loading the snapshot file. The parsers for both text formats
// are also tested directly, with malformed lines next to valid ones.
constexpr uint32_t kAccount = 100001;
constexpr uint32_t kClub = 5001;
const std::string kWorld =
    "server 1 4 11 一区\naccount player-1 partner-token-1 100001\nclub 5001 1 1 老球会\ncard 101 1\ncard 102 1\n";
// The career line gives club, model, color, level, experience, the in-career flag, the guide step,
// the look and the name. The last number of a careercard line is its slot, with 0 for a card that
// is not placed.
const std::string kCareer =
    "career 5001 3002 3 12 4500 1 9 [1,2,3,4,5,6,7,8,9,10,11,24,10,] 小飞侠\n"
    "careercard 5001 201 4 20 1\n"
    "careercard 5001 202 2 5 0\n";

// EXPECT is used because a function that returns a value cannot use ASSERT. After a parse error
// the test is marked as failed but carries on with whatever was parsed.
Scenario world(const std::string& extra) {
    Scenario scenario;
    std::string error;
    EXPECT_TRUE(Scenario::parse(kWorld + extra, scenario, error)) << error;
    return scenario;
}

// Returns a copy, so a test has to call it again after a request to see the new state. For an
// unknown club the expectation fails and an empty state comes back.
StandInServer::ClubState club(const StandInServer& server) {
    StandInServer::ClubState state;
    EXPECT_TRUE(server.findClub(kAccount, kClub, state));
    return state;
}

// The session key comes first in the payload, followed by the bytes of the request itself.
Bytes request(StandInServer& server, const std::string& key, int id, const Bytes& after = {}) {
    FrameBuilder frame{uint16_t(id)};
    frame.fixed(key);
    for (uint8_t b : after) frame.u8(b);
    return exchange(server.gamePort(), frame.frame());
}

// The status byte a plain reply starts with.
int statusOf(const Bytes& frame, int id) {
    // A reply that does not decode gives -1, which no status byte can equal, so a broken reply
    // cannot pass for a refusal.
    auto reply = decoded<MSG_BASE>(frame, id);
    if (!reply) return -1;
    FrameReader reader = FrameReader::payload(reply->data->getBuffer(), reply->getMsLength());
    return reader.u8();
}

int moveResult(StandInServer& server, const std::string& key, uint8_t toCareer) {
    // The single payload byte is the wanted state: 1 for career, 0 for the club. As in statusOf(),
    // -1 stands for a reply that did not decode.
    auto reply = decoded<MSG_VALIDATE_RESPONSE>(request(server, key, StandInServer::kCareerMove, {toCareer}),
                                                StandInServer::kCareerMove);
    return reply ? reply->getValidate() : -1;
}

TEST(StandInCareerTest, ScenarioLinesNameTheirClubAndAreCheckedFieldByField) {
    Scenario scenario = world(kCareer);
    const Scenario::Career& career = scenario.accounts[0].clubs[0].career;
    EXPECT_TRUE(career.hasPlayer());
    EXPECT_EQ(career.model, 3002);
    EXPECT_EQ(career.level, 12);
    EXPECT_EQ(career.experience, 4500u);
    EXPECT_TRUE(career.inCareer);
    EXPECT_EQ(career.guideStep, 9);
    EXPECT_EQ(career.look, "[1,2,3,4,5,6,7,8,9,10,11,24,10,]");
    EXPECT_EQ(career.name, "小飞侠");
    ASSERT_EQ(career.cards.size(), 2u);
    EXPECT_EQ(career.cards[0].slot, 1);

    // Each line is parsed on its own after the valid world, so the error must come from that line.
    const char* bad[] = {
        "career 9999 3002 3 12 4500 1 9 [1,] 某人\n",   // no such club
        "career 5001 3002 3 12 4500 2 9 [1,] 某人\n",   // in career is 0 or 1
        "career 5001 3002 3 12 4500 1 9 [1,]\n",        // no name
        "careercard 5001 201 4 20 6\n",                 // slots are 0-5
        "careercard 9999 201 4 20 1\n",
        "careercard 5001 201 4 20\n",
    };
    for (const char* line : bad) {
        Scenario out;
        std::string error;
        EXPECT_FALSE(Scenario::parse(kWorld + line, out, error)) << line;
        EXPECT_NE(error.find("line 6"), std::string::npos) << error;
    }
    // A club without a career line has no career player.
    EXPECT_FALSE(world("").accounts[0].clubs[0].career.hasPlayer());
}

// What the hub's load chain reads of the career state, decoded as the client decodes it.
TEST(StandInCareerTest, TheLoadChainsRecordsCarryTheCareerState) {
    StandInServer server(world(kCareer));
    const std::string key = loginSeeded(server);
    ASSERT_FALSE(key.empty());
    // The same id has to turn up in the role record, the career player and both card lists; it is
    // what ties these records together.
    const uint32_t playerId = StandInServer::careerPlayerId(club(server));
    EXPECT_NE(playerId, 0u);

    auto role = decoded<MSG_ROLEINFO_RESPONSE>(request(server, key, StandInServer::kRoleInfo), 11000);
    ASSERT_TRUE(role);
    EXPECT_EQ(role->iRoleValue22, playerId);
    EXPECT_EQ(role->iCareerModel, 1);
    EXPECT_EQ(role->iCareerHelpStep, 9);

    auto player = decoded<MSG_CAREERPLAYER_INFO>(request(server, key, StandInServer::kCareerPlayer, {0, 0, 0, 0}), 20018);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->cardId, playerId);
    EXPECT_EQ(player->modelId, 3002);
    EXPECT_EQ(player->color, 3);
    EXPECT_EQ(player->iLevel, 12);
    EXPECT_DOUBLE_EQ(player->exp, 4500);
    EXPECT_EQ(player->sLook, "[1,2,3,4,5,6,7,8,9,10,11,24,10,]");
    EXPECT_EQ(player->sName, "小飞侠");

    // Every card, the career player's own last.
    auto all = decoded<MSG_CARDINFO_LIST>(request(server, key, StandInServer::kAllCards), 20000);
    ASSERT_TRUE(all);
    // The size is asserted, and the career card checked for null, before either is used.
    ASSERT_EQ(all->arrCard.size(), 3u);
    ASSERT_NE(all->getCareerCard(), nullptr);
    EXPECT_EQ(all->getCareerCard()->cardId, playerId);
    EXPECT_EQ(all->getCareerCard()->iLevel, 12);

    // The career cards: his own at his position, then the career lineup's.
    auto career = decoded<MSG_CARDINFO_LIST>(request(server, key, StandInServer::kCareerCards), 55036);
    ASSERT_TRUE(career);
    ASSERT_EQ(career->arrCard.size(), 3u);
    EXPECT_EQ(career->arrCard[0].cardId, playerId);
    // The player's own card reports position 2, which goes with model 3002. The other two report
    // the slots from their scenario lines, 1 and 0.
    EXPECT_EQ(career->arrCard[0].iCareerUsed, 2);
    EXPECT_EQ(career->arrCard[1].modelId, 201);
    EXPECT_EQ(career->arrCard[1].iCareerUsed, 1);
    EXPECT_EQ(career->arrCard[2].iCareerUsed, 0);
    // The careercard lines give no ids, so the server has to hand out distinct ones.
    EXPECT_NE(career->arrCard[1].cardId, career->arrCard[2].cardId);

    // A club without a career player: none anywhere.
    StandInServer plain(world(""));
    const std::string plainKey = loginSeeded(plain);
    role = decoded<MSG_ROLEINFO_RESPONSE>(request(plain, plainKey, StandInServer::kRoleInfo), 11000);
    ASSERT_TRUE(role);
    EXPECT_EQ(role->iRoleValue22, 0u);
    EXPECT_EQ(role->iCareerModel, 0);
    player = decoded<MSG_CAREERPLAYER_INFO>(request(plain, plainKey, StandInServer::kCareerPlayer, {0, 0, 0, 0}), 20018);
    ASSERT_TRUE(player);
    // The reply still arrives and decodes; its emptiness is what tells the client that there is no
    // career player.
    EXPECT_TRUE(player->isEmpty());
    all = decoded<MSG_CARDINFO_LIST>(request(plain, plainKey, StandInServer::kAllCards), 20000);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->getCareerCard(), nullptr);
    career = decoded<MSG_CARDINFO_LIST>(request(plain, plainKey, StandInServer::kCareerCards), 55036);
    ASSERT_TRUE(career);
    EXPECT_TRUE(career->arrCard.empty());
}

TEST(StandInCareerTest, TheExperienceRefreshSendsTheStoredValuesOrTheScenariosRefusal) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "fail 55015 1" : "answered");
        // The fail line names the request id and the status to answer with, here 1.
        StandInServer server(world(kCareer + (refused ? "fail 55015 1\n" : "")));
        const std::string key = loginSeeded(server);
        auto reply = decoded<MSG_BASE>(request(server, key, StandInServer::kCareerExp), 55015);
        ASSERT_TRUE(reply);
        FrameReader reader = FrameReader::payload(reply->data->getBuffer(), reply->getMsLength());
        EXPECT_EQ(reader.u8(), refused ? 1 : 0);
        if (refused) {
            // A refusal consists of the status byte alone.
            EXPECT_EQ(reader.remaining(), 0u);
            continue;
        }
        EXPECT_EQ(reader.u8(), 0);  // no level-up notices
        EXPECT_EQ(reader.text8(), "4500");
        // This byte and the 32-bit value below are read for their size alone. With them consumed,
        // remaining() == 0 and cut() == false prove that the frame has exactly this layout.
        reader.u8();
        EXPECT_EQ(reader.u8(), 12);
        reader.u32();
        EXPECT_FALSE(reader.cut());
        EXPECT_EQ(reader.remaining(), 0u);
    }
}

// A club resuming from a snapshot with the career state given.
std::unique_ptr<StandInServer> serverFrom(const testutil::TempDir& folder, const Scenario::Career& career) {
    // The career comes from the snapshot alone, since the scenario passed below has no career
    // line. This lets a row set fields such as the cool-down ends directly. The file has to be
    // written before the server is constructed, because it resumes from it at start.
    StandInServer::ClubState state;
    state.club.id = kClub;
    state.club.hasTeam = true;
    state.club.name = "老球会";
    state.cards = {{101, 1}, {102, 1}};
    state.career = career;
    const std::string path = folder.path() + "career.snapshot";
    std::string error;
    EXPECT_TRUE(SnapshotFile::save(path, SnapshotFile::format({{kAccount, 0, {state}}}), error)) << error;
    StandInServer::Options options;
    // The server also writes this file after a successful move, so the caller must keep the folder
    // for as long as the server runs.
    options.snapshotPath = path;
    auto server = std::make_unique<StandInServer>(world(""), options);
    EXPECT_TRUE(server->listening()) << server->startError();
    return server;
}

TEST(StandInCareerTest, TheCareerMoveSetsTheFlagOrRefusesByItsRules) {
    const uint32_t now = uint32_t(std::time(nullptr));
    Scenario::Career inCareer;
    inCareer.present = true;
    inCareer.model = 3001;
    inCareer.name = "小飞侠";
    Scenario::Career cooling = inCareer;
    // An hour ahead, so the cool-down cannot run out during the test.
    cooling.cooldownEnds[3] = now + 3600;
    Scenario::Career cooled = inCareer;
    cooled.cooldownEnds[0] = now - 10;
    Scenario::Career withClub = inCareer;
    withClub.inCareer = false;
    // The results are 0 for done, 1 for no career player, 2 for already in that state and 3 for a
    // running cool-down. The scenario's refusal returns its own number, 5, for a move that would
    // otherwise succeed.
    const struct {
        const char* what;
        Scenario::Career career;
        std::string fail;
        uint8_t toCareer;
        int result;
        bool inCareerAfter;
    } rows[] = {
        {"to the club", inCareer, "", 0, 0, false},
        {"back to career", withClub, "", 1, 0, true},
        {"no career player", Scenario::Career{}, "", 1, 1, true},
        {"the same state", inCareer, "", 1, 2, true},
        {"a cool-down runs", cooling, "", 0, 3, true},
        {"a cool-down that has ended", cooled, "", 0, 0, false},
        {"refused by the scenario", inCareer, "fail 55027 5\n", 0, 5, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Declared before the server, so it is destroyed after it and the snapshot folder outlasts
        // the server that writes there.
        testutil::TempDir folder;
        std::unique_ptr<StandInServer> server;
        if (row.fail.empty()) {
            server = serverFrom(folder, row.career);
        } else {
            // A refusal can be given only in scenario text, so this row takes its career from
            // kCareer rather than from a snapshot.
            server = std::make_unique<StandInServer>(world(kCareer + row.fail));
        }
        const std::string key = loginSeeded(*server);
        EXPECT_EQ(moveResult(*server, key, row.toCareer), row.result);
        // Without a career player there is no flag to compare, so inCareerAfter has no effect in
        // that row.
        if (row.career.hasPlayer()) {
            EXPECT_EQ(club(*server).career.inCareer, row.inCareerAfter);
        }
        // The scenario row has no snapshot file, and a refused move has nothing new to save.
        if (row.fail.empty() && row.result == 0) {
            // What the client was told is kept.
            std::vector<SnapshotFile::Account> saved;
            std::string error;
            ASSERT_EQ(SnapshotFile::load(folder.path() + "career.snapshot", saved, error), SnapshotFile::Read::Loaded)
                << error;
            EXPECT_EQ(saved[0].clubs[0].career.inCareer, row.inCareerAfter);
        }
    }
}

TEST(StandInCareerTest, TheSnapshotKeepsTheCareerStateAndVersionOneStillLoads) {
    StandInServer server(world(kCareer));
    StandInServer::ClubState state = club(server);
    state.career.skillLevels[1] = 4;
    state.career.strength = 2;
    state.career.cooldownEnds[2] = 1800000000;
    // A space and quotes inside the name show that the text format escapes what would otherwise
    // end the field.
    state.career.name = "名 有\"空格\"";
    const std::string text = SnapshotFile::format({{kAccount, 0, {state}}});
    // rfind() with position 0 can match only at the start, so this checks that the text begins
    // with the current head.
    EXPECT_EQ(text.rfind(SnapshotFile::kHead, 0), 0u);
    std::vector<SnapshotFile::Account> read;
    std::string error;
    ASSERT_TRUE(SnapshotFile::parse(text, read, error)) << error;
    EXPECT_TRUE(read[0].clubs[0].career == state.career);

    // The number after end counts the lines before it, here four. The texts below keep that count
    // right, so a rejected row fails for the reason it names and not for its length.
    const std::string version1 = "courtserver snapshot 1\naccount 100001\nclub 5001 1 1 17 \"x\"\nstars 0\nend 4\n";
    ASSERT_TRUE(SnapshotFile::parse(version1, read, error)) << error;
    // read still held the career player of the first parse, so this also shows that parsing
    // replaces the old content.
    EXPECT_FALSE(read[0].clubs[0].career.hasPlayer());

    const std::string head2 = "courtserver snapshot 2\naccount 100001\nclub 5001 1 1 17 \"x\"\nstars 0\n";
    // Fourteen numbers come before the two quoted fields; the row with a field missing has
    // thirteen.
    const std::string player = "careerplayer 3001 1 1 0 1 0 0 0 0 0 0 0 0 0 \"[1,]\" \"某人\"\n";
    const struct {
        const char* what;
        std::string text;
        bool ok;
    } rows[] = {
        {"a player and a card", head2 + player + "careercard 7 201 1 1 5\nend 6\n", true},
        {"career lines in a version 1 file", "courtserver snapshot 1\naccount 100001\nclub 5001 1 1 17 \"x\"\nstars 0\n" +
                                                 player + "end 5\n", false},
        {"a slot past 5", head2 + "careercard 7 201 1 1 6\nend 5\n", false},
        {"a card id twice", head2 + "careercard 7 201 1 1 0\ncareercard 7 202 1 1 0\nend 6\n", false},
        {"a field missing", head2 + "careerplayer 3001 1 1 0 1 0 0 0 0 0 0 0 0 \"[1,]\" \"某人\"\nend 5\n", false},
        {"two players", head2 + player + player + "end 6\n", false},
        {"another version", "courtserver snapshot 3\naccount 100001\nclub 5001 1 1 17 \"x\"\nstars 0\nend 4\n", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Emptied so that no row starts with the result of the one before.
        read.clear();
        EXPECT_EQ(SnapshotFile::parse(row.text, read, error), row.ok) << error;
    }
}

// The cool-downs a scenario gives count from the server's start; the two
// reports take what has ended and raise what it trained.
TEST(StandInCareerTest, CooldownsEndAndTheirReportsRaiseWhatTheyTrained) {
    // The offsets are seconds from the server's start: slots 0, 2 and 3 have already ended and
    // slot 1 has 100 seconds to go. Slots 0 to 2 belong to the skills, slot 3 to the strength
    // training.
    StandInServer server(world(kCareer + "cooldown 5001 0 -10\ncooldown 5001 1 100\ncooldown 5001 2 -1\n"
                                         "cooldown 5001 3 -5\nunread 5001 3 1 0 0 0 1\n"));
    // Taken after the server has started, so it may be slightly later than the server's own start
    // time. The bounds below allow one second: the end at -10 is checked against now - 9, and the
    // one at 100 against now + 99.
    const uint32_t now = uint32_t(std::time(nullptr));
    const std::string key = loginSeeded(server);
    auto role = decoded<MSG_ROLEINFO_RESPONSE>(request(server, key, StandInServer::kRoleInfo), 11000);
    ASSERT_TRUE(role);
    EXPECT_LE(role->iSkillUpTime1, now - 9);
    // Zero stands for no cool-down and would pass the upper bound above, so it is ruled out
    // separately.
    EXPECT_NE(role->iSkillUpTime1, 0u);
    EXPECT_GE(role->iSkillUpTime2, now + 99);
    EXPECT_LE(role->iStrengthTime, now - 4);
    auto unread = decoded<MSG_UNREADMAIL_RESPONSE>(request(server, key, StandInServer::kUnreadMail), 32000);
    ASSERT_TRUE(unread);
    EXPECT_EQ(std::vector<uint8_t>(unread->arrUnread, unread->arrUnread + 6), (std::vector<uint8_t>{3, 1, 0, 0, 0, 1}));

    auto skills = decoded<MSG_BASE>(request(server, key, StandInServer::kCareerSkillEnd), 55009);
    ASSERT_TRUE(skills);
    FrameReader reader = FrameReader::payload(skills->data->getBuffer(), skills->getMsLength());
    // Status 0, then one byte per skill telling whether it was raised: the first and third were,
    // the second is still cooling down.
    EXPECT_EQ(reader.u8(), 0);
    EXPECT_EQ(reader.u8(), 1);
    EXPECT_EQ(reader.u8(), 0);
    EXPECT_EQ(reader.u8(), 1);
    // Fetched after the report, because the raise happens while the server handles it and not when
    // the time runs out.
    const Scenario::Career after = club(server).career;
    EXPECT_EQ(after.skillLevels[0], 1);
    EXPECT_EQ(after.skillLevels[1], 0);
    EXPECT_EQ(after.skillLevels[2], 1);
    // A reported cool-down is cleared to 0, so it cannot raise the same skill twice; the running
    // one keeps its end time.
    EXPECT_EQ(after.cooldownEnds[0], 0u);
    EXPECT_NE(after.cooldownEnds[1], 0u);
    // Nothing more has ended.
    EXPECT_EQ(statusOf(request(server, key, StandInServer::kCareerSkillEnd), 55009), 1);

    // The skill report left slot 3 alone, so the training report still finds it and raises the
    // strength from 0 to 1. Asking again gives status 1.
    EXPECT_EQ(statusOf(request(server, key, StandInServer::kCareerTrainingEnd), 55012), 0);
    EXPECT_EQ(club(server).career.strength, 1);
    EXPECT_EQ(club(server).career.cooldownEnds[3], 0u);
    EXPECT_EQ(statusOf(request(server, key, StandInServer::kCareerTrainingEnd), 55012), 1);

    // In turn: a slot past 3, an unknown club, a time that is not a number, five unread values
    // instead of six, and a value that does not fit in a byte.
    for (const char* line : {"cooldown 5001 4 10\n", "cooldown 9999 0 10\n", "cooldown 5001 0 x\n",
                             "unread 5001 1 2 3 4 5\n", "unread 5001 1 2 3 4 5 256\n"}) {
        Scenario out;
        std::string error;
        EXPECT_FALSE(Scenario::parse(kWorld + line, out, error)) << line;
    }
}

}  // namespace
