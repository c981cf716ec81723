/*
 * Gives TitleBanner a factory that builds a TitleGetLayer from a text.
 */
#include "game/results/ResultScreens.h"

#include "game/results/TitleGetLayer.h"
#include "public/toolkit/TitleBanner.h"

void registerResultScreens() {
    TitleBanner::setFactory([](const std::string& text) { return TitleGetLayer::createWithID(text); });
}
