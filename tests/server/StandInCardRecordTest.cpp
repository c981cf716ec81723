// The stand-in's card record: what a scenario's card words set is what the
// card lists carry, a snapshot keeps it with the card's id, an older
// snapshot's cards load numbered by their list places, and a card word the
// server cannot trust is refused naming its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scenario.h"
#include "SnapshotFile.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "TempDir.h"
#include "net/records/CardRecords.h"

namespace {

using namespace standin_test;

const char* const kWorld =
    "server 1 4 11 一区\n"
    "account player-1 partner-token-1 100001\n"
    "club 5001 1 1 老球会\n"
    "card 333 5 level=40 exp=1234 skills=12:3,0:0,7:1 tags=1,4 strength=2 lock=1\n"
    "card 101 3\n"
    "card 202 2 exp=9\n";

std::unique_ptr<StandInServer> serverWith(const std::string& world, const std::string& snapshot = "") {
    Scenario scenario;
    std::string error;
    EXPECT_TRUE(Scenario::parse(world, scenario, error)) << error;
    StandInServer::Options options;
    options.snapshotPath = snapshot;
    return std::make_unique<StandInServer>(std::move(scenario), options);
}

// A card reply as plain values that compare and print, so one EXPECT_EQ checks a whole list.
struct Shown {
    uint32_t id;
    uint16_t model;
    int colour, level;
    double exp;
    int position, lock;
    std::vector<int> skills;  // id, level of each slot
    std::vector<int> tags;
    int strength;
    bool operator==(const Shown& o) const {
        return id == o.id && model == o.model && colour == o.colour && level == o.level && exp == o.exp &&
               position == o.position && lock == o.lock && skills == o.skills && tags == o.tags &&
               strength == o.strength;
    }
};

// GoogleTest prints a card through this when lists differ; it is found because it stands in the
// same namespace as Shown.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << "card " << s.id << " model " << s.model << " level " << s.level << " exp " << s.exp;
}

std::vector<Shown> shown(const MSG_CARDINFO_LIST& list) {
    std::vector<Shown> out;
    for (const MSG_CARDINFO_RESPONSE& c : list.arrCard) {
        Shown s{c.cardId, c.modelId, c.color, c.iLevel, c.exp, c.bUsed, c.bLock, {}, {}, c.iStrengthenNum};
        // All three slots are taken, empty ones too, so a skill keeps its place: 12:3,0:0,7:1
        // becomes 12, 3, 0, 0, 7, 1.
        for (int i = 0; i < 3; ++i) s.skills.insert(s.skills.end(), {c.skId[i], c.sk[i]});
        // tag is how many entries of tagId are in use; the rest are not compared.
        s.tags.assign(c.tagId, c.tagId + c.tag);
        out.push_back(s);
    }
    return out;
}

TEST(StandInCardRecordTest, TheScenariosCardWordsAreWhatBothCardListsCarry) {
    auto server = serverWith(kWorld);
    const std::string key = loginSeeded(*server);
    ASSERT_EQ(key.size(), 32u);
    // A card's id is the club id * 100 plus its place, so the third card of club 5001 is 500103,
    // and its position is that place too. What a card line leaves out shows as level 1, exp 0,
    // strength 0, unlocked, without skills or tags.
    const std::vector<Shown> want = {
        {500101, 333, 5, 40, 1234, 1, 1, {12, 3, 0, 0, 7, 1}, {1, 4}, 2},
        {500102, 101, 3, 1, 0, 2, 0, {0, 0, 0, 0, 0, 0}, {}, 0},
        {500103, 202, 2, 1, 9, 3, 0, {0, 0, 0, 0, 0, 0}, {}, 0},
    };
    for (int id : {20000, 11001}) {
        SCOPED_TRACE(id);
        auto list = decoded<MSG_CARDINFO_LIST>(exchange(server->gamePort(), keyed(id, key)), id);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(shown(*list), want);
    }
}

