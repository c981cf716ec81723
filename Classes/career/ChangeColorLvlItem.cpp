#include "career/ChangeColorLvlItem.h"

#include <cmath>

namespace {

// Truncation toward zero into 0..255; out-of-range and NaN values would be
// undefined as an int conversion, so they are limited first (NaN gives 0).
int clampedByte(float v) {
    if (!(v >= 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<int>(v);
}

}  // namespace

std::array<std::uint8_t, 256> ChangeColorLvlItem::table() const {
    const bool step = !(fInWhite > fInBlack);
    const bool vanishingGamma = !(fGamma > 0.0f);
    const float s = step ? 0.0f : 255.0f / (fInWhite - fInBlack);
    const float k = (fOutWhite - fOutBlack) / 255.0f;
    const float e = vanishingGamma ? 0.0f : 1.0f / fGamma;

    std::array<std::uint8_t, 256> out{};
    for (int x = 0; x < 256; ++x) {
        const float input = static_cast<float>(x);
        int t;
        if (input < fInBlack) {
            t = 0;
        } else if (step) {
            t = 255;
        } else {
            const float scaled = (input - fInBlack) * s;
            t = clampedByte(scaled);
        }
        int u;
        if (vanishingGamma) {
            u = t == 255 ? 255 : 0;
        } else {
            // e is finite and positive, t/255 lies in [0, 1]: the power stays in [0, 1].
            u = static_cast<int>(std::pow(static_cast<double>(t) / 255.0, static_cast<double>(e)) * 255.0);
        }
        const float v = static_cast<float>(u) * k + fOutBlack;
        out[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(clampedByte(v));
    }
    return out;
}
