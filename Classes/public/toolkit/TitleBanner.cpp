/*
 * Keeps one replaceable factory function and adds the banner it makes to the given parent.
 */
#include "public/toolkit/TitleBanner.h"

#include <utility>

#include "node/Node.h"

namespace {

// Made on first use, so setFactory may be called even during static initialisation.
TitleBanner::Factory& factory() {
    static TitleBanner::Factory made;
    return made;
}

}  // namespace

void TitleBanner::setFactory(Factory make) {
    factory() = std::move(make);
}

void TitleBanner::clear() {
    factory() = nullptr;
}

void TitleBanner::showOver(engine::Node* parent, const std::string& text) {
    if (!parent || !factory()) return;
    if (engine::Node* banner = factory()(text)) parent->addChild(banner, kZOrder);
}
