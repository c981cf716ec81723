#pragma once

#include <string>
#include <vector>

namespace engine {

// Typed text is cut and counted by characters (code points), never by
// bytes, so a Chinese name is never split inside a character. A malformed
// byte counts as one character, as in the label metric.
std::vector<std::string> splitCodePoints(const std::string& text);
// The text without its last character ("" stays "").
std::string dropLastCodePoint(const std::string& text);

}  // namespace engine
