/*
 * Builds a layer whose fill is the node's own colour and opacity. The create overloads and init()
 * all end in the three-argument initWithColor; those given no size pass the director's window
 * size.
 */
#include "node/ColorLayer.h"

#include "director/Director.h"

namespace engine {

ColorLayer* ColorLayer::create() {
    return createInitialised<ColorLayer>([](ColorLayer* l) { return l->init(); });
}

ColorLayer* ColorLayer::create(const Rgba& color) {
    return createInitialised<ColorLayer>([&](ColorLayer* l) { return l->initWithColor(color); });
}

ColorLayer* ColorLayer::create(const Rgba& color, float width, float height) {
    return createInitialised<ColorLayer>([&](ColorLayer* l) { return l->initWithColor(color, width, height); });
}

// Alpha 0 makes the default layer fully transparent until setOpacity or setColor changes it.
bool ColorLayer::init() { return initWithColor(Rgba(0, 0, 0, 0)); }

bool ColorLayer::initWithColor(const Rgba& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool ColorLayer::initWithColor(const Rgba& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Rgb(color.r, color.g, color.b));
    setOpacity(color.a);
    // Has to follow Layer::init, which sets the window size and would overwrite this one.
    setContentSize(Size(width, height));
    return true;
}

Rgba ColorLayer::getRgba() const { return Rgba(getColor(), getOpacity()); }

}  // namespace engine
