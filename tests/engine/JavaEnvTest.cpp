/*
 * Checks the text conversions between UTF-8 and the UTF-16 that Java strings use. Well-formed text
 * must survive both directions; malformed input must turn into U+FFFD without swallowing the valid
 * characters beside it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jni/JavaEnv.h"

using engine::JavaEnv;

namespace {

TEST(JniTextTest, Utf8AndUtf16RoundTripAndMalformedInputIsReplaced) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
        bool roundTrips;  // utf16 -> utf8 gives utf8 back
    };
    // A malformed sequence gives one U+FFFD however many bytes it has: the overlong slash has two,
    // the encoded surrogate three and the value beyond the range four. The literals with a zero
    // byte carry explicit lengths, or they would end after the "a".
    const std::vector<Case> cases = {
        {"empty", "", u"", true},
        {"ascii", "login", u"login", true},
        {"chinese", "您的登录已过期", u"您的登录已过期", true},
        {"outside the basic plane", "\xF0\x9F\x8F\x80", u"\U0001F3C0", true},
        {"embedded zero", std::string("a\0b", 3), std::u16string(u"a\0b", 3), true},
        {"stray continuation byte", "a\x80z", u"a\uFFFDz", false},
        {"invalid lead byte", "\xFF", u"\uFFFD", false},
        {"cut sequence at the end", "\xE7\x90", u"\uFFFD", false},
        {"interrupted sequence", "\xE7x", u"\uFFFDx", false},
        {"overlong slash", "\xC0\xAF", u"\uFFFD", false},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JavaEnv::utf8ToUtf16(c.utf8), c.utf16);
        // Replaced input cannot be restored: U+FFFD encodes as its own three bytes, not as the
        // bytes that were wrong.
        if (c.roundTrips) {
            EXPECT_EQ(JavaEnv::utf16ToUtf8(c.utf16), c.utf8);
        }
    }
    // Unpaired surrogates from Java become U+FFFD, not invalid UTF-8.
    EXPECT_EQ(JavaEnv::utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    // The literal is split because "a" is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_EQ(JavaEnv::utf16ToUtf8(std::u16string{char16_t(0xDC00), u'a'}), "\xEF\xBF\xBD" "a");
    EXPECT_EQ(JavaEnv::utf16ToUtf8(std::u16string{char16_t(0xD83C), u'a'}), "\xEF\xBF\xBD" "a");
}

}  // namespace
