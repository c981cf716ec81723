/*
 * Turns a progress value t into positions, scales, angles, colours and other node properties.
 * Where a start value is needed, startWithTarget records it, and update then writes start plus
 * change times t. Each update works from the recorded start and not from the previous step, so
 * rounding does not build up and frames may be skipped. The "To" forms built on a "By" form reuse
 * its update: they keep the absolute goal and turn it into a relative change at start.
 */
#include "actions/IntervalActions.h"

#include <cmath>

#include "actions/ActionFactory.h"
#include "actions/PercentageTarget.h"
#include "node/Node.h"

namespace engine {

namespace {

// Works in float so that a falling range does not wrap: 200 to 100 at t = 0.5 gives 150. The clamp
// matters when t leaves 0 to 1, as 0 to 255 at t = 1.1 would be 280.5, which does not fit a byte.
// The result is rounded, not cut off, so 127.5 becomes 128.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    const float value = from + (static_cast<float>(to) - from) * t;
    return static_cast<uint8_t>(std::lround(std::fmin(255.0f, std::fmax(0.0f, value))));
}

// Cubic Bézier for one coordinate, with a and d as end points and b and c as control points. The
// four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
float bezier(float a, float b, float c, float d, float t) {
    const float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

}  // namespace

// --- move ---------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return createAction<MoveBy>(duration, delta); }

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    m_delta = delta;
    return TimedAction::initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    // Read at start and not at creation, so a move that runs after another one begins where the
    // node then stands.
    m_start = target->getPosition();
}

void MoveBy::update(float t) {
    if (m_target != nullptr) m_target->setPosition(m_start + m_delta * t);
}

Action* MoveBy::reverse() const { return MoveBy::create(m_duration, -m_delta); }

MoveTo* MoveTo::create(float duration, const Vec2& position) { return createAction<MoveTo>(duration, position); }

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    m_end = position;
    // The zero delta is a placeholder, because the real one depends on where the node is at start.
    return MoveBy::initWithDuration(duration, Vec2::ZERO);
}

// The base call must come first, as it records m_start. A node at x = 10 with its goal at x = 40
// gets a delta of 30, and MoveBy::update does the rest. Starting again works the delta out afresh.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    m_delta = m_end - m_start;
}

// --- scale --------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAction<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    m_endX = scaleX;
    m_endY = scaleY;
    return TimedAction::initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
    m_deltaX = m_endX - m_startX;
    m_deltaY = m_endY - m_startY;
}

void ScaleTo::update(float t) {
    if (m_target == nullptr) return;
    m_target->setScaleX(m_startX + m_deltaX * t);
    m_target->setScaleY(m_startY + m_deltaY * t);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return createAction<ScaleBy>(duration, scaleX, scaleY);
}

// Here m_endX and m_endY are factors, so the deltas that ScaleTo has just computed are replaced.
// With scale 2 and factor 1.5 the delta is 2 * 1.5 - 2 = 1, which ends at 3. The base call has to
// run first to fill in the start scales.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    m_deltaX = m_startX * m_endX - m_startX;
    m_deltaY = m_startY * m_endY - m_startY;
}

Action* ScaleBy::reverse() const {
    // A factor of zero has no inverse, so such an action has no reversal and callers must expect
    // null. Otherwise a factor of 2 is undone by 0.5.
    if (m_endX == 0 || m_endY == 0) return nullptr;
    return ScaleBy::create(m_duration, 1 / m_endX, 1 / m_endY);
}

// --- rotate -------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float angle) { return createAction<RotateTo>(duration, angle); }

bool RotateTo::initWithDuration(float duration, float angle) {
    m_end = angle;
    return TimedAction::initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    // fmod drops whole turns and keeps the sign, so 710 becomes 350 and -370 becomes -10.
    m_start = std::fmod(target->getRotation(), 360.0f);
    m_diff = m_end - m_start;
    // A difference of more than half a turn is shifted by one full turn. From 350 to 10 the
    // difference is -340, which becomes 20, so the node turns forward and ends with a stored
    // rotation of 370, the same heading as 10.
    if (m_diff > 180) m_diff -= 360;
    if (m_diff < -180) m_diff += 360;
}

void RotateTo::update(float t) {
    if (m_target != nullptr) m_target->setRotation(m_start + m_diff * t);
}

RotateBy* RotateBy::create(float duration, float angle) { return createAction<RotateBy>(duration, angle); }

