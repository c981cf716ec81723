/*
 * Creates the label first, then anchors, positions and attaches it; a null parent or a failed
 * creation returns null with nothing added to the scene.
 */
#include "career/CareerLabel.h"

#include "label/TextLabel.h"

engine::TextLabel* CareerLabel::add(engine::Node* on, const std::string& text, const char* font, float size,
                                    const engine::Vec2& at, const engine::Vec2& anchor, int tag, int z) {
    if (!on) return nullptr;
    engine::TextLabel* label = engine::TextLabel::create(text, font, size);
    if (!label) return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    on->addChild(label, z, tag);
    return label;
}
