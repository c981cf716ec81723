/*
 * Builds a dialog for choosing how many automatic matches to buy and keeps its texts in step with
 * the choice. init() takes the limits from the role record once, lays out the panel and calls
 * refresh(), which rewrites the count, price and totals from iBuyNum. Minus and plus are plain
 * sprites handled by the touch methods, so that holding one repeats through the scheduled
 * holdStep(); the other buttons are menu items that arrive in doMenu(). Each path that changes
 * iBuyNum calls refresh() afterwards, and the nodes are found again by tag.
 */
#include "modes/AddAutoMatchLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/records/CardRecords.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/CCDialogDelegate.h"
#include "public/toolkit/DialogSupport.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"

namespace {

constexpr const char* kFont = "Arial-BoldMT";
const engine::Rgb kAtLimit(255, 0, 0);
const engine::Rgb kBelowLimit(216, 255, 0);

using dialogview::label;
using dialogview::rightOf;

}  // namespace

AddAutoMatchLayer* AddAutoMatchLayer::createLayer() {
    return engine::createAutoreleased<AddAutoMatchLayer>();
}

bool AddAutoMatchLayer::init() {
    if (!initWithColor(engine::Rgba(0, 0, 0, 180))) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityDialog);
    // Together with onTouchBegan() returning true, this keeps touches from reaching what lies
    // beneath the dialog.
    setSwallowsTouches(true);
    setTouchEnabled(true);

    // Without a role record the cap, the matches held and the diamonds all count as 0, so iMaxBuy
    // becomes 0 and nothing can be bought.
    const MSG_ROLEINFO_RESPONSE* role = GameApp::getInstance()->roleInfo.get();
    const int bought = role ? role->iAutoBuyCount : 0;
    iAllowed = kMaxBoughtPerDay - bought;
    iCap = role ? PlayerAttributeUtils::getAutoPlayerCountMax(role->iVip, role->iLevel) : 0;
    iLeft = role ? role->iAutoCount : 0;
    const int diamonds = role ? std::max(0, static_cast<int>(role->iDiamond)) : 0;
    // The tightest of three limits wins: room under the cap, what the diamonds pay for, and
    // today's allowance. With a cap of 50, 20 matches left, 250 diamonds and 100 purchases
    // allowed, it is min(30, 25, 100) = 25.
    iMaxBuy = std::min({iCap - iLeft, diamonds / kPricePerMatch, iAllowed});
    // Starts at 1 when at least one match can be bought; otherwise it takes iMaxBuy, which is
    // below 1, and the buy button answers with a toast.
    iBuyNum = std::min(1, iMaxBuy);

    engine::Sprite* panel = dialogview::addPanel(this, kTagPanel);
    if (!panel) return false;
    const float w = panel->getContentSize().width;
    const float h = panel->getContentSize().height;
    dialogview::addRules(panel, {345.0f, 160.0f});
    dialogview::addTitle(panel, "购买自动比赛次数", 46, 395);
    engine::TextLabel* allowedCaption = label(panel, "可购买次数: ", 30, engine::Vec2(60, 300));
    engine::TextLabel* allowed = label(panel, std::to_string(iAllowed), 30, engine::Vec2(rightOf(allowedCaption), 300), kTagAllowed);
    label(panel, "/" + std::to_string(kMaxBoughtPerDay), 30, engine::Vec2(rightOf(allowed), 300), kTagAllowedMax);
    engine::TextLabel* afterCaption = label(panel, "当前次数: ", 30, engine::Vec2(60, 250));
    // The zero is a placeholder: refresh() writes the real total and then moves the cap text to
    // the new right edge.
    engine::TextLabel* after = label(panel, "0", 30, engine::Vec2(rightOf(afterCaption), 250), kTagAfter);
    label(panel, "/" + std::to_string(iCap), 30, engine::Vec2(rightOf(after), 250), kTagCap);

    if (engine::Sprite* minus = engine::Sprite::create("minus.png")) {
        minus->setPosition(120, 205);
        panel->addChild(minus, 1, kTagMinus);
    }
    if (engine::Sprite* box = engine::Sprite::create("bg_buynum.png")) {
        box->setScale(1.3f);
        box->setPosition(230, 205);
        panel->addChild(box, 1);
    }
    if (engine::TextLabel* count = engine::TextLabel::create(std::to_string(iBuyNum), kFont, 38)) {
        count->setPosition(230, 205);
        panel->addChild(count, 2, kTagCount);
    }
    if (engine::Sprite* plus = engine::Sprite::create("plus.png")) {
        plus->setPosition(340, 205);
        panel->addChild(plus, 1, kTagPlus);
    }
    engine::TextLabel* need = label(panel, "需要钻石:", 30, engine::Vec2(60, 100));
    float x = rightOf(need);
    if (engine::Sprite* diamond = engine::Sprite::create("home_diamond.png")) {
        diamond->setAnchorPoint(engine::Vec2(0, 0.5f));
        diamond->setPosition(x, 100);
        panel->addChild(diamond, 1);
        // Moves on only if the icon loaded; without it the price sits directly after the caption.
        x = rightOf(diamond);
    }
    char price[32];
    std::snprintf(price, sizeof price, "x %d", kPricePerMatch * iBuyNum);
    label(panel, price, 30, engine::Vec2(x, 100), kTagPrice);

    engine::Menu* menu = engine::Menu::create();
    if (!menu) return false;
    menu->setPosition(0, 0);
    menu->setTouchPriority(kPriorityDialogMenu);
    panel->addChild(menu, 2, kTagMenu);
    const engine::MenuHandler press = MENU_HANDLER(AddAutoMatchLayer::doMenu);
    if (MyMenuItem* most = MyMenuItem::createWithFileName("btnOrange97.png", this, press)) {
        most->addString("MAX", 30);
        most->setPosition(450, 205);
        menu->addChild(most, 0, kTagMax);
    }
    if (MyMenuItem* buy = MyMenuItem::createWithFileName("sort_btn.png", this, press)) {
        buy->addString("购买", 38);
        buy->setPosition(475, 100);
        menu->addChild(buy, 0, kTagBuy);
    }
    if (MyMenuItem* close = MyMenuItem::createWithFileName("btn_close.png", this, press)) {
        close->setPosition(w - 70, h - 10);
        menu->addChild(close, 0, kTagClose);
    }
    // Needs the tagged labels already on the panel, since refresh() skips whatever it cannot find.
    refresh();
    // The first text keeps its blank; every rewrite after reads "x%d".
    if (auto* p = dynamic_cast<engine::TextLabel*>(panel->getChildByTag(kTagPrice))) p->setString(price);

    dialogview::popIn(panel);
    return true;
}

