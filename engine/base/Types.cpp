/*
 * Defines the shared constants and the two longer transform operations. The constants have
 * constexpr constructors, so they are ready before any dynamic initialisation runs.
 */
#include "base/Types.h"

#include <algorithm>

namespace engine {

const Vec2 Vec2::ZERO{0, 0};
const Size Size::ZERO{0, 0};
const Rect Rect::ZERO{0, 0, 0, 0};

const Rgb Rgb::WHITE{255, 255, 255};
const Rgb Rgb::BLACK{0, 0, 0};
const Rgb Rgb::RED{255, 0, 0};
const Rgb Rgb::GREEN{0, 255, 0};
const Rgb Rgb::BLUE{0, 0, 255};
const Rgb Rgb::YELLOW{255, 255, 0};
const Rgb Rgb::GRAY{166, 166, 166};

const Transform2D Transform2D::IDENTITY{};

Rect Transform2D::apply(const Rect& r) const {
    // Rotation can move any corner to an extreme, so all four count: a quarter turn
    // counterclockwise takes {0, 0, 2, 1} to {-1, 0, 1, 2}.
    const Vec2 corners[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                             apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Transform2D Transform2D::invert() const {
    const float det = a * d - b * c;
    if (det == 0) return IDENTITY;  // a node scaled to zero maps nothing back
    const float inv = 1.0f / det;
    // Scale (2, 4) with translation (6, 8) has det 8 and inverts to scale (0.5, 0.25) with
    // translation (-3, -2).
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace engine
