// The more menu's requests on the stand-in: the mailbox (list, read
// report, claims with their refusals), the rankings of every type with the
// user's own row last, the handbook record, and the mailbox across a
// restart from the snapshot.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameBuilder.h"
#include "Scenario.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "TempDir.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/HomeRecords.h"
#include "net/records/RawRecords.h"
#include "net/records/StoreRecords.h"

namespace {

using namespace standin_test;
using Club = StandInServer::ClubState;

// Tests mailbox, rankings and handbook against a server built from scenario text. world() supplies
// one fixed club and appends the lines a test needs; Mailbox then sends requests with that
// server's login key and decodes the replies. Expected numbers follow from the scenario lines, so
// a change to the club in world() moves coins, strengths and ranks in several tests. The last test
// runs three servers in turn on one snapshot file, editing the file before the third.
constexpr uint32_t kAccount = 100001;
constexpr uint32_t kClub = 5001;

// The fields are id, state, time, kind, gold, diamonds, two pairs of item and count, then title
// and content split by a bar. State 0 is new, 1 read and 2 claimed; kind 0 is a plain mail and 1
// carries rewards. The tests rely on this order, where mail 8 is at index 1 and mail 9 at index 2.
const char* const kMails =
    "mail 7 0 1797724800 0 0 0 0 0 0 0 欢迎|欢迎加入！\n"
    "mail 8 0 1797811200 1 1000 50 0 0 0 0 礼包|金币和钻石\n"
    "mail 9 1 1797897600 1 0 0 10144 5 10101 2 补给|体力饮料\n"
    "mail 10 2 1797984000 1 500 0 0 0 0 0 旧奖励|已领取\n";

// The club starts with 120 diamonds, 5000 coins and one item 10144, the base of the claim sums
// below. The extra lines go last, so role and card lines that follow a rival line belong to that
// rival.
Scenario world(const std::string& lines) {
    Scenario scenario;
    std::string error;
    EXPECT_TRUE(Scenario::parse("server 1 4 11 一区\n"
                                "account player-1 partner-token-1 100001\n"
                                "club 5001 1 1 老球会\n"
                                "role 30 0 50 120 5000 7\n"
                                "card 101 2 level=10\n"
                                "card 202 5 level=3 skills=4:2 tags=1,3 strength=2\n"
                                "trainer 601 3 12 1\n"
                                "item 10144 1\n" +
                                    lines,
                                scenario, error))
        << error;
    return scenario;
}

// Keeps a reference to the server, which must therefore outlive it, and the key from that server's
// login.
struct Mailbox {
    StandInServer& server;
    std::string key;
    // The extra bytes follow the key. Callers build them with FrameBuilder(0) and take just the
    // payload, so that 0 is not sent as an id.
    Bytes ask(int id, const Bytes& after = {}) const {
        return exchange(server.gamePort(), FrameBuilder(uint16_t(id)).fixed(key).append(after).frame());
    }
    std::unique_ptr<MSG_MAIL_LIST> list() const {
        return decoded<MSG_MAIL_LIST>(ask(StandInServer::kMailList), StandInServer::kMailList);
    }
    // Gives -1 when the reply does not decode, so a broken answer cannot pass for a result code.
    int claim(uint32_t id) const {
        auto r = decoded<MSG_VALIDATEWITHTITLE_RESPONSE>(ask(StandInServer::kClaimMail, FrameBuilder(0).u32(id).payload()),
                                                        StandInServer::kClaimMail);
        return r ? int(r->ival) : -1;
    }
    Club club() const {
        Club c;
        EXPECT_TRUE(server.findClub(kAccount, kClub, c));
        return c;
    }
    // Lists the states in mailbox order. A list that does not decode gives an empty vector, just
    // as an empty mailbox does.
    std::vector<int> states() const {
        std::vector<int> out;
        if (auto l = list()) {
            for (const MSG_MAIL_INFO& m : l->arrMail) out.push_back(m.iState);
        }
        return out;
    }
};

TEST(StandInMoreTest, TheMailListCarriesEveryMailInTheClientsLayout) {
    StandInServer server(world(kMails));
    Mailbox box{server, loginSeeded(server)};
    auto list = box.list();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->arrMail.size(), 4u);
    // Mail 9 fills both item pairs with different numbers, so fields read in the wrong order or
    // width would show up. Mail 8 does the same for gold and diamonds.
    const MSG_MAIL_INFO& items = list->arrMail[2];
    EXPECT_EQ(items.iMailId, 9u);
    EXPECT_EQ(items.iState, 1);
    EXPECT_EQ(items.iTime, 1797897600u);
    EXPECT_EQ(items.sTitle, "补给");
    EXPECT_EQ(items.sContent, "体力饮料");
    EXPECT_EQ(items.iKind, 1);
    EXPECT_EQ(items.iItemId1, 10144u);
    EXPECT_EQ(items.iItemNum1, 5);
    EXPECT_EQ(items.iItemId2, 10101u);
    EXPECT_EQ(items.iItemNum2, 2);
    EXPECT_EQ(list->arrMail[1].iGold, 1000u);
    EXPECT_EQ(list->arrMail[1].iDiamond, 50u);
}

