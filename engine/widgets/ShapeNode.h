#pragma once

#include <vector>

#include "node/Node.h"

namespace engine {

// Lines, circles, dots and polygons drawn by code, in the node's own space.
// Headless each primitive is recorded in the order it was drawn, so tests
// and dumps can read what a screen drew; clear() forgets them.
class ShapeNode : public Node {
public:
    enum class Kind { Dot, Segment, Circle, Polygon };
    struct Primitive {
        Kind kind = Kind::Dot;
        std::vector<Vec2> points;  // the centre for dots and circles
        float radius = 0;          // dots and circles; half the width of segments
        RgbaF color;             // the line (or fill, for dots and polygons)
        RgbaF borderColor;       // polygons
        float borderWidth = 0;     // polygons
        bool filled = false;
        float angle = 0;           // circles: where the outline starts, radians
        unsigned segments = 0;     // circles: how many sides the outline has
        bool lineToCenter = false; // circles
    };

    static ShapeNode* create();
    const char* describe() const override { return "ShapeNode"; }

    void drawDot(const Vec2& position, float radius, const RgbaF& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const RgbaF& color);
    void drawLine(const Vec2& from, const Vec2& to, const RgbaF& color) { drawSegment(from, to, 0.5f, color); }
    void drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool lineToCenter,
                    const RgbaF& color);
    // At least two points; fewer draw nothing.
    void drawPolygon(const std::vector<Vec2>& points, const RgbaF& fillColor, float borderWidth,
                     const RgbaF& borderColor);
    void drawRect(const Vec2& origin, const Vec2& destination, const RgbaF& color);
    void clear() { primitives_.clear(); }

    const std::vector<Primitive>& getPrimitives() const { return primitives_; }

private:
    std::vector<Primitive> primitives_;
};

}  // namespace engine
