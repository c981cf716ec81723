/*
 * Shows a user's clubs as rows of a name and a choose button, and reports the club whose button
 * was pressed. initWithInfo sorts the clubs, lays the rows out below the title and packs each club
 * id into its button's tag. doMenu unpacks the id after taking the dialog down, so nothing here
 * needs the reply once the rows are built.
 */
#include "login/LoginClubList.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "director/Director.h"
#include "label/TextLabel.h"
#include "login/CCLoginClubListDelegate.h"
#include "login/LoginDialogFrame.h"
#include "menu/Menu.h"
#include "net/records/LoginRecords.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"

namespace {

constexpr const char* kLabelFont = "Arial-BoldMT";
constexpr int kPriorityListMenu = kPriorityBlocker - 1;

}  // namespace

LoginClubList* LoginClubList::createWithInfo(const MSG_LOGINCLUBLIST* list) {
    auto* layer = new LoginClubList();
    if (layer->initWithInfo(list)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LoginClubList::initWithInfo(const MSG_LOGINCLUBLIST* list) {
    if (!list || !initWithColor(engine::Rgba(0, 0, 0, 200))) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setContentSize(win);
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityWaitLayer);
    setSwallowsTouches(false);
    const engine::MenuHandler press = MENU_HANDLER(LoginClubList::doMenu);
    const logindialog::Frame frame = logindialog::addFrame(this, kPriorityListMenu, 2, kTagClose, press);
    if (!frame.menu) return false;
    engine::Sprite* panel = frame.panel;
    engine::Menu* menu = frame.menu;
    const engine::Size size = panel->getContentSize();
    const float x = size.width / 2 - 215;
    const float titleY = std::floor(size.height / 2 + 190);
    if (engine::TextLabel* title = engine::TextLabel::create("请选择球队名:", kLabelFont, 22)) {
        title->setAnchorPoint(engine::Vec2(0, 0.5f));
        title->setPosition(x, titleY);
        panel->addChild(title, 1);
    }
    // Sorting pointers leaves the caller's const list in its own order. They point into that list
    // and are dropped when this function returns.
    std::vector<const MSG_LOGINCLUB_INFO*> clubs;
    for (const MSG_LOGINCLUB_INFO& club : list->arrClub) clubs.push_back(&club);
    // Stability matters for equal values: clubs A, B, C with orders 2, 1, 2 come out as B, A, C.
    std::stable_sort(clubs.begin(), clubs.end(),
                     [](const MSG_LOGINCLUB_INFO* a, const MSG_LOGINCLUB_INFO* b) { return a->iOrder < b->iOrder; });
    float y = titleY;
    for (const MSG_LOGINCLUB_INFO* club : clubs) {
        // The step comes before the row is placed, so the first club sits 60 points below the
        // title and the second 120.
        y -= 60;
        if (engine::TextLabel* name = engine::TextLabel::create(club->sName, kLabelFont, 22)) {
            name->setAnchorPoint(engine::Vec2(0, 0.5f));
            name->setPosition(x, y);
            panel->addChild(name, 1);
        }
        if (MyMenuItem* choose = MyMenuItem::createWithFileName("login_server_btn.png", this, press)) {
            choose->setPosition(size.width / 2 + 110, y);
            choose->addString("选  择", 26);
            // The caption child is looked up after addString, which sets the text, and is then
            // recoloured to black.
            if (auto* text = dynamic_cast<engine::TextLabel*>(choose->getChildByTag(MyMenuItem::kTagCaption))) {
                text->setColor(engine::Rgb::BLACK);
            }
            menu->addChild(choose, 0, clubTag(club->iClubId));
        }
    }
    return true;
}

void LoginClubList::onEnter() {
    engine::ColorLayer::onEnter();
    setTouchEnabled(true);
}

void LoginClubList::onExit() {
    setTouchEnabled(false);
    engine::ColorLayer::onExit();
}

bool LoginClubList::onTouchBegan(engine::Touch*, engine::Event*) {
    // Claims the touch but does nothing with it; since swallowing is off, the menu can still act
    // on it.
    return true;
}

void LoginClubList::close() {
    logindialog::close(this);
}

void LoginClubList::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    const int tag = item->getTag();
    CCLoginClubListDelegate* delegate = pDelegate;
    // Closing may drop the parent's reference, the last one. The retain keeps this object alive
    // until the opener has been called, and release then lets it go.
    retain();
    close();
    if (tag != kTagClose && delegate) delegate->doChoseLoginClub(clubOfTag(tag));
    release();
}
