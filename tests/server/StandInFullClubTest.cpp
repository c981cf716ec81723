// The full club of scripts/make-full-club.sh as the stand-in answers it:
// every list in one reply frame, filled as far as its records allow, and
// read whole by the client's decoder; and lists longer than a frame, which
// go out cut to what it holds rather than not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FrameBuilder.h"
#include "Scenario.h"
#include "SampleItems.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/HomeRecords.h"
#include "net/records/ModeRecords.h"
#include "net/records/RawRecords.h"
#include "net/records/StoreRecords.h"

namespace {

using namespace standin_test;
using Keys = std::vector<uint32_t>;
using Club = StandInServer::ClubState;

constexpr size_t kFrame = 12000;
constexpr uint32_t kAccount = 100001;
constexpr uint32_t kClub = 5001;
constexpr uint32_t kWallModel = 101;

const char* const kWorldHead =
    "server 1 4 11 一区\n"
    "account player-1 partner-token-1 100001\n"
    "club 5001 1 1 满员球会\n";

std::unique_ptr<StandInServer> serverWith(Scenario scenario) {
    auto server = std::make_unique<StandInServer>(std::move(scenario));
    EXPECT_TRUE(server->listening());
    return server;
}

Bytes ask(StandInServer& server, const std::string& key, int id, const Bytes& after = {}) {
    return exchange(server.gamePort(), FrameBuilder(uint16_t(id)).fixed(key).append(after).frame());
}

Bytes itemKind(uint8_t kind) {
    return FrameBuilder(0).u8(kind).payload();
}

Bytes word(uint32_t value) {
    return FrameBuilder(0).u32(value).payload();
}

// The keys of a list's entries, in list order.
template <typename Entry, typename Field>
Keys keysOf(const std::vector<Entry>& entries, Field Entry::*key) {
    Keys keys;
    for (const Entry& entry : entries) keys.push_back(uint32_t(entry.*key));
    return keys;
}

// ---- What the server holds, in list order ----

Keys cardsHeld(const StandInServer&, const Club& club) {
    Keys keys = keysOf(club.cards, &StandInServer::Card::id);
    if (club.career.hasPlayer()) keys.push_back(StandInServer::careerPlayerId(club));
    return keys;
}

Keys trainersHeld(const StandInServer&, const Club& club) {
    return keysOf(club.trainers, &StandInServer::Trainer::id);
}

Keys careerCardsHeld(const StandInServer&, const Club& club) {
    Keys keys = {StandInServer::careerPlayerId(club)};
    const Keys cards = keysOf(club.career.cards, &Scenario::CareerCard::id);
    keys.insert(keys.end(), cards.begin(), cards.end());
    return keys;
}

template <SampleItem::List kList>
Keys itemsHeld(const StandInServer&, const Club& club) {
    Keys keys;
    for (const auto& [item, count] : club.items) {
        const SampleItem* row = SampleItem::find(item);
        if ((row ? row->list : SampleItem::kItems) == kList) keys.push_back(item);
    }
    return keys;
}

Keys starsHeld(const StandInServer&, const Club& club) {
    return Keys(club.stars.begin(), club.stars.end());
}

// The wall newest first.
Keys wallHeld(const StandInServer& server, const Club&) {
    Keys keys;
    const std::vector<StandInServer::Review> reviews = server.reviews();
    for (auto it = reviews.rbegin(); it != reviews.rend(); ++it) {
        if (it->model == kWallModel) keys.push_back(it->id);
    }
    return keys;
}

Keys titlesHeld(const StandInServer&, const Club& club) {
    return keysOf(club.club.titles, &Scenario::Title::id);
}

Keys teamsHeld(const StandInServer&, const Club& club) {
    return keysOf(club.club.training, &Scenario::TrainingTeam::team);
}

Keys mailsHeld(const StandInServer&, const Club& club) {
    return keysOf(club.club.mails, &Scenario::Mail::id);
}

// ---- What the client read, in list order (empty when not read whole) ----

template <typename Record, typename Entry, typename Field>
Keys readKeys(const Bytes& reply, int id, std::vector<Entry> Record::*entries, Field Entry::*key) {
    auto record = decoded<Record>(reply, id);
    return record ? keysOf((*record).*entries, key) : Keys();
}

template <int kId>
Keys cardsRead(const Bytes& reply) {
    return readKeys(reply, kId, &MSG_CARDINFO_LIST::arrCard, &MSG_CARDINFO_RESPONSE::cardId);
}

template <int kId>
Keys itemsRead(const Bytes& reply) {
    return readKeys(reply, kId, &MSG_TOOLINFO_LIST::arrTool, &MSG_TOOLINFO_RESPONSE::toolId);
}

Keys starsRead(const Bytes& reply) {
    auto list = decoded<MSG_TEAMLIST_RESPONSE>(reply, StandInServer::kChallengeList);
    return list ? Keys(list->arrStar, list->arrStar + list->iNum) : Keys();
}

Keys wallRead(const Bytes& reply) {
    return readKeys(reply, StandInServer::kReviewList, &MSG_PLAYEREVALUATION_LIST::arrItem,
                    &MSG_PLAYEREVALUATION_ITEM::iReviewId);
}

Keys titlesRead(const Bytes& reply) {
    return readKeys(reply, StandInServer::kTitleList, &MSG_GETMYTITLE_LIST::arrTitle, &MSG_MYTITLE_ITEM::iTitleId);
}

Keys teamsRead(const Bytes& reply) {
    return readKeys(reply, StandInServer::kTrainingTeams, &MSG_BUFFTEAM_LIST::arrTeam, &MSG_BUFFTEAM_ITEM::iTeamId);
}

Keys mailsRead(const Bytes& reply) {
    return readKeys(reply, StandInServer::kMailList, &MSG_MAIL_LIST::arrMail, &MSG_MAIL_INFO::iMailId);
}

template <int kId>
Keys viewRead(const Bytes& reply) {
    auto view = decoded<MSG_ROLEINFOWITHCARD_RESPONSE>(reply, kId);
    return view ? keysOf(view->cardList->arrCard, &MSG_CARDINFO_RESPONSE::cardId) : Keys();
}

struct ListCase {
    const char* list;
    int id;
    Bytes after;  // the request's fields after the session key
    // The fewest bytes one more entry would take: the frame's room left
    // must be smaller. 0 for a list the sample tables bound, not the frame.
    size_t fewestBytes;
    Keys (*held)(const StandInServer&, const Club&);
    Keys (*read)(const Bytes&);
};

class StandInFullClubTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scenario scenario;
        std::string error;
        ASSERT_TRUE(Scenario::load(FULL_CLUB_SCENARIO, scenario, error)) << error;
        server = serverWith(std::move(scenario));
        key = loginSeeded(*server);
        ASSERT_EQ(key.size(), 32u);
        ASSERT_TRUE(server->findClub(kAccount, kClub, club));
    }

    std::unique_ptr<StandInServer> server;
    std::string key;
    Club club;
};

