/*
 * Decodes hand-built login, home and store replies and compares them with the values written, most
 * often on the last list entry, which comes out right only if the earlier ones were consumed to
 * the byte. Refusals get special care: several frames carry full data after a nonzero result, and
 * the records must stay empty. kKey and rankingFrame are shared between tests, and the final test
 * passes a set of frames to decodeEveryPrefix.
 */
#include <gtest/gtest.h>

#include "FrameBuilder.h"
#include "RecordTestUtil.h"
#include "net/records/HomeRecords.h"
#include "net/records/LoginRecords.h"
#include "net/records/StoreRecords.h"

namespace {

// Exactly 32 characters, because login, club and partner replies carry it through fixed without a
// length, and the fields after it are found by that size. Only the session reply sends it as text8
// with a length byte.
const std::string kKey = "0123456789abcdef0123456789ABCDEF";

TEST(LoginRecords, ServerList) {
    auto frame = FrameBuilder(60005)
                     .u16(2)
                     .u16(7).text16("East").text16("10.0.0.7").u16(5566).u32(1700000000).u32(31).u8(4)
                     .u16(8).text16("West").text16("host.example").u16(5567).u32(1700000001).u32(32).u8(6)
                     .frame();
    auto list = decodeAs<MSG_SERVER_LIST>(frame);
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->bCut);
    ASSERT_EQ(list->iNum, 2);
    const MSG_SERVER_INFO& s = *list->getServer(1);
    EXPECT_EQ(s.iServerId, 8);
    EXPECT_EQ(s.sName, "West");
    EXPECT_EQ(s.sAddress, "host.example");
    EXPECT_EQ(s.iPort, 5567);
    EXPECT_EQ(s.iOpenTime, 1700000001u);
    EXPECT_EQ(s.iLoginId, 32u);
    EXPECT_EQ(s.iState, 6);
    // An index equal to the count is already out of range and gives null.
    EXPECT_EQ(list->getServer(2), nullptr);

    auto empty = decodeAs<MSG_SERVER_LIST>(FrameBuilder(60000).u16(0).frame());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->arrServer.empty());
    EXPECT_EQ(empty->iNum, 0);
}

TEST(LoginRecords, AccountLoginSessionAndPartnerLogin) {
    auto login = decodeAs<MSG_LOGIN_RESPONSE>(FrameBuilder(60001).u8(0).u32(4242).u32(1700000100).fixed(kKey).frame());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->iUserId, 4242u);
    EXPECT_EQ(login->iLoginTime, 1700000100u);
    EXPECT_EQ(login->sKey, kKey);

    // The user id is in the frame but must not reach the record, as the result is nonzero.
    auto refused = decodeAs<MSG_LOGIN_RESPONSE>(FrameBuilder(60002).u8(3).u32(4242).frame());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->iResult, 3);
    EXPECT_EQ(refused->iUserId, 0u);
    EXPECT_EQ(refused->sKey, "");

    auto session = decodeAs<MSG_VALTOKEN>(FrameBuilder(10000).u8(0).u8(1).text8(kKey).frame());
    ASSERT_TRUE(session);
    EXPECT_EQ(session->iResult, 0);
    EXPECT_EQ(session->bHasTeam, 1);
    // The length byte of the text8 is kept as a field of its own, here 32.
    EXPECT_EQ(session->iKeyLen, 32);
    EXPECT_EQ(session->sKey, kKey);

    auto partner =
        decodeAs<MSG_PELLOW_LOGIN_RESPONSE>(FrameBuilder(62007).u8(0).u32(77).text8("ab").text8("cde").fixed(kKey).u8(9).frame());
    ASSERT_TRUE(partner);
    EXPECT_EQ(partner->iUserId, 77u);
    EXPECT_EQ(partner->sText1, "ab");
    EXPECT_EQ(partner->sText2, "cde");
    EXPECT_EQ(partner->sKey, kKey);
    // The last byte is right only if both texts and exactly 32 key bytes were taken before it.
    EXPECT_EQ(partner->iValue, 9);

    // A refusal keeps everything after the result empty, whatever follows.
    auto partnerRefused = decodeAs<MSG_PELLOW_LOGIN_RESPONSE>(
        FrameBuilder(62007).u8(2).u32(77).text8("ab").text8("cde").fixed(kKey).u8(9).frame());
    ASSERT_TRUE(partnerRefused);
    EXPECT_EQ(partnerRefused->iResult, 2);
    EXPECT_EQ(partnerRefused->iUserId, 0u);
    EXPECT_EQ(partnerRefused->sKey, "");
}

