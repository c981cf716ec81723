/*
 * Feeds hand-built frames for club, league, ladder, dungeon, shooting and career replies to the
 * decoder and, in most tests, compares the record with what was written. Fields go out in wire
 * order with mostly distinct numbers, so a misplaced or wrongly sized field shows in a later
 * check. Small writers produce the entries that several tests share, and a change to one has to be
 * matched in the tests that expect its values. The last test hands whole frames to
 * decodeEveryPrefix to cover truncated input.
 */
#include <gtest/gtest.h>

#include "FrameBuilder.h"
#include "RecordTestUtil.h"
#include "net/records/ModeRecords.h"

namespace {

// Slots that the frame does not fill hold 255, which keeps them apart from a club sent with 0.
TEST(ModeRecords, ClubProgressFillsSlotsAndKeepsTheRest255) {
    auto two = decodeAs<MSG_TEAMLIST_RESPONSE>(FrameBuilder(41001).u16(2).bytes({3, 7}).frame());
    ASSERT_TRUE(two);
    EXPECT_EQ(two->iNum, 2);
    EXPECT_EQ(two->arrStar[0], 3);
    EXPECT_EQ(two->arrStar[1], 7);
    for (int i = 2; i < MSG_TEAMLIST_RESPONSE::kClubSlots; ++i) ASSERT_EQ(two->arrStar[i], 255) << i;

    // More than 300 clubs: 300 kept, the rest read and dropped.
    FrameBuilder b(41001);
    b.u16(305);
    for (uint32_t i = 0; i < 305; ++i) b.u8(i % 4);
    auto full = decodeAs<MSG_TEAMLIST_RESPONSE>(b.frame());
    ASSERT_TRUE(full);
    // Dropping what does not fit is not the same as a frame that ends early, so bCut stays false
    // while the count is lowered from 305 to 300. Slot 299 holds the 300th byte sent, 299 % 4 = 3.
    EXPECT_FALSE(full->bCut);
    EXPECT_EQ(full->iNum, 300);
    EXPECT_EQ(full->arrStar[299], 299 % 4);
}

TEST(ModeRecords, AutomaticMatchRecords) {
    auto all = decodeAs<MSG_ALLTEAMINFO_LIST>(
        FrameBuilder(41002).u8(2).u32(1).u32(2).u32(3).u32(4).u32(5).u32(6).u32(7).u32(8).u32(9).u32(10).text16("[3]").frame());
    ASSERT_TRUE(all);
    // Five u32 values per team follow the count, so the ten numbers split into 1 to 5 and 6 to 10.
    // The text behind them is found only if both teams were read in full.
    ASSERT_EQ(all->iNum, 2);
    EXPECT_EQ(all->arrTeam[0].iAward1, 1u);
    EXPECT_EQ(all->arrTeam[1].iAward1, 6u);
    EXPECT_EQ(all->arrTeam[1].iAward2, 7u);
    EXPECT_EQ(all->arrTeam[1].iAward3, 8u);
    EXPECT_EQ(all->arrTeam[1].iAward4, 9u);
    EXPECT_EQ(all->arrTeam[1].iAward5, 10u);
    EXPECT_EQ(all->sText, "[3]");

    auto add = decodeAs<MSG_ADDAUTOMATCH_RESPONSE>(FrameBuilder(11006).u8(1).u32(88).u32(4).text16("[2]").frame());
    ASSERT_TRUE(add);
    EXPECT_EQ(add->iResult, 1);
    EXPECT_EQ(add->iDiamond, 88u);
    EXPECT_EQ(add->iAutoCount, 4u);
    EXPECT_EQ(add->iTextLen, 3);
    EXPECT_EQ(add->sText, "[2]");
}

// After the season, 30, the numbers run from 1 to 25 in wire order and the names from A to D, so a
// wrong value in a failed check tells which field was read in its place. Inserting a field here
// means renumbering the checks in LeagueState.
std::vector<unsigned char> leagueStateFrame() {
    return FrameBuilder(44000)
        .u16(30).u8(1).u8(2).u8(3).u16(4).u8(5).u8(6).u8(7).u32(8).u32(9).text16("A").u16(10)
        .u32(11).text16("B").u16(12).u32(13).u32(14).text16("C").u8(15).u32(16).text16("D").u8(17)
        .u8(18).u32(19).u16(20).u8(21).u8(22).u16(23).u32(24).u32(25)
        .frame();
}

TEST(ModeRecords, LeagueState) {
    auto league = decodeAs<MSG_LEGGAME_RESPONSE>(leagueStateFrame());
    ASSERT_TRUE(league);
    EXPECT_FALSE(league->bCut);
    EXPECT_EQ(league->iSeason, 30);
    EXPECT_EQ(league->bStage, 1);
    EXPECT_EQ(league->bJoined, 2);
    EXPECT_EQ(league->bSigned, 3);
    EXPECT_EQ(league->iGroup, 4);
    EXPECT_EQ(league->bLeague, 5);
    EXPECT_EQ(league->bRound, 6);
    EXPECT_EQ(league->bHasLast, 7);
    EXPECT_EQ(league->iLastMatchId, 8u);
    EXPECT_EQ(league->iLastTeamId1, 9u);
    EXPECT_EQ(league->sLastTeam1, "A");
    EXPECT_EQ(league->iLastScore1, 10);
    EXPECT_EQ(league->iLastTeamId2, 11u);
    EXPECT_EQ(league->sLastTeam2, "B");
    EXPECT_EQ(league->iLastScore2, 12);
    // The next match is laid out differently from the last one: it starts with a time, and each
    // team has a logo byte where the last match has a u16 score.
    EXPECT_EQ(league->iNextTime, 13u);
    EXPECT_EQ(league->iNextTeamId1, 14u);
    EXPECT_EQ(league->sNextTeam1, "C");
    EXPECT_EQ(league->bNextLogo1, 15);
    EXPECT_EQ(league->iNextTeamId2, 16u);
    EXPECT_EQ(league->sNextTeam2, "D");
    EXPECT_EQ(league->bNextLogo2, 17);
    EXPECT_EQ(league->bReward, 18);
    EXPECT_EQ(league->iRewardId, 19u);
    EXPECT_EQ(league->iRewardSeason, 20);
    EXPECT_EQ(league->bRewardLeague, 21);
    EXPECT_EQ(league->bRewardRank, 22);
    EXPECT_EQ(league->iRewardPrestige, 23);
    EXPECT_EQ(league->iPrestige, 24u);
    EXPECT_EQ(league->iSignTime, 25u);
}

TEST(ModeRecords, LeagueRanksReadTheNetScoreSigned) {
    // The score is a u16 in which values above 60000 stand for negative ones: 60001 - 65536 =
    // -5535, and 65535 gives -1. A plain int16_t cast would not do, since 32768 and 60000 must
    // stay positive.
    const uint16_t scores[8] = {65535, 60000, 60001, 0, 12, 32768, 59999, 65000};
    const int32_t expected[8] = {-1, 60000, -5535, 0, 12, 32768, 59999, -536};
    FrameBuilder b(44003);
    for (int i = 0; i < 8; ++i) b.u8(i + 1).u32(100 + i).text16("T" + std::to_string(i)).u8(2).u8(3).u8(4).u16(scores[i]);
    auto ranks = decodeAs<MSG_LEGRANK_LIST>(b.frame());
    ASSERT_TRUE(ranks);
    EXPECT_FALSE(ranks->bCut);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(ranks->arrRank[i].iNetScore, expected[i]) << scores[i];
        EXPECT_EQ(ranks->arrRank[i].bRank, i + 1);
        EXPECT_EQ(ranks->arrRank[i].iTeamId, 100u + i);
        EXPECT_EQ(ranks->arrRank[i].bWin, 2);
        EXPECT_EQ(ranks->arrRank[i].bLose, 3);
        EXPECT_EQ(ranks->arrRank[i].bStreak, 4);
    }
    EXPECT_EQ(ranks->arrRank[7].sTeamName, "T7");

