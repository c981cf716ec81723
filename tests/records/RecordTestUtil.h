#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

#include "net/records/MSG_BASE.h"
#include "net/records/MSG_HEAD.h"
#include "net/records/ReplyDecoder.h"

// Decodes a frame through the receive path and returns its only record as T
// (null, with a test failure, when it is not exactly one record of type T).
template <typename T>
std::unique_ptr<T> decodeAs(const std::vector<unsigned char>& frame) {
    auto records = decodeReplyFrame(frame.data(), frame.size());
    EXPECT_EQ(records.size(), 1u);
    if (records.size() != 1) return nullptr;
    T* typed = dynamic_cast<T*>(records[0].get());
    EXPECT_NE(typed, nullptr) << "record of another type";
    if (typed == nullptr) return nullptr;
    records[0].release();
    return std::unique_ptr<T>(typed);
}

// Every strict prefix of the frame, copied into its own exact-size buffer so
// that AddressSanitizer sees any read past it, must decode without reading
// beyond. Without the sanitizer too, each prefix must show it was cut short:
// its records keep the head's length as sent (0 while the head itself is
// cut), and a record whose decoder ran is marked cut.
inline void decodeEveryPrefix(const std::vector<unsigned char>& frame) {
    ASSERT_GE(frame.size(), 4u) << "a fixture frame has its head";
    const uint16_t sentLength = static_cast<uint16_t>((frame[0] << 8) | frame[1]);
    for (size_t n = 0; n < frame.size(); ++n) {
        std::unique_ptr<unsigned char[]> prefix(new unsigned char[n == 0 ? 1 : n]);
        for (size_t i = 0; i < n; ++i) prefix[i] = frame[i];
        auto records = decodeReplyFrame(n == 0 ? nullptr : prefix.get(), n);
        ASSERT_FALSE(records.empty()) << "prefix " << n;
        for (const auto& record : records) {
            EXPECT_EQ(record->getMsLength(), n >= 2 ? sentLength : 0) << "prefix " << n;
            const auto* base = dynamic_cast<const MSG_BASE*>(record.get());
            if (base != nullptr && typeid(*base) != typeid(MSG_BASE)) {
                EXPECT_TRUE(base->bCut) << "prefix " << n << " of " << typeid(*base).name();
            }
        }
    }
}
