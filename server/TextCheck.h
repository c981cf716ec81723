#pragma once

#include <cstddef>
#include <string>

// Checks of text the stand-in takes from a peer or a file before it keeps it.
namespace textcheck {

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF), with its number of characters in `count`.
bool utf8Characters(const std::string& text, size_t& count);

}  // namespace textcheck