void AddAutoMatchLayer::refresh() {
    engine::Node* panel = getChildByTag(kTagPanel);
    if (!panel) return;
    if (auto* count = dynamic_cast<engine::TextLabel*>(panel->getChildByTag(kTagCount))) count->setString(std::to_string(iBuyNum));
    char price[32];
    std::snprintf(price, sizeof price, "x%d", kPricePerMatch * iBuyNum);
    if (auto* p = dynamic_cast<engine::TextLabel*>(panel->getChildByTag(kTagPrice))) p->setString(price);
    if (auto* allowed = dynamic_cast<engine::TextLabel*>(panel->getChildByTag(kTagAllowed))) {
        // Red shows that the chosen count uses up the whole of today's allowance.
        allowed->setColor(iAllowed == iBuyNum ? kAtLimit : kBelowLimit);
    }
    const int after = iLeft + iBuyNum;
    if (auto* a = dynamic_cast<engine::TextLabel*>(panel->getChildByTag(kTagAfter))) {
        a->setString(std::to_string(after));
        a->setColor(after == iCap ? kAtLimit : kBelowLimit);
        // The total may gain or lose digits, so the cap text has to follow its right edge.
        if (engine::Node* cap = panel->getChildByTag(kTagCap)) cap->setPositionX(rightOf(a));
    }
}

engine::Node* AddAutoMatchLayer::heldSprite() const {
    engine::Node* panel = getChildByTag(kTagPanel);
    if (!panel || iHoldDirection == 0) return nullptr;
    return panel->getChildByTag(iHoldDirection < 0 ? kTagMinus : kTagPlus);
}

bool AddAutoMatchLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    engine::Node* panel = getChildByTag(kTagPanel);
    if (!panel) return true;
    // Sprite bounds are in the panel's coordinates, so the touch is converted before the test.
    const engine::Vec2 at = panel->convertToNodeSpace(touch->getLocation());
    for (int tag : {kTagMinus, kTagPlus}) {
        engine::Node* sprite = panel->getChildByTag(tag);
        if (!sprite || !sprite->bounds().containsPoint(at)) continue;
        iHoldDirection = tag == kTagMinus ? -1 : 1;
        iHoldSteps = 0;
        sprite->runAction(engine::ScaleTo::create(0.05f, 0.85f));
        // The first step runs at once, so a short tap changes the count by one; the schedule
        // repeats it every kHoldStep seconds while the finger stays down. The direction must be
        // set before this call, because holdStep() returns when it is 0.
        holdStep(0);
        schedule(&AddAutoMatchLayer::holdStep, kHoldStep);
        break;
    }
    return true;
}

void AddAutoMatchLayer::holdStep(float) {
    if (iHoldDirection == 0) return;
    // The first four effective steps move by 1 and later ones by 10, clamped to the limits.
    // Holding plus from 1 with a maximum of 20 gives 2, 3, 4, 5, 15, 20. Steps that change nothing
    // are not counted.
    const int by = iHoldSteps < 4 ? 1 : 10;
    if (iHoldDirection < 0 && iBuyNum > 1) {
        iBuyNum = std::max(1, iBuyNum - by);
        ++iHoldSteps;
        refresh();
    } else if (iHoldDirection > 0 && iBuyNum < iMaxBuy) {
        iBuyNum = std::max(1, std::min(iMaxBuy, iBuyNum + by));
        ++iHoldSteps;
        refresh();
    }
}

void AddAutoMatchLayer::endHold() {
    // Must come before the direction is cleared, because heldSprite() uses it to tell which sprite
    // to scale back.
    if (engine::Node* sprite = heldSprite()) sprite->runAction(engine::ScaleTo::create(0.05f, 1.0f));
    unschedule(&AddAutoMatchLayer::holdStep);
    iHoldDirection = 0;
}

void AddAutoMatchLayer::onTouchEnded(engine::Touch*, engine::Event*) {
    endHold();
}

void AddAutoMatchLayer::onTouchCancelled(engine::Touch*, engine::Event*) {
    endHold();
}

void AddAutoMatchLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    switch (item->getTag()) {
    case kTagMax:
        // Jumps straight to the limit worked out in init(); the limits are not read again while
        // the dialog is open.
        iBuyNum = iMaxBuy;
        refresh();
        break;
    case kTagBuy:
        // Catches the case where iMaxBuy is below 1, so the delegate is not asked to buy nothing.
        if (iBuyNum < 1) {
            if (CCDialog* toast = CCDialog::creatWithModel("请输入正确的购买次数！", CCDialog::DIALOG_SHOWMODE_TOAST)) {
                addChild(toast, 5);
            }
            return;
        }
        if (pDelegate) pDelegate->closeDialog(0, getTag());
        break;
    case kTagClose:
        removeFromParent(true);
        break;
    default:
        break;
    }
}