TEST_F(StandInFullClubTest, EveryListIsAsLongAsItsFrameAllowsAndReadsWhole) {
    const ListCase cases[] = {
        {"every card", StandInServer::kAllCards, {}, StandInServer::kPlainCardBytes, cardsHeld,
         cardsRead<StandInServer::kAllCards>},
        {"the trainers", StandInServer::kTrainerList, {}, 28, trainersHeld, cardsRead<StandInServer::kTrainerList>},
        {"the career card library", StandInServer::kCareerCards, {}, Scenario::Career::kListedCardBytes,
         careerCardsHeld, cardsRead<StandInServer::kCareerCards>},
        // Posted text and author are never empty.
        {"the review wall", StandInServer::kReviewList, word(kWallModel), 16 + 1 + 1, wallHeld, wallRead},
        {"the bag's items", StandInServer::kItemList, itemKind(SampleItem::kItems), 0, itemsHeld<SampleItem::kItems>,
         itemsRead<StandInServer::kItemList>},
        {"the bag's skill cards", StandInServer::kItemList, itemKind(SampleItem::kSkillCards), 0,
         itemsHeld<SampleItem::kSkillCards>, itemsRead<StandInServer::kItemList>},
        {"the bag's fragments", StandInServer::kItemList, itemKind(SampleItem::kFragments), 0,
         itemsHeld<SampleItem::kFragments>, itemsRead<StandInServer::kItemList>},
        {"the bag's career items", StandInServer::kItemList, itemKind(SampleItem::kCareerItems), 0,
         itemsHeld<SampleItem::kCareerItems>, itemsRead<StandInServer::kItemList>},
        {"the career skill cards", StandInServer::kCareerSkillCards, {}, 0, itemsHeld<SampleItem::kCareerSkillCards>,
         itemsRead<StandInServer::kCareerSkillCards>},
        {"the challenge map", StandInServer::kChallengeList, {}, 0, starsHeld, starsRead},
        {"the titles", StandInServer::kTitleList, word(0), 0, titlesHeld, titlesRead},
        {"the training teams", StandInServer::kTrainingTeams, word(0), 0, teamsHeld, teamsRead},
        // 34 bytes a mail beside a title of at least one byte.
        {"the mailbox", StandInServer::kMailList, {}, 34 + 1, mailsHeld, mailsRead},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.list);
        const Bytes reply = ask(*server, key, c.id, c.after);
        ASSERT_FALSE(reply.empty());
        EXPECT_LE(reply.size(), kFrame);
        if (c.fewestBytes != 0) {
            EXPECT_LT(kFrame - reply.size(), c.fewestBytes);
        }
        const Keys held = c.held(*server, club);
        const Keys read = c.read(reply);
        ASSERT_FALSE(held.empty());
        ASSERT_EQ(read.size(), held.size());
        EXPECT_EQ(read.front(), held.front());
        EXPECT_EQ(read.back(), held.back());
        EXPECT_EQ(read, held);
    }
}

