#pragma once

#include <cstddef>
#include <string>

// Checks of text the stand-in takes from a peer or a file before it keeps it.
namespace textcheck {

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF), with its number of characters in `count`.
bool utf8Characters(const std::string& text, size_t& count);
// The length of a name as the game counts it: a byte for an ASCII
// character, two for any other (as GB2312 holds Chinese); -1 when `text`
// is not well-formed UTF-8.
int gb2312Bytes(const std::string& text);
// True when every character is an ASCII letter or digit or a common Chinese
// character (U+4E00-U+9FA5), and the text is well-formed UTF-8.
bool lettersDigitsOrHan(const std::string& text);

}  // namespace textcheck
