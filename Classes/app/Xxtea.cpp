/*
 * Converts between bytes and 32-bit words and runs the XXTEA rounds over the words. Encryption
 * packs the data, adds its length as the last word and mixes all words together; decryption runs
 * the same rounds backwards and then uses that last word both to cut the padding and to detect a
 * wrong key or damaged data. The two word routines must stay exact mirrors of each other, sharing
 * makeKey and mx.
 */
#include "app/Xxtea.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint32_t kDelta = 0x9e3779b9u;

using Key = std::array<uint32_t, 4>;

Key makeKey(const uint8_t* key, size_t keyLength) {
    std::array<uint8_t, 16> bytes{};
    if (key) std::copy_n(key, std::min<size_t>(keyLength, bytes.size()), bytes.begin());
    Key k{};
    for (size_t i = 0; i < k.size(); ++i) {
        // The first byte is the lowest: key bytes 1, 2, 3, 4 become 0x04030201. Bytes the key does
        // not supply stay zero.
        k[i] = uint32_t(bytes[i * 4]) | uint32_t(bytes[i * 4 + 1]) << 8 | uint32_t(bytes[i * 4 + 2]) << 16 |
               uint32_t(bytes[i * 4 + 3]) << 24;
    }
    return k;
}

inline uint32_t mx(uint32_t sum, uint32_t y, uint32_t z, size_t p, uint32_t e, const Key& k) {
    // Everything is unsigned, so overflow wraps as the cipher requires. (p & 3) ^ e stays within 0
    // to 3, the four key words.
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

void encryptWords(std::vector<uint32_t>& v, const Key& k) {
    const size_t n = v.size();
    if (n < 2) return;
    // Short data gets more rounds: 2 words give 6 + 26 = 32, and 53 words or more give 6.
    uint32_t rounds = 6 + 52 / uint32_t(n);
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    while (rounds-- > 0) {
        sum += kDelta;
        const uint32_t e = (sum >> 2) & 3;
        size_t p = 0;
        for (; p < n - 1; ++p) {
            const uint32_t y = v[p + 1];
            z = v[p] += mx(sum, y, z, p, e, k);
        }
        // The last word's neighbour is the first one, already changed in this round. p has reached
        // n - 1 here, which mx needs for the key word.
        const uint32_t y = v[0];
        z = v[n - 1] += mx(sum, y, z, p, e, k);
    }
}

void decryptWords(std::vector<uint32_t>& v, const Key& k) {
    const size_t n = v.size();
    if (n < 2) return;
    const uint32_t rounds = 6 + 52 / uint32_t(n);
    // Starts at the sum encryption ended with, modulo 2^32, and steps down to zero. Words are
    // undone from last to first, the reverse of encryption.
    uint32_t sum = rounds * kDelta;
    uint32_t y = v[0];
    while (sum != 0) {
        const uint32_t e = (sum >> 2) & 3;
        size_t p = n - 1;
        for (; p > 0; --p) {
            const uint32_t z = v[p - 1];
            y = v[p] -= mx(sum, y, z, p, e, k);
        }
        const uint32_t z = v[n - 1];
        y = v[0] -= mx(sum, y, z, p, e, k);
        sum -= kDelta;
    }
}

}  // namespace

std::vector<uint8_t> xxteaEncrypt(const uint8_t* data, size_t length, const uint8_t* key, size_t keyLength) {
    // An empty input still gets one data word, so every cipher text has the
    // two words the block cipher needs.
    const size_t dataWords = std::max<size_t>(1, (length + 3) / 4);
    std::vector<uint32_t> v(dataWords + 1, 0);
    // v starts zeroed, so unused bytes of the last data word are zero padding: 5 bytes take two
    // data words and, with the length word, give 12 bytes of output.
    for (size_t i = 0; i < length; ++i) v[i / 4] |= uint32_t(data[i]) << ((i % 4) * 8);
    v[dataWords] = uint32_t(length);
    encryptWords(v, makeKey(key, keyLength));

    std::vector<uint8_t> out(v.size() * 4);
    for (size_t i = 0; i < out.size(); ++i) out[i] = uint8_t(v[i / 4] >> ((i % 4) * 8));
    return out;
}

bool xxteaDecrypt(const uint8_t* data, size_t length, const uint8_t* key, size_t keyLength,
                  std::vector<uint8_t>& plain) {
    plain.clear();
    if (!data || length < 8 || length % 4 != 0) return false;
    std::vector<uint32_t> v(length / 4);
    for (size_t i = 0; i < v.size(); ++i) {
        v[i] = uint32_t(data[i * 4]) | uint32_t(data[i * 4 + 1]) << 8 | uint32_t(data[i * 4 + 2]) << 16 |
               uint32_t(data[i * 4 + 3]) << 24;
    }
    decryptWords(v, makeKey(key, keyLength));

    // The last word holds the plain length, which must lie inside the words
    // before it (at most three padding bytes); anything else is a wrong key
    // or a damaged file.
    const size_t capacity = (v.size() - 1) * 4;
    const size_t stated = v.back();
    // Three words have a capacity of 8, so stated lengths 5 to 8 pass. Two words have a capacity
    // of 4 and also allow 0, since an empty input is stored with four padding bytes.
    const bool fits = stated <= capacity && (capacity - stated <= 3 || capacity == 4);
    if (!fits) return false;
    plain.resize(stated);
    for (size_t i = 0; i < stated; ++i) plain[i] = uint8_t(v[i / 4] >> ((i % 4) * 8));
    return true;
}