bool RotateBy::initWithDuration(float duration, float angle) {
    m_angle = angle;
    return TimedAction::initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    // Unlike RotateTo, whole turns are kept: a node at 700 turned by 90 ends at 790, and an angle
    // above 360 spins more than once.
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    if (m_target != nullptr) m_target->setRotation(m_start + m_angle * t);
}

Action* RotateBy::reverse() const { return RotateBy::create(m_duration, -m_angle); }

// --- fades and tint -----------------------------------------------------------

FadeIn* FadeIn::create(float duration) { return createAction<FadeIn>(duration); }

void FadeIn::update(float t) {
    if (m_target != nullptr) m_target->setOpacity(lerpByte(0, 255, t));
}

// Both fades use fixed ends, so the opposite fade is an exact reversal without any recorded start.
Action* FadeIn::reverse() const { return FadeOut::create(m_duration); }

FadeOut* FadeOut::create(float duration) { return createAction<FadeOut>(duration); }

void FadeOut::update(float t) {
    if (m_target != nullptr) m_target->setOpacity(lerpByte(255, 0, t));
}

Action* FadeOut::reverse() const { return FadeIn::create(m_duration); }

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createAction<FadeTo>(duration, opacity); }

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    m_to = opacity;
    return TimedAction::initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    // The opacity found here is the lower or upper end of the fade, whichever side of m_to it lies
    // on.
    m_from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (m_target != nullptr) m_target->setOpacity(lerpByte(m_from, m_to, t));
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return createAction<TintTo>(duration, Rgb(red, green, blue));
}

bool TintTo::initWithDuration(float duration, const Rgb& color) {
    m_to = color;
    return TimedAction::initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    m_from = target->getColor();
}

// The channels are blended and rounded separately, and the colour is written in one call.
void TintTo::update(float t) {
    if (m_target == nullptr) return;
    m_target->setColor(Rgb(lerpByte(m_from.r, m_to.r, t), lerpByte(m_from.g, m_to.g, t),
                               lerpByte(m_from.b, m_to.b, t)));
}

// --- delay --------------------------------------------------------------------

Delay* Delay::create(float duration) { return createAction<Delay>(duration); }

Action* Delay::reverse() const { return Delay::create(m_duration); }

// --- curves -------------------------------------------------------------------

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return createAction<BezierBy>(duration, config);
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    m_config = config;
    return TimedAction::initWithDuration(duration);
}

void BezierBy::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    m_start = target->getPosition();
}

void BezierBy::update(float t) {
    if (m_target == nullptr) return;
    const BezierConfig& c = m_config;
    // The curve starts at 0 because the configured points are offsets from m_start, which is added
    // at the end.
    const float x = bezier(0, c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, t);
    const float y = bezier(0, c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, t);
    m_target->setPosition(m_start + Vec2(x, y));
}

Action* BezierBy::reverse() const {
    // The same curve walked back from its end, relative to that end.
    const BezierConfig& c = m_config;
    // The initialiser follows the field order: end, first control point, second control point. The
    // control points swap places. With end (100, 0) and controls (20, 50) and (80, 50), the way
    // back has end (-100, 0) and controls (-20, 50) and (-80, 50).
    BezierConfig back{-c.endPosition, c.controlPoint2 - c.endPosition, c.controlPoint1 - c.endPosition};
    return BezierBy::create(m_duration, back);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return createAction<BezierTo>(duration, config);
}

bool BezierTo::initWithDuration(float duration, const BezierConfig& config) {
    // The absolute points are kept apart from m_config, which each start overwrites with offsets.
    // Converting m_config in place would subtract a start position again on every restart.
    m_absolute = config;
    return BezierBy::initWithDuration(duration, config);
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    m_config.endPosition = m_absolute.endPosition - m_start;
    m_config.controlPoint1 = m_absolute.controlPoint1 - m_start;
    m_config.controlPoint2 = m_absolute.controlPoint2 - m_start;
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return createAction<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
    if (jumps < 1) return false;
    m_delta = delta;
    m_height = height;
    m_jumps = jumps;
    return TimedAction::initWithDuration(duration);
}

void JumpBy::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    m_start = target->getPosition();
}

void JumpBy::update(float t) {
    if (m_target == nullptr) return;
    // The fraction is the progress within the current hop, and 4 * frac * (1 - frac) rises from 0
    // to 1 at its middle and falls back. With 2 jumps of height 50, t = 0.25 gives frac 0.5 and a
    // lift of 50, on top of a quarter of the vertical delta.
    float frac = std::fmod(t * m_jumps, 1.0f);
    if (t >= 1) frac = 0;  // lands exactly at the end
    const float y = m_height * 4 * frac * (1 - frac) + m_delta.y * t;
    m_target->setPosition(m_start + Vec2(m_delta.x * t, y));
}

