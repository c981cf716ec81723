/*
 * Provides the small value types for geometry, colour and 2D transforms. They are plain copyable
 * data with no shared state beyond their constants. Rect builds on Vec2 and Size, RgbaF converts
 * from the 8-bit Rgba, and Transform2D maps points and rectangles and composes through concat.
 * Equality is exact throughout, so computed positions are better compared with fuzzyEquals.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

// A point or a vector in points (y grows upwards, as in the design space).
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // s is not checked; a zero divisor gives infinities or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact float comparison: rounding differences make vectors unequal, and one holding NaN does
    // not even equal itself.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    // Equality within a tolerance, for positions computed through transforms.
    bool fuzzyEquals(const Vec2& o, float tolerance) const {
        // Each axis is tested alone, so the accepted area is a square: an offset of (1, 1) passes
        // with tolerance 1 although its distance is about 1.41.
        return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
    }

    // Only declared here, since Vec2 is still incomplete inside its own body; the definition is in
    // Types.cpp. The constants of the other types follow the same pattern.
    static const Vec2 ZERO;
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }

    static const Size ZERO;
};

// An axis-aligned rectangle: origin is the lower-left corner. Edges count as
// inside for containsPoint, so a touch on a button's border hits it.
struct Rect {
    Vec2 origin;
    // Expected to be non-negative, though nothing enforces it. At x 10 with width -5, getMinX is
    // 10 and getMaxX is 5, so containsPoint accepts no point.
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2; }
    float getMaxY() const { return origin.y + size.height; }

    bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Rectangles that only share an edge intersect.
    bool intersectsRect(const Rect& r) const {
        // Two rectangles are apart when one ends before the other begins on either axis; this
        // negates that. Spans 0 to 10 and 10 to 15 touch and count, while a span starting at 10.5
        // does not.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    bool intersects(const Rect& r) const { return intersectsRect(r); }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }

    static const Rect ZERO;
};

struct Rgb {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Rgb() = default;
    constexpr Rgb(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
    constexpr bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Rgb& o) const { return !(*this == o); }

    static const Rgb WHITE;
    static const Rgb BLACK;
    static const Rgb RED;
    static const Rgb GREEN;
    static const Rgb BLUE;
    static const Rgb YELLOW;
    static const Rgb GRAY;
};

struct Rgba {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Rgba() = default;
    constexpr Rgba(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    // Adds an alpha to an opaque colour type, copying the three channels unchanged.
    constexpr Rgba(const Rgb& c, uint8_t alpha) : r(c.r), g(c.g), b(c.b), a(alpha) {}
    constexpr bool operator==(const Rgba& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    constexpr bool operator!=(const Rgba& o) const { return !(*this == o); }
};

// Colour with components in [0, 1].
struct RgbaF {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr RgbaF() = default;
    // Stores the values as given; keeping them in [0, 1] is up to the caller.
    constexpr RgbaF(float red, float green, float blue, float alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    // Dividing by 255 maps the end points exactly, 0 to 0 and 255 to 1, and 51 to about 0.2. Being
    // explicit, it keeps 8-bit colours from turning into float ones unnoticed.
    constexpr explicit RgbaF(const Rgba& c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    constexpr bool operator==(const RgbaF& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    constexpr bool operator!=(const RgbaF& o) const { return !(*this == o); }
};

// 2D affine transform [a c tx; b d ty]: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Transform2D {
    // The defaults form the identity, which IDENTITY relies on by being built from empty braces.
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    constexpr Transform2D() = default;
    constexpr Transform2D(float pa, float pb, float pc, float pd, float ptx, float pty)
        : a(pa), b(pb), c(pc), d(pd), tx(ptx), ty(pty) {}

    // Adds the translation, so this suits positions; a direction passed through it would be
    // shifted as well.
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The axis-aligned bounds of the transformed rectangle.
    Rect apply(const Rect& r) const;
    // this * other: applies `other` first, then this.
    Transform2D concat(const Transform2D& other) const {
        // Order matters: translation(10, 0).concat(scale(2, 2)) scales first and takes (1, 1) to
        // (12, 2), while the reverse order also doubles the shift and gives (22, 2).
        return {a * other.a + c * other.b,   b * other.a + d * other.b,
                a * other.c + c * other.d,   b * other.c + d * other.d,
                a * other.tx + c * other.ty + tx, b * other.tx + d * other.ty + ty};
    }
    // Yields the transform that undoes this one, up to float rounding. When the determinant is
    // exactly zero there is no inverse and the result is IDENTITY, so callers cannot tell that
    // case from a true identity by the result alone.
    Transform2D invert() const;
    bool operator==(const Transform2D& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }

    static Transform2D translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Transform2D scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static const Transform2D IDENTITY;
};

}  // namespace engine
