// Team training and titles on the stand-in: the training list of the own and
// another club, a player trained with material (each refusal), a team
// advanced, titles listed and worn, the role record's title, and the
// snapshot keeping all of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameBuilder.h"
#include "Scenario.h"
#include "SnapshotFile.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "TempDir.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/RawRecords.h"

namespace {

using namespace standin_test;

// Club 5001's cards 500101-500115: ten in the line-up (its list places
// before any save), then material for model 103 (colour 1 and 2), the
// wildcard of team 1, a locked card of 103 and a card of 201.
const char* const kWorld =
    "server 1 4 11 一区\n"
    "account player-1 partner-token-1 100001\n"
    "club 5001 1 1 老球会\n"
    "role 3 500 12 60 1000 9\n"
    "card 101 3\ncard 202 2\ncard 203 2\ncard 304 1\ncard 305 1\n"
    "card 206 1\ncard 207 1\ncard 208 1\ncard 209 1\ncard 210 1\n"
    "card 103 1\ncard 103 2\ncard 11001 1\ncard 103 3 lock=1\ncard 201 3\n"
    "training 1 1 101:10 102:4\n"
    "title 11 1 [[10,10]]\ntitle 12 0 [[3,20]]\ntitle 21 1\n"
    "club 5002 2 1 别家球会\n"
    "training 2 3 201:30\n"
    "title 31 1\n";

// Card ids count up from here in the order of the card lines, so kCard + 5 is 305 in the line-up,
// kCard + 11 the colour 1 card of 103 and kCard + 15 the 201. Inserting a card line above these
// shifts the later ids the cases use.
constexpr uint32_t kCard = 500100;

// Each test parses a scenario text into a fresh server, logs in for a key and then sends single
// requests over the game port. Results are checked both from the decoded replies and from the
// server's own state through club().
class StandInTrainingTest : public ::testing::Test {
public:
    // The extra text lands after club 5002's lines, so it has to open a club of its own unless it
    // is meant for that one.
    void start(const std::string& extra = "", const std::string& snapshot = "") { startWith(std::string(kWorld) + extra, snapshot); }
    // The world with club 5001's training line replaced.
    void startTraining(const std::string& line) {
        // The search text has to match kWorld's training line exactly: if it is not found,
        // replace() gets npos and throws std::out_of_range.
        std::string world = kWorld;
        const std::string own = "training 1 1 101:10 102:4";
        world.replace(world.find(own), own.size(), line);
        startWith(world, "");
    }
    // Callable several times in one test: each call replaces server and key, so changes made
    // earlier are gone unless a snapshot path carries them over.
    void startWith(const std::string& world, const std::string& snapshot) {
        Scenario scenario;
        std::string error;
        ASSERT_TRUE(Scenario::parse(world, scenario, error)) << error;
        StandInServer::Options options;
        options.snapshotPath = snapshot;
        // The new server is constructed before the assignment destroys the old one, so for a
        // moment both exist. A test that reuses a snapshot path has to reset the old server first.
        server = std::make_unique<StandInServer>(std::move(scenario), options);
        key = loginSeeded(*server);
        ASSERT_EQ(key.size(), 32u);
    }
    // The body is the login key followed by the words as 32-bit values, so the caller gives only
    // what comes after the key: for 54002 the model, then the card ids.
    Bytes ask(int id, const std::vector<uint32_t>& words) {
        FrameBuilder f{uint16_t(id)};
        f.fixed(key);
        for (uint32_t w : words) f.u32(w);
        return exchange(server->gamePort(), f.frame());
    }
    std::unique_ptr<MSG_BUFFTEAM_LIST> list(uint32_t club = 0) { return decoded<MSG_BUFFTEAM_LIST>(ask(54000, {club}), 54000); }
    // Reads the server's state directly instead of asking over the wire, which lets a test check
    // what no reply shows, such as cards spent or diamonds left.
    StandInServer::ClubState club() {
        StandInServer::ClubState state;
        EXPECT_TRUE(server->findClub(100001, 5001, state));
        return state;
    }
    // A player who is not listed gives 0, the same as one at level 0; that fits 103, who starts
    // without an entry.
    uint32_t levelOf(const MSG_BUFFTEAM_LIST& l, uint32_t team, uint32_t model) {
        for (const auto& t : l.arrTeam)
            for (const auto& p : t.arrPlayer)
                if (t.iTeamId == team && p.iModelId == model) return p.iLevel;
        return 0;
    }
    // Gives -1 when no reply could be decoded, so a lost answer can't pass for a result code. Bag
    // id 0 takes the title off.
    int wear(uint32_t bag) {
        auto reply = decoded<MSG_VALIDATE_RESPONSE>(ask(63001, {bag}), 63001);
        return reply ? reply->getValidate() : -1;
    }

