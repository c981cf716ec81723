/*
 * Feeds hand-built frames to decodeReplyFrame and checks the record that comes back. A frame
 * starts with a 4-byte head, a 16-bit length and then a 16-bit id, high byte first, and the
 * payload follows. The RawRecords tests cover ids that map to a record of fixed size, with frames
 * that are too long, exact or too short. The PlainRecords tests cover ids kept as a bare MSG_BASE,
 * and input too short to hold a head. No state passes from one test to the next.
 */
#include <gtest/gtest.h>

#include "FrameBuilder.h"
#include "RecordTestUtil.h"
#include "net/records/MSG_BASE.h"
#include "net/records/RawRecords.h"

namespace {

// Every fixed size, for a frame longer than the record: only the first N
// bytes count, the head keeps the frame's own length.
TEST(RawRecords, EverySizeTakesOnlyItsBytes) {
    // The sizes include the 4-byte head: 62000 has 8, the head and one 32-bit number.
    struct Case {
        uint16_t id;
        size_t size;
    } cases[] = {
        {10002, 5}, {11003, 12}, {50001, 52}, {33001, 8}, {62000, 8}, {60010, 8}, {44002, 9},
        {44007, 9}, {60011, 9}, {62008, 9}, {40003, 11}, {21000, 54}, {40000, 84},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        FrameBuilder b(c.id);
        // With the head the frame is size + 10 bytes: for 10002 that is 4 + 11 = 15, of which the
        // record takes 5.
        b.fixed(std::string(c.size + 6, '\x7F'));
        auto frame = b.frame();
        auto records = decodeReplyFrame(frame.data(), frame.size());
        ASSERT_EQ(records.size(), 1u);
        auto* raw = dynamic_cast<MSG_RAW_RESPONSE*>(records[0].get());
        ASSERT_NE(raw, nullptr);
        EXPECT_EQ(raw->rawSize(), c.size);
        EXPECT_EQ(raw->getMsId(), c.id);
        EXPECT_EQ(raw->getMsLength(), c.size + 10);
    }
}

TEST(RawRecords, ListedNumbersTurnToHostOrder) {
    auto honor = decodeAs<MSG_HONOR_RESPONSE>(FrameBuilder(11003).u16(1).u16(2).u16(3).u16(4).frame());
    ASSERT_TRUE(honor);
    EXPECT_EQ(honor->arrValue[0], 1);
    EXPECT_EQ(honor->arrValue[1], 2);
    EXPECT_EQ(honor->arrValue[2], 3);
    EXPECT_EQ(honor->arrValue[3], 4);

    FrameBuilder times(50001);
    // The four bytes of each number are not symmetric, so a missed swap shows: on a little-endian
    // host 0x01000000 would read as 1.
    for (uint32_t i = 0; i < 12; ++i) times.u32(0x01000000u + i);
    auto random = decodeAs<MSG_RANDOM_TIME>(times.frame());
    ASSERT_TRUE(random);
    EXPECT_EQ(random->arrValue[0], 0x01000000u);
    EXPECT_EQ(random->arrValue[11], 0x0100000Bu);

    auto value = decodeAs<MSG_UINT32_RESPONSE>(FrameBuilder(62000).u32(0x12345678).frame());
    ASSERT_TRUE(value);
    EXPECT_EQ(value->value, 0x12345678u);

    // These four bytes are no number and must keep their order; swapped as one, arrByte[0] would
    // be 4.
    auto asSent = decodeAs<MSG_BYTES4_RESPONSE>(FrameBuilder(60010).bytes({1, 2, 3, 4}).frame());
    ASSERT_TRUE(asSent);
    EXPECT_EQ(asSent->arrByte[0], 1);
    EXPECT_EQ(asSent->arrByte[3], 4);

    // The number starts right after the single byte, so a padded layout would misread it. 70000
    // also needs more than 16 bits.
    auto prestige = decodeAs<MSG_RESULTVALUE_RESPONSE>(FrameBuilder(44002).u8(3).u32(70000).frame());
    ASSERT_TRUE(prestige);
    EXPECT_EQ(prestige->result, 3);
    EXPECT_EQ(prestige->value, 70000u);

    auto shoot = decodeAs<MSG_SHOOTINFO_RESPONSE>(FrameBuilder(40003).u8(2).u16(345).u32(678910).frame());
    ASSERT_TRUE(shoot);
    EXPECT_EQ(shoot->iValue1, 2);
    EXPECT_EQ(shoot->iValue2, 345);
    EXPECT_EQ(shoot->iValue3, 678910u);

    FrameBuilder baskets(40000);
    for (uint32_t i = 0; i < 80; ++i) baskets.u8(i);
    auto basket = decodeAs<MSG_BASKET_RESPONSE>(baskets.frame());
    ASSERT_TRUE(basket);
    EXPECT_EQ(basket->arrByte[79], 79);
}

TEST(RawRecords, ShortFrameLeavesTheRestZero) {
    // 21000 of 30 bytes: a 54-byte record whose bytes 30-53 are 0.
    FrameBuilder book(21000);
    // The values run from 100 to 125, none of them 0, so the zeros checked below can't be payload.
    for (uint32_t i = 0; i < 26; ++i) book.u8(100 + i);
    auto handbook = decodeAs<MSG_HANDBOOK_RESPONSE>(book.frame());
    ASSERT_TRUE(handbook);
    EXPECT_EQ(handbook->getMsLength(), 30);
    EXPECT_EQ(handbook->arrByte[25], 125);
    for (size_t i = 26; i < 50; ++i) EXPECT_EQ(handbook->arrByte[i], 0) << i;

    // A number cut by the frame's end keeps the bytes that came.
    auto cut = decodeAs<MSG_UINT32_RESPONSE>(FrameBuilder(33001).bytes({0x11, 0x22, 0x33}).frame());
    ASSERT_TRUE(cut);
    // The missing fourth byte counts as 0 and is the lowest one: 11 22 33 00, read high byte
    // first.
    EXPECT_EQ(cut->value, 0x11223300u);
}

TEST(RawRecords, ValidateTakesOnlyTheFirstResultByte) {
    // 20010 of 9 bytes: the 5-byte record holds only the first result byte.
    auto result = decodeAs<MSG_VALIDATE_RESPONSE>(FrameBuilder(20010).u8(6).u32(0xFFFFFFFF).frame());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getMsLength(), 9);
    EXPECT_EQ(result->getValidate(), 6);
    EXPECT_EQ(result->rawSize(), 5u);
}

