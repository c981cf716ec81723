// The snapshot file: a run's changes survive a restart, and a file that is
// not a whole snapshot of this server is refused before anything is served.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameBuilder.h"
#include "Scenario.h"
#include "SnapshotFile.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "TempDir.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/LoginRecords.h"
#include "net/records/RawRecords.h"

namespace {

using namespace standin_test;

// Runs a server on a snapshot path, changes a club through client requests, then starts a second
// server on the same path, or parses the file directly, to see what was kept. The world below
// seeds two accounts: club 5001 starts without a team, so a team seen after the restart can only
// come from the file, while club 6001 is left alone as the control. The last test needs no
// requests: it damages a good snapshot text one way at a time and expects the parser, and then the
// server, to refuse it.
const char* const kWorld =
    "server 1 4 11 一区\n"
    "account player-1 partner-token-1 100001\n"
    "club 5001 1 0 新球会\n"
    "account player-2 partner-token-2 100002\n"
    "club 6001 1 1 旁观队\n"
    "role 3 500 12 60 1000 9\n"
    "card 101 3\ncard 202 2\ncard 203 2\ncard 304 1\ncard 305 1\n"
    "stars 3 3 3 3 3 3 3 3 3 3 0\n";

// The same scenario is parsed for each start, so two calls with one path stand for a restart. The
// check is an EXPECT because a gtest ASSERT cannot be used in a function that returns a value. The
// server is handed back even when it refused its snapshot, so callers look at listening() and
// startError() first.
std::unique_ptr<StandInServer> serverOn(const std::string& snapshot) {
    Scenario scenario;
    std::string error;
    EXPECT_TRUE(Scenario::parse(kWorld, scenario, error)) << error;
    StandInServer::Options options;
    options.snapshotPath = snapshot;
    return std::make_unique<StandInServer>(std::move(scenario), options);
}

// Reads in binary so the comparison is byte for byte; a file that cannot be opened gives an empty
// string.
std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Logs in the first account and creates its team; the session key, and the
// login token the club list handed out.
std::pair<std::string, std::string> createdTeam(StandInServer& server, const std::string& name) {
    // Three requests, each built from the reply before it: the club list gives the login token,
    // user id and login time, the login to club 5001 turns these into a session key, and the key
    // signs the team creation. If either of the first two replies is missing, a pair of empty
    // strings comes back, which the caller's check for a key of 32 characters catches.
    auto clubs = decoded<MSG_LOGINCLUBLIST>(
        exchange(server.gamePort(), FrameBuilder(62021).text16("partner-token-1").text16("player-1").text16("d")
                                        .text16("c").frame()),
        62021);
    if (!clubs) return {};
    auto session = decoded<MSG_VALTOKEN>(
        exchange(server.gamePort(), FrameBuilder(10000).fixed(clubs->sToken).u32(clubs->iUserId)
                                        .u32(clubs->iLoginTime).u8(1).u32(5001).text16("d").frame()),
        10000);
    if (!session) return {};
    FrameBuilder create(10003);
    // The 17 sent here is the logo the restarted server is later asked for.
    create.fixed(session->sKey).u32(100001).u8(17).text16(name);
    const unsigned cards[7][3] = {{101, 1, 3}, {202, 2, 2}, {203, 3, 2}, {304, 4, 1},
                                  {305, 5, 1}, {351, 6, 1}, {352, 7, 1}};
    for (const auto& c : cards) create.u16(c[0]).u8(c[1]).u8(c[2]);
    auto created = decoded<MSG_VALIDATE_RESPONSE>(
        exchange(server.gamePort(), create.text16("d").u16(2).frame()), 10003);
    EXPECT_NE(created, nullptr);
    if (created) {
        EXPECT_EQ(created->getValidate(), 0);
    }
    return {session->sKey, clubs->sToken};
}

// A club name is the client's text: its space, quote, percent sign and line
// break (which would otherwise end the file early) read back as they were.
const std::string kOddName = "王者 \"之%队\nend 1";

TEST(StandInSnapshotTest, ARunsChangesSurviveARestartFromTheSnapshot) {
    testutil::TempDir dir;
    const std::string path = dir.path() + "state.txt";
    StandInServer::ClubState before;
    std::string key, loginToken;
    {
        // This block ends the first server's life before the second one opens the same path, so
        // nothing can pass between them except the file.
        auto server = serverOn(path);
        ASSERT_TRUE(server->listening()) << server->startError();
        EXPECT_FALSE(std::filesystem::exists(path));  // nothing changed yet
        std::tie(key, loginToken) = createdTeam(*server, kOddName);
        ASSERT_EQ(key.size(), 32u);
        // The match reply is only checked for being more than 5 bytes long; that the match counted
        // is shown after the restart, by a match count of 1.
        const Bytes match = exchange(server->gamePort(), FrameBuilder(41000).fixed(key).u32(1000001).frame());
        ASSERT_GT(match.size(), 5u);
        auto refill = decoded<MSG_VALIDATEWITHTITLE_RESPONSE>(exchange(server->gamePort(), keyed(50004, key)), 50004);
        ASSERT_NE(refill, nullptr);
        EXPECT_EQ(refill->ival, 0);
        // Taken after the team, the match and the refill, so it holds the state the file must
        // reproduce. It is declared outside the block because it is compared once this server is
        // gone.
        ASSERT_TRUE(server->findClub(100001, 5001, before));

        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        // Only the owner may read or write the file: no bits for the group or for others.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        const std::string text = contents(path);
        // Neither the session key, the login token nor the partner token may reach the file; the
        // partner token comes from the scenario on each start.
        EXPECT_EQ(text.find(key), std::string::npos);
        EXPECT_EQ(text.find(loginToken), std::string::npos);
        EXPECT_EQ(text.find("partner-token"), std::string::npos);
        // Only the file itself is left in the folder: the temporary one was renamed.
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file();
        EXPECT_EQ(files, 1);
    }

    auto resumed = serverOn(path);
    ASSERT_TRUE(resumed->listening()) << resumed->startError();
    StandInServer::ClubState after;
    ASSERT_TRUE(resumed->findClub(100001, 5001, after));
    // The scenario says this club has no team, so a true here was read from the snapshot.
    EXPECT_TRUE(after.club.hasTeam);
    EXPECT_EQ(after.club.name, kOddName);
    EXPECT_EQ(after.logo, 17);
    EXPECT_EQ(after.cards, before.cards);
    EXPECT_EQ(after.stars, before.stars);
    EXPECT_EQ(after.matches, 1u);
    EXPECT_EQ(after.energyBuys, 1);
    EXPECT_EQ(after.club.role.energy, before.club.role.energy);
    EXPECT_EQ(after.club.role.experience, before.club.role.experience);
    EXPECT_EQ(after.club.role.coins, before.club.role.coins);
    EXPECT_EQ(after.club.role.diamonds, before.club.role.diamonds);
    // The old session is gone; the partner token of the scenario logs in again.
    auto stale = decoded<MSG_VALIDATE_RESPONSE>(exchange(resumed->gamePort(), keyed(11000, key)), 10100);
    ASSERT_NE(stale, nullptr);
    const std::string fresh = loginSeeded(*resumed);
    ASSERT_EQ(fresh.size(), 32u);
    auto role = decoded<MSG_ROLEINFO_RESPONSE>(exchange(resumed->gamePort(), keyed(11000, fresh)), 11000);
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->sName, kOddName);
    // The one energy refill made before the restart also shows in the role reply a client gets.
    EXPECT_EQ(role->iRoleValue6, 1);

