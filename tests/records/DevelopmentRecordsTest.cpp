/*
 * Builds reply frames field by field, decodes each through decodeAs into the record type named in
 * the call and compares the record with the values written. The message id passed to FrameBuilder
 * matters to the result, since some records choose by id which fields to read or fill. The decoded
 * pointer is asserted before its fields are read, because dereferencing null would break the run
 * instead of failing one test.
 */
#include <gtest/gtest.h>

#include "FrameBuilder.h"
#include "RecordTestUtil.h"
#include "net/records/DevelopmentRecords.h"

namespace {

// A text follows the result after success and failure alike, except for 44001 with a nonzero
// result. Case {44001, 3} sends none and expects bCut to stay false, since looking for a length
// there would run past the end. Case {20001, 2} guards the other side: a failure whose text must
// still be read.
TEST(DevelopmentRecords, TitleTextFollowsTheResultExceptAFailedLeagueSign) {
    struct Case {
        uint16_t id;
        uint8_t result;
        bool textSent;
        std::string text;
    } cases[] = {
        {44001, 3, false, ""},
        {44001, 0, true, "[12]"},
        {20001, 2, true, "[]"},
        {50004, 0, true, "[1,2]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        FrameBuilder b(c.id);
        b.u8(c.result);
        if (c.textSent) b.text16(c.text);
        auto reply = decodeAs<MSG_VALIDATEWITHTITLE_RESPONSE>(b.frame());
        ASSERT_TRUE(reply);
        EXPECT_FALSE(reply->bCut);
        EXPECT_EQ(reply->ival, c.result);
        EXPECT_EQ(reply->sText, c.text);
    }
}

// A formula is a count byte, that many u16 materials and a u16 result. Four materials are stored,
// yet the surplus must be stepped over: stopping after four of the first six would take 5 as the
// result and start the next formula at 6.
TEST(DevelopmentRecords, SynthesisFormulasKeepFourMaterials) {
    FrameBuilder b(20007);
    b.u8(6).u16(1).u16(2).u16(3).u16(4).u16(5).u16(6).u16(99);  // six sent, four kept
    b.u8(2).u16(11).u16(12).u16(98);
    b.u8(0).u16(97);
    b.u8(4).u16(21).u16(22).u16(23).u16(24).u16(96);
    auto formulas = decodeAs<MSG_SYNT_FORMULA_RESPONSE>(b.frame());
    ASSERT_TRUE(formulas);
    EXPECT_FALSE(formulas->bCut);
    EXPECT_EQ(formulas->arrFormula[0].iNum, 4);
    EXPECT_EQ(formulas->arrFormula[0].arrModel[3], 4);
    EXPECT_EQ(formulas->arrFormula[0].iResultModel, 99);  // after all six
    EXPECT_EQ(formulas->arrFormula[1].iNum, 2);
    EXPECT_EQ(formulas->arrFormula[1].iResultModel, 98);
    EXPECT_EQ(formulas->arrFormula[2].iResultModel, 97);
    EXPECT_EQ(formulas->arrFormula[3].arrModel[3], 24);
    EXPECT_EQ(formulas->arrFormula[3].iResultModel, 96);
}

// The low byte of each skill number is kept, so 0x0207 becomes 7 and 0x0309 becomes 9. The zero
// between them is not counted, which gives iSkNum 2. Five tag bytes are sent and four kept; the
// fifth, 35, must still be consumed or it would be read as iStrengthenNum in place of 6.
TEST(DevelopmentRecords, SynthesisRefreshKeepsLowSkillBytes) {
    auto frame = FrameBuilder(20008)
                     .u8(0).u16(1301).u8(5).u16(60).u16(0x0207).u16(0).u16(0x0309).u8(1).u8(2).u8(3)
                     .u8(5).bytes({31, 32, 33, 34, 35}).u8(6).text16("[4]")
                     .frame();
    auto refresh = decodeAs<MSG_SYNT_REFRESH_RESPONSE>(frame);
    ASSERT_TRUE(refresh);
    EXPECT_FALSE(refresh->bCut);
    EXPECT_EQ(refresh->modelId, 1301);
    EXPECT_EQ(refresh->color, 5);
    EXPECT_EQ(refresh->iLevel, 60);
    EXPECT_EQ(refresh->skId[0], 7);
    EXPECT_EQ(refresh->skId[2], 9);
    EXPECT_EQ(refresh->iSkNum, 2);
    EXPECT_EQ(refresh->sk[1], 2);
    EXPECT_EQ(refresh->tag, 4);
    EXPECT_EQ(refresh->tagId[3], 34);
    EXPECT_EQ(refresh->iStrengthenNum, 6);
    EXPECT_EQ(refresh->sText, "[4]");
}

TEST(DevelopmentRecords, ResultValueAndTitleReplies) {
    auto strength = decodeAs<MSG_STRENGTH_RESPONSE>(FrameBuilder(20014).u8(0).u32(77).text16("[1]").frame());
    ASSERT_TRUE(strength);
    EXPECT_EQ(strength->iValue, 77u);
    EXPECT_EQ(strength->sText, "[1]");

    auto skill = decodeAs<MSG_SKILL_REFRESH_RESPONSE>(FrameBuilder(20013).u8(0).u32(4101).text16("[8]").frame());
    ASSERT_TRUE(skill);
    EXPECT_EQ(skill->iToolId, 4101u);
    EXPECT_EQ(skill->sText, "[8]");

    // No separate result byte here: the whole u32 is the result. Its top and bottom bytes are both
    // set, so a narrower read would show.
    auto tool = decodeAs<MSG_USETOOLVALIDATE_RESPONSE>(FrameBuilder(22002).u32(0x01000002).text16("[7]").frame());
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->iResult, 0x01000002u);
    EXPECT_EQ(tool->sText, "[7]");
}

// The two frames differ only in their id. For 21001 the u32 lands in iValue1 and iValue2 stays 0;
// for 23008 it is the other way round.
TEST(DevelopmentRecords, SellReplyPutsTheValueInTheSlotOfItsId) {
    for (uint16_t id : {21001, 23008}) {
        SCOPED_TRACE(id);
        auto sell = decodeAs<MSG_CARDSELL_RESPONSE>(FrameBuilder(id).u8(0).u32(123456).text16("[]").frame());
        ASSERT_TRUE(sell);
        EXPECT_EQ(sell->iValue1, id == 23008 ? 0u : 123456u);
        EXPECT_EQ(sell->iValue2, id == 23008 ? 123456u : 0u);
        EXPECT_EQ(sell->sText, "[]");
    }
}

// The value 4242 is in the frame for both results, so the 0 expected with result 1 shows that the
// decoder ignores it, not that there was nothing to read.
TEST(DevelopmentRecords, ValuesFollowOnlyASuccess) {
    struct Case {
        uint8_t result;
        uint32_t expected;
    } cases[] = {{0, 4242}, {1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        auto frame = [&](uint16_t id) { return FrameBuilder(id).u8(c.result).u32(4242).frame(); };
        auto validate = decodeAs<MSG_USECAREERTOOLVALIDATE_RESPONSE>(frame(55035));
        ASSERT_TRUE(validate);
        EXPECT_EQ(validate->iValue, c.expected);
        auto use = decodeAs<MSG_USECAREERTOOL_RESPONSE>(frame(55021));
        ASSERT_TRUE(use);
        EXPECT_EQ(use->iRet, c.result);
        EXPECT_EQ(use->iDoubleTime, static_cast<int32_t>(c.expected));
        auto teamUp = decodeAs<MSG_BUFFTEAM_UP>(frame(54001));
        ASSERT_TRUE(teamUp);
        EXPECT_EQ(teamUp->iLevel, c.expected);
        auto create = decodeAs<MSG_CAREER_CREATE>(frame(55000));
        ASSERT_TRUE(create);
        EXPECT_EQ(create->iValue, c.expected);
    }

    auto playerUp = decodeAs<MSG_BUFFPLAYER_UP>(FrameBuilder(54002).u8(0).u32(8).u8(1).u8(0).text16("[3]").frame());
    ASSERT_TRUE(playerUp);
    EXPECT_EQ(playerUp->iLevel, 8u);
    EXPECT_EQ(playerUp->bTeamFinished, 1);
    EXPECT_EQ(playerUp->bAllFinished, 0);
    EXPECT_EQ(playerUp->sText, "[3]");
    auto refused = decodeAs<MSG_BUFFPLAYER_UP>(FrameBuilder(54002).u8(5).u32(8).frame());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->iLevel, 0u);
}

// Two teams, 11 with two players and 12 with none. A team takes 13 bytes (id, level, finished
// byte, player count) plus 8 for each player, so the second ends right after its count.
std::vector<unsigned char> teamTrainingFrame() {
    return FrameBuilder(54000)
        .u32(2)
        .u32(11).u32(3).u8(1).u32(2).u32(1201).u32(4).u32(1202).u32(5)
        .u32(12).u32(1).u8(0).u32(0)
        .frame();
}

TEST(DevelopmentRecords, TeamTrainingList) {
    auto list = decodeAs<MSG_BUFFTEAM_LIST>(teamTrainingFrame());
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->bCut);
    ASSERT_EQ(list->iNum, 2u);
    const MSG_BUFFTEAM_ITEM& team = *list->getTeam(0);
    EXPECT_EQ(team.iTeamId, 11u);
    EXPECT_EQ(team.iTeamLevel, 3u);
    EXPECT_EQ(team.bFinished, 1);
    ASSERT_EQ(team.iNum, 2u);
    EXPECT_EQ(team.arrPlayer[1].iModelId, 1202u);
    EXPECT_EQ(team.arrPlayer[1].iLevel, 5u);
    EXPECT_EQ(list->getTeam(1)->iNum, 0u);

