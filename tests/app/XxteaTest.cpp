/*
 * Checks the XXTEA byte format in three ways: against fixed cipher texts, by round trips, and
 * against a second implementation of the cipher in this file. The format packs the plain bytes
 * into little-endian words, adds the byte count as a last word and enciphers the whole as one
 * block. Deciphering therefore has just that length word to tell a good result from a bad one, and
 * the refusal tests aim at it. sealWords() enciphers words as given, so a test can also state a
 * false length.
 */
#include "app/Xxtea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::vector<uint8_t> fromHex(const std::string& hex) {
    std::vector<uint8_t> out;
    // Reads two digits at a time, so "1dc0" gives 0x1d and 0xc0. A single digit left at the end is
    // dropped, and std::stoul throws when a pair does not start with a hex digit.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::vector<uint8_t> encrypt(const std::string& plain, const std::string& key) {
    return xxteaEncrypt(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(),
                                reinterpret_cast<const uint8_t*>(key.data()), key.size());
}

// Cipher texts of the byte format (length word last, key zero-padded to
// 16 bytes) as an independent implementation of that format produces them;
// the fourth row is that implementation's own documented example input.
struct Vector {
    const char* key;
    const char* plain;
    const char* cipherHex;
};

// The 22 bytes of the first text fill 6 words, and the length word makes 7, so 28 cipher bytes.
// "a" and "abcd" both need one data word and give 8 bytes; only the length word tells the padding
// of the first from data.
const Vector kVectors[] = {
    {"PlumCrateWord", "<plist><dict/></plist>", "f3a56de52901302b5b43ad88f606dac8f4dd8526f00f20c1d810d420"},
    {"PlumCrateWord", "a", "1dc0b5660cbccf4d"},
    {"PlumCrateWord", "abcd", "0bf48ffe14cc05e1"},
    {"1234567890abcdef", "Hello World! \xe4\xbd\xa0\xe5\xa5\xbd\xef\xbc\x8c\xe4\xb8\xad\xe5\x9b\xbd\xef\xbc\x81",
     "fa54bc8224be5fc508207d7bafe1b5bd51cf7919d884fa17b28bf49b6facfc9135891b79"},
    {"", "x", "fbc8b0798eebd5c3"},
};

TEST(Xxtea, MatchesKnownCipherTextsBothWays) {
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(v.plain);
        const auto expected = fromHex(v.cipherHex);
        EXPECT_EQ(encrypt(v.plain, v.key), expected);

        std::vector<uint8_t> plain;
        const std::string key = v.key;
        ASSERT_TRUE(xxteaDecrypt(expected.data(), expected.size(),
                                         reinterpret_cast<const uint8_t*>(key.data()), key.size(), plain));
        EXPECT_EQ(plain, bytes(v.plain));
    }
}

TEST(Xxtea, RoundTripsEveryLengthAroundTheWordSize) {
    const std::string key = "PlumCrateWord";
    // Goes through each remainder modulo four several times, with the empty text as the lowest
    // case.
    for (size_t n = 0; n <= 70; ++n) {
        std::string plain;
        for (size_t i = 0; i < n; ++i) plain.push_back(char('A' + (i * 7) % 26));
        const auto cipher = encrypt(plain, key);
        ASSERT_EQ(cipher.size() % 4, 0u);
        // An empty text needs no data word, but the cipher works on two words or more, so even
        // then 8 bytes come out.
        ASSERT_GE(cipher.size(), 8u);
        std::vector<uint8_t> back;
        ASSERT_TRUE(xxteaDecrypt(cipher.data(), cipher.size(), reinterpret_cast<const uint8_t*>(key.data()),
                                         key.size(), back))
            << n;
        EXPECT_EQ(back, bytes(plain));
    }
}

TEST(Xxtea, RefusesInputThatCannotBeACipherText) {
    const std::string key = "PlumCrateWord";
    const auto k = reinterpret_cast<const uint8_t*>(key.data());
    const auto good = encrypt("<plist version=\"1.0\"><dict/></plist>", key);

    std::vector<uint8_t> cutToWord(good.begin(), good.end() - 4);
    std::vector<uint8_t> cutMidWord(good.begin(), good.end() - 1);
    std::vector<uint8_t> damaged = good;
    // One changed bit is enough, because deciphering mixes it through the whole block.
    damaged.back() ^= 0x40;  // the length word deciphers to nonsense
    const std::vector<uint8_t> oneWord(good.begin(), good.begin() + 4);

    struct Case {
        const char* name;
        std::vector<uint8_t> input;
    };
    const Case cases[] = {
        {"cut by a word", cutToWord},       {"cut inside a word", cutMidWord}, {"damaged last word", damaged},
        {"one word", oneWord},              {"empty", {}},
    };
    for (const Case& c : cases) {
        // Filled beforehand, so the check below shows that a refused call empties the output
        // instead of leaving old bytes in it.
        std::vector<uint8_t> plain{1, 2, 3};
        EXPECT_FALSE(xxteaDecrypt(c.input.data(), c.input.size(), k, key.size(), plain)) << c.name;
        EXPECT_TRUE(plain.empty()) << c.name;
    }

    std::vector<uint8_t> plain;
    const std::string wrong = "WrongKeyWord!";
    // A wrong key is noticed only through the length word, which deciphers to a value that does
    // not fit.
    EXPECT_FALSE(xxteaDecrypt(good.data(), good.size(), reinterpret_cast<const uint8_t*>(wrong.data()),
                                      wrong.size(), plain));
}

