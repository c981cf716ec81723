#pragma once

#include <cstddef>
#include <cstdint>

#include "net/records/MSG_HEAD.h"

class FrameReader;

// Fixed-size replies. The first rawSize() bytes of the frame are taken (a
// shorter frame leaves the rest 0, bytes beyond are ignored); the head and
// the listed numbers are turned into host order, byte fields stay as sent.
// They hold no frame copy.
struct MSG_RAW_RESPONSE : MSG_HEAD {
    virtual size_t rawSize() const = 0;
    // Fills the record from the frame's first rawSize() bytes.
    void decodeRaw(const unsigned char* frame, size_t count);

protected:
    // Reads the fields after the head from the zero-padded image.
    virtual void readFields(FrameReader& image) = 0;
};

// [head][u8 result]: the answer to most plain actions (0 is success) and the
// short form of several decoded replies.
struct MSG_VALIDATE_RESPONSE : MSG_RAW_RESPONSE {
    static constexpr size_t kSize = 5;
    size_t rawSize() const override { return kSize; }
    int getValidate() const { return result; }

    uint8_t result = 0;

protected:
    void readFields(FrameReader& image) override;
};

// 11003: [head][4 x u16] counters.
struct MSG_HONOR_RESPONSE : MSG_RAW_RESPONSE {
    static constexpr size_t kSize = 12;
    size_t rawSize() const override { return kSize; }

    uint16_t arrValue[4] = {};

protected:
    void readFields(FrameReader& image) override;
};

// 50001: [head][12 x u32]: for tab 0 pools 0-2, then tab 1 pools 0-2, the
// seconds until the next free draw and the free draws left today.
struct MSG_RANDOM_TIME : MSG_RAW_RESPONSE {
    static constexpr size_t kSize = 52;
    size_t rawSize() const override { return kSize; }

    uint32_t arrValue[12] = {};

protected:
    void readFields(FrameReader& image) override;
};

// 33001, 62000: [head][u32].
struct MSG_UINT32_RESPONSE : MSG_RAW_RESPONSE {
    static constexpr size_t kSize = 8;
    size_t rawSize() const override { return kSize; }

    uint32_t value = 0;

protected:
    void readFields(FrameReader& image) override;
};

// 60010: [head][4 bytes as sent].
struct MSG_BYTES4_RESPONSE : MSG_RAW_RESPONSE {
    static constexpr size_t kSize = 8;
    size_t rawSize() const override { return kSize; }

    uint8_t arrByte[4] = {};

protected:
    void readFields(FrameReader& image) override;
};

// 44002, 44007, 60011, 62008: [head][u8 result][u32].
struct MSG_RESULTVALUE_RESPONSE : MSG_RAW_RESPONSE {
    static constexpr size_t kSize = 9;
    size_t rawSize() const override { return kSize; }

    uint8_t result = 0;
    uint32_t value = 0;

protected:
    void readFields(FrameReader& image) override;
};

// 40003: [head][u8 tries left today][u16 best score][u32].
struct MSG_SHOOTINFO_RESPONSE : MSG_RAW_RESPONSE {
    static constexpr size_t kSize = 11;
    size_t rawSize() const override { return kSize; }

    uint8_t iValue1 = 0;
    uint16_t iValue2 = 0;
    uint32_t iValue3 = 0;

protected:
    void readFields(FrameReader& image) override;
};

// 21000: [head][50 bytes as sent] (the handbook, kept by GameApp).
struct MSG_HANDBOOK_RESPONSE : MSG_RAW_RESPONSE {
    static constexpr size_t kSize = 54;
    size_t rawSize() const override { return kSize; }

    uint8_t arrByte[50] = {};

protected:
    void readFields(FrameReader& image) override;
};

// 40000: [head][80 bytes as sent]: basket kinds, 40 for row 0, then row 1.
struct MSG_BASKET_RESPONSE : MSG_RAW_RESPONSE {
    static constexpr size_t kSize = 84;
    size_t rawSize() const override { return kSize; }

    uint8_t arrByte[80] = {};

protected:
    void readFields(FrameReader& image) override;
};

// The 5-byte result reply lives with the other fixed-size replies.
