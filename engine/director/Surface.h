#pragma once

#include "base/Types.h"

namespace engine {

// How the design resolution maps onto the frame (the device screen).
enum class ResolutionPolicy {
    ExactFit,     // stretch each axis on its own
    NoBorder,     // one scale, fill the frame, crop the overflow
    ShowAll,      // one scale, show everything, leave borders
    FixedHeight,  // keep the design height; the design width follows the frame
    FixedWidth,   // keep the design width; the design height follows the frame
};

// Headless stand-in for the drawing surface: the frame size in pixels and the design
// resolution in points. With the fixed policies the design size on the free
// axis is recomputed from the frame, so the visible area is the whole design
// area and the visible origin is (0, 0).
class Surface {
public:
    Surface();

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return m_frameSize; }
    void setDesignSize(float width, float height, ResolutionPolicy policy);
    // The design size as adjusted by the policy (what getWinSize reports).
    const Size& getDesignSize() const { return m_designSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

private:
    void updateDesignSize();

    Size m_frameSize;
    Size m_requestedDesignSize;
    Size m_designSize;
    ResolutionPolicy m_policy = ResolutionPolicy::ShowAll;
    float m_scaleX = 1;
    float m_scaleY = 1;
};

}  // namespace engine