TEST_F(StandInFullClubTest, TheClubHoldsTheListsTheScreensShowAtTheirFullLengths) {
    EXPECT_EQ(club.stars.size(), size_t(StandInServer::kClubs));
    EXPECT_EQ(club.career.cards.size(), Scenario::Career::kMostCards);
    EXPECT_LE(club.cards.size(), StandInServer::kMostCards);
    // Every sample title, every training team with its ten players.
    EXPECT_EQ(club.club.titles.size(), 14u);
    ASSERT_EQ(club.club.training.size(), 3u);
    for (const auto& team : club.club.training) EXPECT_EQ(team.players.size(), 10u);
    // Varied enough for sorting and filters: colours, tags, skills and locks.
    std::vector<int> colours(8, 0);
    size_t tagged = 0, skilled = 0, locked = 0;
    for (const auto& card : club.cards) {
        ++colours[card.colour];
        tagged += card.tags.empty() ? 0 : 1;
        skilled += card.skills[0] != 0 ? 1 : 0;
        locked += card.locked ? 1 : 0;
    }
    for (int colour = 1; colour <= 7; ++colour) EXPECT_GT(colours[size_t(colour)], 0) << colour;
    EXPECT_GT(tagged, 0u);
    EXPECT_GT(skilled, 0u);
    EXPECT_GT(locked, 0u);
}