// Ids 62021 and 10006 share one record and one layout: result, user id, login time, 32-byte token,
// then a u16 count of clubs. Each club has a text of its own length, so the second entry depends
// on the first being read correctly.
TEST(LoginRecords, ClubListOnlyOnSuccess) {
    auto frame = FrameBuilder(62021)
                     .u8(0).u32(5151).u32(1700000200).fixed(kKey).u16(2)
                     .u32(901).text8("Alpha").u32(1).u32(902).text8("Beta").u32(2)
                     .frame();
    auto clubs = decodeAs<MSG_LOGINCLUBLIST>(frame);
    ASSERT_TRUE(clubs);
    EXPECT_FALSE(clubs->bCut);
    EXPECT_EQ(clubs->iUserId, 5151u);
    EXPECT_EQ(clubs->iLoginTime, 1700000200u);
    EXPECT_EQ(clubs->sToken, kKey);
    ASSERT_EQ(clubs->iNum, 2);
    EXPECT_EQ(clubs->arrClub[1].iClubId, 902u);
    EXPECT_EQ(clubs->arrClub[1].sName, "Beta");
    EXPECT_EQ(clubs->arrClub[1].iOrder, 2u);

    auto refused = decodeAs<MSG_LOGINCLUBLIST>(FrameBuilder(10006).u8(1).frame());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->iResult, 1);
    EXPECT_EQ(refused->iNum, 0);
    EXPECT_EQ(refused->sToken, "");
    EXPECT_FALSE(refused->bCut);  // nothing follows a refusal

    // Bytes after a refusal are not read as a club list.
    auto trailing = decodeAs<MSG_LOGINCLUBLIST>(
        FrameBuilder(62021).u8(1).u32(5151).u32(1700000200).fixed(kKey).u16(1).u32(901).text8("Alpha").u32(1).frame());
    // The frame holds a complete club list behind result 1, so the empty fields show that the
    // decoder stops at the result.
    ASSERT_TRUE(trailing);
    EXPECT_EQ(trailing->iUserId, 0u);
    EXPECT_EQ(trailing->sToken, "");
    EXPECT_EQ(trailing->iNum, 0);
}

TEST(LoginRecords, SecurityQuestionAndSignature) {
    auto question = decodeAs<MSG_QUESTION_RESPONSE>(FrameBuilder(60006).text16("pet?").frame());
    ASSERT_TRUE(question);
    // One u16 serves as both status and text length: "pet?" has four characters, hence 4. The
    // value 255 below is an exception that must not be taken as a length, since no text follows
    // it.
    EXPECT_EQ(question->iStatus, 4);
    EXPECT_EQ(question->sQuestion, "pet?");

    auto none = decodeAs<MSG_QUESTION_RESPONSE>(FrameBuilder(60006).u16(255).frame());
    ASSERT_TRUE(none);
    EXPECT_EQ(none->iStatus, 255);  // no such account: no text follows
    EXPECT_EQ(none->sQuestion, "");

    auto sign = decodeAs<MSG_ALIPAY_SIGN>(FrameBuilder(62003).text16("sig=abc").frame());
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->sSign, "sig=abc");
}