// The published corrected block TEA, written out again from its reference
// form (word count n > 1 enciphers), so the test can seal words of its own
// choosing, the length word included.
void referenceEncipher(std::vector<uint32_t>& v, const uint32_t key[4]) {
    const uint32_t delta = 0x9e3779b9;
    const unsigned n = unsigned(v.size());
    // Short blocks get more rounds: 2 words take 6 + 26 = 32, 7 words take 6 + 7 = 13.
    unsigned rounds = 6 + 52 / n;
    uint32_t sum = 0, y, z = v[n - 1];
    unsigned p, e;
    // Captures by reference, so each call uses the current y, z, sum, p and e; they must be set
    // before the call.
    auto mx = [&] { return (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z))); };
    do {
        sum += delta;
        e = (sum >> 2) & 3;
        for (p = 0; p < n - 1; p++) {
            y = v[p + 1];
            z = v[p] += mx();
        }
        y = v[0];
        // The loop has left p at n - 1, and mx() needs that value to pick the key word for the
        // last step.
        z = v[n - 1] += mx();
    } while (--rounds);
}

std::vector<uint8_t> sealWords(std::vector<uint32_t> words, const std::string& key) {
    // Shorter keys are filled with zero bytes and longer ones cut at 16. The 13 letters of
    // "PlumCrateWord" leave three zeros in the last key word.
    uint8_t padded[16] = {};
    std::copy_n(key.begin(), std::min<size_t>(key.size(), 16), padded);
    uint32_t k[4];
    for (int i = 0; i < 4; ++i) {
        // The lowest byte comes first, so "Plum" becomes 0x6d756c50 on a machine of either byte
        // order.
        k[i] = uint32_t(padded[4 * i]) | uint32_t(padded[4 * i + 1]) << 8 | uint32_t(padded[4 * i + 2]) << 16 |
               uint32_t(padded[4 * i + 3]) << 24;
    }
    // Works in place on the by-value copy, so the caller's words stay as they were.
    referenceEncipher(words, k);
    std::vector<uint8_t> out;
    for (uint32_t w : words) {
        for (int b = 0; b < 4; ++b) out.push_back(uint8_t(w >> (8 * b)));
    }
    return out;
}

TEST(Xxtea, AgreesWithTheReferenceBlockCipher) {
    const std::string key = "PlumCrateWord";
    const std::vector<std::string> plains = {"ab", "abcd", "<plist><dict/></plist>", std::string(33, '\x7f')};
    for (const std::string& plain : plains) {
        SCOPED_TRACE(plain.size());
        // Rounds up to whole words and adds one for the length: 33 bytes give 9 + 1 = 10 words.
        std::vector<uint32_t> words((plain.size() + 3) / 4 + 1, 0);
        // The cast to uint8_t comes first, because a negative char would otherwise spread its sign
        // over the higher bytes. "ab" gives 0x00006261.
        for (size_t i = 0; i < plain.size(); ++i) words[i / 4] |= uint32_t(uint8_t(plain[i])) << (8 * (i % 4));
        words.back() = uint32_t(plain.size());
        EXPECT_EQ(encrypt(plain, key), sealWords(words, key));
    }
}

// Three data words hold 9 to 12 plain bytes; a length word outside that is
// refused rather than read past or trusted.
TEST(Xxtea, TheLengthWordMustFitTheWordsBeforeIt) {
    const std::string key = "PlumCrateWord";
    const auto k = reinterpret_cast<const uint8_t*>(key.data());
    struct Case {
        uint32_t stated;
        bool accepted;
    };
    // Both ends of the range and the values just outside it. 8 bytes would have fitted in two
    // words, so three data words contradict it; the largest value would wrap if it were rounded up
    // in 32 bits.
    const Case cases[] = {{12, true}, {9, true}, {13, false}, {8, false}, {0, false}, {0xffffffffu, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stated);
        const auto cipher = sealWords({0x64636261, 0x68676665, 0x6c6b6a69, c.stated}, key);
        std::vector<uint8_t> plain;
        EXPECT_EQ(xxteaDecrypt(cipher.data(), cipher.size(), k, key.size(), plain), c.accepted);
        // The string takes the first c.stated letters, so 9 gives "abcdefghi". It is built only
        // for accepted rows, as the larger counts would read past the literal.
        EXPECT_EQ(plain, c.accepted ? bytes(std::string("abcdefghijkl", c.stated)) : std::vector<uint8_t>{});
    }
}

}  // namespace
