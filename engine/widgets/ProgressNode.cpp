/*
 * Turns a percentage into the part of a sprite to show, either as a rectangle in fractions or as
 * an angle. Setters clamp the percentage and midpoint, and the two getters compute their result
 * afresh from those fields on each call, whatever the type is.
 */
#include "widgets/ProgressNode.h"

#include <algorithm>

namespace engine {

namespace {

float clamp01(float v) { return std::max(0.0f, std::min(v, 1.0f)); }

}  // namespace

ProgressNode* ProgressNode::create(Sprite* sprite) {
    return createInitialised<ProgressNode>([&](ProgressNode* timer) { return timer->initWithSprite(sprite); });
}

bool ProgressNode::initWithSprite(Sprite* sprite) {
    if (sprite == nullptr || !Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    percentage_ = 0;
    type_ = Type::Radial;
    midpoint_ = Vec2(0.5f, 0.5f);
    barChangeRate_ = Vec2(1, 1);
    reverse_ = false;
    setSprite(sprite);
    return true;
}

void ProgressNode::setSprite(Sprite* sprite) {
    sprite_.reset(sprite);
    // The node takes its size from the sprite, or zero size without one.
    setContentSize(sprite != nullptr ? sprite->getContentSize() : Size());
}

void ProgressNode::setPercentage(float percentage) { percentage_ = std::max(0.0f, std::min(percentage, 100.0f)); }

void ProgressNode::setMidpoint(const Vec2& midpoint) { midpoint_ = Vec2(clamp01(midpoint.x), clamp01(midpoint.y)); }

Rect ProgressNode::getBarFraction() const {
    const float alpha = percentage_ / 100.0f;
    // Half the shown extent per axis: the whole along an axis that does not change.
    const Vec2 half((1 - barChangeRate_.x + alpha * barChangeRate_.x) / 2,
                    (1 - barChangeRate_.y + alpha * barChangeRate_.y) / 2);
    // At 50 percent with rate (1, 0) and midpoint (0, 0.5), half is (0.25, 0.5), so x runs from
    // -0.25 to 0.25. The shift below moves it to 0 to 0.5, keeping its width, and the result is
    // Rect(0, 0, 0.5, 1).
    Vec2 lo = midpoint_ - half;
    Vec2 hi = midpoint_ + half;
    // A midpoint at an edge grows the bar away from that edge.
    if (lo.x < 0) { hi.x -= lo.x; lo.x = 0; }
    if (hi.x > 1) { lo.x -= hi.x - 1; hi.x = 1; }
    if (lo.y < 0) { hi.y -= lo.y; lo.y = 0; }
    if (hi.y > 1) { lo.y -= hi.y - 1; hi.y = 1; }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

float ProgressNode::getSweepDegrees() const {
    // 100 percent is a full turn of 360 degrees, so 25 percent gives 90.
    const float degrees = percentage_ * 3.6f;
    return reverse_ ? -degrees : degrees;
}

}  // namespace engine