TEST(HomeRecords, NewsUnreadAndMail) {
    auto news = decodeAs<MSG_HOMEINFO_LIST>(
        FrameBuilder(33000).u16(1).u8(2).u32(3003).text16("Club").u8(5).text16("Zhang").u8(6).text16("won").u16(77).frame());
    ASSERT_TRUE(news);
    EXPECT_FALSE(news->bCut);
    ASSERT_EQ(news->iNum, 1);
    const MSG_HOMEINFO_INFO& n = *news->getInfo(0);
    EXPECT_EQ(n.iKind, 2);
    EXPECT_EQ(n.iId, 3003u);
    EXPECT_EQ(n.sClubName, "Club");
    EXPECT_EQ(n.iColor, 5);
    EXPECT_EQ(n.sPlayerName, "Zhang");
    EXPECT_EQ(n.iValue1, 6);
    EXPECT_EQ(n.sText, "won");
    EXPECT_EQ(n.iValue2, 77);
    // The cursor has no counterpart in the frame; a freshly decoded list starts with it at 0.
    EXPECT_EQ(news->iCursor, 0);

    auto unread = decodeAs<MSG_UNREADMAIL_RESPONSE>(FrameBuilder(32000).bytes({1, 2, 3, 4, 5, 6}).frame());
    ASSERT_TRUE(unread);
    // The six bytes are sent as 1 to 6, so each slot must equal its index plus one and a swapped
    // pair would show.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(unread->arrUnread[i], i + 1);

    // A mail ends with two pairs of u32 item id and u16 number. The numbers are narrower than the
    // ids, so reading the wrong width at the first pair would spoil the second.
    auto mail = decodeAs<MSG_MAIL_LIST>(FrameBuilder(32001)
                                            .u8(1)
                                            .u32(8001).u8(1).u8(2).u32(1700000300).text8("from").text8("title")
                                            .text8("body").u8(1).u32(500).u32(20).u32(3001).u16(2).u32(3002).u16(3)
                                            .frame());
    ASSERT_TRUE(mail);
    EXPECT_FALSE(mail->bCut);
    const MSG_MAIL_INFO& m = *mail->getMail(0);
    EXPECT_EQ(m.iMailId, 8001u);
    EXPECT_EQ(m.iValue1, 1);
    EXPECT_EQ(m.iState, 2);
    EXPECT_EQ(m.iTime, 1700000300u);
    EXPECT_EQ(m.sText, "from");
    EXPECT_EQ(m.sTitle, "title");
    EXPECT_EQ(m.sContent, "body");
    EXPECT_EQ(m.iKind, 1);
    EXPECT_EQ(m.iGold, 500u);
    EXPECT_EQ(m.iDiamond, 20u);
    EXPECT_EQ(m.iItemId1, 3001u);
    EXPECT_EQ(m.iItemNum1, 2);
    EXPECT_EQ(m.iItemId2, 3002u);
    EXPECT_EQ(m.iItemNum2, 3);
}

