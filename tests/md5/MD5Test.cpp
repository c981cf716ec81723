/*
 * Checks the MD5 class and the CMD5Checksum helpers against the digests of RFC 1321, then against
 * each other for split, binary and file input. Since the published digests fix the result for
 * text, the binary and file tests can compare two ways of hashing the same bytes. Rows of kRfc1321
 * are also used by index, so their order must stay.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "TempDir.h"
#include "md5/CMD5Checksum.h"
#include "md5/MD5.h"

namespace {

struct Vector {
    const char* text;
    const char* digest;
};

// The test suite of RFC 1321.
const Vector kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(MD5, MatchesTheRfc1321Suite) {
    for (const Vector& v : kRfc1321) {
        EXPECT_EQ(MD5(std::string(v.text)).toString(), v.digest) << '"' << v.text << '"';
        EXPECT_EQ(CMD5Checksum::GetMD5OfString(v.text), v.digest);
    }
}

TEST(MD5, IncrementalUseGivesTheSameDigestForAnySplit) {
    const std::string text = kRfc1321[6].text;  // 80 bytes: crosses a block
    // Steps around MD5's 64-byte block and its 56-byte padding limit. With 65 the first piece
    // fills a block and leaves one byte over; with 63 the second piece completes it.
    for (size_t step : {1u, 3u, 55u, 56u, 63u, 64u, 65u}) {
        MD5 md5;
        for (size_t at = 0; at < text.size(); at += step) md5.update(text.substr(at, step));
        // Here toString comes without a call of final, below with one; both must give the finished
        // digest.
        EXPECT_EQ(md5.toString(), kRfc1321[6].digest) << "step " << step;
    }
    MD5 reused("abc");
    // Nothing of "abc" may remain, or the digest would not be that of "a" alone.
    reused.reset();
    reused.update("a", 1);
    reused.final();
    EXPECT_EQ(reused.toString(), kRfc1321[1].digest);
    const unsigned char* bytes = reused.digest();
    EXPECT_EQ(bytes[0], 0x0c);
    EXPECT_EQ(bytes[15], 0x61);
}

TEST(MD5, BytesWithZerosAndHighValues) {
    const unsigned char block[] = {0x00, 0xFF, 0x00, 0x80};
    std::string asText(reinterpret_cast<const char*>(block), sizeof(block));
    EXPECT_EQ(MD5(block, sizeof(block)).toString(), MD5(asText).toString());
    // Hashing that stopped at the leading zero byte would give the digest of the empty text.
    EXPECT_NE(MD5(block, sizeof(block)).toString(), MD5(std::string()).toString());
}

TEST(CMD5Checksum, FileDigestEqualsTextDigest) {
    // Sizes around the 1024-byte read block.
    for (size_t size : {0u, 1u, 1023u, 1024u, 1025u, 4096u + 7u}) {
        std::string contents;
        // 31 is odd, so the pattern runs through all 256 byte values, zero included, before it
        // repeats.
        for (size_t i = 0; i < size; ++i) contents.push_back(static_cast<char>((i * 31 + 7) & 0xFF));
        testutil::TempDir dir;
        EXPECT_EQ(CMD5Checksum::GetMD5(dir.write("file.bin", contents)), CMD5Checksum::GetMD5OfString(contents))
            << size;
    }
}

TEST(CMD5Checksum, UnreadableFileGivesEmptyText) {
    // Empty text means failure; an empty file has a digest, as size 0 above shows.
    EXPECT_EQ(CMD5Checksum::GetMD5("/nonexistent/dir/file.bin"), "");
    EXPECT_EQ(CMD5Checksum::GetMD5("/tmp"), "");  // a directory opens but cannot be read
    if (::geteuid() != 0) {  // root reads any file
        testutil::TempDir dir;
        const std::string locked = dir.write("locked.bin", "secret");
        ::chmod(locked.c_str(), 0);
        EXPECT_EQ(CMD5Checksum::GetMD5(locked), "");
    }
}

}  // namespace
