#pragma once

#include <array>
#include <cstdint>

// A levels setting, as image editors offer it: the input black and white
// points, a gamma for the middle tones and the output black and white points.
// Passed by value.
struct ChangeColorLvlItem {
    float fInBlack = 0;
    float fGamma = 1;
    float fInWhite = 255;
    float fOutBlack = 0;
    float fOutWhite = 255;

    ChangeColorLvlItem() = default;
    ChangeColorLvlItem(float inBlack, float gamma, float inWhite, float outBlack, float outWhite)
        : fInBlack(inBlack), fGamma(gamma), fInWhite(inWhite), fOutBlack(outBlack), fOutWhite(outWhite) {}

    // What each colour byte 0-255 becomes. The artwork's skin tones depend on
    // these exact bytes, so the steps keep their precision: the input range
    // and the output scale in single precision, truncated toward zero, the
    // gamma curve in double precision.
    //
    // Settings no artwork uses still give bytes, never a fault: an input
    // white at or below the input black is a step at the input black (below
    // it 0, from it on 255), and a gamma of 0 or less (or not a number) is
    // the limit of a vanishing gamma: only a full input stays full, every
    // other value goes to 0 before the output range applies.
    std::array<std::uint8_t, 256> table() const;
};
