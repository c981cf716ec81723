#pragma once

#include "actions/PercentageTarget.h"
#include "base/Retained.h"
#include "node/Node.h"
#include "sprite/Sprite.h"

namespace engine {

// Shows part of a sprite by a percentage (0-100): a bar that grows from its
// midpoint along the change rate's axes, or a radial sweep around the
// midpoint. ProgressTo and ProgressFromTo drive the percentage. Headless
// the shown part is computed and kept (getBarFraction, getSweepDegrees),
// nothing is drawn. The sprite is drawn by the timer, not as a child.
class ProgressNode : public Node, public PercentageTarget {
public:
    enum class Type { Radial, Bar };

    // nullptr without a sprite.
    static ProgressNode* create(Sprite* sprite);
    ProgressNode() = default;
    bool initWithSprite(Sprite* sprite);
    const char* describe() const override { return "ProgressNode"; }

    Sprite* getSprite() const { return sprite_.get(); }
    void setSprite(Sprite* sprite);
    Type getType() const { return type_; }
    void setType(Type type) { type_ = type; }

    // Held in [0, 100].
    void setPercentage(float percentage) override;
    float getPercentage() const override { return percentage_; }

    // Where the bar grows from, or the centre of the sweep; each axis in [0, 1].
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    // Per axis, 1 grows the bar along it, 0 shows it whole along it.
    void setBarChangeRate(const Vec2& rate) { barChangeRate_ = rate; }
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    // A reversed sweep runs anticlockwise.
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }
    void setReverseProgress(bool reverse) { setReverseDirection(reverse); }

    // The part of the sprite a bar shows, in fractions of the sprite's size.
    Rect getBarFraction() const;
    // The angle a radial sweep covers, clockwise from twelve o'clock;
    // negative when reversed.
    float getSweepDegrees() const;

private:
    Retained<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0;
    Vec2 midpoint_ = Vec2(0.5f, 0.5f);
    Vec2 barChangeRate_ = Vec2(1, 1);
    bool reverse_ = false;
};

}  // namespace engine
