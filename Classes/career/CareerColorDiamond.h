#pragma once

#include <cstdint>

#include "sprite/Sprite.h"

struct MSG_CAREERPLAYER_INFO;

// The career player's quality badge: a jewel in the colour of his grade,
// two glows and his career power.
class CareerColorDiamond : public engine::Sprite {
public:
    static constexpr int kTagGlowBack = 1000;
    static constexpr int kTagGlowFront = 1001;

    // nullptr without a record (the badge shows a record's grade and power)
    // or when the badge picture is missing.
    static CareerColorDiamond* createWithInfo(const MSG_CAREERPLAYER_INFO* record);
    bool initWithInfo(const MSG_CAREERPLAYER_INFO* record);
    const char* describe() const override { return "CareerColorDiamond"; }

    // The opacity of the badge and of everything it shows; the glows shown or hidden.
    void setOpt(std::uint8_t opacity, bool showGlow);
};
