#pragma once

#include <string>

#include "node/ColorLayer.h"

// The banner announcing titles the club just earned. `text` is the server's
// title text, the ids in square brackets separated by commas ("[3,5,9]").
// It dims the screen and swallows every touch while it shows: first the
// heading, then each title in turn, one every 1.3 s, and it removes itself
// 1.3 s after the last one rose into view. Touches never close it.
class TitleGetLayer : public engine::ColorLayer {
public:
    static constexpr float kStep = 1.3f;  // the heading's time, then each title's
    static constexpr int kZOrder = 10;    // where screens add it over themselves

    // The caller adds it over itself (screens use z 10). Null for a text
    // shorter than 3 characters: that is no title list (a list needs its
    // brackets and at least one id), and nothing is shown.
    static TitleGetLayer* createWithID(const std::string& text);
    bool initWithID(const std::string& text);
    const char* describe() const override { return "TitleGetLayer"; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    // Adds a sparkle at one of three places, never the same one twice in a row.
    void createBlink();
    void showEnd();

    int iBlinkPos = 0;
};
