#include <gtest/gtest.h>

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
    EXPECT_EQ(d.getLength(), 36);
    EXPECT_EQ(d.getBuffer()[1], 36);
}

TEST(CCMutableData, RefusesWritesPastTheFrame) {
    CCMutableData d;
    std::vector<unsigned char> big(CCMutableData::kFrameBytes - 2, 0x7);
    d.addString(big.data(), static_cast<int>(big.size()));
    EXPECT_EQ(d.getLength(), CCMutableData::kFrameBytes);
    d.addBytes(1, 1);
    EXPECT_EQ(d.getLength(), CCMutableData::kFrameBytes);
}

TEST(CCMutableData, ReadsStopAtTheFrameEnd) {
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
    EXPECT_EQ(d.getStringCount(), 3);
    d.destoryByLua();
    EXPECT_EQ(d.getStringCount(), 0);
}

}  // namespace
