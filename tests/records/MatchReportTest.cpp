/*
 * Builds match report frames field by field, decodes them and compares the records with the
 * numbers that went in. A fixture writes the team blocks, the periods and the trailer that belongs
 * to the message id, decodeAs turns the bytes into a typed record, and the expectations read it
 * back. The frame carries no field names, so a field read with the wrong width shifts whatever
 * follows; values near the end therefore vouch for the parts before them. Other tests cover range
 * marks, overlong lists, truncated frames, a frame that yields two records, and log output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FrameBuilder.h"
#include "MatchFixtures.h"
#include "RecordTestUtil.h"
#include "base/Log.h"
#include "net/records/MSG_BASE.h"
#include "net/records/MatchRecords.h"
#include "net/records/RawRecords.h"

namespace {

// One away and two home substitutions, so swapped lists or a miscounted entry would show. All
// positions lie in the five-a-side ranges, which lets the full report test expect valid records.
// The log test also depends on these list lengths.
WirePossession substitutingPossession() {
    WirePossession p;
    p.time = 31;
    p.side = 0;
    p.playType = 2;
    p.arg1 = 9;
    p.arg2 = 29;
    p.players[0] = 3;
    p.players[1] = 5;
    p.players[2] = 8;
    p.players[3] = 10;
    p.result = 4;
    p.extra = 7;
    p.away = {{2, 7, 0}};
    p.home = {{1, 6, 3}, {4, 9, 0}};
    return p;
}

TEST(MatchReport, FullReportWithSubstitutions) {
    auto report = decodeAs<MSG_GAMEINFO_RESPONSE_LIST>(ordinaryReport(41000, 2, 3, substitutingPossession()).frame());
    ASSERT_TRUE(report);
    EXPECT_FALSE(report->bCut);
    EXPECT_EQ(report->sAwayName, "Away");
    EXPECT_EQ(report->iAwayNameLen, 4);
    EXPECT_EQ(report->iAwayLevel, 21);
    EXPECT_EQ(report->iAwayPower, 123456u);
    EXPECT_EQ(report->iAwayLogo, 6);
    EXPECT_EQ(report->iAwayAttackTactic, 11);
    EXPECT_EQ(report->iAwayAttackArg, 2);
    EXPECT_EQ(report->iAwayDefendTactic, 12);
    EXPECT_EQ(report->iAwayDefendArg, 3);
    EXPECT_EQ(report->iAwayNum, 2);
    EXPECT_EQ(report->iAwayValue1, 901u);
    EXPECT_EQ(report->iAwayValue2, 902u);
    EXPECT_EQ(report->iAwayValue3, 903u);
    EXPECT_EQ(report->sHomeName, "Home");
    EXPECT_EQ(report->iHomeLevel, 22);
    EXPECT_EQ(report->iHomePower, 654321u);
    EXPECT_EQ(report->iHomeLogo, 8);
    EXPECT_EQ(report->iHomeAttackTactic, 13);
    EXPECT_EQ(report->iHomeAttackArg, 4);
    EXPECT_EQ(report->iHomeDefendTactic, 14);
    EXPECT_EQ(report->iHomeDefendArg, 5);
    EXPECT_EQ(report->iHomeNum, 2);
    EXPECT_EQ(report->iHomeValue1, 904u);
    EXPECT_EQ(report->iHomeValue2, 905u);
    EXPECT_EQ(report->iHomeValue3, 906u);

    const MSG_GAMECARD_INFO& card = report->arrAwayCard.at(1);
    EXPECT_EQ(card.cardId, 100001u);
    EXPECT_EQ(card.modelId, 1001);
    EXPECT_EQ(card.color, 2);
    EXPECT_EQ(card.iLevel, 11);
    EXPECT_EQ(card.skId[0], 201);
    EXPECT_EQ(card.skId[1], 0);
    EXPECT_EQ(card.skId[2], 301);
    // This count is not on the wire. It comes from the ids: 201 and 301 are nonzero and are
    // counted, the 0 between them is not, yet that 0 keeps its slot, so 301 stays at index 2.
    EXPECT_EQ(card.iSkNum, 2);
    EXPECT_EQ(card.sk[0], 81);
    EXPECT_EQ(card.sk[1], 91);
    EXPECT_EQ(card.sk[2], 101);
    EXPECT_EQ(card.tag, 4);
    EXPECT_EQ(card.tagId[0], 111);
    EXPECT_EQ(card.tagId[3], 141);
    EXPECT_EQ(card.iStrengthenNum, 161);  // read after all five tags
    EXPECT_EQ(card.iGameValue1, 10101);
    EXPECT_EQ(card.iGameValue2, 501);
    EXPECT_EQ(card.iNameLen, 2);
    EXPECT_EQ(card.sName, "P1");
    EXPECT_EQ(card.iLookLen, 7);
    EXPECT_EQ(card.sLook, "{look1}");
    EXPECT_EQ(card.iGameValue3, 41);
    EXPECT_EQ(card.iGameValue4, 51);
    EXPECT_EQ(card.iGameValue5, 61);
    EXPECT_EQ(report->arrHomeCard.at(0).cardId, 100050u);

    ASSERT_EQ(report->arrMatter.size(), 4u);
    ASSERT_EQ(report->arrMatter[3].iNum, 3);
    // The third possession of the fourth period, the last of twelve in the frame.
    const MSG_GAMEINFO_RESPONSE& p = report->arrMatter[3].arrGameInfo[2];
    EXPECT_EQ(p.iTime, 31);
    EXPECT_EQ(p.iAttackSide, 0);
    EXPECT_EQ(p.iPlayType, 2);
    EXPECT_EQ(p.iPlayArg1, 9);
    EXPECT_EQ(p.iPlayArg2, 29);
    // Player numbers are one-based on the wire and zero-based in the record: 3, 5, 8, 10 become 2,
    // 4, 7, 9, and the extra player 7 becomes 6 below.
    EXPECT_EQ(p.arrPlayer[0], 2);
    EXPECT_EQ(p.arrPlayer[1], 4);
    EXPECT_EQ(p.arrPlayer[2], 7);
    EXPECT_EQ(p.arrPlayer[3], 9);
    EXPECT_EQ(p.iResult, 4);
    EXPECT_EQ(p.iExtraPlayer, 6);
    ASSERT_EQ(p.iAwayTurnNum, 1);
    // Substitution positions are not shifted like the player numbers; 2 and 7 stay as sent. Code
    // that combines the two must allow for the difference of one.
    EXPECT_EQ(p.arrAwayTurn[0].offPos, 2);
    EXPECT_EQ(p.arrAwayTurn[0].onPos, 7);
    EXPECT_EQ(p.arrAwayTurn[0].onPosTo, 0);
    ASSERT_EQ(p.iHomeTurnNum, 2);
    EXPECT_EQ(p.arrHomeTurn[0].offPos, 1);
    EXPECT_EQ(p.arrHomeTurn[0].onPos, 6);
    EXPECT_EQ(p.arrHomeTurn[0].onPosTo, 3);
    EXPECT_EQ(p.arrHomeTurn[1].offPos, 4);
    EXPECT_EQ(p.arrHomeTurn[1].onPos, 9);
    EXPECT_EQ(p.iClientFlag, 0);
    EXPECT_TRUE(p.bValid);
    EXPECT_TRUE(report->isValid());

    EXPECT_EQ(report->iAward1, 7001u);
    EXPECT_EQ(report->iAward2, 7002u);
    EXPECT_EQ(report->iAward3, 7003u);
    EXPECT_EQ(report->iAward4, 7004u);
    EXPECT_EQ(report->iAward5, 7005u);
    EXPECT_EQ(report->iExtraFlag, 0);  // the task-match fields stay 0
    EXPECT_EQ(report->iAward6, 0u);
    EXPECT_EQ(report->iTextLen, 5);
    EXPECT_EQ(report->sText, "[5,6]");
    EXPECT_EQ(report->bPvp, 0);
}

TEST(MatchReport, TenPlayersAFourPeriodsOfThirty) {
    auto report = decodeAs<MSG_GAMEINFO_RESPONSE_LIST>(ordinaryReport(41000, 10, 30).frame());
    ASSERT_TRUE(report);
    EXPECT_FALSE(report->bCut);
    EXPECT_EQ(report->arrAwayCard.size() + report->arrHomeCard.size(), 20u);
    size_t possessions = 0;
    for (const auto& period : report->arrMatter) possessions += period.arrGameInfo.size();
    EXPECT_EQ(possessions, 120u);
    EXPECT_EQ(report->sText, "[5,6]");
}

// Overlong lists are not an error and do not set bCut, which is for frames that end too early. The
// surplus still has to be consumed: if reading stopped after the tenth player, the eleventh
// player's bytes would be taken for the home team's name.
TEST(MatchReport, CountsAboveTheCapacitiesAreReadAndDropped) {
    WirePossession p;
    p.away = {{1, 6, 0}, {2, 7, 0}, {3, 8, 0}, {4, 9, 0}, {5, 10, 0}};  // five sent, three kept
    FrameBuilder b = ordinaryReport(43001, 12, 2, p);  // twelve players a side, ten kept
    auto report = decodeAs<MSG_GAMEINFO_RESPONSE_LIST>(b.frame());
    ASSERT_TRUE(report);
    EXPECT_FALSE(report->bCut);
    EXPECT_EQ(report->iAwayNum, 10);
    EXPECT_EQ(report->arrAwayCard.size(), 10u);
    EXPECT_EQ(report->iHomeNum, 10);
    EXPECT_EQ(report->sHomeName, "Home");  // read after all twelve away players
    EXPECT_EQ(report->arrHomeCard[9].cardId, 100059u);
    const MSG_GAMEINFO_RESPONSE& first = report->arrMatter[0].arrGameInfo.at(0);
    EXPECT_EQ(first.iAwayTurnNum, 3);
    EXPECT_EQ(first.iAwayTurnSent, 5);  // the box score reports the longer list
    EXPECT_EQ(first.arrAwayTurn[2].offPos, 3);
    EXPECT_EQ(first.iHomeTurnNum, 0);  // read after all five away entries
    EXPECT_EQ(first.iHomeTurnSent, 0);
    EXPECT_EQ(report->arrMatter[3].iNum, 2);
    EXPECT_EQ(report->iAward5, 7005u);
    EXPECT_EQ(report->sText, "[5,6]");
}

TEST(MatchReport, PlayerNumbersBecomeZeroBasedAndOutOfRangeOnesAreMarked) {
    // Each wire number loses one in uint8_t arithmetic, so 0, meaning nobody, wraps to 255. The
    // attacker comes from 1 to 5 and may not be 0; the defender in the third place passes with 6
    // and 10 and fails with 3. The second and fourth places and the extra player may be 0, and the
    // side is 0 or 1.
    struct Case {
        uint8_t wire[4];
        uint8_t extra;
        uint8_t side;
        uint8_t stored[4];
        bool valid;
    } cases[] = {
        {{1, 2, 6, 0}, 7, 1, {0, 1, 5, 255}, true},
        {{5, 0, 10, 10}, 0, 0, {4, 255, 9, 9}, true},
        {{0, 2, 6, 7}, 7, 1, {255, 1, 5, 6}, false},   // no attacker
        {{6, 2, 6, 7}, 7, 1, {5, 1, 5, 6}, false},     // attacker from the defence
        {{1, 2, 3, 7}, 7, 1, {0, 1, 2, 6}, false},     // defender from the attack
        {{1, 2, 6, 11}, 7, 1, {0, 1, 5, 10}, false},   // help defender beyond ten
        {{1, 2, 6, 7}, 12, 1, {0, 1, 5, 6}, false},    // rebounder beyond ten
        {{1, 2, 6, 7}, 7, 2, {0, 1, 5, 6}, false},     // no such side
    };
    for (const auto& c : cases) {
        WirePossession p;
        for (int i = 0; i < 4; ++i) p.players[i] = c.wire[i];
        p.extra = c.extra;
        p.side = c.side;
        auto report = decodeAs<MSG_GAMEINFO_RESPONSE_LIST>(ordinaryReport(41000, 5, 1, p).frame());
        ASSERT_TRUE(report);
        const MSG_GAMEINFO_RESPONSE& got = report->arrMatter[0].arrGameInfo.at(0);
        // An out-of-range number is still stored, 11 as 10 for example, so a reader has to look at
        // bValid before using it as an index.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(got.arrPlayer[i], c.stored[i]) << i;
        EXPECT_EQ(got.bValid, c.valid);
        EXPECT_EQ(report->isValid(), c.valid);
    }
}

TEST(MatchReport, SubstitutionPositionsAreKeptAsSentAndMarked) {
    // Three separate bounds: the player leaving is 1 to 5, the one coming on 6 to 10, and onPosTo
    // 0 to 5. The rejected entries sit just outside them: 0 and 6, 5 and 11, and 6.
    struct Case {
        WireTurn turn;
        bool valid;
    } cases[] = {
        {{2, 7, 0}, true}, {{1, 6, 3}, true}, {{5, 10, 5}, true}, {{0, 7, 0}, false},
        {{6, 7, 0}, false}, {{2, 5, 0}, false}, {{2, 11, 0}, false}, {{2, 7, 6}, false},
    };
    for (const auto& c : cases) {
        WirePossession p;
        p.home = {c.turn};
        auto report = decodeAs<MSG_GAMEINFO_RESPONSE_LIST>(ordinaryReport(41000, 5, 1, p).frame());
        ASSERT_TRUE(report);
        const MSG_GAMEINFO_RESPONSE& got = report->arrMatter[0].arrGameInfo.at(0);
        ASSERT_EQ(got.iHomeTurnNum, 1);
        EXPECT_EQ(got.arrHomeTurn[0].offPos, c.turn.offPos);
        EXPECT_EQ(got.arrHomeTurn[0].onPos, c.turn.onPos);
        EXPECT_EQ(got.arrHomeTurn[0].onPosTo, c.turn.onPosTo);
        // A bad entry marks itself, its possession and the whole report, but the decode still
        // succeeds.
        EXPECT_EQ(got.arrHomeTurn[0].bValid, c.valid);
        EXPECT_EQ(got.bValid, c.valid);
        EXPECT_EQ(report->isValid(), c.valid);
    }
}

// The two-period reports are three-a-side: three players a side on court.
TEST(MatchReport, ThreeASideRangesForTheTwoPeriodReports) {
    // The ranges shrink with the teams: attackers are 1 to 3, defenders 4 to 6, and the extra
    // player goes up to 6. The bench starts at 4 and still reaches 10, as {1, 10, 7} shows. The
    // same byte can pass in one kind of report and fail in the other: an extra player of 7 is
    // valid five-a-side and not here.
    struct Case {
        uint8_t wire[4];
        uint8_t extra;
        std::vector<WireTurn> turns;
        bool valid;
    } cases[] = {
        {{1, 3, 4, 6}, 6, {{3, 4, 0}}, true},
        {{3, 0, 5, 0}, 0, {{1, 10, 7}}, true},  // the rotation byte is unused three-a-side
        {{4, 1, 5, 6}, 1, {}, false},           // attacker beyond the three
        {{1, 2, 3, 6}, 1, {}, false},           // defender from the attack
        {{1, 2, 4, 7}, 1, {}, false},           // help defender beyond six
        {{1, 2, 4, 5}, 7, {}, false},           // rebounder beyond six
        {{1, 2, 4, 5}, 1, {{4, 5, 0}}, false},  // a bench player cannot leave
        {{1, 2, 4, 5}, 1, {{2, 3, 0}}, false},  // a court player cannot come on
    };
    for (const auto& c : cases) {
        WirePossession p;
        for (int i = 0; i < 4; ++i) p.players[i] = c.wire[i];
        p.extra = c.extra;
        p.away = c.turns;
        // Built by hand because ordinaryReport writes four periods and five awards, while 41008
        // has two periods and a counted list of award entries.
        FrameBuilder b(41008);
        writeTeams(b, 41008, 3, 3);
        writePeriods(b, 2, 1, p);
        b.u8(0);
        auto report = decodeAs<MSG_GAMEINFO_RESPONSE_LIST>(b.frame());
        ASSERT_TRUE(report);
        EXPECT_FALSE(report->bCut);
        const MSG_GAMEINFO_RESPONSE& got = report->arrMatter[0].arrGameInfo.at(0);
        EXPECT_EQ(got.arrPlayer[0], static_cast<uint8_t>(c.wire[0] - 1));
        EXPECT_EQ(got.bValid, c.valid) << int(c.wire[0]) << "," << int(c.wire[1]) << "," << int(c.wire[2]);
        EXPECT_EQ(report->isValid(), c.valid);
    }
}

// Message 41003 in full, with two periods of two possessions and a trailer of its own in place of
// the five awards. It sends five new task ids, two more than the record stores.
std::vector<unsigned char> taskReport() {
    FrameBuilder b(41003);
    writeTeams(b, 41003, 3, 3);
    writePeriods(b, 2, 2, WirePossession());
    b.u8(3).u32(8002).u32(8003).u8(4).u32(8006).bytes({6, 1, 0, 2});
    b.u8(5).u16(61).u16(62).u16(63).u16(64).u16(65);
    return b.frame();
}

TEST(MatchReport, ChallengeTaskVariant) {
    auto report = decodeAs<MSG_GAMEINFO_RESPONSE_LIST>(taskReport());
    ASSERT_TRUE(report);
    EXPECT_FALSE(report->bCut);
    EXPECT_EQ(report->arrMatter.size(), 2u);
    EXPECT_EQ(report->iAwayAttackTactic, 0);
    EXPECT_EQ(report->iHomeValue1, 0u);
    EXPECT_EQ(report->iHomeNum, 3);
    EXPECT_EQ(report->iExtraFlag, 3);
    EXPECT_EQ(report->iAward2, 8002u);
    EXPECT_EQ(report->iAward3, 8003u);
    EXPECT_EQ(report->iExtraKind, 4);
    EXPECT_EQ(report->iAward6, 8006u);
    EXPECT_EQ(report->arrExtra[0], 6);
    EXPECT_EQ(report->arrExtra[1], 1);
    EXPECT_EQ(report->arrExtra[2], 0);
    EXPECT_EQ(report->arrExtra[3], 2);
    EXPECT_EQ(report->iNewTaskNum, 3);
    EXPECT_EQ(report->NewTaskId[0], 61);
    EXPECT_EQ(report->NewTaskId[1], 62);
    EXPECT_EQ(report->NewTaskId[2], 63);
    EXPECT_EQ(report->iAward1, 0u);
    EXPECT_EQ(report->sText, "");
}

// One award entry as written on the wire. For kind 0 only second counts, as an amount; for kinds 1
// and 2 first is an id and second its number.
struct AwardEntry {
    uint8_t kind;
    uint32_t first, second;
};

std::vector<unsigned char> awardReport(const std::vector<AwardEntry>& entries, uint8_t stars) {
    FrameBuilder b(41008);
    writeTeams(b, 41008, 2, 2);
    writePeriods(b, 2, 1, WirePossession());
    b.u8(static_cast<uint32_t>(entries.size()));
    for (const auto& e : entries) {
        b.u8(e.kind);
        // Kinds above 2 are a lone byte with no values behind it. Writing the pair for them would
        // shift everything that follows.
        if (e.kind <= 2) b.u32(e.first).u32(e.second);
    }
    // The star byte exists only after a non-empty list, so the stars argument has no effect when
    // entries is empty.
    if (!entries.empty()) b.u8(stars);
    return b.frame();
}

TEST(MatchReport, AwardEntriesOfTheTaskMatch) {
    // The kind picks the target: kind 0 adds second to iAward2, kind 1 fills iAward3 and then
    // iAward6, kind 2 goes to iAward4. The numbers for kinds 1 and 2 land in arrAwardNum. With {1,
    // 0, 4} and {1, 502, 3}, the id 0 leaves iAward3 looking free, so 502 lands there and 3
    // replaces the 4.
    struct Case {
        const char* name;
        std::vector<AwardEntry> entries;
        uint32_t award2, award3, award6, award4;
        uint32_t nums[3];
        // Unknown kinds are included in kept, and lastKind is the kind of the last entry kept.
        // With five entries that is the third, kind 2, and the dropped fifth does not add its 1000
        // to the 40.
        uint8_t kept, lastKind, stars;
    } cases[] = {
        {"kinds 1, 1, 2", {{1, 501, 2}, {1, 502, 3}, {2, 1301, 5}}, 0, 501, 502, 1301, {2, 3, 5}, 3, 2, 3},
        {"kinds 0, 0 add up", {{0, 9, 100}, {0, 9, 250}}, 350, 0, 0, 0, {0, 0, 0}, 2, 0, 2},
        // The first item slot counts as taken only once it holds an id.
        {"item id 0 leaves the first slot open", {{1, 0, 4}, {1, 502, 3}}, 0, 502, 0, 0, {3, 0, 0}, 2, 1, 2},
        {"an unknown kind has no values", {{7, 0, 0}, {2, 1302, 4}}, 0, 0, 0, 1302, {0, 0, 4}, 2, 2, 1},
        {"none", {}, 0, 0, 0, 0, {0, 0, 0}, 0, 0, 0},
        // Five entries: three kept, the other two read and dropped, then the stars.
        {"five entries", {{1, 501, 2}, {0, 1, 40}, {2, 1301, 5}, {1, 777, 9}, {0, 1, 1000}}, 40, 501, 0, 1301,
         {2, 0, 5}, 3, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto report = decodeAs<MSG_GAMEINFO_RESPONSE_LIST>(awardReport(c.entries, c.stars));
        ASSERT_TRUE(report);
        EXPECT_FALSE(report->bCut);
        EXPECT_EQ(report->iAward2, c.award2);
        EXPECT_EQ(report->iAward3, c.award3);
        EXPECT_EQ(report->iAward6, c.award6);
        EXPECT_EQ(report->iAward4, c.award4);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(report->arrAwardNum[i], c.nums[i]) << i;
        EXPECT_EQ(report->iNewTaskNum, c.kept);
        EXPECT_EQ(report->iExtraKind, c.lastKind);
        EXPECT_EQ(report->iExtraFlag, c.stars);
        EXPECT_EQ(report->arrMatter.size(), 2u);
    }
}

// Message 45001 is an ordinary report without its closing text, followed by two values, a counted
// list of drops and a text. That text goes to sDungeonText, so sText must stay empty.
TEST(MatchReport, DungeonMatchCarriesItsDrops) {
    FrameBuilder b = ordinaryReport(45001, 5, 2);
    b.u8(12).u8(3).u8(2).u16(1201).u16(1).u16(1305).u16(2).text16("[9]");
    auto report = decodeAs<MSG_DUNGEON_GAME_RESPONSE>(b.frame());
    ASSERT_TRUE(report);
    EXPECT_FALSE(report->bCut);
    EXPECT_EQ(report->iAward5, 7005u);
    EXPECT_EQ(report->iTextLen, 0);
    EXPECT_EQ(report->sText, "");
    EXPECT_EQ(report->iDungeonValue1, 12);
    EXPECT_EQ(report->iDungeonValue2, 3);
    ASSERT_EQ(report->iDropNum, 2);
    EXPECT_EQ(report->arrDrop[0].iModelId, 1201);
    EXPECT_EQ(report->arrDrop[0].iDropValue, 1);
    EXPECT_EQ(report->arrDrop[1].iModelId, 1305);
    EXPECT_EQ(report->arrDrop[1].iDropValue, 2);
    EXPECT_EQ(report->sDungeonText, "[9]");
}

// One frame can give several records, so this test calls decodeReplyFrame directly. The report
// comes first and a plain record with the same message id second.
TEST(MatchReport, ReplayOfAnotherClubGivesTheReportThenThePlainFrame) {
    auto frame = ordinaryReport(48004, 5, 2).frame();
    auto records = decodeReplyFrame(frame.data(), frame.size());
    ASSERT_EQ(records.size(), 2u);
    auto* report = dynamic_cast<MSG_GAMEINFO_RESPONSE_LIST*>(records[0].get());
    ASSERT_NE(report, nullptr);
    EXPECT_FALSE(report->bCut);
    EXPECT_EQ(report->sAwayName, "Away");  // after the skipped u16 and u32
    EXPECT_EQ(report->iAward5, 7005u);
    auto* plain = records[1].get();
    // typeid compares the exact type; a dynamic_cast to MSG_BASE would also accept a record
    // derived from it.
    EXPECT_EQ(typeid(*plain), typeid(MSG_BASE));
    EXPECT_EQ(plain->getMsId(), 48004);

    auto failure = FrameBuilder(48004).u8(1).frame();
    auto one = decodeReplyFrame(failure.data(), failure.size());
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(typeid(*one[0]), typeid(MSG_BASE));
}

// The length alone decides. One byte after the header is a failure code, here 2; with two bytes
// the frame is read as a report, and that same 2 becomes the length of the away name.
TEST(MatchReport, FiveBytesAreAFailureSixAReport) {
    auto five = FrameBuilder(41000).u8(2).frame();
    auto failure = decodeAs<MSG_VALIDATE_RESPONSE>(five);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->getValidate(), 2);

    auto six = FrameBuilder(41000).u8(2).u8(0).frame();
    auto report = decodeAs<MSG_GAMEINFO_RESPONSE_LIST>(six);
    ASSERT_TRUE(report);
    // The name claims two bytes and only one is left, so the record is flagged as cut. It still
    // has its four periods, all empty, so arrMatter can be indexed even then.
    EXPECT_TRUE(report->bCut);
    EXPECT_EQ(report->iAwayNameLen, 2);
    EXPECT_EQ(report->arrMatter.size(), 4u);
    EXPECT_TRUE(report->arrMatter[0].arrGameInfo.empty());
}

// One frame for each kind of trailer, plus the 48004 form with its leading fields. The award list
// has five entries, so a prefix can also end among the dropped ones.
TEST(MatchReport, EveryPrefixDecodesWithinTheFrame) {
    decodeEveryPrefix(ordinaryReport(41000, 2, 2, substitutingPossession()).frame());
    decodeEveryPrefix(awardReport({{1, 501, 2}, {0, 1, 40}, {2, 1301, 5}, {1, 777, 9}}, 3));
    decodeEveryPrefix(taskReport());
    FrameBuilder dungeon = ordinaryReport(45001, 1, 1);
    dungeon.u8(1).u8(1).u8(1).u16(1).u16(1).text16("[9]");
    decodeEveryPrefix(dungeon.frame());
    decodeEveryPrefix(ordinaryReport(48004, 1, 1).frame());
}

}  // namespace

namespace {

// The decoder's diagnostic lines are debug lines: written when the level asks
// for them, dropped (before any formatting) at the level a release build
// starts with.
TEST(MatchReport, DiagnosticLinesFollowTheLogLevel) {
    // The numbers come from the frame below: two players a side, one away and two home
    // substitutions, one possession in a period. The x in the last line is a literal x, since
    // whole lines are compared for equality.
    const std::vector<std::string> diagnostics = {
        "客队球员数量2",     "主队球员数量2",     "战报客队换人数量第1", "战报主队换人数量第2",
        "*第x节战报有1条战报",
    };
    for (engine::LogLevel level : {engine::LogLevel::Debug, engine::LogLevel::Info}) {
        const engine::LogLevel previousLevel = engine::setLogLevel(level);
        std::vector<std::string> lines;
        auto previousSink = engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
        auto report = decodeAs<MSG_GAMEINFO_RESPONSE_LIST>(ordinaryReport(41000, 2, 1, substitutingPossession()).frame());
        // Restored before the first ASSERT, because a failing ASSERT leaves the test at once. The
        // sink refers to lines, which dies at the end of this loop pass, so it must not stay
        // installed.
        engine::setLogSink(previousSink);
        engine::setLogLevel(previousLevel);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->arrMatter.at(0).arrGameInfo.at(0).iHomeTurnNum, 2);  // the same record either way
        for (const std::string& line : diagnostics) {
            const bool written = std::find(lines.begin(), lines.end(), line) != lines.end();
            EXPECT_EQ(written, level == engine::LogLevel::Debug) << line;
        }
        if (level != engine::LogLevel::Debug) { EXPECT_TRUE(lines.empty()); }
    }
}

}  // namespace
