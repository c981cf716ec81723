#pragma once

#include <initializer_list>
#include <string>

#include "actions/Actions.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "node/Node.h"
#include "public/toolkit/GameUtil.h"
#include "sprite/Sprite.h"

// What the small modal dialogs (the map's buy and pick dialogs, the energy
// refill) build their faces from: the centred panel and the captions laid
// out left to right.
namespace dialogview {

constexpr const char* kFont = "Arial-BoldMT";

// "dialog_bg.png" at the window centre under `tag`; without the file an
// empty sprite stands in so the dialog still opens and can be closed. Null
// only when no sprite can be made at all.
inline engine::Sprite* addPanel(engine::Node* layer, int tag) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* panel = engine::Sprite::create("dialog_bg.png");
    if (!panel) panel = engine::Sprite::create();
    if (!panel) return nullptr;
    panel->setPosition(win.width / 2, win.height / 2);
    layer->addChild(panel, 0, tag);
    return panel;
}

// A rule across the panel's middle at each of `heights`.
inline void addRules(engine::Node* panel, std::initializer_list<float> heights) {
    const float w = panel->getContentSize().width;
    for (float y : heights) {
        if (engine::Sprite* line = engine::Sprite::create("line.png")) {
            line->setPosition(w / 2, y);
            line->setScaleX(530);
            panel->addChild(line);
        }
    }
}

// The dialog's heading, centred across the panel at height `y`, outlined.
inline void addTitle(engine::Node* panel, const std::string& text, float size, float y) {
    if (engine::TextLabel* title = engine::TextLabel::create(text, GameUtil::getTTF(), size)) {
        title->setPosition(panel->getContentSize().width / 2, y);
        panel->addChild(title, 1);
        GameUtil::createStroke(title, engine::Rgb::BLACK, false, 2);
    }
}

// A caption anchored at its left middle, above the panel's pictures.
inline engine::TextLabel* label(engine::Node* parent, const std::string& text, float size,
                                const engine::Vec2& leftMiddle, int tag = engine::kInvalidTag,
                                const engine::Rgb& colour = engine::Rgb::WHITE) {
    engine::TextLabel* l = engine::TextLabel::create(text, kFont, size);
    if (!l) return nullptr;
    l->setColor(colour);
    l->setAnchorPoint(engine::Vec2(0, 0.5f));
    l->setPosition(leftMiddle);
    parent->addChild(l, 1, tag);
    return l;
}

// The dialog's opening: from half size past full and back, 0.15 s in all.
inline void popIn(engine::Node* panel) {
    panel->setScale(0.5f);
    panel->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.05f, 1.0f)));
}

// Where the next caption on the line starts.
inline float rightOf(const engine::Node* node) {
    return node ? node->getPositionX() + node->getContentSize().width * (1 - node->getAnchorPoint().x) : 0;
}

}  // namespace dialogview