    // A frame with fewer entries leaves the rest zero.
    auto shortList = decodeAs<MSG_LEGRANK_LIST>(FrameBuilder(44003).u8(1).u32(5).text16("X").u8(1).u8(1).u8(1).u16(7).frame());
    ASSERT_TRUE(shortList);
    EXPECT_EQ(shortList->arrRank[0].iNetScore, 7);
    EXPECT_EQ(shortList->arrRank[1].iTeamId, 0u);
    // This list has no count on the wire and the record expects eight entries, so a frame that
    // ends after the first is flagged as cut although that entry is whole.
    EXPECT_TRUE(shortList->bCut);
}

// Writes one match result whose numbers and names all follow from n: with n = 30 they are 30, 31,
// S30, 32, 33, O30 and 34.
void writeScore(FrameBuilder& b, uint32_t n) {
    b.u32(n).u32(n + 1).text16("S" + std::to_string(n)).u16(n + 2).u32(n + 3).text16("O" + std::to_string(n)).u16(n + 4);
}

// Message 44004 has no counts: four results, then four pairs of teams. Message 44005 puts a count
// byte in front of the same result layout.
TEST(ModeRecords, LeagueResultsAndHistory) {
    FrameBuilder b(44004);
    for (uint32_t i = 0; i < 4; ++i) writeScore(b, 10 * i);
    for (uint32_t i = 0; i < 4; ++i) b.u32(200 + i).text16("L").u8(i).u32(300 + i).text16("R").u8(i + 1);
    auto result = decodeAs<MSG_LEGRESULT_INFO>(b.frame());
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->bCut);
    EXPECT_EQ(result->arrScore[3].iMatchId, 30u);
    EXPECT_EQ(result->arrScore[3].iTeamId1, 31u);
    EXPECT_EQ(result->arrScore[3].sTeamName1, "S30");
    EXPECT_EQ(result->arrScore[3].iScore1, 32);
    EXPECT_EQ(result->arrScore[3].iTeamId2, 33u);
    EXPECT_EQ(result->arrScore[3].sTeamName2, "O30");
    EXPECT_EQ(result->arrScore[3].iScore2, 34);
    EXPECT_EQ(result->arrTeam[2].iTeamId1, 202u);
    EXPECT_EQ(result->arrTeam[2].bLogo1, 2);
    EXPECT_EQ(result->arrTeam[2].iTeamId2, 302u);
    EXPECT_EQ(result->arrTeam[2].bLogo2, 3);

    FrameBuilder h(44005);
    h.u8(2);
    writeScore(h, 1);
    writeScore(h, 2);
    auto history = decodeAs<MSG_LEGHIS_LIST>(h.frame());
    ASSERT_TRUE(history);
    ASSERT_EQ(history->iNum, 2);
    EXPECT_EQ(history->arrScore[1].sTeamName2, "O2");
}

