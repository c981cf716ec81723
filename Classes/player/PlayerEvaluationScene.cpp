/*
 * Builds the full-screen review overlay for one model and closes it again. createWithID() hands
 * out an autoreleased scene, or null when the base layer fails, and the opener then sets pDelegate
 * itself. initWithID() hangs everything on one frame node so that slideFromBelow() can move
 * backdrop, menu, tab and review wall together. The close button and the tab share doMenu(), which
 * tells them apart by tag.
 */
#include "player/PlayerEvaluationScene.h"

#include "director/Director.h"
#include "menu/Menu.h"
#include "more/MoreSceneFrame.h"
#include "node/Node.h"
#include "player/PlayerEvaluationLayer.h"
#include "public/cards/PlayerEvaluationLayerDelegate.h"
#include "public/toolkit/MyMenuItem.h"
#include "sprite/Sprite.h"

PlayerEvaluationScene* PlayerEvaluationScene::createWithID(int modelId) {
    auto* layer = new PlayerEvaluationScene();
    if (!layer->initWithID(modelId)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool PlayerEvaluationScene::initWithID(int modelId) {
    if (!engine::ColorLayer::initWithColor(engine::Rgba(0, 0, 0, 255))) return false;
    iModelId = modelId;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::Sprite* logo = engine::Sprite::create(MoreSceneFrame::kLogo)) {
        logo->setPosition(win.width / 2, win.height / 2);
        addChild(logo);
    }
    engine::Node* frame = engine::Node::create();
    frame->setContentSize(win);
    addChild(frame, 1, kTagFrame);
    if (engine::Sprite* home = engine::Sprite::create("home_bg.png")) {
        home->setPosition(win.width / 2, win.height / 2);
        frame->addChild(home);
    }
    MoreSceneFrame::addBackdrop(frame);
    engine::Menu* menu = MoreSceneFrame::addMenuWithClose(frame, this, MENU_HANDLER(PlayerEvaluationScene::doMenu));
    if (MyMenuItem* tab = MyMenuItem::createTabBtn(this, MENU_HANDLER(PlayerEvaluationScene::doMenu))) {
        tab->setAnchorPoint(engine::Vec2(0.5f, 1));
        // The anchor is the middle of the top edge, so half the width as x puts the left edge on
        // the screen's border: a tab 200 wide sits at x = 100.
        tab->setPosition(tab->getContentSize().width / 2, win.height / 2 + 275);
        tab->addString("评价");
        tab->setEnabled(false);
        menu->addChild(tab, 0, 0);
    }
    iCurTab = 0;
    MoreSceneFrame::markTab(frame, 1, 0);
    // A wall that can't be created is skipped: the overlay still opens, with its close button
    // working.
    if (PlayerEvaluationLayer* wall = PlayerEvaluationLayer::createWithID(modelId)) frame->addChild(wall, 1, kTagWall);
    MoreSceneFrame::slideFromBelow(frame);
    MoreSceneFrame::takeTouches(this, true);
    return true;
}

bool PlayerEvaluationScene::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void PlayerEvaluationScene::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    // The tab has tag 0 and so ends here; only the close button gets further.
    if (!item || item->getTag() != kTagClose) return;
    // The call comes first: the opener may drop its hold of this overlay.
    if (pDelegate) pDelegate->closeEvaluationLayer();
    removeFromParent(true);
}