TEST(StandInCardRecordTest, ASnapshotKeepsTheRecordAndIdsAndReadsOlderCardLines) {
    auto seeded = serverWith(kWorld);
    StandInServer::ClubState club;
    ASSERT_TRUE(seeded->findClub(100001, 5001, club));
    // A card that is not at its list place's id, as after a card was removed.
    club.cards[1].id = 500177;
    club.stars = {0};
    const std::string text = SnapshotFile::format({{100001, 0, {club}}});
    std::vector<SnapshotFile::Account> accounts;
    std::string error;
    ASSERT_TRUE(SnapshotFile::parse(text, accounts, error)) << error << "\n" << text;
    ASSERT_EQ(accounts.size(), 1u);
    ASSERT_EQ(accounts[0].clubs.size(), 1u);
    // The id 500177 must come back; numbering the cards by place would give 500102.
    EXPECT_EQ(accounts[0].clubs[0].cards, club.cards);

    // Lines of a snapshot written before the record: with and without positions.
    for (const char* cards : {"card 101 3\ncard 202 2\n", "card 101 3 6\ncard 202 2 0\n"}) {
        SCOPED_TRACE(cards);
        // The number after end is how many lines stand before it: header, account, club, two cards
        // and stars make 6.
        const std::string old = std::string("courtserver snapshot 1\naccount 100001\nclub 5001 1 1 17 \"x\"\n") + cards +
                                "stars 0\nend 6\n";
        // accounts still holds the first parse with its three cards, so parse has to replace the
        // contents. The reference taken below is good only until the next round parses again.
        ASSERT_TRUE(SnapshotFile::parse(old, accounts, error)) << error;
        const auto& read = accounts[0].clubs[0].cards;
        ASSERT_EQ(read.size(), 2u);
        // These lines carry no id, so the place gives it, as in a scenario.
        EXPECT_EQ(read[0].id, 500101u);
        EXPECT_EQ(read[1].id, 500102u);
        EXPECT_EQ(read[1].model, 202);
        EXPECT_EQ(read[1].level, 1);
        EXPECT_FALSE(read[1].locked);
    }
}

TEST(StandInCardRecordTest, ACardWordItCannotTrustIsRefusedNamingTheLine) {
    // Each row's words end an otherwise good card line, once in a scenario and once in a snapshot,
    // since both take the same words. A level of 70000 is over 65535, a skill level of 256 is one
    // past a byte, and a fourth skill has no slot.
    const struct {
        const char* what;
        const char* words;
    } rows[] = {
        {"an unknown key", "colour=3"},
        {"a word without a value", "level"},
        {"a level past 16 bits", "level=70000"},
        {"a skill without its level", "skills=12"},
        {"four skills", "skills=1:1,2:1,3:1,4:1"},
        {"a skill level past a byte", "skills=1:256"},
        {"five tags", "tags=1,2,3,4,5"},
        {"a cut list", "tags=1,"},
        {"a lock that is not a flag", "lock=2"},
        {"a negative experience", "exp=-1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Scenario scenario;
        std::string error;
        EXPECT_FALSE(Scenario::parse(std::string(kWorld) + "card 101 1 " + row.words + "\n", scenario, error));
        EXPECT_NE(error.find("line 7"), std::string::npos) << error;
        const std::string snapshot = std::string("courtserver snapshot 1\naccount 100001\nclub 5001 1 1 17 \"x\"\n") +
                                     "card 101 1 " + row.words + "\nstars 0\nend 5\n";
        std::vector<SnapshotFile::Account> accounts;
        EXPECT_FALSE(SnapshotFile::parse(snapshot, accounts, error));
        EXPECT_NE(error.find("line 4"), std::string::npos) << error;
    }
    // Ids are the server's: a scenario gives none, a snapshot none twice.
    Scenario scenario;
    std::string error;
    EXPECT_FALSE(Scenario::parse(std::string(kWorld) + "card 101 1 id=7\n", scenario, error));
    std::vector<SnapshotFile::Account> accounts;
    // The first card takes 500102 by its id word; the second has none and gets the id of its
    // place, also 500102.
    EXPECT_FALSE(SnapshotFile::parse(
        "courtserver snapshot 1\naccount 100001\nclub 5001 1 1 17 \"x\"\ncard 101 1 id=500102\ncard 101 1\nstars 0\nend 6\n",
        accounts, error));
    EXPECT_NE(error.find("two cards of id 500102"), std::string::npos) << error;
}

}  // namespace
