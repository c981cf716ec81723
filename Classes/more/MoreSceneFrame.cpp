/*
 * Supplies the common frame of the menu screens. A screen's init calls the add functions and
 * takeTouches while the layer is still at its resting place, and sceneWith then wraps the finished
 * layer and starts the slide. Most positions are offsets from the window's centre line. The tags
 * tie the parts together: addMenuWithClose puts the menu under kTagMenu, addTab tags each button
 * with its index, and markTab finds both again by those tags.
 */
#include "more/MoreSceneFrame.h"

#include "actions/CompositeActions.h"
#include "actions/IntervalActions.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/MyScrollTool.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "widgets/ScrollView.h"

namespace {
// Tabs stand this far apart along the top.
constexpr float kTabStep = 133;
}  // namespace

// A null layer, as from a failed create, gives a scene with just the logo.
engine::Scene* MoreSceneFrame::sceneWith(engine::Layer* layer, int tag) {
    engine::Scene* scene = engine::Scene::create();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::Sprite* logo = engine::Sprite::create(kLogo)) {
        logo->setPosition(win.width / 2, win.height / 2);
        scene->addChild(logo);
    }
    if (layer) {
        scene->addChild(layer, 0, tag);
        slideFromBelow(layer);
    }
    return scene;
}

// All moves are relative and cancel out, so the node ends where it began. From y = 0 in a window
// 640 high it goes to -640, up to 0, down to -30 and back to 0, in 0.35 seconds altogether.
void MoreSceneFrame::slideFromBelow(engine::Node* node) {
    const float h = engine::Director::getInstance()->getWinSize().height;
    node->setPosition(node->getPositionX(), node->getPositionY() - h);
    node->runAction(engine::Sequence::create(engine::MoveBy::create(kSlideSeconds, engine::Vec2(0, h)),
                                             engine::MoveBy::create(kBounceSeconds, engine::Vec2(0, -kBounce)),
                                             engine::MoveBy::create(kBounceSeconds, engine::Vec2(0, kBounce))));
}

void MoreSceneFrame::addBackdrop(engine::Node* layer) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The default format is global and applies to textures loaded from here on. RGB565 has no
    // alpha channel, which suits an opaque backdrop.
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGB565);
    engine::Sprite* back = engine::Sprite::create("player_bg.png");
    // Set back before the null test, so a missing file cannot leave later textures in 16 bits.
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA8888);
    if (!back) return;
    back->setAnchorPoint(engine::Vec2(0.5f, 1));
    back->setPosition(win.width / 2, win.height / 2 + 270);
    layer->addChild(back);
}

engine::Node* MoreSceneFrame::addPanel(engine::Node* layer, int tag) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Also 16 bits, but with an alpha channel, which the panel would lose in RGB565.
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA4444);
    engine::Sprite* panel = engine::Sprite::create("dialog_bg1.png");
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA8888);
    if (!panel) return nullptr;
    panel->setPosition(win.width / 2, win.height / 2 - 50);
    layer->addChild(panel, 0, tag);
    return panel;
}

engine::Menu* MoreSceneFrame::addMenuWithClose(engine::Node* layer, engine::RefCounted* target,
                                               engine::MenuHandler handler) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    layer->addChild(menu, 1, kTagMenu);
    if (MyMenuItem* close = MyMenuItem::createWithFileName("btn_close.png", target, handler)) {
        // Leaves 10 between the button and the window's edge: at a window width of 960 and a
        // button 60 wide, the centre is at 920 and the right side at 950.
        close->setPosition(win.width - close->getContentSize().width / 2 - 10, win.height / 2 + 245);
        menu->addChild(close, 0, kTagClose);
    }
    return menu;
}

MyMenuItem* MoreSceneFrame::addTab(engine::Menu* menu, int i, const char* caption, engine::RefCounted* target,
                                   engine::MenuHandler handler) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    MyMenuItem* tab = MyMenuItem::createTabBtn(target, handler);
    if (!tab) return nullptr;
    tab->setAnchorPoint(engine::Vec2(0.5f, 1));
    // Tab 0 touches the left edge, and each further one stands a step to the right. For tabs 130
    // wide the centres are 65, 198 and 331.
    tab->setPosition(tab->getContentSize().width / 2 + kTabStep * float(i), win.height / 2 + 275);
    tab->addString(caption);
    // The tag doubles as the tab index for markTab and for handlers that read the sender's tag, so
    // it must not clash with kTagClose in the same menu.
    menu->addChild(tab, 0, i);
    return tab;
}

// Changes only the looks; switching the page is left to the caller. Without a menu under kTagMenu
// it does nothing.
void MoreSceneFrame::markTab(engine::Node* layer, int tabs, int tab) {
    engine::Node* menu = layer->getChildByTag(kTagMenu);
    if (!menu) return;
    for (int i = 0; i < tabs; ++i) {
        auto* button = dynamic_cast<MyMenuItem*>(menu->getChildByTag(i));
        if (!button) continue;
        // The state goes in first, because chgMbTexture is given no argument to say which look is
        // wanted.
        button->iNowStates = i == tab ? 1 : 0;
        button->chgMbTexture();
    }
}

void MoreSceneFrame::takeTouches(engine::Layer* layer, bool swallow) {
    layer->setTouchMode(engine::Layer::TouchMode::OneByOne);
    layer->setTouchPriority(kPriorityBlocker);
    layer->setSwallowsTouches(swallow);
    // Enabled last, when mode, priority and swallowing are already settled.
    layer->setTouchEnabled(true);
}

// The work is all the tool's, so `tool` must not be null.
void MoreSceneFrame::addPager(engine::Node* layer, MyScrollTool* tool, int pageWidth, float height,
                              const engine::Vec2& at, int tag) {
    tool->makePagedView(layer, pageWidth, height, at, tag);
}