TEST(ModeRecords, LadderListsAndDungeon) {
    auto pvp = decodeAs<MSG_PVP_LIST>(
        FrameBuilder(43000).u8(1).u32(1).u32(2).u32(3).u8(4).text16("Name").u32(5).u8(6).u16(7).u8(8).frame());
    ASSERT_TRUE(pvp);
    ASSERT_EQ(pvp->iNum, 1);
    EXPECT_EQ(pvp->arrItem[0].iRank, 1u);
    EXPECT_EQ(pvp->arrItem[0].iClubId, 2u);
    EXPECT_EQ(pvp->arrItem[0].iPower, 3u);
    EXPECT_EQ(pvp->arrItem[0].iLogo, 4);
    EXPECT_EQ(pvp->arrItem[0].sName, "Name");
    EXPECT_EQ(pvp->arrItem[0].iBoxId, 5u);
    EXPECT_EQ(pvp->arrItem[0].iValue1, 6);
    EXPECT_EQ(pvp->arrItem[0].iBoxTime, 7);
    EXPECT_EQ(pvp->arrItem[0].bDouble, 8);

    auto history = decodeAs<MSG_PVP_HISTORY_LIST>(
        FrameBuilder(43003).u8(1).u32(9).text16("A").u16(88).text16("B").u16(77).u32(1700000000).u8(3).frame());
    ASSERT_TRUE(history);
    EXPECT_EQ(history->arrItem.at(0).iRecordId, 9u);
    EXPECT_EQ(history->arrItem.at(0).sName1, "A");
    EXPECT_EQ(history->arrItem.at(0).iScore1, 88);
    EXPECT_EQ(history->arrItem.at(0).sName2, "B");
    EXPECT_EQ(history->arrItem.at(0).iScore2, 77);
    EXPECT_EQ(history->arrItem.at(0).iTime, 1700000000u);
    EXPECT_EQ(history->arrItem.at(0).iMoved, 3);

    // The lists are nested: two items, each with its own card count. The second item sends a count
    // of 0 with no ids behind it, which must not borrow cards from the first.
    auto dungeon = decodeAs<MSG_DUNGEON_RESPONSE>(FrameBuilder(45000).u8(2).u8(3).u8(2).u16(1201).u16(1202).u8(1).u8(0).frame());
    ASSERT_TRUE(dungeon);
    EXPECT_FALSE(dungeon->bCut);
    ASSERT_EQ(dungeon->iNum, 2);
    EXPECT_EQ(dungeon->arrItem[0].bRemain, 3);
    EXPECT_EQ(dungeon->arrItem[0].bCardNum, 2);
    EXPECT_EQ(dungeon->arrItem[0].arrCardId[1], 1202);
    EXPECT_EQ(dungeon->arrItem[1].bCardNum, 0);
}

