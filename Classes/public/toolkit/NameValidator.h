#pragma once

#include <string>

namespace engine {
class Value;
}

// The name rules the account, team and review screens share. They judge
// characters (code points of valid UTF-8), never bytes or the C library's
// locale, so a phone set to any language accepts and refuses the same names.
// A text that is not valid UTF-8 passes no rule.
class NameValidator {
public:
    NameValidator() = delete;

    // 3 to 20 characters, each a Latin letter, a digit, "_", "@" or ".".
    static bool isAccountName(const std::string& text);
    // Any number of characters, each a Latin letter, a digit or a CJK
    // ideograph of U+4E00-U+9FA5 (the empty text passes).
    static bool isLatinOrHan(const std::string& text);
    // The text's length in GB2312 bytes, as the servers count names; -1 when
    // it holds a character GB2312 lacks (or is not valid UTF-8).
    static int gb2312Length(const std::string& text);
    // A team name the servers take: 4 to 16 bytes as GB2312 counts them (a
    // text GB2312 cannot hold is counted in its UTF-8 bytes), each character
    // a Latin letter, a digit or a CJK ideograph.
    static bool isTeamName(const std::string& text);
    // A name drawn from the name table ("TeamName.plist"): one part of its
    // array "1" followed by one of its array "2"; a missing or empty array
    // adds nothing.
    static std::string randomTeamName(const engine::Value& table);
    // Whether the text is valid UTF-8 (no overlong forms, no surrogates,
    // nothing above U+10FFFF).
    static bool isValidUtf8(const std::string& text);
};
