#pragma once

#include <string>

#include "node/ColorLayer.h"

// The banner announcing titles the club just earned. `text` is the server's
// title text, the ids in square brackets separated by commas. The caller
// adds it over itself (screens use z 10).
class TitleGetLayer : public engine::ColorLayer {
public:
    static TitleGetLayer* createWithID(const std::string& text);
    bool initWithID(const std::string& text);
    const char* describe() const override { return "TitleGetLayer"; }

    int iBlinkPos = 0;
};