// The rankings fill their frames from the rivals and the club's cards:
// the best first, the club's own row last; the handbook record names as
// many models as it holds.
TEST_F(StandInFullClubTest, TheRankingsFillTheirFramesAndTheHandbookNamesItsMost) {
    // The club's best card: the highest colour, then the highest level.
    const StandInServer::Card* best = &club.cards.front();
    for (const StandInServer::Card& card : club.cards) {
        if (card.colour > best->colour || (card.colour == best->colour && card.level > best->level)) best = &card;
    }
    const struct {
        const char* ranking;
        uint8_t type;
        bool full;  // fills its frame
        uint32_t first, own;  // the first row's id and the club's own
    } rankings[] = {
        {"clubs by strength", 0, true, 6101, kClub},
        {"star players", 1, true, 0, best->model},
        {"training scores", 2, true, kClub, kClub},
        {"career players", 3, false, club.career.model, club.career.model},
    };
    for (const auto& r : rankings) {
        SCOPED_TRACE(r.ranking);
        const Bytes reply = ask(*server, key, StandInServer::kRanking, FrameBuilder(0).u8(r.type).payload());
        EXPECT_LE(reply.size(), kFrame);
        // A row takes 57 bytes and its name.
        if (r.full) {
            EXPECT_LT(kFrame - reply.size(), 57u + 1u);
        }
        auto list = decoded<MSG_RANKING_LIST>(reply, StandInServer::kRanking);
        ASSERT_NE(list, nullptr);
        ASSERT_GE(list->arrItem.size(), 2u);
        EXPECT_EQ(list->arrItem.front().iRank, 1);
        if (r.first != 0) {
            EXPECT_EQ(list->arrItem.front().iId, r.first);
        }
        EXPECT_EQ(list->arrItem.back().iId, r.own);
        EXPECT_EQ(list->arrItem.back().sName, club.club.name);
    }
    auto book = decoded<MSG_HANDBOOK_RESPONSE>(ask(*server, key, StandInServer::kHandbook), StandInServer::kHandbook);
    ASSERT_NE(book, nullptr);
    EXPECT_NE(book->arrByte[48] | book->arrByte[49], 0);
}

// ---- Lists past one frame ----

std::string repeated(const std::string& line, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += line;
    return text;
}

// 70 characters, the longest review a club may post.
std::string longText() {
    std::string text;
    for (int i = 0; i < 70; ++i) text += "好";
    return text;
}

struct CutCase {
    const char* list;
    std::string world;  // after the club line
    int id;
    Bytes after;
    bool viaGate;  // a request of the cross-server gate, without a key
    size_t recordBytes;  // each entry of this world
    Keys (*held)(const StandInServer&, const Club&);
    Keys (*read)(const Bytes&);
};

Keys none(const StandInServer&, const Club&) {
    return {};
}

TEST(StandInFullClubCutTest, AListPastItsFrameGoesOutCutToWhatTheFrameHolds) {
    const std::string career = "career 5001 3003 5 30 9000 1 10 look 球星\n";
    const std::string longProgress(200, '9');
    const CutCase cases[] = {
        // 24 bytes, six of experience and four tags: 34 a card, the career
        // player's card kept at the end.
        {"every card", repeated("card 101 3 level=40 exp=123456 tags=1,2,3,4\n", 600) + career,
         StandInServer::kAllCards, {}, false, 34, cardsHeld, cardsRead<StandInServer::kAllCards>},
        {"the trainers", repeated("trainer 601 3 20 0 exp=5\n", 500), StandInServer::kTrainerList, {}, false, 28,
         trainersHeld, cardsRead<StandInServer::kTrainerList>},
        {"the review wall", repeated("review 101 1 作者 " + longText() + "\n", 100), StandInServer::kReviewList,
         word(kWallModel), false, 16 + 6 + 210, wallHeld, wallRead},
        {"the titles", [&] {
             std::string titles;
             for (int t = 1; t <= 99; ++t) titles += "title " + std::to_string(t) + " 0 " + longProgress + "\n";
             return titles;
         }(),
         StandInServer::kTitleList, word(0), false, 13 + 200, titlesHeld, titlesRead},
        // Another club's cards (four tags, the team-training fields): 11002
        // on the game server with a text experience, 46007 on the gate with a number.
        {"a rival's cards", "rival 6001 7700 对手球会\n" + repeated("card 101 3 tags=1,2,3,4\n", 500),
         StandInServer::kClubView, word(6001), false, 32, none, viewRead<StandInServer::kClubView>},
        {"a remote club's cards", "remote 7001 8800 远方球会\n" + repeated("card 101 3 tags=1,2,3,4\n", 500),
         StandInServer::kRemoteClub, word(7001), true, 34, none, viewRead<StandInServer::kRemoteClub>},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.list);
        Scenario scenario;
        std::string error;
        ASSERT_TRUE(Scenario::parse(kWorldHead + c.world, scenario, error)) << error;
        auto server = serverWith(std::move(scenario));
        const std::string key = loginSeeded(*server);
        ASSERT_EQ(key.size(), 32u);
        Club club;
        ASSERT_TRUE(server->findClub(kAccount, kClub, club));
        const Bytes reply = c.viaGate
                                ? exchange(server->gatePort(), FrameBuilder(uint16_t(c.id)).append(c.after).frame())
                                : ask(*server, key, c.id, c.after);
        ASSERT_FALSE(reply.empty());
        EXPECT_LE(reply.size(), kFrame);
        EXPECT_LT(kFrame - reply.size(), c.recordBytes);
        const Keys read = c.read(reply);
        ASSERT_FALSE(read.empty());
        const Keys held = c.held(*server, club);
        if (held.empty()) continue;
        // The list's first entries, in order; the career player's card last.
        ASSERT_LT(read.size(), held.size());
        const bool careerLast = club.career.hasPlayer();
        const size_t leading = read.size() - (careerLast ? 1 : 0);
        EXPECT_TRUE(std::equal(read.begin(), read.begin() + long(leading), held.begin()));
        if (careerLast) {
            EXPECT_EQ(read.back(), held.back());
        }
    }
}

