#pragma once

#include "node/Layer.h"

namespace engine {

// A layer filled with one colour: the colour and opacity are the node's
// own (setColor / setOpacity), so fades and tints act on it as on any node.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    // Full-window layer of the colour.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);
    const char* getDescription() const override { return "LayerColor"; }

    Color4B getColor4B() const;
    void changeWidth(float width) { setContentSize(Size(width, getContentSize().height)); }
    void changeHeight(float height) { setContentSize(Size(getContentSize().width, height)); }
    void changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }
};

}  // namespace engine
