/*
 * Builds a dimmed panel with a close button and asks the host to show its page as the last step of
 * init, then has onExit take the page down, both only while the host's rtnActivity() holds.
 */
#include "login/CCNoticeLayer.h"

#include "app/HostServices.h"
#include "director/Director.h"
#include "login/LoginDialogFrame.h"
#include "public/toolkit/TouchPriorities.h"

CCNoticeLayer* CCNoticeLayer::create() {
    return engine::createAutoreleased<CCNoticeLayer>();
}

bool CCNoticeLayer::init() {
    if (!initWithColor(engine::Rgba(0, 0, 0, 180))) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    setSwallowsTouches(true);
    const logindialog::Frame frame =
        logindialog::addFrame(this, kPriorityDialog, 1, kTagClose, MENU_HANDLER(CCNoticeLayer::doMenu));
    // Without the menu there would be no close button on a layer that swallows all touches, so
    // creation fails instead.
    if (!frame.menu) return false;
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
    // Removing the layer does not remove the host's page, so it is taken down here.
    if (host->rtnActivity()) host->doRemoveWeb();
    engine::ColorLayer::onExit();
}

bool CCNoticeLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;
}

void CCNoticeLayer::doMenu(engine::RefCounted*) {
    removeFromParent(true);
}