// The item count comes first, then two u32 bit sets per item, then three texts. An absent text
// still occupies its two length bytes as 0; without them the third text would be read as the
// second.
TEST(HomeRecords, ActivityTextsAndBits) {
    auto frame = FrameBuilder(52000)
                     .u8(2).u32(0x00000002).u32(0x00000001).u32(0x80000000).u32(0)
                     .text16("first").u16(0).text16("third")  // the second text is absent
                     .frame();
    auto act = decodeAs<MSG_ACTIVITY_INFO>(frame);
    ASSERT_TRUE(act);
    EXPECT_FALSE(act->bCut);
    ASSERT_EQ(act->iNum, 2);
    EXPECT_EQ(act->sName1, "first");
    EXPECT_EQ(act->sName2, "");
    EXPECT_EQ(act->sName3, "third");
    EXPECT_EQ(act->getNameLen(1), 5);
    EXPECT_EQ(act->getNameLen(2), 0);
    EXPECT_EQ(act->getNameLen(3), 5);
    // Name numbers run from 1 to 3; a number outside them gives length 0.
    EXPECT_EQ(act->getNameLen(4), 0);
    EXPECT_EQ(act->getInfoItem(2), nullptr);

    // With no items the texts follow the count byte directly.
    auto all = decodeAs<MSG_ACTIVITY_INFO>(FrameBuilder(51000).u8(0).text16("a").text16("bc").text16("def").frame());
    ASSERT_TRUE(all);
    EXPECT_FALSE(all->bCut);
    EXPECT_EQ(all->sName1, "a");
    EXPECT_EQ(all->sName2, "bc");
    EXPECT_EQ(all->sName3, "def");
    EXPECT_EQ(all->getNameLen(2), 2);

    // Taken as a non-const reference, because the claims below change the item inside the record.
    MSG_ACTIVITY_INFOITEM& item = *act->getInfoItem(0);
    // The status word is 0x00000002, so bit 1 is set and bit 0 is not. Bit numbers wrap at 32,
    // which makes 33 the same as 1.
    EXPECT_TRUE(item.getStatus(1));
    EXPECT_TRUE(item.getStatus(33));  // bit 33 mod 32
    EXPECT_FALSE(item.getStatus(0));
    // The second item has only its top bit set, 0x80000000. The negative number below needs care:
    // in C++ -1 % 32 is -1, so a plain remainder would not lead to bit 31.
    EXPECT_TRUE(act->getInfoItem(1)->getStatus(31));
    EXPECT_TRUE(act->getInfoItem(1)->getStatus(-1));  // -1 mod 32 is 31

    // Claiming sets the bit; claiming it again must not carry into the next.
    EXPECT_TRUE(item.getBeGet(0));
    item.setBeGet(0);
    EXPECT_EQ(item.iBeGet, 0x00000001u);
    // 35 wraps to bit 3, and 0x1 with 0x8 gives 0x9. Setting bit 3 again must leave 0x9, where
    // adding 0x8 a second time would give 0x11 and mark bit 4 instead.
    item.setBeGet(35);
    EXPECT_EQ(item.iBeGet, 0x00000009u);
    item.setBeGet(3);
    EXPECT_EQ(item.iBeGet, 0x00000009u);
    EXPECT_TRUE(item.getBeGet(3));
    EXPECT_FALSE(item.getBeGet(1));
}

// Two rows whose rank, name, level, value, id and last byte depend on n, so a field taken from the
// wrong row is noticed. The middle part is the same in both.
std::vector<unsigned char> rankingFrame() {
    FrameBuilder b(31000);
    b.u16(2);
    for (uint32_t n : {1u, 2u}) {
        b.u16(n).text8("R" + std::to_string(n)).u8(30 + n).u32(9000 + n).u32(600 + n).u16(5);
        b.u16(0x0111).u16(0).u16(0x0233).u8(1).u8(2).u8(3);
        // Six tags are sent though the record keeps four. If the last two were not stepped over,
        // 45 would be read as iStrengthenNum instead of the 7 that follows.
        b.u8(6).bytes({41, 42, 43, 44, 45, 46});
        b.u8(7).u16(71).u16(72).u32(81).u32(82).u32(83).text8("{look}").text8("Career").u32(84).u32(85).u8(86);
        b.u32(87).u8(n);
    }
    return b.frame();
}

TEST(StoreRecords, RankingKeepsLowSkillBytesAndFourTags) {
    auto list = decodeAs<MSG_RANKING_LIST>(rankingFrame());
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->bCut);
    ASSERT_EQ(list->iNum, 2);
    const MSG_RANKING_ITEM& r = *list->getItem(1);
    EXPECT_EQ(r.iRank, 2);
    EXPECT_EQ(r.sName, "R2");
    EXPECT_EQ(r.iLevel, 32);
    EXPECT_EQ(r.iValue, 9002u);
    EXPECT_EQ(r.iId, 602u);
    EXPECT_EQ(r.iColor, 5);
    // 0x0111 is reduced to its low byte 0x11 and 0x0233 to 0x33. The zero between them keeps its
    // slot but is left out of iSkNum.
    EXPECT_EQ(r.skId[0], 0x11);
    EXPECT_EQ(r.skId[2], 0x33);
    EXPECT_EQ(r.iSkNum, 2);
    EXPECT_EQ(r.sk[2], 3);
    EXPECT_EQ(r.tag, 4);
    EXPECT_EQ(r.tagId[3], 44);
    EXPECT_EQ(r.iStrengthenNum, 7);
    EXPECT_EQ(r.iValue1, 71);
    EXPECT_EQ(r.iValue2, 72);
    EXPECT_EQ(r.iCareerValue1, 81u);
    EXPECT_EQ(r.iCareerValue3, 83u);
    EXPECT_EQ(r.sLook, "{look}");
    EXPECT_EQ(r.sCareerName, "Career");
    EXPECT_EQ(r.iCareerRoleId, 84u);
    EXPECT_EQ(r.iTrainerModelId, 85u);
    EXPECT_EQ(r.iTrainerLevel, 86);
    EXPECT_EQ(r.iTitleId, 87u);
    EXPECT_EQ(r.bUsed, 2);
}

