/*
 * Checks the frame buffer that builds requests and reads replies. Writing starts behind two bytes
 * kept for the head, values go in big-endian, and addHeadLength fills in the total at the end,
 * head included. Reading starts with setFrame and moves a position forward, bounded by the head's
 * length, the bytes that arrived and the frame capacity. Strings read out are heap copies which
 * the buffer records and destoryByLua frees, so their pointers must not be used after that call.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "net/CCMutableData.h"

namespace {

std::vector<unsigned char> frameBytes(const CCMutableData& d) {
    return std::vector<unsigned char>(d.getBuffer(), d.getBuffer() + d.getLength());
}

TEST(CCMutableData, WritesBigEndianAndClosesWithItsLength) {
    CCMutableData d;
    d.addBytes(0x1234, 2);
    // The length is already 4 here, 2 for the head and 2 for the value, so the head becomes 00 04.
    d.addHeadLength(d.getLength(), 2);
    EXPECT_EQ(frameBytes(d), (std::vector<unsigned char>{0x00, 0x04, 0x12, 0x34}));

    CCMutableData w;
    w.addBytes(0xAB, 1);
    w.addBytes(0x01020304, 4);
    w.addBytes(0x55, 3);  // not a width: nothing written
    w.addHeadLength(w.getLength());
    EXPECT_EQ(frameBytes(w), (std::vector<unsigned char>{0x00, 0x07, 0xAB, 0x01, 0x02, 0x03, 0x04}));
}

TEST(CCMutableData, RequestWithKeyIs36Bytes) {
    CCMutableData d;
    d.addBytes(20000, 2);
    const char key[] = "0123456789abcdef0123456789abcdef";
    d.addString(key, 32);
    d.addHeadLength(d.getLength());
    // 2 bytes of head, 2 of id and 32 of key.
    EXPECT_EQ(d.getLength(), 36);
    EXPECT_EQ(d.getBuffer()[1], 36);
}

TEST(CCMutableData, RefusesWritesPastTheFrame) {
    CCMutableData d;
    std::vector<unsigned char> big(CCMutableData::kFrameBytes - 2, 0x7);
    // Fills the frame to its last byte, so that even a single further byte has to be refused.
    d.addString(big.data(), static_cast<int>(big.size()));
    EXPECT_EQ(d.getLength(), CCMutableData::kFrameBytes);
    d.addBytes(1, 1);
    EXPECT_EQ(d.getLength(), CCMutableData::kFrameBytes);
}

// Counts come from scripts and from lengths on the wire: the largest must be
// refused like any other that does not fit, with no arithmetic overflow.
TEST(CCMutableData, HugeCountsAreRefused) {
    const unsigned char byte = 1;
    for (int count : {CCMutableData::kFrameBytes - 1, INT_MAX - 1, INT_MAX}) {
        SCOPED_TRACE(count);
        CCMutableData w;
        w.addBytes(7, 2);
        // There is one byte behind the pointer, so the count must be refused before anything is
        // copied. The length stays at 4: the head and the first value.
        w.addString(&byte, count);
        w.addFixedString("key", count);
        EXPECT_EQ(w.getLength(), 4);

        const unsigned char frame[] = {0x00, 0x06, 0x4E, 0x20, 'a', 'b'};
        CCMutableData r;
        r.setFrame(frame, sizeof(frame));
        // Skips head and id, leaving 2 readable bytes. A string that is too long comes back empty
        // and moves the position to the end, from 4 to 6.
        r.getBytes(4);
        char* text = r.getString(count);
        EXPECT_STREQ(text, "");
        EXPECT_EQ(r.getPosition(), 6);  // stopped at the end
        r.destoryByLua();
    }
}

TEST(CCMutableData, ReadsStopAtTheFrameEnd) {
    // The head says 7 while 9 bytes are handed over; the two 0xFF must stay out of reach.
    const unsigned char frame[] = {0x00, 0x07, 0x4E, 0x20, 'a', 'b', 'c', 0xFF, 0xFF};
    CCMutableData d;
    d.setFrame(frame, sizeof(frame));
    EXPECT_EQ(d.getBytes(2), 7u);
    EXPECT_EQ(d.getBytes(2), 20000u);
    EXPECT_EQ(d.getBytes(3), 0u);  // not a width: position unchanged
    EXPECT_EQ(d.getPosition(), 4);
    char* text = d.getString(3);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(d.getBytes(1), 0u);  // past the head length, though bytes follow
    char* cut = d.getString(2);
    EXPECT_STREQ(cut, "");
    char* empty = d.getString(0);
    EXPECT_STREQ(empty, "");
    // Empty results are allocated and recorded as well, so all three reads count.
    EXPECT_EQ(d.getStringCount(), 3);
    d.destoryByLua();
    EXPECT_EQ(d.getStringCount(), 0);
}


TEST(CCMutableData, FixedTextsArePaddedOrCut) {
    struct Row {
        std::string text;
        int count;
        std::vector<unsigned char> expected;
    };
    const Row rows[] = {
        {"ab", 4, {'a', 'b', 0, 0}},
        {"abcdef", 4, {'a', 'b', 'c', 'd'}},
        {"", 3, {0, 0, 0}},
        {"abcd", 4, {'a', 'b', 'c', 'd'}},
    };
    for (const Row& row : rows) {
        CCMutableData d;
        d.addFixedString(row.text, row.count);
        // Skips the two head bytes, which addFixedString leaves alone.
        std::vector<unsigned char> body(d.getBuffer() + 2, d.getBuffer() + d.getLength());
        EXPECT_EQ(body, row.expected) << row.text;
    }
    CCMutableData full;
    std::vector<unsigned char> big(CCMutableData::kFrameBytes - 4, 1);
    full.addString(big.data(), static_cast<int>(big.size()));
    full.addFixedString("abc", 3);  // 3 bytes do not fit in the 2 left
    // The text is refused whole, not cut to the space left.
    EXPECT_EQ(full.getLength(), CCMutableData::kFrameBytes - 2);
}

TEST(CCMutableData, ReceivedFramesAreBoundedByBothLengths) {
    // The head claims more than arrived: reads stop at the bytes present.
    const unsigned char shortFrame[] = {0x00, 0x40, 0x00, 0x01, 0xAA};
    CCMutableData d;
    d.setFrame(shortFrame, sizeof(shortFrame));
    EXPECT_EQ(d.getBytes(4), 0x00400001u);
    EXPECT_EQ(d.getBytes(1), 0xAAu);
    EXPECT_EQ(d.getBytes(2), 0u);
    EXPECT_EQ(d.getPosition(), 5);
    char* cut = d.getString(10);
    EXPECT_STREQ(cut, "");
    EXPECT_EQ(d.getPosition(), 5);
    d.destoryByLua();

    // More than the frame bytes: only 12000 are kept.
    std::vector<unsigned char> huge(CCMutableData::kFrameBytes + 50, 0x11);
    // A head of 0xFFFF claims 65535 bytes, so the capacity is the limit that applies.
    huge[0] = 0xFF;
    huge[1] = 0xFF;
    CCMutableData big;
    big.setFrame(huge.data(), huge.size());
    big.getBytes(2);
    for (int i = 2; i < CCMutableData::kFrameBytes; ++i) ASSERT_EQ(big.getBytes(1), 0x11u);
    EXPECT_EQ(big.getBytes(1), 0u);
    EXPECT_EQ(big.getPosition(), CCMutableData::kFrameBytes);

    // A buffer being written has nothing to read.
    CCMutableData request;
    request.addBytes(7, 2);
    EXPECT_EQ(request.getBytes(2), 0u);
}

TEST(CCMutableData, StringTableRecordsAtMostAThousand) {
    // 2004 is 0x07D4, so the head bytes are 07 and D4. That is ample for 1001 strings of one byte
    // each.
    std::vector<unsigned char> frame(2004, 'x');
    frame[0] = 2004 >> 8;
    frame[1] = 2004 & 0xFF;
    CCMutableData d;
    d.destoryByLua();  // nothing read yet: nothing to free
    EXPECT_EQ(d.getStringCount(), 0);
    d.setFrame(frame.data(), frame.size());
    d.getBytes(2);
    std::vector<char*> unrecorded;
    for (int i = 0; i < 1001; ++i) {
        char* text = d.getString(1);
        ASSERT_STREQ(text, "x");
        // The table holds 1000, so just the last string, at i = 1000, goes unrecorded and must be
        // freed by hand.
        if (i >= CCMutableData::kMaxStrings) unrecorded.push_back(text);
    }
    EXPECT_EQ(d.getStringCount(), CCMutableData::kMaxStrings);
    d.destoryByLua();  // frees the recorded thousand
    for (char* text : unrecorded) delete[] text;  // the caller's own
}

}  // namespace
