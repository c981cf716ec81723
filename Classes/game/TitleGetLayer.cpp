/*
 * Creates a black layer at alpha 200, so the screen beneath it still shows through.
 */
#include "game/TitleGetLayer.h"

TitleGetLayer* TitleGetLayer::createWithID(const std::string& text) {
    return engine::createInitialised<TitleGetLayer>([&text](TitleGetLayer* layer) { return layer->initWithID(text); });
}

bool TitleGetLayer::initWithID(const std::string& /*text*/) {
    return initWithColor(engine::Rgba(0, 0, 0, 200));
}