TEST(StoreRecords, StoreListAndLookup) {
    auto store = decodeAs<MSG_STORE_LIST>(
        FrameBuilder(50002).u8(2).u32(101).u32(3600).u32(600).u16(9).u8(80).u32(102).u32(0).u32(0).u16(0).u8(100).frame());
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->bCut);
    ASSERT_EQ(store->iNum, 2);
    // The lookup goes by the id sent in the item, not by position, and gives null for an id that
    // is not in the list, as for 103 below.
    MSG_STORE_ITEM* item = store->getItemByID(101);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->saleTime, 3600u);
    EXPECT_EQ(item->discountTime, 600u);
    EXPECT_EQ(item->stockNum, 9);
    EXPECT_EQ(item->discount, 80);
    EXPECT_EQ(store->getItemByID(102)->discount, 100);
    EXPECT_EQ(store->getItemByID(103), nullptr);
}

// Twelve ids are sent and ten kept, with iNum lowered to 10 to match the array. Stopping after ten
// would read the high byte of 510, which is 1, as iValue1 instead of 3.
TEST(StoreRecords, DrawPoolKeepsTenIds) {
    FrameBuilder b(50000);
    b.u8(12);
    for (uint32_t i = 0; i < 12; ++i) b.u16(500 + i);
    // The 3 is a value and not a count: four bytes follow it regardless, so the 7 belongs to
    // arrValue and the text starts after it.
    b.u8(3).bytes({4, 5, 6, 7}).text16("[1]");
    auto pool = decodeAs<MSG_RANDOM_LIST>(b.frame());
    ASSERT_TRUE(pool);
    EXPECT_FALSE(pool->bCut);
    EXPECT_EQ(pool->iNum, 10);
    EXPECT_EQ(pool->arrId[9], 509);
    EXPECT_EQ(pool->iValue1, 3);  // read after all twelve ids
    EXPECT_EQ(pool->arrValue[3], 7);
    EXPECT_EQ(pool->sText, "[1]");
}

// Each entry here is a layout with a list or texts of varying length, where a shortened frame can
// end inside a count, a length or an element. The field values are left to the tests above.
TEST(LoginHomeStore, EveryPrefixDecodesWithinTheFrame) {
    std::vector<std::vector<unsigned char>> frames = {
        FrameBuilder(60005).u16(1).u16(7).text16("East").text16("10.0.0.7").u16(5566).u32(1).u32(31).u8(4).frame(),
        FrameBuilder(62021).u8(0).u32(1).u32(2).fixed(kKey).u16(1).u32(901).text8("Alpha").u32(1).frame(),
        FrameBuilder(52000).u8(1).u32(1).u32(2).text16("a").u16(0).text16("c").frame(),
        FrameBuilder(32001).u8(1).u32(1).u8(1).u8(2).u32(3).text8("a").text8("b").text8("c").u8(1).u32(1).u32(2)
            .u32(3).u16(4).u32(5).u16(6).frame(),
        rankingFrame(),
        FrameBuilder(50002).u8(1).u32(101).u32(3600).u32(600).u16(9).u8(80).frame(),
    };
    for (const auto& frame : frames) decodeEveryPrefix(frame);
}

}  // namespace