// Two similar replies with different starts: 40001 has a u8 before the amount, 40002 begins with
// the u16 itself.
TEST(ModeRecords, ShootingReplies) {
    auto single = decodeAs<MSG_RECVSINGLE_RESPONSE>(FrameBuilder(40001).u8(0).u16(350).text16("[2]").frame());
    ASSERT_TRUE(single);
    EXPECT_EQ(single->iMoney, 350);
    EXPECT_EQ(single->sText, "[2]");
    auto coins = decodeAs<MSG_INT16_RESPONSE>(FrameBuilder(40002).u16(120).text16("[5]").frame());
    ASSERT_TRUE(coins);
    EXPECT_EQ(coins->iMoney, 120);
    EXPECT_EQ(coins->sText, "[5]");
}

// Both message ids give the same record type, but 55040 has a u32 after the color. For 46023 the
// time stays 0 and the hit rate, 455, follows the color directly; taking a u32 there would shift
// the rest of the frame.
TEST(ModeRecords, CareerStatisticsCarryTheTimeOnlyOnThisServer) {
    for (uint16_t id : {55040, 46023}) {
        SCOPED_TRACE(id);
        FrameBuilder b(id);
        b.text8("Wu").u8(5);
        if (id == 55040) b.u32(3600);
        b.u16(455).u16(1).u16(2).u16(3).u16(4).u16(5).bytes({11, 12, 13, 14, 15}).u32(21).u32(22).u32(23).u32(24).u32(25);
        auto stats = decodeAs<MSG_CAREER_MATCHCOUNT>(b.frame());
        ASSERT_TRUE(stats);
        EXPECT_FALSE(stats->bCut);
        EXPECT_EQ(stats->sName, "Wu");
        EXPECT_EQ(stats->iColor, 5);
        EXPECT_EQ(stats->iCareerTime, id == 55040 ? 3600u : 0u);
        EXPECT_EQ(stats->iHitRate, 455);
        EXPECT_EQ(stats->arrAverage[4], 5);
        EXPECT_EQ(stats->arrHigh[0], 11);
        EXPECT_EQ(stats->arrTotal[4], 25u);
    }
}

// Only the first byte and the model id depend on n, so n = 2 gives 2 and 3002. The 5 before the
// first byte group is the tag count and must match its length.
void writeCareerArticle(FrameBuilder& b, uint32_t n) {
    b.u8(n).u8(1).u8(2).u32(3000 + n).u8(6).u16(40).u8(5).bytes({11, 12, 13, 14, 15}).u8(7).bytes({8, 9, 10});
    b.u32(5000).u32(60).u8(90);
}

