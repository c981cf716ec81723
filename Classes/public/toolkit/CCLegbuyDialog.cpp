/*
 * Keeps a purchase count between 0 and a limit worked out once from the prestige and the price,
 * and lets the user move it by one or by a step that changes with use. init sets the limit and the
 * first count, builds the controls under fixed tags and fills in their texts. After that doMenu
 * changes the count and the step, while refresh and relabelSteps copy them into the labels, which
 * they find again by tag.
 */
#include "public/toolkit/CCLegbuyDialog.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/records/ModeRecords.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"

namespace {

// The large-step buttons move by these, the step growing as the user keeps
// pressing the large plus.
constexpr int kSteps[] = {10, 10, 20, 50};
// Derived from the table, so steps can be added or removed without touching the code that moves
// the index.
constexpr int kLastStep = int(sizeof kSteps / sizeof kSteps[0]) - 1;

std::string signedStep(char sign, int step) {
    char text[16];
    std::snprintf(text, sizeof text, "%c%d", sign, step);
    return text;
}

MyMenuItem* button(engine::Node* menu, const char* image, engine::RefCounted* target, engine::MenuHandler handler,
                   float x, float y, int tag) {
    MyMenuItem* item = MyMenuItem::createWithFileName(image, target, handler);
    if (item) {
        item->setPosition(x, y);
        menu->addChild(item, 0, tag);
    }
    return item;
}

}  // namespace

CCLegbuyDialog* CCLegbuyDialog::creatWithInfo(int price, const MSG_LEGGAME_RESPONSE* league) {
    return engine::createAutoreleased<CCLegbuyDialog>(price, league);
}

bool CCLegbuyDialog::init(int price, const MSG_LEGGAME_RESPONSE* league) {
    if (!initWithColor(engine::Rgba(0, 0, 0, 180))) return false;
    iPrice = price;
    // A missing league record counts as no prestige. The division and the cap are done in 64 bits,
    // so a large prestige is cut to 250 before it is narrowed to int: at price 30, a prestige of
    // 1000 allows 33 pieces and 100000 gives 3333, cut to 250.
    const long long prestige = league ? league->iPrestige : 0;
    // A missing price ("cost" absent from the table) reads 0: nothing to buy.
    iMaxNum = price > 0 ? int(std::min<long long>(prestige / price, kMostPieces)) : 0;
    // Starts at one piece, or at 0 when not even one can be paid for.
    iBuyNum = std::min(1, iMaxNum);
    iStepIndex = 0;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityDialog);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* back = engine::Sprite::create("dialog_bg.png");
    // A missing picture is replaced by an empty sprite, so the controls still have a parent to be
    // added to.
    if (!back) back = engine::Sprite::create();
    if (!back) return false;
    back->setPosition(win.width / 2, win.height / 2);
    addChild(back, 0, kTagBackground);
    const float w = back->getContentSize().width;

    engine::Menu* menu = engine::Menu::create();
    if (!menu) return false;
    menu->setPosition(0, 0);
    menu->setTouchPriority(kPriorityDialogMenu);
    back->addChild(menu, 1, kTagMenu);
    const engine::MenuHandler press = MENU_HANDLER(CCLegbuyDialog::doMenu);

    button(menu, "minus.png", this, press, w / 2 - 85, 325, kTagMinus);
    if (engine::Sprite* box = engine::Sprite::create("bg_buynum.png")) {
        box->setPosition(w / 2, 325);
        back->addChild(box);
    }
    if (engine::TextLabel* count = engine::TextLabel::create("", "Arial-BoldMT", 24)) {
        count->setPosition(w / 2, 325);
        back->addChild(count, 2, kTagCount);
    }
    button(menu, "plus.png", this, press, w / 2 + 85, 325, kTagPlus);
    button(menu, "game_win_btn.png", this, press, w / 2 + 200, 325, kTagStepPlus);
    button(menu, "game_win_btn.png", this, press, w / 2 - 200, 325, kTagStepMinus);

    // Both edges start at the centre, so the total and the icon still have a place when the box
    // picture is missing.
    float boxLeft = w / 2;
    float boxRight = w / 2;
    if (engine::Sprite* box = engine::Sprite::create("leg_bug_smlbg.png")) {
        box->setPosition(w / 2, 213);
        back->addChild(box);
        boxLeft = w / 2 - box->getContentSize().width / 2;
        boxRight = w / 2 + box->getContentSize().width / 2;
    }
    if (engine::TextLabel* total = engine::TextLabel::create("", "Arial-BoldMT", 24)) {
        total->setColor(engine::Rgb(210, 255, 0));
        // Anchored at its left edge, so the total grows to the right as it gains digits.
        total->setAnchorPoint(engine::Vec2(0, 0.5f));
        total->setPosition(boxLeft + 10, 213);
        back->addChild(total, 2, kTagTotal);
    }
    if (engine::Sprite* icon = engine::Sprite::create("leg_ww.png")) {
        icon->setAnchorPoint(engine::Vec2(1, 0.5f));
        icon->setPosition(boxRight - 10, 213);
        back->addChild(icon, 2);
    }
    if (MyMenuItem* ok = button(menu, "sort_btn.png", this, press, w / 2 + 150, 75, kTagOk)) ok->addString("确定");
    if (MyMenuItem* cancel = button(menu, "sort_btn.png", this, press, w / 2 - 150, 75, kTagCancel)) {
        cancel->addString("取消");
    }
    // Both calls look the controls up by tag, so they must come after the buttons and labels have
    // been added.
    relabelSteps();
    refresh();

    back->setScale(0.5f);
    back->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.05f, 1.0f)));
    return true;
}

