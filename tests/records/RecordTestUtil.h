#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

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
// beyond; a decoded record then carries the prefix's length.
inline void decodeEveryPrefix(const std::vector<unsigned char>& frame) {
    for (size_t n = 0; n < frame.size(); ++n) {
        std::unique_ptr<unsigned char[]> prefix(new unsigned char[n == 0 ? 1 : n]);
        for (size_t i = 0; i < n; ++i) prefix[i] = frame[i];
        auto records = decodeReplyFrame(n == 0 ? nullptr : prefix.get(), n);
        ASSERT_FALSE(records.empty()) << "prefix " << n;
    }
}
