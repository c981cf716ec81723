#pragma once

#include <cstdio>
#include <string>

namespace textformat {

// One number written into a printf pattern: formatted("bg_game%d.mp3", 3) is
// "bg_game3.mp3". The text is never cut short, however long the pattern.
inline std::string formatted(const char* pattern, int value) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, pattern, value);
    if (length < 0) return std::string();
    if (static_cast<size_t>(length) < sizeof text) return std::string(text, static_cast<size_t>(length));
    std::string longer(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(&longer[0], longer.size(), pattern, value);
    longer.resize(static_cast<size_t>(length));
    return longer;
}

}  // namespace textformat