// A club at the most cards holds every one in one frame, plain cards and
// the career player's, and so does a career card library at its most; a
// combination or a market buy past them is refused.
TEST(StandInFullClubCutTest, TheMostCardsAClubHoldsFitOneFrameAndNothingAddsPastThem) {
    const std::string world = kWorldHead + std::string("role 60 0 120 50000 5000000 20\n") +
                              repeated("card 101 3\n", StandInServer::kMostCards - 1) +
                              "career 5001 3003 5 30 0 1 10 look 球星\n" +
                              repeated("careercard 5001 101 2 1 0\n", Scenario::Career::kMostCards - 1) +
                              "item 20101 60\n";
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(Scenario::parse(world, scenario, error)) << error;
    auto server = serverWith(std::move(scenario));
    const std::string key = loginSeeded(*server);
    ASSERT_EQ(key.size(), 32u);
    const auto combine = [&] {
        auto reply = decoded<MSG_USETOOLVALIDATE_RESPONSE>(
            ask(*server, key, StandInServer::kUseItem, FrameBuilder(0).u32(20101).u16(30).payload()),
            StandInServer::kUseItem);
        return reply ? int(reply->iResult) : -1;
    };
    EXPECT_EQ(combine(), 0);
    EXPECT_EQ(combine(), 6);  // the cards are full
    auto market = decoded<MSG_STORECAREER_LIST>(ask(*server, key, StandInServer::kMarket), StandInServer::kMarket);
    ASSERT_NE(market, nullptr);
    ASSERT_GE(market->arrItem.size(), 2u);
    const auto buy = [&](uint8_t slot, uint8_t currency) {
        auto reply = decoded<MSG_STORECAREER_BUY>(
            ask(*server, key, StandInServer::kMarketBuy, FrameBuilder(0).u8(slot).u8(currency).payload()),
            StandInServer::kMarketBuy);
        return reply ? int(reply->iResult) : -1;
    };
    // Slot 0 sells for gold; the next buy, in diamonds, finds the library full.
    EXPECT_EQ(buy(market->arrItem[0].iSlotId, 1), 0);
    EXPECT_EQ(buy(market->arrItem[1].iSlotId, 2), 4);
    const struct {
        const char* list;
        int id;
        size_t entries;
        size_t recordBytes;
        Keys (*read)(const Bytes&);
    } lists[] = {
        {"every card", StandInServer::kAllCards, StandInServer::kMostCards + 1, StandInServer::kPlainCardBytes,
         cardsRead<StandInServer::kAllCards>},
        {"the career card library", StandInServer::kCareerCards, Scenario::Career::kMostCards + 1,
         Scenario::Career::kListedCardBytes, cardsRead<StandInServer::kCareerCards>},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.list);
        const Bytes reply = ask(*server, key, list.id);
        EXPECT_LE(reply.size(), kFrame);
        EXPECT_LT(kFrame - reply.size(), list.recordBytes);
        EXPECT_EQ(list.read(reply).size(), list.entries);
    }
}

}  // namespace
