#pragma once

#include <string>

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
    // Whether the text is valid UTF-8 (no overlong forms, no surrogates,
    // nothing above U+10FFFF).
    static bool isValidUtf8(const std::string& text);
};
