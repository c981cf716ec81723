#pragma once

#include <cstddef>
#include <string>

namespace engine {

// One character of a UTF-8 text: where it starts, how many bytes it takes
// and its code point. Labels measure and text fields count by these, so a
// name is never split inside a character and both agree on what a
// character is.
struct Utf8Char {
    std::size_t offset;
    std::size_t length;
    char32_t code;
};

// The character starting at text[pos] (pos < text.size()). A byte that does
// not begin a whole sequence (a stray continuation byte, a lead byte no
// sequence starts with, a sequence cut short by the end or by a foreign
// byte) is one character of its own, its code the byte's value: a walk
// always advances and never reads past the text.
Utf8Char decodeUtf8At(const std::string& text, std::size_t pos);

}  // namespace engine