    // Four billion teams announced in a short frame allocate only what fits.
    auto huge = decodeAs<MSG_BUFFTEAM_LIST>(FrameBuilder(54000).u32(0xFFFFFFFF).u32(1).u32(0xFFFFFFFF).frame());
    ASSERT_TRUE(huge);
    // Only 8 bytes follow the announced count, fewer than the 13 of a team without players. The
    // count is bounded by the bytes left, rounded up, which leaves one partly read team.
    EXPECT_EQ(huge->arrTeam.size(), 1u);
    EXPECT_TRUE(huge->bCut);
}

TEST(DevelopmentRecords, ReviewsAndTitles) {
    auto reviews = decodeAs<MSG_PLAYEREVALUATION_LIST>(
        FrameBuilder(59000).u32(30).u16(1).u16(2).u16(1).u32(71).u16(5).text32("good").u32(1700000000).text16("Li").frame());
    ASSERT_TRUE(reviews);
    EXPECT_FALSE(reviews->bCut);
    EXPECT_EQ(reviews->iCoolTime, 30u);
    EXPECT_EQ(reviews->iReviewNum, 1);
    EXPECT_EQ(reviews->iPraiseNum, 2);
    ASSERT_EQ(reviews->iNum, 1);
    EXPECT_EQ(reviews->arrItem[0].iReviewId, 71u);
    EXPECT_EQ(reviews->arrItem[0].iPraise, 5);
    EXPECT_EQ(reviews->arrItem[0].sText, "good");
    EXPECT_EQ(reviews->arrItem[0].iTime, 1700000000u);
    EXPECT_EQ(reviews->arrItem[0].sAuthor, "Li");

    auto done = decodeAs<MSG_DOEVALUATION_RESPONSE>(FrameBuilder(59001).u8(0).u16(3).frame());
    ASSERT_TRUE(done);
    EXPECT_EQ(done->iValue, 3);
    // Unlike the replies in ValuesFollowOnlyASuccess, this one keeps its value when the result is
    // nonzero.
    auto praised = decodeAs<MSG_PRAISEEVALUATION_RESPONSE>(FrameBuilder(59002).u8(1).u16(4).frame());
    ASSERT_TRUE(praised);
    EXPECT_EQ(praised->iResult, 1);
    EXPECT_EQ(praised->iValue, 4);

    auto titles = decodeAs<MSG_GETMYTITLE_LIST>(
        FrameBuilder(63000).u16(0).u8(2).u32(1).u32(501).u8(1).text32("10/10").u32(2).u32(502).u8(0).text32("3/5").frame());
    ASSERT_TRUE(titles);
    EXPECT_FALSE(titles->bCut);
    ASSERT_EQ(titles->iNum, 2);
    EXPECT_EQ(titles->arrTitle[1].bagID, 2u);
    EXPECT_EQ(titles->arrTitle[1].iTitleId, 502u);
    EXPECT_EQ(titles->arrTitle[1].iStatus, 0);
    EXPECT_EQ(titles->arrTitle[1].requirementNow, "3/5");
}

// The frames mix nested counts, lists and texts, so shortened copies can break off inside
// different kinds of field. No field values are compared here.
TEST(DevelopmentRecords, EveryPrefixDecodesWithinTheFrame) {
    std::vector<std::vector<unsigned char>> frames = {
        teamTrainingFrame(),
        FrameBuilder(59000).u32(30).u16(1).u16(2).u16(1).u32(71).u16(5).text32("good").u32(1).text16("Li").frame(),
        FrameBuilder(63000).u16(0).u8(1).u32(1).u32(501).u8(1).text32("10/10").frame(),
        FrameBuilder(20008).u8(0).u16(1).u8(5).u16(6).u16(7).u16(0).u16(9).u8(1).u8(2).u8(3).u8(1).u8(31).u8(6)
            .text16("[4]").frame(),
        FrameBuilder(20007).u8(1).u16(1).u16(9).u8(0).u16(8).u8(0).u16(7).u8(0).u16(6).frame(),
    };
    for (const auto& frame : frames) decodeEveryPrefix(frame);
}

}  // namespace
