/*
 * Shared steps for building a result panel: claim the touches, centre a board in the window and
 * hang pictures on it. Whatever is added to the board is placed in the board's own coordinates,
 * not the window's.
 */
#include "game/results/ResultPanel.h"

#include "director/Director.h"
#include "node/Layer.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"

void ResultPanel::claimTouches(engine::Layer& layer) {
    layer.setTouchMode(engine::Layer::TouchMode::OneByOne);
    layer.setTouchPriority(kPriorityBlocker);
    layer.setSwallowsTouches(true);
    layer.setTouchEnabled(true);
}

// The empty sprite still gives callers a board for their labels and buttons; null comes back only
// if that fails too.
engine::Sprite* ResultPanel::add(engine::Node& layer, const char* picture, int tag) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* board = engine::Sprite::create(picture);
    if (!board) board = engine::Sprite::create();
    if (!board) return nullptr;
    board->setPosition(win.width / 2, win.height / 2);
    layer.addChild(board, 0, tag);
    return board;
}

// Nothing is added when the picture cannot be created, so callers must check the result before
// using it.
engine::Sprite* ResultPanel::addPicture(engine::Node* parent, const std::string& file, const engine::Vec2& at, int z,
                                        int tag) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    parent->addChild(sprite, z, tag);
    return sprite;
}

engine::Vec2 ResultPanel::centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return engine::Vec2(size.width / 2, size.height / 2);
}
