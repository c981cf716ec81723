#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "public/toolkit/NameValidator.h"

namespace {

TEST(NameValidatorTest, AccountNamesTakeThreeToTwentyLettersDigitsAndThreeSigns) {
    struct Case {
        std::string name;
        bool ok;
    };
    const Case cases[] = {
        {"ab", false},
        {"abc", true},
        {"a b c", false},
        {"Az09_@.Az09_@.Az09_@", true},   // 20
        {"Az09_@.Az09_@.Az09_@x", false}, // 21
        {"user\\name", false},            // a backslash is not among the signs
        {"caf\xC3\xA9", false},           // "é" is no Latin letter of the rule
        {"\xE7\x8E\xA9\xE5\xAE\xB6\xE4\xB9\x9D", false},
        {"abc\xFF", false},               // not UTF-8
        {"ab\xC3", false},                // cut short
        {"a\xC0\xAE" "bc", false},        // an overlong "."
        {"", false},
    };
    for (const char* locale : {"C", "C.UTF-8"}) {
        std::setlocale(LC_ALL, locale);
        for (const Case& c : cases) EXPECT_EQ(NameValidator::isAccountName(c.name), c.ok) << locale << " " << c.name;
    }
    std::setlocale(LC_ALL, "C");
}

TEST(NameValidatorTest, QuestionsTakeLatinLettersDigitsAndTheCommonIdeographs) {
    struct Case {
        std::string text;
        bool ok;
        int gb2312;  // -1: GB2312 lacks a character
    };
    const Case cases[] = {
        {"\xE6\x88\x91\xE7\x9A\x84\xE6\x89\x8B\xE6\x9C\xBA\xE5\x8F\xB7\xE7\xA0\x81\xE6\x98\xAF", true, 14},  // 我的手机号码是
        {"abc123", true, 6},
        {"", true, 0},
        {"\xE4\xB8\x80", true, 2},          // U+4E00, the first
        {"\xE9\xBE\xA5", true, -1},         // U+9FA5, the last (not in GB2312)
        {"\xE9\xBE\xA6", false, -1},        // U+9FA6, past the range
        {"\xE3\x80\x82", false, 2},         // "。" is punctuation
        {"caf\xC3\xA9", false, 5},          // "é" is in GB2312, not in the rule
        {"a\\b", false, 3},
        {"a b", false, 3},
        {"ab\xE6\x88", false, -1},          // cut short
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameValidator::isLatinOrHan(c.text), c.ok) << c.text;
        EXPECT_EQ(NameValidator::gb2312Length(c.text), c.gb2312) << c.text;
    }
}

}  // namespace
