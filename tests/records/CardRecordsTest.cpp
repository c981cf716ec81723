/*
 * Checks that card, role, career player, tool, club and three-team replies decode to the values
 * put on the wire. Builders write a reply in wire order with FrameBuilder, decodeAs turns the
 * bytes into a record, and the tests compare its fields with the same literals, so a builder and
 * its expectations have to change together. Many frames carry lists longer than the record's slots
 * or texts of varying length, which makes the field behind them the proof that the right number of
 * bytes was consumed. bCut is expected to be set when a frame ends before the content it
 * announces.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <string>

#include "CardFixtures.h"
#include "FrameBuilder.h"
#include "RecordTestUtil.h"
#include "net/records/CardRecords.h"
#include "net/records/RecordRules.h"

namespace {

// The count written here is the true number of cards. Tests that need a wrong count build their
// frame by hand.
std::vector<unsigned char> cardListFrame(uint16_t msgId, const std::vector<WireCard>& cards) {
    FrameBuilder b(msgId);
    b.u16(static_cast<uint32_t>(cards.size()));
    for (const auto& card : cards) writeCard(b, msgId, card);
    return b.frame();
}

// The career card stands second, so getCareerCard has to look past index 0 to find it.
TEST(CardList, AllCardsListWithAPlayerAndTheCareerCard) {
    auto frame = cardListFrame(20000, {playerCard(), careerCard()});
    auto list = decodeAs<MSG_CARDINFO_LIST>(frame);
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->bCut);
    ASSERT_EQ(list->iNum, 2);
    ASSERT_EQ(list->arrCard.size(), 2u);

    const MSG_CARDINFO_RESPONSE& p = *list->getCard(0);
    EXPECT_EQ(p.cardId, 0x01020304u);
    EXPECT_EQ(p.modelId, 1201);
    EXPECT_EQ(p.color, 5);
    EXPECT_EQ(p.iLevel, 71);
    EXPECT_DOUBLE_EQ(p.exp, 1234.5);
    EXPECT_EQ(p.bUsed, 3);
    EXPECT_EQ(p.bLock, 1);
    EXPECT_EQ(p.skId[0], 0);
    EXPECT_EQ(p.skId[1], 17);
    EXPECT_EQ(p.skId[2], 0);
    EXPECT_EQ(p.iSkNum, 1);  // skill ids 0, 17, 0
    EXPECT_EQ(p.sk[0], 4);
    EXPECT_EQ(p.sk[1], 6);
    EXPECT_EQ(p.sk[2], 8);
    EXPECT_EQ(p.tag, 4);  // six sent, four kept
    EXPECT_EQ(p.tagId[0], 11);
    EXPECT_EQ(p.tagId[3], 14);
    EXPECT_EQ(p.iStrengthenNum, 9);  // read after all six tag ids
    EXPECT_EQ(p.iDivisionUse, 2);
    EXPECT_EQ(p.iBuffAdd, 10000);  // not sent in 20000
    EXPECT_EQ(p.iBuffAdd2, 0);
    EXPECT_EQ(p.iModel, 0);
    EXPECT_EQ(p.bCareerCard, 0);
    // bUsed is 3 on this card, yet 20000 is not one of the career lists, so the copy stays 0.
    EXPECT_EQ(p.iCareerUsed, 0);
    EXPECT_EQ(p.bShowInList, 1);

    const MSG_CARDINFO_RESPONSE& c = *list->getCard(1);
    EXPECT_EQ(c.cardId, 0x0A0B0C0Du);
    EXPECT_EQ(c.iSkNum, 3);
    EXPECT_EQ(c.tag, 2);
    EXPECT_EQ(c.tagId[1], 22);
    EXPECT_EQ(c.bCareerCard, 1);
    // This compares pointers: getCareerCard must return the list's own element and not a copy of
    // it.
    EXPECT_EQ(list->getCareerCard(), list->getCard(1));
    // The list holds indexes 0 and 1; one past the end and a negative index both have to give
    // null.
    EXPECT_EQ(list->getCard(2), nullptr);
    EXPECT_EQ(list->getCard(-1), nullptr);
}

// All replies get the same playerCard, so any difference in the result comes from the layout. A
// field the reply leaves out must show its default, 10000 for iBuffAdd and 0 for the others, and
// not the value set in the fixture.
TEST(CardList, LayoutFollowsTheReply) {
    struct Case {
        uint16_t id;
        uint8_t division;   // 0 when the reply does not send it
        uint16_t buff;      // 10000 when not sent
        uint16_t buff2;
        int32_t careerUsed; // a copy of bUsed for the career lists
    } cases[] = {
        {11001, 0, 10450, 7, 0},
        {20000, 2, 10000, 0, 0},
        {55036, 2, 10450, 7, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto list = decodeAs<MSG_CARDINFO_LIST>(cardListFrame(c.id, {playerCard()}));
        ASSERT_TRUE(list);
        const MSG_CARDINFO_RESPONSE& card = list->arrCard.at(0);
        EXPECT_EQ(card.iDivisionUse, c.division);
        EXPECT_EQ(card.iBuffAdd, c.buff);
        EXPECT_EQ(card.iBuffAdd2, c.buff2);
        EXPECT_EQ(card.iCareerUsed, c.careerUsed);
        EXPECT_DOUBLE_EQ(card.exp, 1234.5);
        EXPECT_FALSE(list->bCut);
        EXPECT_EQ(list->getCareerCard(), nullptr);  // model 1201 is no career model
    }
}

TEST(CardList, EmptyAndOversizedCounts) {
    // A count of zero is a complete reply: the record exists, has no cards and is not cut.
    auto empty = decodeAs<MSG_CARDINFO_LIST>(FrameBuilder(11001).u16(0).frame());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->iNum, 0);
    EXPECT_TRUE(empty->arrCard.empty());
    EXPECT_EQ(empty->getCareerCard(), nullptr);

    // 65535 cards announced, one sent: the list holds what the bytes allow.
    FrameBuilder b(20000);
    b.u16(65535);
    writeCard(b, 20000, playerCard());
    auto big = decodeAs<MSG_CARDINFO_LIST>(b.frame());
    ASSERT_TRUE(big);
    EXPECT_EQ(big->arrCard.size(), 1u);
    // iNum follows the cards decoded and not the 65535 announced, so a loop up to iNum stays
    // inside arrCard.
    EXPECT_EQ(big->iNum, big->arrCard.size());
    EXPECT_EQ(big->arrCard[0].cardId, 0x01020304u);
    EXPECT_TRUE(big->bCut);

    // Two announced, the frame ends after the first: one card, and the frame
    // counts as cut though no read went past its end.
    FrameBuilder one(11001);
    one.u16(2);
    writeCard(one, 11001, playerCard());
    auto half = decodeAs<MSG_CARDINFO_LIST>(one.frame());
    ASSERT_TRUE(half);
    EXPECT_EQ(half->iNum, 1);
    // buff2 is the last field of a card in 11001, so the 7 shows that the first card was read to
    // its end.
    EXPECT_EQ(half->arrCard[0].iBuffAdd2, 7);
    EXPECT_TRUE(half->bCut);
}

// The frame ends at the smallest of its head, the bytes received and 12000.
TEST(CardList, FrameEndsAtItsHeadAndAtTheFrameLimit) {
    auto full = cardListFrame(20000, {playerCard(), careerCard()});
    FrameBuilder oneAndABit(20000);
    oneAndABit.u16(2);
    writeCard(oneAndABit, 20000, playerCard());
    // The head ends the frame four bytes into the second card, though every
    // byte of it was received.
    auto cutByHead = full;
    // Four bytes are exactly the second card's id, so the frame now ends just before its model id.
    const size_t end = oneAndABit.frame().size() + 4;
    // The first two bytes of the head hold the length of the whole frame, high byte first.
    cutByHead[0] = static_cast<unsigned char>(end >> 8);
    cutByHead[1] = static_cast<unsigned char>(end & 0xFF);
    auto list = decodeAs<MSG_CARDINFO_LIST>(cutByHead);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->bCut);
    // A card that was begun counts even when it is cut, and its unread fields are 0. In the test
    // above the frame ended between two cards, and there the second card was not added.
    ASSERT_EQ(list->iNum, 2);
    EXPECT_EQ(list->arrCard[0].iDivisionUse, 2);
    EXPECT_EQ(list->arrCard[1].cardId, 0x0A0B0C0Du);  // the four bytes inside the frame
    EXPECT_EQ(list->arrCard[1].modelId, 0);
    EXPECT_EQ(list->arrCard[1].bCareerCard, 0);

    // A head of 65535 over 13000 received bytes: nothing past byte 12000.
    FrameBuilder many(20000);
    // 1000 announced and 400 written: both exceed what fits in 12000 bytes, so the frame limit is
    // what stops the list.
    many.u16(1000);
    for (int i = 0; i < 400; ++i) writeCard(many, 20000, playerCard());
    auto big = many.frameWithHead(0xFFFF);
    ASSERT_GT(big.size(), 12000u);
    auto limited = decodeAs<MSG_CARDINFO_LIST>(big);
    ASSERT_TRUE(limited);
    EXPECT_TRUE(limited->bCut);
    // The payload opens with the two count bytes; the rest is 400 cards of equal size.
    const size_t cardBytes = (many.payload().size() - 2) / 400;
    // Six bytes go to the head and the count. The division rounds up because the card cut by the
    // limit is kept too: at 36 bytes a card, (11994 + 35) / 36 gives 334, which is 333 whole cards
    // and one partial.
    EXPECT_EQ(limited->arrCard.size(), (12000 - 6 + cardBytes - 1) / cardBytes);
}

// Tests both edges of the range from either side: 3000 and 3006 fall just outside, 3001 and 3005
// just inside. getCareerCard must agree with the flag and give null when no card has it.
TEST(CardList, CareerCardIsModel3001To3005) {
    struct Case {
        uint16_t modelId;
        int32_t career;
    } cases[] = {{3000, 0}, {3001, 1}, {3005, 1}, {3006, 0}};
    for (const auto& c : cases) {
        WireCard card = playerCard();
        card.modelId = c.modelId;
        auto list = decodeAs<MSG_CARDINFO_LIST>(cardListFrame(11001, {card}));
        ASSERT_TRUE(list);
        EXPECT_EQ(list->arrCard.at(0).bCareerCard, c.career) << c.modelId;
        EXPECT_EQ(list->getCareerCard() != nullptr, c.career == 1) << c.modelId;
    }
}

// The value is the longest leading part that reads as a number, after optional spaces and a sign:
// "12abc" gives 12, and "3.5e" gives 3.5 because the exponent has no digits. Text without such a
// part gives 0, and so do "inf" and "nan", which general number parsers often accept.
TEST(CardList, ExperienceTextIsADecimalNumber) {
    struct Case {
        const char* text;
        double exp;
    } cases[] = {
        {"1234.5", 1234.5}, {"0", 0}, {"  42", 42}, {"7e2", 700}, {"", 0}, {"abc", 0}, {"inf", 0}, {"nan", 0},
        {"12abc", 12}, {"+7", 7}, {"-2.75", -2.75}, {"12.", 12}, {".5", 0.5}, {".", 0}, {"-", 0}, {"3.5e", 3.5},
        {"1234567890123456789", 1234567890123456789.0}, {"0.1", 0.1},
    };
    for (const auto& c : cases) {
        WireCard card = playerCard();
        card.expText = c.text;
        auto list = decodeAs<MSG_CARDINFO_LIST>(cardListFrame(20000, {card}));
        ASSERT_TRUE(list);
        EXPECT_DOUBLE_EQ(list->arrCard.at(0).exp, c.exp) << c.text;
        EXPECT_EQ(list->arrCard.at(0).bUsed, 3) << c.text;  // the text's length was honoured
    }
}

// Nothing is decoded here: a card constructed directly must already carry the defaults that are
// not zero, iBuffAdd and bShowInList.
TEST(CardList, ScreenMadeCardHasTheClientDefaults) {
    MSG_CARDINFO_RESPONSE card;
    EXPECT_EQ(card.iBuffAdd, 10000);
    EXPECT_EQ(card.bShowInList, 1);
    EXPECT_EQ(card.cardId, 0u);
    EXPECT_EQ(card.iModel, 0);
    EXPECT_EQ(card.bSelect, 0);
}

TEST(TrainerList, TrainerLayoutMarksEveryCard) {
    FrameBuilder b(23000);
    b.u16(3);
    for (uint32_t id : {101u, 102u, 103u}) writeCard(b, 23000, trainerCard(id));
    // Behind the cards come two groups of tactic id, level and owner's card id, first attack (601,
    // 3, 102), then defence (602, 4, 103).
    b.u16(601).u8(3).u32(102).u16(602).u8(4).u32(103);
    auto list = decodeAs<MSG_TRAINER_LIST>(b.frame());
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->bCut);
    ASSERT_EQ(list->iNum, 3);
    for (const auto& card : list->arrCard) {
        EXPECT_EQ(card.iModel, 1);
        EXPECT_EQ(card.bCareerCard, 0);  // model 3001, but a trainer
        // 23000 sends no skill ids, so the slots and their count stay 0 although skill levels are
        // present.
        EXPECT_EQ(card.skId[0], 0);
        EXPECT_EQ(card.iSkNum, 0);
    }
    const MSG_CARDINFO_RESPONSE& t = list->arrCard[1];
    EXPECT_EQ(t.cardId, 102u);
    EXPECT_EQ(t.modelId, 3001);
    EXPECT_EQ(t.color, 7);
    EXPECT_EQ(t.iLevel, 30);
    EXPECT_DOUBLE_EQ(t.exp, 4602.0);
    EXPECT_EQ(t.bUsed, 8);
    EXPECT_EQ(t.bLock, 1);
    EXPECT_EQ(t.sk[0], 2);
    EXPECT_EQ(t.sk[2], 4);
    EXPECT_EQ(t.arrTacticId[0], 501);
    EXPECT_EQ(t.arrTacticId[1], 502);
    EXPECT_EQ(t.arrTacticLv[0], 5);
    EXPECT_EQ(t.arrTacticLv[1], 6);
    EXPECT_EQ(t.iStrengthenNum, 9);
    EXPECT_EQ(t.tag, 0);
    EXPECT_EQ(list->iAttackTacticId, 601);
    EXPECT_EQ(list->iAttackTacticLv, 3);
    EXPECT_EQ(list->iAttackTacticOwner, 102u);
    EXPECT_EQ(list->iDefendTacticId, 602);
    EXPECT_EQ(list->iDefendTacticLv, 4);
    EXPECT_EQ(list->iDefendTacticOwner, 103u);
}

// A full role record: every field carries its own value.
std::vector<unsigned char> roleFrame(uint8_t strengthCount, uint8_t challengeCount, uint8_t redCount) {
    // The three arguments are the list lengths written into the frame. Entry i holds 2000 + i, 40
    // + i or 60 + i, so a test can tell which entry landed in which slot.
    FrameBuilder b(11000);
    b.text8("Club").u32(1001).u8(12).u8(55).u32(0xFFFFFFFE).u32(300000).u32(1002).u32(648).u16(17);
    b.u8(3).u8(4).u16(250).u16(6).u16(7).u16(8).u8(9).u16(10).u8(11);
    b.u8(30).u8(1).u8(2).u32(1012).u32(1013).text16("[1,2]");
    b.u16(14).u16(15).u32(1016).u16(117).u8(18).u8(19).u8(20).u8(21).u8(22);
    b.u32(1022).u32(1023).u8(24).u8(25).u8(26).u8(27).u8(28);
    b.u32(1029).u32(1030).u32(1031).u32(1032).u32(1033).u32(1034).u8(35).u32(1036).u32(1037).u8(38);
    b.u8(strengthCount);
    for (uint32_t i = 0; i < strengthCount; ++i) b.u32(2000 + i);
    b.u8(challengeCount);
    for (uint32_t i = 0; i < challengeCount; ++i) b.u8(40 + i);
    b.u8(8);  // help step
    b.u8(redCount);
    for (uint32_t i = 0; i < redCount; ++i) b.u8(60 + i);
    return b.frame();
}

TEST(RoleInfo, FullRecordInWireOrder) {
    auto role = decodeAs<MSG_ROLEINFO_RESPONSE>(roleFrame(2, 3, 11));
    ASSERT_TRUE(role);
    EXPECT_FALSE(role->bCut);
    EXPECT_EQ(role->iNameLen, 4);
    EXPECT_EQ(role->sName, "Club");
    EXPECT_EQ(role->iRoleValue1, 1001u);
    EXPECT_EQ(role->iLevel, 12);
    EXPECT_EQ(role->iEnergy, 55);
    // Sent as 0xFFFFFFFE: the four bytes are read as a signed number, which makes them -2.
    EXPECT_EQ(role->iDiamond, -2);
    EXPECT_EQ(role->iMoney, 300000);
    EXPECT_EQ(role->iRoleValue2, 1002u);
    EXPECT_EQ(role->iChongzhi, 648);
    EXPECT_EQ(role->iLoginDays, 17);
    EXPECT_EQ(role->iRoleValue3, 3);
    EXPECT_EQ(role->iRoleValue4, 4);
    EXPECT_EQ(role->iRoleValue5, 250);
    EXPECT_EQ(role->iRoleValue6, 6);
    // The wire holds one value of 6 for this field and iRoleValue6. In the same way a single 10
    // fills both iRoleValue10 and iDungeonDay.
    EXPECT_EQ(role->iEnergyBuyCount, 6);
    EXPECT_EQ(role->iRoleValue7, 7);
    EXPECT_EQ(role->iRoleValue8, 8);
    EXPECT_EQ(role->iRoleValue9, 9);
    EXPECT_EQ(role->iRoleValue10, 10);
    EXPECT_EQ(role->iDungeonDay, 10);
    EXPECT_EQ(role->iRoleValue11, 11);
    EXPECT_EQ(role->iMonthCardDays, 30);
    EXPECT_EQ(role->bMonthCard, 1);
    EXPECT_EQ(role->iAutoCount, 2);
    EXPECT_EQ(role->iRoleValue12, 1012u);
    EXPECT_EQ(role->iRoleValue13, 1013u);
    EXPECT_EQ(role->iTextLen, 5);
    EXPECT_EQ(role->sText, "[1,2]");
    EXPECT_EQ(role->iRoleValue14, 14);
    EXPECT_EQ(role->iRoleValue15, 15);
    EXPECT_EQ(role->iRoleValue16, 1016u);
    EXPECT_EQ(role->iRoleValue17, 117);
    EXPECT_EQ(role->iRoleValue18, 18);
    EXPECT_EQ(role->iThreeGameTimes, 19);
    EXPECT_EQ(role->iHaveBuyTimes, 20);
    EXPECT_EQ(role->iHaveBuyVip, 21);
    EXPECT_EQ(role->iRoleValue19, 22);
    // 11000 does not send iRoleValue20 and iRoleValue21, so they stay 0; the replies about another
    // club fill them.
    EXPECT_EQ(role->iRoleValue20, 0u);
    EXPECT_EQ(role->iRoleValue21, 0);
    EXPECT_EQ(role->iRoleValue22, 1022u);
    EXPECT_EQ(role->iCareerAddNum, 1023u);
    EXPECT_EQ(role->iNowChallenge, 24);
    EXPECT_EQ(role->iChampionRingGet1, 25);
    EXPECT_EQ(role->iChampionRingGet2, 26);
    EXPECT_EQ(role->iChampionRingGet3, 27);
    EXPECT_EQ(role->iChampionRingGet4, 28);
    EXPECT_EQ(role->iSkillUpTime1, 1029u);
    EXPECT_EQ(role->iSkillUpTime2, 1030u);
    EXPECT_EQ(role->iSkillUpTime3, 1031u);
    EXPECT_EQ(role->iStrengthTime, 1032u);
    EXPECT_EQ(role->iCareerDoubleTime, 1033u);
    EXPECT_EQ(role->iCareerTagRefreshNum, 1034u);
    EXPECT_EQ(role->iCareerTagUp, 35);
    EXPECT_EQ(role->iCareerTagMatchNum, 1036u);
    EXPECT_EQ(role->iCareerTagNextTime, 1037u);
    EXPECT_EQ(role->iCareerModel, 38);
    EXPECT_EQ(role->iLen1, 2);
    EXPECT_EQ(role->arrStrengthaPlayer[0], 2000u);
    EXPECT_EQ(role->arrStrengthaPlayer[1], 2001u);
    // Two entries were sent for four slots, and a slot beyond the count must read 0.
    EXPECT_EQ(role->arrStrengthaPlayer[2], 0u);
    EXPECT_EQ(role->iLen2, 3);
    EXPECT_EQ(role->arrChallengeMap[0], 40);
    EXPECT_EQ(role->arrChallengeMap[1], 41);
    EXPECT_EQ(role->arrChallengeMap[2], 42);
    EXPECT_EQ(role->iCareerHelpStep, 8);
    EXPECT_EQ(role->iLen3, 11);
    EXPECT_EQ(role->arrRedList[0], 60);
    EXPECT_EQ(role->arrRedList[10], 70);
    EXPECT_EQ(role->iVip, 0);
}

// Sends 9, 7 and 40 entries for 4, 3 and 11 slots. The stored lengths are capped to the slots, but
// the extra entries must still be consumed: stopping after three map bytes would make the fourth,
// 43, the help step. Since all entries were present, the frame is not cut.
TEST(RoleInfo, CountsAboveTheSlotsAreReadAndDropped) {
    auto role = decodeAs<MSG_ROLEINFO_RESPONSE>(roleFrame(9, 7, 40));
    ASSERT_TRUE(role);
    EXPECT_FALSE(role->bCut);
    EXPECT_EQ(role->iLen1, 4);
    EXPECT_EQ(role->arrStrengthaPlayer[3], 2003u);
    EXPECT_EQ(role->iLen2, 3);
    EXPECT_EQ(role->arrChallengeMap[2], 42);
    EXPECT_EQ(role->iCareerHelpStep, 8);  // read after all seven map bytes
    EXPECT_EQ(role->iLen3, 11);
    EXPECT_EQ(role->arrRedList[10], 70);
}

// The career player from its card id to its name, as 20018 and 55039 send it.
void writeCareerPlayer(FrameBuilder& b) {
    // The order matches a card up to bUsed, but the next byte, 99, goes to iPlayerValue1 where a
    // card has its lock flag.
    b.u32(777).u16(3002).u8(6).u16(45).text8("9876.25").u8(2).u8(99);
    // Three skill ids, three levels, then five tag ids behind their count, one more than the
    // record keeps.
    b.u16(401).u16(0).u16(403).u8(7).u8(8).u8(9).u8(5).u8(31).u8(32).u8(33).u8(34).u8(35);
    b.u8(4).u8(1).u16(120).u16(130).u16(140).text16("{1,2,3,4,5,6,7,8,9,10,11,12,13}").text8("Li");
}

std::vector<unsigned char> careerPlayerFrame() {
    FrameBuilder b(20018);
    writeCareerPlayer(b);
    return b.frame();
}

// Used for both 20018 and 55039, because writeCareerPlayer supplies the bytes of each. A value
// changed there must be changed here as well.
void expectCareerPlayer(const MSG_CAREERPLAYER_INFO& p) {
    EXPECT_EQ(p.cardId, 777u);
    EXPECT_EQ(p.modelId, 3002);
    EXPECT_EQ(p.color, 6);
    EXPECT_EQ(p.iLevel, 45);
    EXPECT_DOUBLE_EQ(p.exp, 9876.25);
    EXPECT_EQ(p.bUsed, 2);
    EXPECT_EQ(p.iPlayerValue1, 99);
    EXPECT_EQ(p.skId[2], 403);
    // The ids are 401, 0 and 403: the count takes every non-zero id, so an empty slot in the
    // middle does not end it.
    EXPECT_EQ(p.iSkNum, 2);
    EXPECT_EQ(p.sk[1], 8);
    EXPECT_EQ(p.tag, 4);
    EXPECT_EQ(p.tagId[3], 34);
    // Comes right after the fifth tag id, 35, so a 4 here shows that the dropped id was read as
    // well.
    EXPECT_EQ(p.iStrengthenNum, 4);
    EXPECT_EQ(p.iDivisionUse, 1);
    EXPECT_EQ(p.iFreeatt, 120);
    EXPECT_EQ(p.iFreedef, 130);
    EXPECT_EQ(p.iFreeass, 140);
    // The text's length in bytes: 17 digits, 12 commas and 2 braces make 31.
    EXPECT_EQ(p.iLookLen, 31);
    EXPECT_EQ(p.sLook, "{1,2,3,4,5,6,7,8,9,10,11,12,13}");
    EXPECT_EQ(p.iNameLen, 2);
    EXPECT_EQ(p.sName, "Li");
}

TEST(CareerPlayer, FullRecord) {
    auto player = decodeAs<MSG_CAREERPLAYER_INFO>(careerPlayerFrame());
    ASSERT_TRUE(player);
    EXPECT_FALSE(player->bCut);
    expectCareerPlayer(*player);
}

TEST(CareerPlayer, NoCareerPlayerDecodesByTheBytesPresent) {
    // The reply is the head and a zero card id (8 bytes); older servers pad it.
    for (auto frame : {FrameBuilder(20018).u32(0).frame(), FrameBuilder(20018).u32(0).u32(0).frame()}) {
        auto player = decodeAs<MSG_CAREERPLAYER_INFO>(frame);
        ASSERT_TRUE(player);
        // A zero card id is enough to mean that there is no career player. The fields after it are
        // then not expected, so their absence does not count as a cut.
        EXPECT_TRUE(player->isEmpty());
        EXPECT_FALSE(player->bCut);
        EXPECT_EQ(player->modelId, 0);
        EXPECT_EQ(player->sName, "");
    }
}

// An item in 22000 is a tool id and a count; 55034 puts a bag id in front of both. Reading one
// layout as the other would shift every later item.
TEST(ToolList, BagIdOnlyIn55034) {
    auto items = decodeAs<MSG_TOOLINFO_LIST>(FrameBuilder(22000).u16(2).u32(501).u16(3).u32(502).u16(4).frame());
    ASSERT_TRUE(items);
    ASSERT_EQ(items->iNum, 2);
    EXPECT_EQ(items->getTool(1)->toolId, 502u);
    EXPECT_EQ(items->getTool(1)->toolNum, 4);
    EXPECT_EQ(items->getTool(0)->bagId, 0u);
    EXPECT_EQ(items->getTool(2), nullptr);
    EXPECT_EQ(items->bSorted, 0);

    auto career = decodeAs<MSG_TOOLINFO_LIST>(FrameBuilder(55034).u16(1).u32(9).u32(601).u16(5).frame());
    ASSERT_TRUE(career);
    EXPECT_EQ(career->arrTool.at(0).bagId, 9u);
    EXPECT_EQ(career->arrTool.at(0).toolId, 601u);
    EXPECT_EQ(career->arrTool.at(0).toolNum, 5);
    EXPECT_FALSE(career->bCut);
}

// withCareer matters for 46007 alone, where it sets the flag byte and adds the values, look and
// name behind it. 11002 ends with a plain number instead.
std::vector<unsigned char> otherClubFrame(uint16_t msgId, bool withCareer) {
    FrameBuilder b(msgId);
    b.text8("Rival").u32(5001).u8(33).u8(44).u32(5002).u32(5003).u32(5004).u8(6);
    b.u32(88888);                      // club strength
    b.u32(5005).u8(7).u32(5006).u8(8);  // title, head coach, its level
    b.u16(2);
    // The career card goes first here, the reverse of the card list test, so index 1 is the player
    // card.
    writeCard(b, msgId, careerCard());
    writeCard(b, msgId, playerCard());
    if (msgId == 46007) {
        b.u8(withCareer ? 1 : 0);
        if (withCareer) b.u16(11).u16(12).u16(13).text16("{look}").text8("Wu");
    } else {
        b.u32(424242);
    }
    return b.frame();
}

TEST(OtherClub, ThisServerReadsTheCareerIdFromTheWire) {
    auto club = decodeAs<MSG_ROLEINFOWITHCARD_RESPONSE>(otherClubFrame(11002, false));
    ASSERT_TRUE(club);
    EXPECT_FALSE(club->bCut);
    const MSG_ROLEINFO_RESPONSE& role = *club->roleInfo;
    EXPECT_EQ(role.sName, "Rival");
    EXPECT_EQ(role.iRoleValue1, 5001u);
    EXPECT_EQ(role.iLevel, 33);
    EXPECT_EQ(role.iEnergy, 44);
    EXPECT_EQ(role.iDiamond, 5002);
    EXPECT_EQ(role.iMoney, 5003);
    EXPECT_EQ(role.iRoleValue2, 5004u);
    EXPECT_EQ(role.iRoleValue4, 6);
    EXPECT_EQ(club->iClubValue, 88888u);
    EXPECT_EQ(role.iRoleValue13, 5005u);
    EXPECT_EQ(role.iRoleValue18, 7);
    EXPECT_EQ(role.iRoleValue20, 5006u);
    EXPECT_EQ(role.iRoleValue21, 8);
    ASSERT_EQ(club->cardList->iNum, 2);
    // The second card's buff comes out right only if the first card, with its text and tags of
    // other lengths, was read to its exact end.
    EXPECT_EQ(club->cardList->arrCard[1].iBuffAdd, 10450);
    EXPECT_EQ(role.iRoleValue22, 424242u);
    EXPECT_EQ(club->careerInfo, nullptr);
}

// 46007 does not send a career id, so the decoder has to take it from the career card in the list.
// The case without the flag must leave careerInfo null, so callers have to test it before use.
TEST(OtherClub, OtherServerTakesTheCareerCardAndLook) {
    auto club = decodeAs<MSG_ROLEINFOWITHCARD_RESPONSE>(otherClubFrame(46007, true));
    ASSERT_TRUE(club);
    EXPECT_FALSE(club->bCut);
    EXPECT_EQ(club->roleInfo->iRoleValue22, 0x0A0B0C0Du);  // the career card's id
    EXPECT_DOUBLE_EQ(club->cardList->arrCard[0].exp, 88.0);  // a number in 46007
    EXPECT_EQ(club->bHasCareer, 1);
    ASSERT_NE(club->careerInfo, nullptr);
    EXPECT_EQ(club->careerInfo->iFreeatt, 11);
    EXPECT_EQ(club->careerInfo->iFreeass, 13);
    EXPECT_EQ(club->careerInfo->sLook, "{look}");
    EXPECT_EQ(club->careerInfo->sName, "Wu");

    auto without = decodeAs<MSG_ROLEINFOWITHCARD_RESPONSE>(otherClubFrame(46007, false));
    ASSERT_TRUE(without);
    EXPECT_EQ(without->bHasCareer, 0);
    EXPECT_EQ(without->careerInfo, nullptr);
}

// Career player, one byte, the card list with its own count, then three closing values; the outer
// fields are found only if each nested part consumes exactly its own bytes.
std::vector<unsigned char> careerViewFrame() {
    FrameBuilder b(55039);
    writeCareerPlayer(b);
    b.u8(61).u16(1);
    writeCard(b, 55039, careerCard());
    b.u32(62).u8(3).u8(9);
    return b.frame();
}

TEST(CareerRole, NestedPlayerCardsAndValues) {
    auto view = decodeAs<MSG_CAREER_ROLEINFO>(careerViewFrame());
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->bCut);
    expectCareerPlayer(*view->careerInfo);
    EXPECT_EQ(view->iCareerValue1, 61);
    ASSERT_EQ(view->cardList->iNum, 1);
    // 55039 is a career list, so the career card's bUsed of 4 is copied here.
    EXPECT_EQ(view->cardList->arrCard[0].iCareerUsed, 4);
    EXPECT_EQ(view->cardList->arrCard[0].bCareerCard, 1);
    EXPECT_EQ(view->iCareerValue2, 62u);
    EXPECT_EQ(view->iCareerValue3, 3);
    EXPECT_EQ(view->iCareerValue4, 9);

    // With a zero card id the nested player takes just those four bytes, and the 61 behind them
    // already belongs to the outer record.
    auto none = decodeAs<MSG_CAREER_ROLEINFO>(FrameBuilder(55039).u32(0).u8(61).u16(0).u32(62).u8(3).u8(9).frame());
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->careerInfo->isEmpty());
    EXPECT_EQ(none->iCareerValue1, 61);
    EXPECT_EQ(none->iCareerValue4, 9);
    EXPECT_FALSE(none->bCut);
}

std::vector<unsigned char> threeTeamsFrame() {
    FrameBuilder b(41006);
    b.u8(2);
    b.u32(7001).u8(3).u8(1);
    writeCard(b, 41006, playerCard());
    b.u8(5).u16(81).u16(82).u16(83).u16(84).u16(85);  // five tasks, three kept
    b.u32(9001).u32(9002).u16(10).u16(20).u32(9003).u16(30);
    // The second team has no cards and no tasks: its two zero counts are followed directly by the
    // money and award values.
    b.u32(7002).u8(4).u8(0).u8(0).u32(1).u32(2).u16(3).u16(4).u32(5).u16(6);
    return b.frame();
}

TEST(ThreeTeams, TeamsWithCardsAndCappedTasks) {
    auto list = decodeAs<MSG_THREETEAMINFO_LIST>(threeTeamsFrame());
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->bCut);
    ASSERT_EQ(list->iNum, 2);
    const MSG_THREETEAMINFO_RESPONSE& t = *list->getTeam(0);
    EXPECT_EQ(t.TeamId, 7001u);
    EXPECT_EQ(t.Teamcolor, 3);
    ASSERT_EQ(t.iCardNum, 1);
    // 41006 sends experience as a number, so this is expValue, 98765, and not the 1234.5 of
    // expText.
    EXPECT_DOUBLE_EQ(t.arrCard[0].exp, 98765.0);
    EXPECT_EQ(t.arrCard[0].iDivisionUse, 2);
    EXPECT_EQ(t.iTaskNum, 3);
    EXPECT_EQ(t.TaskId[0], 81);
    EXPECT_EQ(t.TaskId[2], 83);
    // Sent behind all five tasks, so it is right only when the two dropped ids were read too.
    EXPECT_EQ(t.MoneyNum, 9001u);
    EXPECT_EQ(t.iAwardId1, 9002u);
    EXPECT_EQ(t.iAwardMinNum, 10);
    EXPECT_EQ(t.iAwardMaxNum, 20);
    EXPECT_EQ(t.iAwardId2, 9003u);
    EXPECT_EQ(t.iAwardNum, 30);
    EXPECT_EQ(list->getTeam(1)->TeamId, 7002u);
    EXPECT_EQ(list->getTeam(1)->iAwardNum, 6);
    EXPECT_EQ(list->getTeam(2), nullptr);
}

// Hands one frame for each of ten replies to decodeEveryPrefix. Between them they hold texts,
// counted lists, nested records and optional endings, so the prefixes stop inside each of these.
TEST(CardFamily, EveryPrefixDecodesWithinTheFrame) {
    FrameBuilder trainers(23000);
    trainers.u16(1);
    writeCard(trainers, 23000, trainerCard(5));
    trainers.u16(1).u8(1).u32(1).u16(1).u8(1).u32(1);
    std::vector<std::vector<unsigned char>> frames = {
        cardListFrame(20000, {playerCard(), careerCard()}),
        cardListFrame(55036, {playerCard()}),
        roleFrame(2, 3, 11),
        careerPlayerFrame(),
        otherClubFrame(11002, false),
        otherClubFrame(46007, true),
        trainers.frame(),
        careerViewFrame(),
        threeTeamsFrame(),
        FrameBuilder(55034).u16(2).u32(9).u32(601).u16(5).u32(10).u32(602).u16(6).frame(),
    };
    for (const auto& frame : frames) decodeEveryPrefix(frame);
}

}  // namespace

// The short form is parsed on its own; it must round exactly as the general
// parser does, bit for bit, up to the longest digit strings it takes.
TEST(CardList, ExperienceTextRoundsAsTheGeneralParser) {
    // The generator is a xorshift with a fixed start, so each run tests the same 20000 texts and a
    // failure can be repeated. The start must not be 0, because shifts and xors would keep it 0.
    uint64_t x = 88172645463325252ull;
    for (int i = 0; i < 20000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        // Fifteen digits stay below 2^53, so the digits without their point are a whole number
        // that a double holds exactly.
        std::string digits = std::to_string(x % 1000000000000000ull);  // up to 15 digits
        // Can be 0 or the full length, which gives texts such as ".123" and "123." too; at 2, the
        // digits 12345 become "12.345".
        const size_t point = (x >> 50) % (digits.size() + 1);
        std::string text = digits.substr(0, point) + "." + digits.substr(point);
        // Only a minus is added, since std::from_chars does not accept a leading plus.
        if ((x >> 40) & 1) text = "-" + text;
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        const double got = parseDecimal(text);
        // Compares bits because == would treat -0.0 and 0.0 as equal, and EXPECT_DOUBLE_EQ would
        // let a difference of a few last places pass.
        ASSERT_EQ(std::memcmp(&got, &expected, sizeof(double)), 0) << text;
    }
}
