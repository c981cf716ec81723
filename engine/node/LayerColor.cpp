/*
 * Sets up a layer of one colour by splitting a Color4B into the node's colour and opacity. Each
 * factory runs an init overload, and these meet in the one taking width and height; without a
 * size, the window size is used.
 */
#include "node/LayerColor.h"

#include "director/Director.h"

namespace engine {

LayerColor* LayerColor::create() {
    return createInitialised<LayerColor>([](LayerColor* l) { return l->init(); });
}

LayerColor* LayerColor::create(const Color4B& color) {
    return createInitialised<LayerColor>([&](LayerColor* l) { return l->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createInitialised<LayerColor>([&](LayerColor* l) { return l->initWithColor(color, width, height); });
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // Layer::init must come first, because it sets the content size to the window's and would undo
    // the size given below.
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

Color4B LayerColor::getColor4B() const { return Color4B(getColor(), getOpacity()); }

}  // namespace engine