TEST(StandInMoreTest, TheReadReportMarksOnlyNewPlainMails) {
    StandInServer server(world(kMails));
    Mailbox box{server, loginSeeded(server)};
    // The plain mail, a mail with rewards and an id the club has not.
    auto reply = decoded<MSG_VALIDATE_RESPONSE>(
        box.ask(StandInServer::kReadMails, FrameBuilder(0).u32(7).u32(8).u32(99).payload()), StandInServer::kReadMails);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->result, 0);
    // Only mail 7 changes, from 0 to 1. Mail 8 stays new because its rewards are unclaimed, and
    // the unknown id 99 is skipped without turning the result into an error.
    EXPECT_EQ(box.states(), (std::vector<int>{1, 0, 1, 2}));
}

TEST(StandInMoreTest, AClaimCreditsTheClubOnceAndEveryRefusalChangesNothing) {
    StandInServer server(world(kMails));
    Mailbox box{server, loginSeeded(server)};
    struct Row {
        const char* what;
        uint32_t mail;
        int result;
        int32_t coins, diamonds;
        uint32_t drinks, item;  // 10144 and 10101 held after
    };
    // The rows run in order on one club, so each refusal must show the totals left by the row
    // before. Mail 8 makes 5000 + 1000 coins and 120 + 50 diamonds; mail 9 makes 1 + 5 of item
    // 10144 and the first 2 of item 10101.
    const Row rows[] = {
        {"gold and diamonds", 8, 0, 6000, 170, 1, 0},
        {"claimed just now", 8, 1, 6000, 170, 1, 0},
        {"claimed before", 10, 1, 6000, 170, 1, 0},
        {"a plain mail", 7, 2, 6000, 170, 1, 0},
        {"no such mail", 99, 2, 6000, 170, 1, 0},
        {"items, read before", 9, 0, 6000, 170, 6, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(box.claim(row.mail), row.result);
        const Club club = box.club();
        EXPECT_EQ(club.club.role.coins, row.coins);
        EXPECT_EQ(club.club.role.diamonds, row.diamonds);
        EXPECT_EQ(club.items.count(10144) ? club.items.at(10144) : 0u, row.drinks);
        EXPECT_EQ(club.items.count(10101) ? club.items.at(10101) : 0u, row.item);
    }
    // Mail 7 is still new: a refused claim does not mark it as read either.
    EXPECT_EQ(box.states(), (std::vector<int>{0, 2, 2, 2}));
}

TEST(StandInMoreTest, TheMailListStopsAtTheByteCountAndAtTheFrame) {
    const std::string longText(240, 'x');
    struct Row {
        const char* what;
        std::string content;
        size_t mails;
    };
    // Each row reaches a different limit first. Long mails take 275 bytes, and the 11995 left
    // after the header and count byte hold 43 of them. Short ones take about 38, so 255 need under
    // 10000 bytes and the count stops the list.
    const Row rows[] = {
        {"short mails: the u8 count", "短", 255},
        // 34 bytes of fields, a one-byte title and 240 of content.
        {"long mails: the frame", longText, (12000 - 4 - 1) / (34 + 1 + 240)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string lines;
        // 300 mails exceed both limits. Their ids rise from 1, so the last id in the reply equals
        // the number of mails sent and shows that none was skipped.
        for (int i = 1; i <= 300; ++i) lines += "mail " + std::to_string(i) + " 0 0 0 0 0 0 0 0 0 t|" + row.content + "\n";
        StandInServer server(world(lines));
        Mailbox box{server, loginSeeded(server)};
        const Bytes reply = box.ask(StandInServer::kMailList);
        EXPECT_LE(reply.size(), 12000u);
        auto list = decoded<MSG_MAIL_LIST>(reply, StandInServer::kMailList);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->arrMail.size(), row.mails);
        EXPECT_EQ(list->arrMail.front().iMailId, 1u);
        EXPECT_EQ(list->arrMail.back().iMailId, uint32_t(row.mails));
    }
}

TEST(StandInMoreTest, AScenarioMailLineIsReadWholeOrRefused) {
    const char* const refused[] = {
        "mail 1 3 0 0 0 0 0 0 0 0 t|c\n",             // no such state
        "mail 1 0 0 0 0 0 0 70000 0 0 t|c\n",         // a count past u16
        "mail 1 0 0 0 0 0 0 0 0 0 no bar\n",          // no title and content
        "mail 1 0 0 0 0 0 0 0 0 t|c\n",               // a field missing
        "mail 1 0 0 0 0 0 0 0 0 0 a|b\nmail 1 0 0 0 0 0 0 0 0 0 c|d\n",  // the same id twice
    };
    for (const char* line : refused) {
        SCOPED_TRACE(line);
        Scenario scenario;
        std::string error;
        // The account and club lines in front are valid, so the failure has to come from the mail
        // line. In the last case each line is fine alone and the repeated id is refused.
        EXPECT_FALSE(Scenario::parse(std::string("account a b 1\nclub 1 1 1 x\n") + line, scenario, error));
    }
}

// ---- Rankings ----

const char* const kRivals =
    "rival 6001 9000 强队\n"
    "role 40 0 0 0 0 6\n"
    "card 151 7 level=50\n"
    "rival 6002 100 弱队\n"
    "role 5 0 0 0 0 6\n"
    "card 152 1\n";

// The type is a single byte after the key; the tests use 0 to 3 and, as an unknown one, 4.
std::unique_ptr<MSG_RANKING_LIST> rankingOf(const Mailbox& box, uint8_t type) {
    return decoded<MSG_RANKING_LIST>(box.ask(StandInServer::kRanking, FrameBuilder(0).u8(type).payload()),
                                     StandInServer::kRanking);
}

TEST(StandInMoreTest, EachRankingListsTheBestFirstAndTheUsersOwnRowLast) {
    StandInServer server(world(std::string(kRivals) + "career 5001 3003 5 30 0 1 10 look 球星\n"));
    Mailbox box{server, loginSeeded(server)};
    struct Row {
        const char* what;
        uint8_t type;
        std::vector<uint32_t> ids;  // every row's id, the own row last
        std::vector<uint16_t> ranks;
    };
    // The club's strength: 10 x level x colour of its played cards, 350.
    const Row rows[] = {
        {"clubs by strength", 0, {6001, 5001, 6002, 5001}, {1, 2, 3, 2}},
        // Colour first: the rival's 151 (7), then 202 (5), 101 (2), 152 (1).
        {"star players", 1, {151, 202, 101, 152, 202}, {1, 2, 3, 4, 2}},
        {"training scores", 2, {5001, 6001, 6002, 5001}, {1, 2, 3, 1}},
        {"career players", 3, {3003, 3003}, {1, 1}},
        {"no such type", 4, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto list = rankingOf(box, row.type);
        ASSERT_NE(list, nullptr);
        std::vector<uint32_t> ids;
        std::vector<uint16_t> ranks;
        for (const MSG_RANKING_ITEM& item : list->arrItem) {
            ids.push_back(item.iId);
            ranks.push_back(item.iRank);
        }
        EXPECT_EQ(ids, row.ids);
        EXPECT_EQ(ranks, row.ranks);
    }
    auto clubs = rankingOf(box, 0);
    ASSERT_NE(clubs, nullptr);
    EXPECT_EQ(clubs->arrItem[0].sName, "强队");
    EXPECT_EQ(clubs->arrItem[0].iValue, 9000u);
    EXPECT_EQ(clubs->arrItem.back().iValue, 350u);
    EXPECT_EQ(clubs->arrItem.back().iTrainerModelId, 601u);
    // A star player's row carries the card as the card detail opens it.
    auto stars = rankingOf(box, 1);
    ASSERT_NE(stars, nullptr);
    // A reference into the decoded list, valid as long as stars is.
    const MSG_RANKING_ITEM& own = stars->arrItem.back();
    EXPECT_EQ(own.sName, "老球会");
    // Colour, level, skill and strength repeat the line of card 202 in world(), the club's best
    // card by colour.
    EXPECT_EQ(own.iColor, 5);
    EXPECT_EQ(own.iLevel, 3);
    EXPECT_EQ(own.skId[0], 4);
    EXPECT_EQ(own.sk[0], 2);
    EXPECT_EQ(own.tag, 2);
    EXPECT_EQ(own.iStrengthenNum, 2);
    EXPECT_EQ(own.bUsed, 2);
    auto career = rankingOf(box, 3);
    ASSERT_NE(career, nullptr);
    EXPECT_EQ(career->arrItem[0].sCareerName, "球星");
    EXPECT_EQ(career->arrItem[0].sLook, "look");
    EXPECT_EQ(career->arrItem[0].iCareerRoleId, StandInServer::careerPlayerId(box.club()));
}

TEST(StandInMoreTest, AClubOutsideARankingEndsItWithAnEmptyRow) {
    StandInServer server(world(kRivals));
    Mailbox box{server, loginSeeded(server)};
    auto list = rankingOf(box, 3);
    ASSERT_NE(list, nullptr);
    // Without a career line the list still has its closing row, with id and rank 0 but the club's
    // name. This differs from an unknown type, which has no row.
    ASSERT_EQ(list->arrItem.size(), 1u);
    EXPECT_EQ(list->arrItem[0].iId, 0u);
    EXPECT_EQ(list->arrItem[0].iRank, 0);
    EXPECT_EQ(list->arrItem[0].sName, "老球会");
}

TEST(StandInMoreTest, TheHandbookRecordNamesTheModelsTheClubHolds) {
    StandInServer server(world("career 5001 3003 5 30 0 1 10 look 球星\ncareercard 5001 303 2 1 0\n"));
    Mailbox box{server, loginSeeded(server)};
    const Bytes reply = box.ask(StandInServer::kHandbook);
    auto book = decoded<MSG_HANDBOOK_RESPONSE>(reply, StandInServer::kHandbook);
    ASSERT_NE(book, nullptr);
    // Compares the whole raw reply, so bytes left over after the record would fail too.
    EXPECT_EQ(reply.size(), MSG_HANDBOOK_RESPONSE::kSize);
    std::vector<int> models;
    // Each model takes two bytes, the high one first: 303 arrives as 1 and 47, since 1 x 256 + 47
    // = 303.
    for (size_t i = 0; i < 50; i += 2) models.push_back(book->arrByte[i] << 8 | book->arrByte[i + 1]);
    // Ascending ids from all sources together: cards 101 and 202, career card 303, trainer 601 and
    // career player 3003. Unused places are 0.
    std::vector<int> expected = {101, 202, 303, 601, 3003};
    expected.resize(StandInServer::kHandbookModels, 0);
    EXPECT_EQ(models, expected);
}

// ---- The snapshot ----

TEST(StandInMoreTest, TheMailboxSurvivesARestartAndOlderSnapshotsHaveNone) {
    // Declared before the servers, so the folder is removed after the last of them is destroyed.
    testutil::TempDir folder;
    StandInServer::Options options;
    options.snapshotPath = folder.path() + "club.snapshot";
    {
        StandInServer server(world(kMails), options);
        ASSERT_TRUE(server.listening()) << server.startError();
        Mailbox box{server, loginSeeded(server)};
        // The claim changes both a mail's state and the coins; the later servers are checked for
        // one or the other.
        EXPECT_EQ(box.claim(8), 0);
    }
    {
        StandInServer again(world(kMails), options);
        ASSERT_TRUE(again.listening()) << again.startError();
        Mailbox box{again, loginSeeded(again)};
        // The scenario still lists mail 8 as new, so its 2 can come from the snapshot alone. The
        // refused claim that follows shows that a restart does not pay a reward twice.
        EXPECT_EQ(box.states(), (std::vector<int>{0, 2, 1, 2}));
        EXPECT_EQ(box.claim(8), 1);
        auto list = box.list();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->arrMail[0].sContent, "欢迎加入！");
        EXPECT_EQ(list->arrMail[2].iItemNum2, 2);
    }
    // The same snapshot without its mail lines, as one written before mail.
    std::ifstream in(options.snapshotPath);
    std::stringstream kept;
    size_t lines = 0;
    for (std::string line; std::getline(in, line);) {
        // rfind with position 0 matches at the start of the line and nowhere else.
        if (line.rfind("mail ", 0) == 0) continue;
        // The last line counts the lines before it.
        if (line.rfind("end ", 0) == 0) line = "end " + std::to_string(lines);
        kept << line << '\n';
        ++lines;
    }
    // Reading must end before the next statement truncates and rewrites the same path. That
    // temporary stream closes at once, so the next server reads a complete file.
    in.close();
    std::ofstream(options.snapshotPath) << kept.str();
    StandInServer older(world(kMails), options);
    ASSERT_TRUE(older.listening()) << older.startError();
    Mailbox box{older, loginSeeded(older)};
    // The scenario offers four mails, yet the mailbox stays empty: once a snapshot is loaded, the
    // scenario's mails are not added to it.
    EXPECT_TRUE(box.states().empty());
    // 6000 includes the 1000 claimed from mail 8, which shows that the shortened snapshot was
    // loaded and not dropped for the scenario's 5000.
    EXPECT_EQ(box.club().club.role.coins, 6000);
}

}  // namespace
