#pragma once

#include "node/Layer.h"

namespace engine {

// A layer filled with one colour: the colour and opacity are the node's
// own (setColor / setOpacity), so fades and tints act on it as on any node.
class ColorLayer : public Layer {
public:
    static ColorLayer* create();
    // Full-window layer of the colour.
    static ColorLayer* create(const Rgba& color);
    static ColorLayer* create(const Rgba& color, float width, float height);

    bool init() override;
    bool initWithColor(const Rgba& color);
    bool initWithColor(const Rgba& color, float width, float height);
    const char* describe() const override { return "ColorLayer"; }

    Rgba getRgba() const;
    void changeWidth(float width) { setContentSize(Size(width, getContentSize().height)); }
    void changeHeight(float height) { setContentSize(Size(getContentSize().width, height)); }
    void changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }
};

}  // namespace engine
