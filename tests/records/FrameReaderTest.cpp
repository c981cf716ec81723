/*
 * Pins down how FrameReader walks a frame: reads advance a position towards an end that is fixed
 * when the reader is made. A read that does not fit gives zero or empty text, moves the position
 * to the end and marks the frame cut, so later reads give nothing either. Decoders can thus read
 * fields in a row and look at the cut mark afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FrameBuilder.h"
#include "net/FrameReader.h"

namespace {

TEST(FrameReader, ReadsBigEndianNumbersAndTexts) {
    auto frame = FrameBuilder(1234)
                     .u8(0xAB)
                     .u16(0x1234)
                     .u32(0xDEADBEEF)
                     .text8("ab")
                     .text16("cde")
                     .text32("fghi")
                     .fixed("XY")
                     .frame();
    FrameReader reader = FrameReader::payload(frame.data(), frame.size());
    EXPECT_EQ(reader.u8(), 0xAB);
    EXPECT_EQ(reader.u16(), 0x1234);
    EXPECT_EQ(reader.u32(), 0xDEADBEEFu);
    EXPECT_EQ(reader.text8(), "ab");
    EXPECT_EQ(reader.text16(), "cde");
    EXPECT_EQ(reader.text32(), "fghi");
    unsigned char two[2];
    reader.bytes(two, 2);
    EXPECT_EQ(two[0], 'X');
    EXPECT_EQ(two[1], 'Y');
    EXPECT_EQ(reader.remaining(), 0u);
    // Reading exactly up to the end does not count as a cut; that takes a read beyond it.
    EXPECT_FALSE(reader.cut());
}

TEST(FrameReader, EndIsTheSmallestOfHeadReceivedAndLimit) {
    // Both the head (65535) and the received size (13000) exceed 12000, so only the limit can
    // explain the expected end.
    std::vector<unsigned char> big(13000, 0);
    big[0] = 0xFF;  // head 65535
    big[1] = 0xFF;
    struct Case {
        std::vector<unsigned char> bytes;
        size_t count;
        size_t end;
    } cases[] = {
        {FrameBuilder(1).u32(7).frame(), 8, 8},
        {FrameBuilder(1).u32(7).frameWithHead(6), 8, 6},     // head shorter than received
        {FrameBuilder(1).u32(7).frameWithHead(100), 8, 8},   // received shorter than head
        {big, big.size(), 12000},                            // frame limit
        {{0x00}, 1, 1},                                      // no whole head
    };
    for (const auto& c : cases) {
        FrameReader reader(c.bytes.data(), c.count);
        EXPECT_EQ(reader.end(), c.end);
    }
}

TEST(FrameReader, ReadPastTheEndReadsZeroStopsAndMarksTheFrameCut) {
    auto frame = FrameBuilder(1).u8(9).u8(1).u8(2).frame();  // 3 payload bytes
    FrameReader reader = FrameReader::payload(frame.data(), frame.size());
    EXPECT_EQ(reader.u8(), 9);
    EXPECT_FALSE(reader.cut());
    EXPECT_EQ(reader.u32(), 0u);  // only 2 bytes left: nothing is taken
    EXPECT_TRUE(reader.cut());
    EXPECT_EQ(reader.position(), reader.end());
    // Two bytes were left before the failed u32, and this read would have fitted them as 0x0102.
    // It gives 0 because the failure moved the position to the end.
    EXPECT_EQ(reader.u16(), 0);
    EXPECT_EQ(reader.text8(), "");
    // Filled with 7 beforehand, so the zeros show that a failed read clears the buffer.
    unsigned char out[3] = {7, 7, 7};
    reader.bytes(out, 3);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 0);
}

TEST(FrameReader, TextLongerThanTheRestIsEmptyAndAllocatesNothing) {
    auto frame = FrameBuilder(1).u32(0xFFFFFFF0).fixed("abc").frame();
    FrameReader reader = FrameReader::payload(frame.data(), frame.size());
    EXPECT_EQ(reader.text32(), "");
    EXPECT_TRUE(reader.cut());

    // One byte short: length 4 with three bytes behind it gives an empty text, not a partial
    // "abc".
    auto frame16 = FrameBuilder(1).u16(4).fixed("abc").frame();
    FrameReader reader16 = FrameReader::payload(frame16.data(), frame16.size());
    EXPECT_EQ(reader16.text16(), "");
    EXPECT_EQ(reader16.position(), reader16.end());
}

TEST(FrameReader, FittingBoundsACountByTheBytesLeft) {
    auto frame = FrameBuilder(1).fixed(std::string(25, 'x')).frame();
    FrameReader reader = FrameReader::payload(frame.data(), frame.size());
    struct Case {
        size_t count, minBytes, expected;
    } cases[] = {
        {3, 10, 3},        // 25 bytes hold 2.5 elements: the cut third decodes with zeros
        {65535, 10, 3},
        {65535, 25, 1},
        {0, 10, 0},
        {2, 1, 2},
    };
    // The result is the smaller of the count and the bytes left divided by minBytes, rounded up.
    // Asking consumes nothing, so the cases can share one reader.
    for (const auto& c : cases) EXPECT_EQ(reader.fitting(c.count, c.minBytes), c.expected);
}

TEST(FrameReader, OverBytesIgnoresAnyHead) {
    unsigned char bytes[] = {0x00, 0x01, 0x02, 0x03};  // would be head 1
    FrameReader reader = FrameReader::overBytes(bytes, sizeof(bytes));
    EXPECT_EQ(reader.end(), 4u);
    EXPECT_EQ(reader.u32(), 0x00010203u);
}

}  // namespace