bool CCLegbuyDialog::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;
}

int CCLegbuyDialog::step() const {
    return kSteps[std::clamp(iStepIndex, 0, kLastStep)];
}

void CCLegbuyDialog::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    switch (item->getTag()) {
    case kTagMinus:
        // The small minus stops at 1; only the large minus can bring a count down to 0.
        if (iBuyNum >= 2) --iBuyNum;
        break;
    case kTagPlus:
        if (iBuyNum < iMaxNum) ++iBuyNum;
        break;
    case kTagStepPlus:
        if (iBuyNum == iMaxNum) return;
        // A step that would pass the limit lands on it and leaves the step size alone. With a
        // limit of 100 the presses go 1, 11, 21, 41, 91, 100: steps of 10, 10, 20 and 50, then the
        // cut.
        if (iBuyNum + step() > iMaxNum) {
            iBuyNum = iMaxNum;
        } else {
            iBuyNum += step();
            iStepIndex = std::min(iStepIndex + 1, kLastStep);
            relabelSteps();
        }
        break;
    case kTagStepMinus:
        if (iBuyNum == 0) return;
        // The current step is taken off before the index moves back. From 91 at step 50 the
        // presses give 41, 21, 11 and 1, with steps of 50, 20, 10 and 10; the next would give -9,
        // so the count becomes 0 and the index restarts. Landing exactly on 0 moves the index back
        // by one only.
        iBuyNum -= step();
        if (iBuyNum < 0) {
            iBuyNum = 0;
            iStepIndex = 0;
        } else {
            iStepIndex = std::max(iStepIndex - 1, 0);
        }
        relabelSteps();
        break;
    case kTagOk:
        // A count of 0 buys nothing, so there is nothing to report.
        if (pDelegate && iBuyNum > 0) pDelegate->closeDialog(iBuyNum, kSource);
        // Returns at once, as the removal may destroy the dialog and the refresh below the switch
        // would then use a dead object.
        removeFromParent(true);
        return;
    case kTagCancel:
        removeFromParent(true);
        return;
    default:
        return;
    }
    refresh();
}

void CCLegbuyDialog::refresh() {
    engine::Node* back = getChildByTag(kTagBackground);
    if (!back) return;
    if (auto* count = dynamic_cast<engine::TextLabel*>(back->getChildByTag(kTagCount))) {
        count->setString(std::to_string(iBuyNum));
    }
    if (auto* total = dynamic_cast<engine::TextLabel*>(back->getChildByTag(kTagTotal))) {
        // Multiplied in 64 bits because the product can exceed an int: 250 pieces at 10000000 each
        // come to 2500000000.
        total->setString(std::to_string(static_cast<long long>(iBuyNum) * iPrice));
    }
}

// Both large buttons show the same step, the one the next press of either will use, so this must
// run after each change of iStepIndex.
void CCLegbuyDialog::relabelSteps() {
    engine::Node* back = getChildByTag(kTagBackground);
    engine::Node* menu = back ? back->getChildByTag(kTagMenu) : nullptr;
    if (!menu) return;
    if (auto* plus = dynamic_cast<MyMenuItem*>(menu->getChildByTag(kTagStepPlus))) {
        plus->addString(signedStep('+', step()));
    }
    if (auto* minus = dynamic_cast<MyMenuItem*>(menu->getChildByTag(kTagStepMinus))) {
        minus->addString(signedStep('-', step()));
    }
}