// Height and jump count stay the same, since each arc is symmetric in time.
Action* JumpBy::reverse() const { return JumpBy::create(m_duration, -m_delta, m_height, m_jumps); }

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    // The inherited init takes a delta, which is unknown until start, so zero is passed and the
    // goal is stored afterwards.
    JumpTo* action = createAction<JumpTo>(duration, Vec2::ZERO, height, jumps);
    if (action != nullptr) action->m_end = position;
    return action;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    m_delta = m_end - m_start;
}

// --- blink --------------------------------------------------------------------

Blink* Blink::create(float duration, int times) { return createAction<Blink>(duration, times); }

bool Blink::initWithDuration(float duration, int times) {
    // update divides by the count, so it must be at least 1.
    if (times < 1) return false;
    m_times = times;
    return TimedAction::initWithDuration(duration);
}

void Blink::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    m_originalVisible = target->isVisible();
}

void Blink::update(float t) {
    // Nothing is written once the action is done; the final visibility is left to stop().
    if (m_target == nullptr || isDone()) return;
    // Each blink takes an equal slice, hidden in its first half and visible in its second. With 2
    // blinks the slice is 0.5: t = 0.1 hides the node, t = 0.3 shows it and t = 0.6 hides it
    // again.
    const float slice = 1.0f / m_times;
    const float m = std::fmod(t, slice);
    m_target->setVisible(m > slice / 2);
}

// Also covers a blink cut short in a hidden half, which would otherwise leave the node invisible.
// A node that was hidden at the start is hidden again.
void Blink::stop() {
    if (m_target != nullptr) m_target->setVisible(m_originalVisible);
    TimedAction::stop();
}

Action* Blink::reverse() const { return Blink::create(m_duration, m_times); }

// --- orbit turn -------------------------------------------------------------

OrbitTurn* OrbitTurn::create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX) {
    // The inherited init takes just the duration, so the orbit values are filled in after
    // creation, if that succeeded.
    OrbitTurn* action = createAction<OrbitTurn>(duration);
    if (action != nullptr) {
        action->m_radius = radius;
        action->m_deltaRadius = deltaRadius;
        action->m_angleZ = angleZ;
        action->m_deltaAngleZ = deltaAngleZ;
        action->m_angleX = angleX;
        action->m_deltaAngleX = deltaAngleX;
    }
    return action;
}

// Nothing is read from the node, so the first update moves it to the given start values.
void OrbitTurn::update(float t) {
    if (m_target == nullptr) return;
    m_target->setOrbitTurn(m_radius + m_deltaRadius * t, m_angleZ + m_deltaAngleZ * t,
                             m_angleX + m_deltaAngleX * t);
}

// Starts from the values the forward turn ends on and negates the changes: angle 30 with a change
// of 90 becomes 120 with -90.
Action* OrbitTurn::reverse() const {
    return OrbitTurn::create(m_duration, m_radius + m_deltaRadius, -m_deltaRadius, m_angleZ + m_deltaAngleZ,
                               -m_deltaAngleZ, m_angleX + m_deltaAngleX, -m_deltaAngleX);
}

// --- progress -----------------------------------------------------------------

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return createAction<ProgressFromTo>(duration, fromPercentage, toPercentage);
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage) {
    m_from = fromPercentage;
    m_to = toPercentage;
    return TimedAction::initWithDuration(duration);
}

void ProgressFromTo::update(float t) {
    // The cast gives null for a missing target as well as for a node of another kind, so this one
    // test covers both.
    if (auto* bar = dynamic_cast<PercentageTarget*>(m_target)) bar->setPercentage(m_from + (m_to - m_from) * t);
}

Action* ProgressFromTo::reverse() const { return ProgressFromTo::create(m_duration, m_to, m_from); }

ProgressTo* ProgressTo::create(float duration, float percentage) {
    // The zero start is a placeholder that startWithTarget replaces with the bar's own percentage.
    return createAction<ProgressTo>(duration, 0.0f, percentage);
}

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    // Read at each start, so a restarted action continues from wherever the bar is then.
    if (auto* bar = dynamic_cast<PercentageTarget*>(target)) m_from = bar->getPercentage();
}

}  // namespace engine