    std::unique_ptr<StandInServer> server;
    std::string key;
};

TEST_F(StandInTrainingTest, TheTrainingListOfTheOwnAndAnotherClub) {
    start();
    auto own = list();
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->arrTeam.size(), 1u);
    EXPECT_EQ(own->arrTeam[0].iTeamId, 1u);
    EXPECT_EQ(own->arrTeam[0].iTeamLevel, 1u);
    EXPECT_EQ(own->arrTeam[0].bFinished, 0);
    EXPECT_EQ(levelOf(*own, 1, 101), 10u);
    EXPECT_EQ(levelOf(*own, 1, 102), 4u);
    auto other = list(5002);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->arrTeam.size(), 1u);
    EXPECT_EQ(other->arrTeam[0].iTeamLevel, 3u);
    // An unknown club still gets a reply, with an empty list.
    auto nobody = list(9999);
    ASSERT_NE(nobody, nullptr);
    EXPECT_TRUE(nobody->arrTeam.empty());
}

TEST_F(StandInTrainingTest, TrainingAPlayer) {
    struct Case {
        const char* name;
        uint32_t model;
        std::vector<uint32_t> cards;
        int result;
    };
    // Cards 16 and 17 of the last case don't exist and 14 is locked, yet the answer is 7: the
    // count, seven against 10 - 4 = 6 levels, is judged before the cards themselves.
    const Case cases[] = {
        {"not a training player", 999, {kCard + 11}, 3},
        {"at the cap of his team's level", 101, {kCard + 11}, 2},
        {"no material", 103, {}, 4},
        {"another model", 103, {kCard + 15}, 4},
        {"no such card", 103, {kCard + 99}, 4},
        {"one card twice", 103, {kCard + 11, kCard + 11}, 4},
        {"locked", 103, {kCard + 14}, 10},
        {"a starter of its model", 305, {kCard + 5}, 11},
        // Team 1 caps 102 at 10 and he stands at 4: seven cards are one too many.
        {"more cards than levels to the cap", 102, {kCard + 11, kCard + 12, kCard + 13, kCard + 14, kCard + 15, kCard + 16, kCard + 17}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case, so the fifteen cards counted below don't depend on the case
        // before.
        start();
        std::vector<uint32_t> words = {c.model};
        words.insert(words.end(), c.cards.begin(), c.cards.end());
        auto reply = decoded<MSG_BUFFPLAYER_UP>(ask(54002, words), 54002);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->iResult, c.result);
        EXPECT_EQ(club().cards.size(), 15u) << "nothing spent";
    }
    start();
    // Two levels: his own model and the team's wildcard.
    auto reply = decoded<MSG_BUFFPLAYER_UP>(ask(54002, {103, kCard + 11, kCard + 13}), 54002);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->iResult, 0);
    // One level a card: 103 had no entry, so 0 + 2 = 2, and 15 - 2 leaves 13 cards.
    EXPECT_EQ(reply->iLevel, 2u);
    EXPECT_EQ(reply->bTeamFinished, 0);
    EXPECT_EQ(reply->bAllFinished, 0);
    EXPECT_EQ(reply->sText, "[]");
    EXPECT_EQ(club().cards.size(), 13u);
    EXPECT_EQ(levelOf(*list(), 1, 103), 2u);
}

TEST_F(StandInTrainingTest, TheColourFollowsThePlayersStage) {
    // Team 1 at level 3: 103 at 10 has finished stage 1 and wants colour 2.
    startTraining("training 1 3 103:10");
    auto low = decoded<MSG_BUFFPLAYER_UP>(ask(54002, {103, kCard + 11}), 54002);
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low->iResult, 1);
    auto good = decoded<MSG_BUFFPLAYER_UP>(ask(54002, {103, kCard + 12}), 54002);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->iResult, 0);
    // 10 + 1: the refused colour 1 card before it added no level.
    EXPECT_EQ(good->iLevel, 11u);
}

TEST_F(StandInTrainingTest, AdvancingATeam) {
    std::string all = "training 3 1";
    // All ten players of team 3 stand at 10, the cap of team level 1, which is what advancing asks
    // for.
    for (uint32_t m : {301, 302, 303, 304, 305, 351, 352, 353, 354, 355}) all += " " + std::to_string(m) + ":10";
    start("club 5003 3 1 第三家\n");
    struct Case {
        const char* name;
        int32_t team;
        int result;
    };
    const Case cases[] = {{"team id 0", 0, 3}, {"negative", -2, 3}, {"no such team", 7, 1}, {"players below the cap", 1, 2},
                          {"untrained team", 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // -2 travels as 4294967294 and is answered 3 like team 0, not 1 like the unknown team 7.
        auto reply = decoded<MSG_BUFFTEAM_UP>(ask(54001, {uint32_t(c.team)}), 54001);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->iResult, c.result);
    }
    startTraining(all);
    auto up = decoded<MSG_BUFFTEAM_UP>(ask(54001, {3}), 54001);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->iResult, 0);
    EXPECT_EQ(up->iLevel, 2u);
    // The ten players still stand at 10, now below the cap.
    auto again = decoded<MSG_BUFFTEAM_UP>(ask(54001, {3}), 54001);
    EXPECT_EQ(again->iResult, 2) << "the new cap is 20";
    EXPECT_EQ(list()->arrTeam[0].iTeamLevel, 2u);
}

