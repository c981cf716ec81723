/*
 * Turns a server list reply into a paged dialog, and each touch on it into either a sideways swipe
 * or a pick. initWithInfo copies names and states into buttons and stores each entry's list index
 * in the button's tag, so doMenu can report the index without going back to the list. The layer
 * watches touches without swallowing them, so the scroll view and the menus still receive the same
 * touch. Its handlers switch the paged buttons off during a drag, then settle the page and switch
 * them on again when the touch ends.
 */
#include "login/CCServerLayer.h"

#include <cmath>
#include <cstdio>

#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "login/CCServerDelegate.h"
#include "login/LoginDialogFrame.h"
#include "menu/Menu.h"
#include "net/records/LoginRecords.h"
#include "platform/SettingsStore.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "widgets/ScrollView.h"

namespace {

constexpr const char* kLabelFont = "Arial-BoldMT";
// Served after the dialog's own tracking and the scroll view (neither
// swallows), before the holder that blocks the screen below.
constexpr int kPriorityListMenu = kPriorityBlocker - 1;

void caption(engine::Node* parent, const char* text, float x, float y) {
    if (engine::TextLabel* label = engine::TextLabel::create(text, kLabelFont, 24)) {
        label->setColor(engine::Rgb(204, 238, 251));
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(x, y);
        parent->addChild(label, 1);
    }
}

}  // namespace

// A layer whose init failed was never handed to the autorelease pool, so it is deleted here and
// the caller gets null. On success the pool holds the only reference until a parent adds the
// layer.
CCServerLayer* CCServerLayer::createWithInfo(const MSG_SERVER_LIST* list) {
    auto* layer = new CCServerLayer();
    if (layer->initWithInfo(list)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Makes one entry's button; every such button calls the same doMenu and differs only by tag. Null
// when the button cannot be made, while a label or badge that fails is just left out.
engine::Node* CCServerLayer::serverButton(const std::string& name, int state, int index) {
    MyMenuItem* button = MyMenuItem::createWithFileName("login_server_btn.png", this, MENU_HANDLER(CCServerLayer::doMenu));
    if (!button) return nullptr;
    const engine::Size size = button->getContentSize();
    if (engine::TextLabel* label = engine::TextLabel::create(name, kLabelFont, 20)) {
        label->setColor(engine::Rgb::BLACK);
        label->setPosition(size.width / 2, size.height / 2);
        button->addChild(label, MyMenuItem::kZCaption);
    }
    // The state number picks the badge picture: state 4 loads "ser_states_4.png", and states up to
    // 3 get no badge.
    if (state > 3) {
        char badge[32];
        std::snprintf(badge, sizeof badge, "ser_states_%d.png", state);
        if (engine::Sprite* mark = engine::Sprite::create(badge)) {
            mark->setPosition(size.width - 20, size.height - 10);
            button->addChild(mark, MyMenuItem::kZCaption);
        }
    }
    // Index 7 becomes tag 10007. The offset keeps server tags clear of kTagClose, which goes
    // through the same handler.
    button->setTag(kFirstServerTag + index);
    return button;
}

bool CCServerLayer::initWithInfo(const MSG_SERVER_LIST* list) {
    if (!list || !initWithColor(engine::Rgba(0, 0, 0, 200))) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityWaitLayer);
    setSwallowsTouches(false);
    const logindialog::Frame frame =
        logindialog::addFrame(this, kPriorityListMenu, 2, kTagClose, MENU_HANDLER(CCServerLayer::doMenu));
    if (!frame.menu) return false;
    engine::Sprite* panel = frame.panel;
    engine::Menu* menu = frame.menu;
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    const int count = static_cast<int>(list->arrServer.size());
    caption(panel, "最近登录的服务器:", 40, 425);
    const int saved = engine::SettingsStore::getInstance()->getIntegerForKey("server_id", -1);
    // The range check covers both the -1 default, when nothing is saved, and an index saved from a
    // longer list. The shortcut button carries the same tag as the entry's button below, so either
    // one reports the same index.
    if (saved >= 0 && saved < count) {
        const MSG_SERVER_INFO& entry = list->arrServer[size_t(saved)];
        if (engine::Node* recent = serverButton(entry.sName, entry.iState, saved)) {
            recent->setPosition(125, 370);
            menu->addChild(recent, 0, recent->getTag());
        }
    }
    caption(panel, "所有服务器:", 40, 305);

    // Rounds up: 10 servers give (10 + 8) / 9 = 2 pages, 9 give 1 and an empty list gives 0.
    iPageNum = (count + kPerPage - 1) / kPerPage;
    iPageWidth = kPageWidth;
    iCurPage = 0;
    engine::Menu* servers = engine::Menu::create();
    if (!servers) return false;
    servers->setPosition(0, 0);
    servers->setTouchPriority(kPriorityListMenu);
    for (int i = 0; i < count; ++i) {
        const MSG_SERVER_INFO& entry = list->arrServer[size_t(i)];
        if (engine::Node* button = serverButton(entry.sName, entry.iState, i)) {
            // Fills a page row by row before moving one page width right. Entry 13 is on page 1,
            // row 1, column 1: x = 190 + 570 + 90 = 850 and y = 195 - 75 = 120.
            button->setPosition(float((i % 3) * 190 + (i / kPerPage) * kPageWidth + 90),
                                float(195 - ((i % kPerPage) / 3) * 75));
            servers->addChild(button, 0, button->getTag());
        }
    }
    engine::Layer* container = engine::Layer::create();
    if (!container) return false;
    // An empty list has no pages, but the container still gets one page of width so that it fills
    // the view.
    container->setContentSize(engine::Size(float(kPageWidth * (iPageNum > 0 ? iPageNum : 1)), 230));
    container->addChild(servers, 0, kTagServerMenu);
    container->setTag(kTagContainer);
    engine::ScrollView* view = engine::ScrollView::create(engine::Size(kPageWidth, 230), container);
    if (!view) return false;
    view->setDirection(engine::ScrollView::Direction::Horizontal);
    view->setPosition(35, 40);
    view->setContentOffset(engine::Vec2(0, 0));
    view->setTouchPrority(kPriorityWaitLayer);
    view->setListener(this);
    panel->addChild(view, 1, kTagScrollView);
    pScrollView = view;

    if (iPageNum > 1) {
        for (int i = 0; i < iPageNum; ++i) {
            if (engine::Sprite* dot = engine::Sprite::create(i == 0 ? "img_point_2_1.png" : "img_point_1_1.png")) {
                // With two pages the dots stand 15 points left and right of the window's centre. A
                // single page gets no dots.
                dot->setPosition(win.width / 2 + (float(i) - 0.5f) * 30, win.height / 2 - 200);
                addChild(dot, 1, kTagFirstDot + i);
            }
        }
    }
    return true;
}

void CCServerLayer::onEnter() {
    engine::ColorLayer::onEnter();
    setTouchEnabled(true);
}

void CCServerLayer::onExit() {
    setTouchEnabled(false);
    engine::ColorLayer::onExit();
}

bool CCServerLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    ptTouchBegan = touch->getLocation();
    if (pScrollView) ptOffsetBegan = pScrollView->getContentOffset();
    // Claiming the touch is what brings the later move and end calls here; the point stored above
    // is what the move is measured against.
    return true;
}

void CCServerLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // The distance is taken from where the touch began, not from the last move. Once off, the
    // buttons stay off until the touch ends, even if the finger comes back.
    if (std::fabs(touch->getLocation().x - ptTouchBegan.x) > kTapDistance) enableServers(false);
}

void CCServerLayer::onTouchEnded(engine::Touch*, engine::Event*) {
    adjustScrollView();
    enableServers(true);
}

void CCServerLayer::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    onTouchEnded(touch, event);
}

void CCServerLayer::enableServers(bool enabled) {
    // Reaches the paged menu alone. The recent server and close buttons belong to the frame's menu
    // and keep their state.
    engine::Node* menu = pScrollView ? pScrollView->getContainer()->getChildByTag(kTagServerMenu) : nullptr;
    if (menu) {
        for (engine::Node* child : menu->getChildren()) {
            if (auto* item = dynamic_cast<engine::MenuItem*>(child)) item->setEnabled(enabled);
        }
    }
}

void CCServerLayer::close() {
    logindialog::close(this);
}

void CCServerLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    const int tag = item->getTag();
    CCServerDelegate* delegate = pDelegate;
    // The call may rebuild the opener's views: this dialog goes first, and
    // stays alive for the call through the retain.
    retain();
    close();
    // Closing reports nothing to the opener. Any other tag is turned back into a list index, so
    // 10004 gives 4.
    if (tag != kTagClose && delegate) delegate->doChoseServer(tag - kFirstServerTag);
    release();
}
