/*
 * Turns a byte stream into a 16-byte digest, 64 bytes at a time. update() tops up a partly filled
 * m_buffer, feeds whole blocks to transform() straight from the caller's memory and keeps the tail
 * for the next call. transform() mixes one block into m_state, so the bytes must arrive in message
 * order. final() pads the message and appends its length through update() itself, then stores the
 * digest and sets m_finished. digest() and toString() call final(), so asking for a result ends
 * the message until reset().
 */
#include "md5/MD5.h"

#include <cstring>

namespace {

// n must stay within 1 to 31, because shifting a 32-bit value by 32 is undefined; the steps below
// use 4 to 23.
inline uint32_t rotateLeft(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

// The auxiliary functions of RFC 1321 in forms with a short dependency on b,
// the word the previous step just produced. G's two halves have no bit in
// common, so they are added, and the half without b is added first.
inline uint32_t fF(uint32_t x, uint32_t y, uint32_t z) { return z ^ (x & (y ^ z)); }
inline uint32_t fH(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t fI(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// One step: a = b + ((a + f(b, c, d) + word + constant) <<< shift). Written
// out for all 64 steps so that the word index, constant and shift are
// immediates and no step branches on its round; the word and constant are
// added first because they do not wait for the previous step.
#define MD5_STEP(f, a, b, c, d, word, constant, shift)  \
    a += (word) + static_cast<uint32_t>(constant);      \
    a += f(b, c, d);                                    \
    a = rotateLeft(a, shift) + b

// Expands to several statements without braces, so it cannot be the body of an unbraced if. Only a
// is modified; b, c and d are read.
#define MD5_STEP_G(a, b, c, d, word, constant, shift)   \
    a += (word) + static_cast<uint32_t>(constant);      \
    a += ~d & c;                                        \
    a += d & b;                                         \
    a = rotateLeft(a, shift) + b

// The message words are little-endian whatever the host.
inline uint32_t loadWord(const unsigned char* p) {
    uint32_t w;
    // Copied rather than cast, because p may be unaligned: update() passes pointers into the
    // caller's data.
    std::memcpy(&w, p, 4);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    w = __builtin_bswap32(w);
#endif
    return w;
}

}  // namespace

MD5::MD5() {
    reset();
}

MD5::MD5(const std::string& text) : MD5() {
    update(text);
    final();
}

MD5::MD5(const void* bytes, size_t count) : MD5() {
    update(bytes, count);
    final();
}

void MD5::reset() {
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    m_bitCount = 0;
    m_finished = false;
    std::memset(m_buffer, 0, sizeof(m_buffer));
    std::memset(m_digest, 0, sizeof(m_digest));
}

void MD5::transform(const unsigned char block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = loadWord(block + 4 * i);
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];

    // The variables swap roles instead of values: each step overwrites the one listed first, and
    // after four steps the order is a, b, c, d again.
    MD5_STEP(fF, a, b, c, d, x[0], 0xd76aa478, 7);
    MD5_STEP(fF, d, a, b, c, x[1], 0xe8c7b756, 12);
    MD5_STEP(fF, c, d, a, b, x[2], 0x242070db, 17);
    MD5_STEP(fF, b, c, d, a, x[3], 0xc1bdceee, 22);
    MD5_STEP(fF, a, b, c, d, x[4], 0xf57c0faf, 7);
    MD5_STEP(fF, d, a, b, c, x[5], 0x4787c62a, 12);
    MD5_STEP(fF, c, d, a, b, x[6], 0xa8304613, 17);
    MD5_STEP(fF, b, c, d, a, x[7], 0xfd469501, 22);
    MD5_STEP(fF, a, b, c, d, x[8], 0x698098d8, 7);
    MD5_STEP(fF, d, a, b, c, x[9], 0x8b44f7af, 12);
    MD5_STEP(fF, c, d, a, b, x[10], 0xffff5bb1, 17);
    MD5_STEP(fF, b, c, d, a, x[11], 0x895cd7be, 22);
    MD5_STEP(fF, a, b, c, d, x[12], 0x6b901122, 7);
    MD5_STEP(fF, d, a, b, c, x[13], 0xfd987193, 12);
    MD5_STEP(fF, c, d, a, b, x[14], 0xa679438e, 17);
    MD5_STEP(fF, b, c, d, a, x[15], 0x49b40821, 22);

    // From here the words are read out of order. Counting k from 0, this round takes word (5k + 1)
    // mod 16, so k = 3 gives 16 mod 16 = 0; the next takes (3k + 5) mod 16 and the last 7k mod 16.
    MD5_STEP_G(a, b, c, d, x[1], 0xf61e2562, 5);
    MD5_STEP_G(d, a, b, c, x[6], 0xc040b340, 9);
    MD5_STEP_G(c, d, a, b, x[11], 0x265e5a51, 14);
    MD5_STEP_G(b, c, d, a, x[0], 0xe9b6c7aa, 20);
    MD5_STEP_G(a, b, c, d, x[5], 0xd62f105d, 5);
    MD5_STEP_G(d, a, b, c, x[10], 0x02441453, 9);
    MD5_STEP_G(c, d, a, b, x[15], 0xd8a1e681, 14);
    MD5_STEP_G(b, c, d, a, x[4], 0xe7d3fbc8, 20);
    MD5_STEP_G(a, b, c, d, x[9], 0x21e1cde6, 5);
    MD5_STEP_G(d, a, b, c, x[14], 0xc33707d6, 9);
    MD5_STEP_G(c, d, a, b, x[3], 0xf4d50d87, 14);
    MD5_STEP_G(b, c, d, a, x[8], 0x455a14ed, 20);
    MD5_STEP_G(a, b, c, d, x[13], 0xa9e3e905, 5);
    MD5_STEP_G(d, a, b, c, x[2], 0xfcefa3f8, 9);
    MD5_STEP_G(c, d, a, b, x[7], 0x676f02d9, 14);
    MD5_STEP_G(b, c, d, a, x[12], 0x8d2a4c8a, 20);

    MD5_STEP(fH, a, b, c, d, x[5], 0xfffa3942, 4);
    MD5_STEP(fH, d, a, b, c, x[8], 0x8771f681, 11);
    MD5_STEP(fH, c, d, a, b, x[11], 0x6d9d6122, 16);
    MD5_STEP(fH, b, c, d, a, x[14], 0xfde5380c, 23);
    MD5_STEP(fH, a, b, c, d, x[1], 0xa4beea44, 4);
    MD5_STEP(fH, d, a, b, c, x[4], 0x4bdecfa9, 11);
    MD5_STEP(fH, c, d, a, b, x[7], 0xf6bb4b60, 16);
    MD5_STEP(fH, b, c, d, a, x[10], 0xbebfbc70, 23);
    MD5_STEP(fH, a, b, c, d, x[13], 0x289b7ec6, 4);
    MD5_STEP(fH, d, a, b, c, x[0], 0xeaa127fa, 11);
    MD5_STEP(fH, c, d, a, b, x[3], 0xd4ef3085, 16);
    MD5_STEP(fH, b, c, d, a, x[6], 0x04881d05, 23);
    MD5_STEP(fH, a, b, c, d, x[9], 0xd9d4d039, 4);
    MD5_STEP(fH, d, a, b, c, x[12], 0xe6db99e5, 11);
    MD5_STEP(fH, c, d, a, b, x[15], 0x1fa27cf8, 16);
    MD5_STEP(fH, b, c, d, a, x[2], 0xc4ac5665, 23);

    MD5_STEP(fI, a, b, c, d, x[0], 0xf4292244, 6);
    MD5_STEP(fI, d, a, b, c, x[7], 0x432aff97, 10);
    MD5_STEP(fI, c, d, a, b, x[14], 0xab9423a7, 15);
    MD5_STEP(fI, b, c, d, a, x[5], 0xfc93a039, 21);
    MD5_STEP(fI, a, b, c, d, x[12], 0x655b59c3, 6);
    MD5_STEP(fI, d, a, b, c, x[3], 0x8f0ccc92, 10);
    MD5_STEP(fI, c, d, a, b, x[10], 0xffeff47d, 15);
    MD5_STEP(fI, b, c, d, a, x[1], 0x85845dd1, 21);
    MD5_STEP(fI, a, b, c, d, x[8], 0x6fa87e4f, 6);
    MD5_STEP(fI, d, a, b, c, x[15], 0xfe2ce6e0, 10);
    MD5_STEP(fI, c, d, a, b, x[6], 0xa3014314, 15);
    MD5_STEP(fI, b, c, d, a, x[13], 0x4e0811a1, 21);
    MD5_STEP(fI, a, b, c, d, x[4], 0xf7537e82, 6);
    MD5_STEP(fI, d, a, b, c, x[11], 0xbd3af235, 10);
    MD5_STEP(fI, c, d, a, b, x[2], 0x2ad7d2bb, 15);
    MD5_STEP(fI, b, c, d, a, x[9], 0xeb86d391, 21);

    // Added to the old state rather than assigned, so every block's result depends on the blocks
    // before it.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

#undef MD5_STEP
#undef MD5_STEP_G

void MD5::update(const void* bytes, size_t count) {
    if (m_finished || bytes == nullptr || count == 0) return;
    const auto* in = static_cast<const unsigned char*>(bytes);
    // The fill of m_buffer is derived from the bit count, so it must be read before the count
    // grows. After 100 bytes it is 36; a further 30 bytes then give 28 to complete the block and
    // leave 2 at the start of the buffer.
    size_t used = static_cast<size_t>((m_bitCount / 8) % 64);
    m_bitCount += static_cast<uint64_t>(count) * 8;
    if (used > 0) {
        size_t take = 64 - used;
        if (count < take) {
            std::memcpy(m_buffer + used, in, count);
            return;
        }
        std::memcpy(m_buffer + used, in, take);
        transform(m_buffer);
        in += take;
        count -= take;
    }
    while (count >= 64) {
        transform(in);
        in += 64;
        count -= 64;
    }
    if (count > 0) std::memcpy(m_buffer, in, count);
}

void MD5::update(const std::string& text) {
    update(text.data(), text.size());
}

void MD5::final() {
    if (m_finished) return;
    uint64_t bits = m_bitCount;
    unsigned char length[8];
    // The length is captured, low byte first, before padding, because the update() calls below
    // also advance m_bitCount.
    for (int i = 0; i < 8; ++i) length[i] = static_cast<unsigned char>(bits >> (8 * i));
    static const unsigned char kPadding[64] = {0x80};
    size_t used = static_cast<size_t>((bits / 8) % 64);
    // Pads to 56 bytes modulo 64, leaving room for the 8 length bytes, and always adds at least
    // the 0x80 byte. With 55 bytes used the padding is 1; with 56 it is 64, which spills into
    // another block and is the most kPadding has to supply.
    size_t pad = used < 56 ? 56 - used : 120 - used;
    update(kPadding, pad);
    update(length, 8);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) m_digest[4 * i + j] = static_cast<unsigned char>(m_state[i] >> (8 * j));
    }
    // Set last, because update() ignores data once this is true and the padding would be lost.
    m_finished = true;
}

// The pointer refers to a member, so it lasts as long as the object, and reset() clears the bytes
// behind it.
const unsigned char* MD5::digest() {
    final();
    return m_digest;
}

std::string MD5::toString() {
    static const char kHex[] = "0123456789abcdef";
    const unsigned char* bytes = digest();
    std::string text(32, '0');
    for (int i = 0; i < 16; ++i) {
        text[2 * i] = kHex[bytes[i] >> 4];
        text[2 * i + 1] = kHex[bytes[i] & 15];
    }
    return text;
}