TEST(PlainRecords, UnknownAndUnlistedIdsKeepTheWholeFrame) {
    // The ids that screens read themselves, and one nobody knows.
    for (uint16_t id : {12000, 12001, 12002, 12003, 12004, 12005, 12006, 46002, 51048, 55009, 55012, 55015, 55019,
                        55020, 55022, 55041, 55048, 55049, 55050, 9999}) {
        SCOPED_TRACE(id);
        auto frame = FrameBuilder(id).u32(0xCAFEBABE).u8(1).frame();
        auto base = decodeAs<MSG_BASE>(frame);
        ASSERT_TRUE(base);
        ASSERT_NE(base->data, nullptr);
        EXPECT_EQ(base->getMsId(), id);
        EXPECT_EQ(base->getMsLength(), 9);
        // Reads move forward through the payload, so the 4-byte read has to come before the 1-byte
        // one.
        EXPECT_EQ(base->data->getBytes(4), 0xCAFEBABEu);  // the payload, after the head
        EXPECT_EQ(base->data->getBytes(1), 1u);
        // The buffer still starts at the head, whatever has been read from it.
        for (size_t i = 0; i < frame.size(); ++i) EXPECT_EQ(base->data->getBuffer()[i], frame[i]);
    }
}

TEST(PlainRecords, FramesWithoutAWholeHead) {
    for (size_t n : {0u, 1u, 2u, 3u}) {
        // From two bytes on the length is complete, but even three bytes hold only half of the id.
        unsigned char bytes[3] = {0x00, 0x03, 0x2A};
        auto records = decodeReplyFrame(n == 0 ? nullptr : bytes, n);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_NE(dynamic_cast<MSG_BASE*>(records[0].get()), nullptr);
    }
}

}  // namespace