TEST(ModeRecords, CareerStoreRefreshAndBuy) {
    FrameBuilder list(55045);
    list.u16(2).u32(7200).u8(2);
    writeCareerArticle(list, 1);
    writeCareerArticle(list, 2);
    auto store = decodeAs<MSG_STORECAREER_LIST>(list.frame());
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->bCut);
    EXPECT_EQ(store->iRefreshNum, 2);
    EXPECT_EQ(store->iRenewTime, 7200u);
    ASSERT_EQ(store->iNum, 2);
    const MSG_STORECAREER_ITEM& a = store->arrItem[1];
    EXPECT_EQ(a.iSlotId, 2);
    EXPECT_EQ(a.bOnSale, 1);
    EXPECT_EQ(a.iValue1, 2);
    EXPECT_EQ(a.iModelId, 3002u);
    EXPECT_EQ(a.iColor, 6);
    EXPECT_EQ(a.iLevel, 40);
    EXPECT_EQ(a.tag, 4);
    EXPECT_EQ(a.tagId[0], 11);
    EXPECT_EQ(a.tagId[3], 14);
    EXPECT_EQ(a.iStrengthenNum, 7);  // after all five tags
    EXPECT_EQ(a.sk[0], 8);
    EXPECT_EQ(a.sk[2], 10);
    EXPECT_EQ(a.iGoldPrice, 5000u);
    EXPECT_EQ(a.iDiamondPrice, 60u);
    EXPECT_EQ(a.iDiscount, 90);

    // A refresh is a first byte and a diamond amount followed by the same list layout as 55045,
    // and the decoded list is reached through storeList.
    FrameBuilder refresh(55046);
    refresh.u8(0).u32(20).u16(3).u32(7100).u8(1);
    writeCareerArticle(refresh, 9);
    auto refreshed = decodeAs<MSG_STORECAREER_REFRASH>(refresh.frame());
    ASSERT_TRUE(refreshed);
    EXPECT_EQ(refreshed->iDiamond, 20u);
    EXPECT_EQ(refreshed->storeList->iRefreshNum, 3);
    EXPECT_EQ(refreshed->storeList->arrItem.at(0).iModelId, 3009u);

    auto bought = decodeAs<MSG_STORECAREER_BUY>(FrameBuilder(55047).u8(0).u32(5000).u32(30).frame());
    ASSERT_TRUE(bought);
    EXPECT_EQ(bought->iGold, 5000u);
    EXPECT_EQ(bought->iDiamond, 30u);
    // With 2 in the first byte the amounts are not taken over: iGold stays 0 although 5000 is in
    // the frame. With 0, as above, they are.
    auto refused = decodeAs<MSG_STORECAREER_BUY>(FrameBuilder(55047).u8(2).u32(5000).u32(1).frame());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->iGold, 0u);
}

TEST(ModeRecords, EveryPrefixDecodesWithinTheFrame) {
    FrameBuilder result(44004);
    for (uint32_t i = 0; i < 4; ++i) writeScore(result, i);
    for (uint32_t i = 0; i < 4; ++i) result.u32(1).text16("L").u8(1).u32(2).text16("R").u8(2);
    FrameBuilder refresh(55046);
    refresh.u8(0).u32(20).u16(3).u32(7100).u8(1);
    writeCareerArticle(refresh, 9);
    // The frames cover shapes that a cut can hit differently: counted bytes, nested counts, fixed
    // lists without a count, texts, and a list inside another record.
    std::vector<std::vector<unsigned char>> frames = {
        FrameBuilder(41001).u16(3).bytes({1, 2, 3}).frame(),
        FrameBuilder(45000).u8(2).u8(3).u8(2).u16(1201).u16(1202).u8(1).u8(1).u16(7).frame(),
        result.frame(),
        refresh.frame(),
        FrameBuilder(43003).u8(1).u32(9).text16("A").u16(88).text16("B").u16(77).u32(1).u8(3).frame(),
        leagueStateFrame(),
        FrameBuilder(55040).text8("Wu").u8(5).u32(3600).u16(455).u16(1).u16(2).u16(3).u16(4).u16(5)
            .bytes({11, 12, 13, 14, 15}).u32(21).u32(22).u32(23).u32(24).u32(25).frame(),
    };
    for (const auto& frame : frames) decodeEveryPrefix(frame);
}

}  // namespace
