#pragma once

#include <cstdint>

#include "actions/Action.h"
#include "base/Types.h"

namespace engine {

// The actions that change one property of their node over a duration. Each
// reads its start value from the node when it starts (the "To" forms) or
// applies a change relative to it (the "By" forms). Factories return
// autoreleased actions; reverse() is defined on the "By" forms and the fades.

class MoveBy : public TimedAction {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool initWithDuration(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* reverse() const override;

protected:
    Vec2 m_delta;
    Vec2 m_start;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    Action* reverse() const override { return nullptr; }

private:
    Vec2 m_end;
};

class ScaleTo : public TimedAction {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_endX = 1, m_endY = 1;
    float m_startX = 1, m_startY = 1;
    float m_deltaX = 0, m_deltaY = 0;
};

// Multiplies the node's scale by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    Action* reverse() const override;
};

// Turns the short way round to the angle (degrees, clockwise).
class RotateTo : public TimedAction {
public:
    static RotateTo* create(float duration, float angle);
    bool initWithDuration(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_end = 0;
    float m_start = 0;
    float m_diff = 0;
};

class RotateBy : public TimedAction {
public:
    static RotateBy* create(float duration, float angle);
    bool initWithDuration(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* reverse() const override;

private:
    float m_angle = 0;
    float m_start = 0;
};

// Opacity from 0 to 255, whatever it was.
class FadeIn : public TimedAction {
public:
    static FadeIn* create(float duration);
    void update(float t) override;
    Action* reverse() const override;
};

// Opacity from 255 to 0, whatever it was.
class FadeOut : public TimedAction {
public:
    static FadeOut* create(float duration);
    void update(float t) override;
    Action* reverse() const override;
};

class FadeTo : public TimedAction {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    uint8_t m_to = 255;
    uint8_t m_from = 255;
};

class TintTo : public TimedAction {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    bool initWithDuration(float duration, const Rgb& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Rgb m_to;
    Rgb m_from;
};

class Delay : public TimedAction {
public:
    static Delay* create(float duration);
    void update(float) override {}
    Action* reverse() const override;
};

// A cubic Bézier curve from the node's position (BezierBy: points relative to
// the start; BezierTo: absolute points).
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint1;
    Vec2 controlPoint2;
};

class BezierBy : public TimedAction {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* reverse() const override;

protected:
    BezierConfig m_config;
    Vec2 m_start;
};

class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    Action* reverse() const override { return nullptr; }

private:
    BezierConfig m_absolute;
};

// `jumps` parabolic hops of `height` while moving by delta.
class JumpBy : public TimedAction {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* reverse() const override;

protected:
    Vec2 m_delta;
    float m_height = 0;
    int m_jumps = 1;
    Vec2 m_start;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    Action* reverse() const override { return nullptr; }

private:
    Vec2 m_end;
};

// Hides and shows the node `times` times; its visibility is restored at the end.
class Blink : public TimedAction {
public:
    static Blink* create(float duration, int times);
    bool initWithDuration(float duration, int times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Action* reverse() const override;

private:
    int m_times = 1;
    bool m_originalVisible = true;
};

// Turns the node in front of the camera. Headless, it records the radius and
// the z and x angles (degrees) on the node, which then tells whether its back
// is showing (Node::isShowingBack). The start angles are absolute.
class OrbitTurn : public TimedAction {
public:
    static OrbitTurn* create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                               float angleX, float deltaAngleX);
    void update(float t) override;
    Action* reverse() const override;

private:
    float m_radius = 0, m_deltaRadius = 0;
    float m_angleZ = 0, m_deltaAngleZ = 0;
    float m_angleX = 0, m_deltaAngleX = 0;
};

// Drives a node that implements PercentageTarget; on any other node it does nothing.
class ProgressFromTo : public TimedAction {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool initWithDuration(float duration, float fromPercentage, float toPercentage);
    void update(float t) override;
    Action* reverse() const override;

protected:
    float m_from = 0;
    float m_to = 100;
};

// From the target's current percentage to the given one.
class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float duration, float percentage);
    void startWithTarget(Node* target) override;
    Action* reverse() const override { return nullptr; }
};

}  // namespace engine
