/*
 * Records each drawing call as a Primitive appended to primitives_, so list order is drawing
 * order. Fields a call does not set keep their defaults. Rectangles go through drawPolygon and are
 * recorded as polygons.
 */
#include "widgets/ShapeNode.h"

namespace engine {

ShapeNode* ShapeNode::create() { return createAutoreleased<ShapeNode>(); }

void ShapeNode::drawDot(const Vec2& position, float radius, const RgbaF& color) {
    Primitive p;
    p.kind = Kind::Dot;
    p.points = std::vector<Vec2>{position};
    p.radius = radius;
    p.color = color;
    p.filled = true;
    primitives_.push_back(p);
}

void ShapeNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const RgbaF& color) {
    Primitive p;
    p.kind = Kind::Segment;
    p.points = std::vector<Vec2>{from, to};
    p.radius = radius;
    p.color = color;
    primitives_.push_back(p);
}

void ShapeNode::drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool lineToCenter,
                          const RgbaF& color) {
    Primitive p;
    p.kind = Kind::Circle;
    p.points = std::vector<Vec2>{center};
    p.radius = radius;
    p.angle = angle;
    p.segments = segments;
    p.lineToCenter = lineToCenter;
    p.color = color;
    primitives_.push_back(p);
}

void ShapeNode::drawPolygon(const std::vector<Vec2>& points, const RgbaF& fillColor, float borderWidth,
                           const RgbaF& borderColor) {
    if (points.size() < 2) return;
    Primitive p;
    p.kind = Kind::Polygon;
    p.points = points;
    p.color = fillColor;
    // A fill with zero alpha marks the polygon as outline only.
    p.filled = fillColor.a > 0;
    p.borderWidth = borderWidth;
    p.borderColor = borderColor;
    primitives_.push_back(p);
}

// Corners run around the outline: (0, 0) and (4, 3) give (0, 0), (4, 0), (4, 3), (0, 3). The fill
// is transparent, so the colour ends up in borderColor.
void ShapeNode::drawRect(const Vec2& origin, const Vec2& destination, const RgbaF& color) {
    drawPolygon({origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)},
                RgbaF(0, 0, 0, 0), 0.5f, color);
}

}  // namespace engine
