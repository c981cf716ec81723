/*
 * Lets the player pick a number of automatic matches and passes it to the delegate. initWithTeam()
 * reads the limits from the role record and the cost tables and builds the panel; onEnter() then
 * calls refresh() to bring the count, the total cost and the drink button into line with iNum.
 * Button presses arrive in doMenu(), which changes iNum, asks the delegate for a drink, or
 * confirms and closes. The limits are taken once, when the dialog is built.
 */
#include "modes/AllPlayerDialog.h"

#include <algorithm>
#include <string>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "modes/CCAllPlayerDelegate.h"
#include "net/records/CardRecords.h"
#include "public/toolkit/DialogSupport.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"

namespace {

constexpr float kChooseY = 335;
constexpr const char* kFont = "Arial-BoldMT";

using dialogview::label;
using dialogview::rightOf;

}  // namespace

AllPlayerDialog* AllPlayerDialog::createWithTeam(int teamNumber) {
    return engine::createInitialised<AllPlayerDialog>(
        [teamNumber](AllPlayerDialog* dialog) { return dialog->initWithTeam(teamNumber); });
}

bool AllPlayerDialog::initWithTeam(int teamNumber) {
    if (!initWithColor(engine::Rgba(0, 0, 0, 180))) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    iTeamId = teamNumber;
    const MSG_ROLEINFO_RESPONSE* role = GameApp::getInstance()->roleInfo.get();
    // With no role record the cap, the matches left and the energy are all taken as 0.
    iCap = role ? PlayerAttributeUtils::getAutoPlayerCountMax(role->iVip, role->iLevel) : 0;
    iCost = PlayerAttributeUtils::getTeamCostEnergy(teamNumber);
    iLeft = role ? role->iAutoCount : 0;
    // A negative energy value is treated as 0, so it cannot produce a negative number of
    // affordable matches.
    const int energy = role ? std::max(0, static_cast<int>(role->iEnergy)) : 0;
    // A club that costs nothing is limited by the matches left alone.
    iAfford = iCost > 0 ? energy / iCost : iLeft;

    engine::Sprite* panel = dialogview::addPanel(this, kTagPanel);
    if (!panel) return false;
    const float w = panel->getContentSize().width;
    if (engine::Sprite* back = engine::Sprite::create("allplay_choose_bg.png")) {
        back->setPosition(w / 2, 200);
        panel->addChild(back);
    }

    engine::Menu* menu = engine::Menu::create();
    if (!menu) return false;
    menu->setPosition(0, 0);
    panel->addChild(menu, 2, kTagMenu);
    const engine::MenuHandler press = MENU_HANDLER(AllPlayerDialog::doMenu);
    // Returns null when the item cannot be created, so callers that decorate the button check the
    // result first. The item's tag is what doMenu() switches on.
    auto button = [&](const char* image, float x, float y, int tag) {
        MyMenuItem* item = MyMenuItem::createWithFileName(image, this, press);
        if (item) {
            item->setPosition(x, y);
            menu->addChild(item, 0, tag);
        }
        return item;
    };

    label(panel, "选择次数", 30, engine::Vec2(60, kChooseY), engine::kInvalidTag);
    button("minus.png", 250, kChooseY, kTagMinus);
    if (engine::Sprite* box = engine::Sprite::create("bg_buynum.png")) {
        box->setPosition(330, kChooseY);
        panel->addChild(box, 1);
    }
    if (engine::TextLabel* count = engine::TextLabel::create("1", kFont, 30)) {
        count->setColor(engine::Rgb(207, 234, 255));
        count->setPosition(330, kChooseY);
        panel->addChild(count, 2, kTagCount);
    }
    button("plus.png", 410, kChooseY, kTagPlus);
    if (MyMenuItem* most = button("btnOrange97.png", 500, kChooseY, kTagMax)) most->addString("MAX", 30);

    engine::TextLabel* played = label(panel, "比赛次数：", 30, engine::Vec2(120, 250), engine::kInvalidTag);
    engine::TextLabel* left = label(panel, std::to_string(iLeft), 30, engine::Vec2(rightOf(played), 250), kTagLeft);
    label(panel, "/" + std::to_string(iCap), 30, engine::Vec2(rightOf(left), 250), kTagCap);
    engine::TextLabel* spent = label(panel, "比赛消耗：", 30, engine::Vec2(120, 190), engine::kInvalidTag);
    // Shows the cost of a single match at first; refresh() replaces it with the cost of the chosen
    // number.
    label(panel, std::to_string(iCost), 30, engine::Vec2(rightOf(spent), 190), kTagCost);
    // The x of 0 is provisional, as refresh() places the button after the cost text.
    if (MyMenuItem* drink = button("home_drink_1.png", 0, 190, kTagDrink)) {
        if (engine::Sprite* top = engine::Sprite::create("home_drink_2.png")) {
            top->setPosition(drink->getContentSize().width / 2, drink->getContentSize().height / 2);
            drink->addChild(top);
        }
    }
    button("btn_close.png", 560, 450, kTagClose);
    if (MyMenuItem* ok = button("sort_btn.png", w / 2, 90, kTagConfirm)) ok->addString("确定", 38);

    dialogview::popIn(panel);
    return true;
}

void AllPlayerDialog::onEnter() {
    engine::ColorLayer::onEnter();
    // Gives the drink button its real position before the dialog is first drawn, and rewrites the
    // texts whenever the dialog enters the stage again.
    refresh();
}

bool AllPlayerDialog::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;
}

int AllPlayerDialog::mostPlayable() const {
    // Both limits must hold. Energy 50 at a cost of 12 pays for 4 matches; with 3 left today the
    // answer is 3. For a club that costs nothing both values are equal, so only the matches left
    // count.
    return std::min(iAfford, iLeft);
}

void AllPlayerDialog::refresh() {
    engine::Node* panel = getChildByTag(kTagPanel);
    if (!panel) return;
    if (auto* count = dynamic_cast<engine::TextLabel*>(panel->getChildByTag(kTagCount))) count->setString(std::to_string(iNum));
    auto* cost = dynamic_cast<engine::TextLabel*>(panel->getChildByTag(kTagCost));
    // Multiplied as long long so that a large count times the cost cannot overflow int.
    if (cost) cost->setString(std::to_string(static_cast<long long>(iNum) * iCost));
    engine::Node* menu = panel->getChildByTag(kTagMenu);
    engine::Node* drink = menu ? menu->getChildByTag(kTagDrink) : nullptr;
    // The cost text changes width with its digits, so the button is moved to stay 25 points clear
    // of it; half its own width is added because its position is its centre.
    if (cost && drink) drink->setPosition(rightOf(cost) + 25 + drink->getContentSize().width / 2, cost->getPositionY());
}

void AllPlayerDialog::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    switch (item->getTag()) {
    case kTagMinus:
        if (iNum > 1) --iNum;
        refresh();
        break;
    case kTagPlus:
        // Stops at the limit, while minus stops at 1; refresh() runs even when the count stays the
        // same.
        if (iNum < mostPlayable()) ++iNum;
        refresh();
        break;
    case kTagMax:
        iNum = mostPlayable();
        refresh();
        break;
    case kTagDrink:
        // The dialog stays open, and iAfford keeps the value computed when it was built.
        if (pDelegate) pDelegate->addDrink();
        break;
    case kTagConfirm:
        // The delegate is told first, because removal may release the last reference to this
        // dialog; no member is touched after it.
        if (pDelegate) pDelegate->beginAllPlayer(iNum);
        removeFromParent(true);
        break;
    case kTagClose:
        removeFromParent(true);
        break;
    default:
        break;
    }
}
