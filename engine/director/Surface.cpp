/*
 * Works out the scale and design size from the frame, the requested design size and the policy.
 * Both setters end in updateDesignSize, which recomputes everything, so their order does not
 * matter. The visible area is derived from those results on request.
 */
#include "director/Surface.h"

#include <algorithm>
#include <cmath>

namespace engine {

Surface::Surface() : m_frameSize(960, 640), m_requestedDesignSize(960, 640), m_designSize(960, 640) {}

void Surface::setFrameSize(float width, float height) {
    m_frameSize = Size(width, height);
    updateDesignSize();
}

void Surface::setDesignSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    m_requestedDesignSize = Size(width, height);
    m_policy = policy;
    updateDesignSize();
}

void Surface::updateDesignSize() {
    const Size& design = m_requestedDesignSize;
    // Start from the requested size again, so an axis widened for an earlier frame does not carry
    // over.
    m_designSize = design;
    if (m_frameSize.width <= 0 || m_frameSize.height <= 0) {
        m_scaleX = m_scaleY = 1;
        return;
    }
    m_scaleX = m_frameSize.width / design.width;
    m_scaleY = m_frameSize.height / design.height;
    switch (m_policy) {
        case ResolutionPolicy::ExactFit:
            break;
        case ResolutionPolicy::NoBorder:
            m_scaleX = m_scaleY = std::max(m_scaleX, m_scaleY);
            break;
        case ResolutionPolicy::ShowAll:
            m_scaleX = m_scaleY = std::min(m_scaleX, m_scaleY);
            break;
        case ResolutionPolicy::FixedHeight:
            m_scaleX = m_scaleY;
            // A 960x640 design on a 1920x1080 frame has scale 1.6875, so the width becomes
            // ceil(1137.8) = 1138.
            m_designSize.width = std::ceil(m_frameSize.width / m_scaleX);
            break;
        case ResolutionPolicy::FixedWidth:
            m_scaleY = m_scaleX;
            m_designSize.height = std::ceil(m_frameSize.height / m_scaleY);
            break;
    }
}

Size Surface::getVisibleSize() const {
    // Only NoBorder crops; the other policies show the whole design area.
    if (m_policy != ResolutionPolicy::NoBorder) return m_designSize;
    // For the same sizes NoBorder picks scale 2: 960x540 is visible, and the origin becomes (0,
    // 50).
    return Size(std::min(m_designSize.width, m_frameSize.width / m_scaleX),
                std::min(m_designSize.height, m_frameSize.height / m_scaleY));
}

Vec2 Surface::getVisibleOrigin() const {
    const Size visible = getVisibleSize();
    return Vec2((m_designSize.width - visible.width) / 2, (m_designSize.height - visible.height) / 2);
}

}  // namespace engine
