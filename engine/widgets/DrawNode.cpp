/*
 * Records drawing calls as a list of primitives, in call order. Each call fills one Primitive and
 * appends it, and the fields it leaves alone keep the struct's defaults. Rectangles take the
 * polygon path.
 */
#include "widgets/DrawNode.h"

namespace engine {

DrawNode* DrawNode::create() { return createAutoreleased<DrawNode>(); }

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    Primitive p;
    p.kind = Kind::Dot;
    p.points = std::vector<Vec2>{position};
    p.radius = radius;
    p.color = color;
    p.filled = true;
    primitives_.push_back(p);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Primitive p;
    p.kind = Kind::Segment;
    p.points = std::vector<Vec2>{from, to};
    p.radius = radius;
    p.color = color;
    primitives_.push_back(p);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool lineToCenter,
                          const Color4F& color) {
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

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    // A single point or an empty list leaves no record; two points are the least that is kept.
    if (points.size() < 2) return;
    Primitive p;
    p.kind = Kind::Polygon;
    p.points = points;
    p.color = fillColor;
    // A fill with zero alpha counts as no fill, which leaves only the border.
    p.filled = fillColor.a > 0;
    p.borderWidth = borderWidth;
    p.borderColor = borderColor;
    primitives_.push_back(p);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // The corners run around the outline: (0,0) and (4,3) give (0,0), (4,0), (4,3), (0,3). The
    // zero-alpha fill makes it an unfilled polygon, with color used for the border.
    drawPolygon({origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)},
                Color4F(0, 0, 0, 0), 0.5f, color);
}

}  // namespace engine
