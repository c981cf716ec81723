#include "login/CCNoticeLayer.h"

#include "app/HostServices.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "public/MyMenuItem.h"
#include "public/TouchPriorities.h"
#include "sprite/Sprite.h"

CCNoticeLayer* CCNoticeLayer::create() {
    return engine::createAutoreleased<CCNoticeLayer>();
}

bool CCNoticeLayer::init() {
    if (!initWithColor(engine::Rgba(0, 0, 0, 180))) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    setSwallowsTouches(true);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* panel = engine::Sprite::create("login_dialog_bg.png");
    if (!panel) panel = engine::Sprite::create();
    if (!panel) return false;
    panel->setPosition(win.width / 2, win.height / 2);
    addChild(panel, 0, kTagPanel);
    engine::Menu* menu = engine::Menu::create();
    if (!menu) return false;
    menu->setPosition(0, 0);
    menu->setTouchPriority(kPriorityDialog);
    panel->addChild(menu, 1, kTagMenu);
    if (MyMenuItem* close = MyMenuItem::createWithFileName("btn_close.png", this, MENU_HANDLER(CCNoticeLayer::doMenu))) {
        close->setPosition(560, 470);
        menu->addChild(close, 0, kTagClose);
    }
    // The host sizes its page to the panel by the window's pixels per design unit.
    HostServices* host = HostServices::getInstance();
    if (host->rtnActivity()) host->doOpenWeb(engine::Director::getInstance()->getSurface()->getScaleX());
    return true;
}

void CCNoticeLayer::onEnter() {
    engine::ColorLayer::onEnter();
    setTouchEnabled(true);
}

void CCNoticeLayer::onExit() {
    setTouchEnabled(false);
    HostServices* host = HostServices::getInstance();
    if (host->rtnActivity()) host->doRemoveWeb();
    engine::ColorLayer::onExit();
}

bool CCNoticeLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;
}

void CCNoticeLayer::doMenu(engine::RefCounted*) {
    removeFromParent(true);
}
