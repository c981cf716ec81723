#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

// The banner announcing titles the club just earned. The result screens
// draw it; the toolkit and the application, which sit below them, show it
// through this hook, which the results fill at start-up.
class TitleBanner {
public:
    static constexpr int kZOrder = 10;  // where screens add it over themselves

    // Makes the banner for a server's title text; null when the text lists
    // no title.
    using Factory = std::function<engine::Node*(const std::string& text)>;
    static void setFactory(Factory factory);
    static void clear();

    // Adds the banner for `text` over `parent` at kZOrder; nothing without a
    // parent or a factory, or when the text lists no title.
    static void showOver(engine::Node* parent, const std::string& text);
};
