#include "platform/Xxtea.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::vector<uint8_t> fromHex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::vector<uint8_t> encrypt(const std::string& plain, const std::string& key) {
    return engine::xxteaEncrypt(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(),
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
        ASSERT_TRUE(engine::xxteaDecrypt(expected.data(), expected.size(),
                                         reinterpret_cast<const uint8_t*>(key.data()), key.size(), plain));
        EXPECT_EQ(plain, bytes(v.plain));
    }
}

TEST(Xxtea, RoundTripsEveryLengthAroundTheWordSize) {
    const std::string key = "PlumCrateWord";
    for (size_t n = 0; n <= 70; ++n) {
        std::string plain;
        for (size_t i = 0; i < n; ++i) plain.push_back(char('A' + (i * 7) % 26));
        const auto cipher = encrypt(plain, key);
        ASSERT_EQ(cipher.size() % 4, 0u);
        ASSERT_GE(cipher.size(), 8u);
        std::vector<uint8_t> back;
        ASSERT_TRUE(engine::xxteaDecrypt(cipher.data(), cipher.size(), reinterpret_cast<const uint8_t*>(key.data()),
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
        std::vector<uint8_t> plain{1, 2, 3};
        EXPECT_FALSE(engine::xxteaDecrypt(c.input.data(), c.input.size(), k, key.size(), plain)) << c.name;
        EXPECT_TRUE(plain.empty()) << c.name;
    }

    std::vector<uint8_t> plain;
    const std::string wrong = "WrongKeyWord!";
    EXPECT_FALSE(engine::xxteaDecrypt(good.data(), good.size(), reinterpret_cast<const uint8_t*>(wrong.data()),
                                      wrong.size(), plain));
}

}  // namespace