    // The account the run did not touch keeps its seeded state, chests and all.
    StandInServer::ClubState other;
    ASSERT_TRUE(resumed->findClub(100002, 6001, other));
    EXPECT_EQ(other.stars.size(), 11u);
    EXPECT_EQ(other.club.role.diamonds, 60);
}

TEST(StandInSnapshotTest, AClaimedChestAndItsItemAreKept) {
    testutil::TempDir dir;
    const std::string path = dir.path() + "state.txt";
    StandInServer::ClubState claimed;
    {
        // This club already has its team, so the test can log in with loginSeeded and go straight
        // to the claim, without the creation steps of createdTeam.
        Scenario scenario;
        std::string error;
        ASSERT_TRUE(Scenario::parse(std::string("server 1 4 11 一区\n"
                                                "account player-1 partner-token-1 100001\n"
                                                "club 5001 1 1 老球会\n"
                                                "card 101 3\n"
                                                "stars 3 3 3 3 3 3 3 3 3 3 0\n"),
                                    scenario, error))
            << error;
        StandInServer::Options options;
        options.snapshotPath = path;
        StandInServer server(std::move(scenario), options);
        const std::string key = loginSeeded(server);
        auto result = decoded<MSG_VALIDATE_RESPONSE>(
            exchange(server.gamePort(), FrameBuilder(52001).fixed(key).u16(111).frame()), 52001);
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->getValidate(), 0);
        ASSERT_TRUE(server.findClub(100001, 5001, claimed));
    }
    // The file is parsed directly instead of through a second server, so the records are checked
    // as written. The size checks come before the indexing below, which would otherwise read past
    // an empty list.
    std::vector<SnapshotFile::Account> accounts;
    std::string error;
    ASSERT_TRUE(SnapshotFile::parse(contents(path), accounts, error)) << error;
    ASSERT_EQ(accounts.size(), 1u);
    ASSERT_EQ(accounts[0].clubs.size(), 1u);
    EXPECT_EQ(accounts[0].clubs[0].claimedChests, claimed.claimedChests);
    EXPECT_EQ(accounts[0].clubs[0].items, claimed.items);
    // One claim of chest 111 leaves one item 10144; at() throws, and so fails the test, if the
    // item is missing.
    EXPECT_EQ(accounts[0].clubs[0].items.at(10144), 1u);
}