TEST_F(StandInTrainingTest, TitlesListedAndWorn) {
    start();
    auto titles = decoded<MSG_GETMYTITLE_LIST>(ask(63000, {0}), 63000);
    ASSERT_NE(titles, nullptr);
    EXPECT_EQ(titles->iChangeNum, 0);
    ASSERT_EQ(titles->arrTitle.size(), 3u);
    // Bag ids are the club id times 100 plus the title's place in the scenario: 500101 to 500103
    // here, 500201 for club 5002.
    EXPECT_EQ(titles->arrTitle[0].bagID, 500101u);
    EXPECT_EQ(titles->arrTitle[0].iTitleId, 11u);
    EXPECT_EQ(titles->arrTitle[0].iStatus, 1);
    EXPECT_EQ(titles->arrTitle[1].requirementNow, "[[3,20]]");
    EXPECT_EQ(decoded<MSG_GETMYTITLE_LIST>(ask(63000, {5002}), 63000)->arrTitle.size(), 1u);

    // The refusals come before the first change on purpose of order: it is still free afterwards.
    // 1 is an unknown bag id, 3 another club's title, 2 a title whose status is 0.
    EXPECT_EQ(wear(500199), 1);
    EXPECT_EQ(wear(500202), 1);
    EXPECT_EQ(wear(500201), 3);
    EXPECT_EQ(wear(500102), 2);
    EXPECT_EQ(wear(500101), 0);  // free
    EXPECT_EQ(club().club.role.diamonds, 60);
    EXPECT_EQ(club().club.wornTitle, 11u);
    auto role = decoded<MSG_ROLEINFO_RESPONSE>(exchange(server->gamePort(), keyed(11000, key)), 11000);
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->iRoleValue13, 11u);
    EXPECT_EQ(role->iRoleValue18, 0);
    EXPECT_EQ(wear(0), 0);  // taking off is free and counts nothing
    EXPECT_EQ(club().club.wornTitle, 0u);
    EXPECT_EQ(wear(500103), 0);  // the second change
    // The second change costs 50: 60 - 50 = 10. That is too little for a third, so the next wear
    // is refused with 5 and title 21 stays on.
    EXPECT_EQ(club().club.role.diamonds, 10);
    EXPECT_EQ(wear(500101), 5);
    EXPECT_EQ(club().club.wornTitle, 21u);
    // Only the two paid-for or free wears count, 11 and then 21; taking off and the refusals
    // don't.
    EXPECT_EQ(decoded<MSG_GETMYTITLE_LIST>(ask(63000, {0}), 63000)->iChangeNum, 2);
}

TEST_F(StandInTrainingTest, TheSnapshotKeepsTrainingAndTitles) {
    testutil::TempDir dir;
    const std::string path = dir.path() + "/state.txt";
    start("", path);
    ASSERT_EQ(decoded<MSG_BUFFPLAYER_UP>(ask(54002, {103, kCard + 11}), 54002)->iResult, 0);
    ASSERT_EQ(wear(500101), 0);
    const StandInServer::ClubState before = club();
    // Ends the first server before the second opens the same path; start() alone would build the
    // second while the first still lived.
    server.reset();
    start("", path);
    const StandInServer::ClubState after = club();
    EXPECT_EQ(after.club.training, before.club.training);
    EXPECT_EQ(after.club.titles, before.club.titles);
    // The scenario text is the same as at first, with 103 untrained and no title worn, so these
    // values can only come from the snapshot.
    EXPECT_EQ(after.club.titleChanges, 1);
    EXPECT_EQ(after.club.wornTitle, 11u);
    EXPECT_EQ(levelOf(*list(), 1, 103), 1u);
}

TEST_F(StandInTrainingTest, BadLinesAreRefused) {
    // The lines fall to club 5002, whose title 31 makes "title 31 1" a duplicate. kWorld parses on
    // its own in the other tests, so a refusal is down to the added line.
    for (const char* line : {"training 0 1\n", "training 1 4\n", "training 1 1 101\n", "training 1 1 101:31\n",
                             "training 1 1\ntraining 1 2\n", "title 31 1\n", "title 11\n", "title 11 2\n", "titles 1\n"}) {
        Scenario scenario;
        std::string error;
        EXPECT_FALSE(Scenario::parse(std::string(kWorld) + line, scenario, error)) << line;
    }
}

}  // namespace
