#pragma once

#include "modes/SignleGameScene.h"
#include "node/Node.h"

namespace shootingtest {

// Where the one button of the result over a shooting game shows (it has no
// tag of its own), or false when no result shows.
inline bool resultButtonAt(const engine::Node* game, engine::Vec2& at) {
    engine::Node* result = game ? game->getChildByTag(SignleGameScene::kTagResult) : nullptr;
    engine::Node* panel = result ? result->getChildByTag(1000) : nullptr;
    engine::Node* menu = panel ? panel->getChildByTag(3001) : nullptr;
    if (!menu || menu->getChildren().empty()) return false;
    engine::Node* button = menu->getChildren().front();
    at = button->convertToWorldSpace(engine::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
    return true;
}

}  // namespace shootingtest