TEST(StandInSnapshotTest, ADamagedOrForeignFileIsRefusedNamingItsLine) {
    // The number on the end line counts the lines before it: nine here, with the end line itself
    // being the tenth.
    const std::string good =
        "courtserver snapshot 1\n"
        "account 100001\n"
        "club 5001 1 1 17 \"王者之队\"\n"
        "role 3 500 12 60 1000 9\n"
        "energy 0 0 0 0\n"
        "card 101 3\n"
        "stars 3 0\n"
        "chest 111\n"
        "item 10144 2\n"
        "end 9\n";
    std::vector<SnapshotFile::Account> accounts;
    std::string error;
    // The unchanged text must parse first; otherwise the rows below could be refused for a reason
    // other than their own damage.
    ASSERT_TRUE(SnapshotFile::parse(good, accounts, error)) << error;

    // Changes the first occurrence only, in a copy. The searched text must be present in the good
    // snapshot, since replace() throws when given the position of a failed find().
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const struct {
        const char* what;
        std::string text;
        const char* line;
    } rows[] = {
        {"a foreign file", "server 1 4 11 一区\n", "line 1"},
        {"another version", replaced("snapshot 1", "snapshot 9"), "line 1"},
        {"cut before its end", good.substr(0, good.find("item")), "line 9"},
        {"a line count that does not match", replaced("end 9", "end 8"), "line 10"},
        {"text after the end", good + "card 1 1\n", "line 11"},
        {"a number past its field", replaced("role 3 500 12", "role 3 500 300"), "line 4"},
        {"a word for a number", replaced("card 101 3", "card 1o1 3"), "line 6"},
        {"a field too many", replaced("item 10144 2", "item 10144 2 1"), "line 9"},
        {"an unknown line", replaced("chest 111", "trophy 111"), "line 8"},
        {"stars above three", replaced("stars 3 0", "stars 4 0"), "line 7"},
        {"a name without its quotes", replaced("\"王者之队\"", "王者之队"), "line 3"},
        {"a cut escape", replaced("\"王者之队\"", "\"王者%2\""), "line 3"},
        {"a name that is not UTF-8", replaced("\"王者之队\"", "\"A%80%80\""), "line 3"},
        {"a name longer than a reply's length byte", replaced("\"王者之队\"", "\"" + std::string(256, 'x') + "\""),
         "line 3"},
        {"a club before any account", replaced("account 100001\n", ""), "line 2"},
        {"a club twice", replaced("end 9", "club 5001 1 1 17 \"x\"\nstars 0\nend 11"), "line 10"},
        {"a club without stars",
         "courtserver snapshot 1\naccount 100001\nclub 5001 1 1 17 \"x\"\nend 3\n", "line 2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The good parse above filled this list. Emptied before each row, it shows that a refused
        // text hands back no accounts, not even those read before the bad line.
        accounts.clear();
        EXPECT_FALSE(SnapshotFile::parse(row.text, accounts, error));
        EXPECT_NE(error.find(row.line), std::string::npos) << error;
        EXPECT_TRUE(accounts.empty());
    }

    // The server refuses to start from a damaged file, and leaves it as it was.
    testutil::TempDir dir;
    // The first text is malformed. The second keeps the form but names account 100009, which the
    // scenario does not have, so the server has to compare the file with its own world as well.
    for (const std::string& text : {replaced("card 101 3", "card 1o1 3"), replaced("100001", "100009")}) {
        const std::string path = dir.write("state.txt", text);
        auto server = serverOn(path);
        EXPECT_FALSE(server->listening());
        EXPECT_NE(server->startError().find("line"), std::string::npos) << server->startError();
        EXPECT_EQ(contents(path), text);
    }
}

}  // namespace
