/*
 * Shows a dialog that refills energy with energy packs, or hands a diamond refill over to its
 * delegate. init builds the fixed parts from the role data in GameApp; onEnter then shows the
 * owned packs, from the cached item list or after requesting it. The buttons change iUseNum, the
 * chosen quantity, and refresh redraws it with the energy it would give. Replies arrive through
 * update, where the answer to a use adjusts the cached energy and pack count and closes the
 * dialog. showTool sets both iOwnNum and iUseNum, so it has to run before a quantity can be
 * chosen.
 */
#include "public/toolkit/AddEnergyLayer.h"

#include "public/toolkit/TitleBanner.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/DialogSupport.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"

namespace {

constexpr int kZWaitLayer = 5;
constexpr int kZToast = 5;
constexpr int kItemListType = 0;  // the plain items
constexpr const char* kLabelFont = "Arial-BoldMT";
const engine::Rgb kYellow(255, 255, 0);
const engine::Rgb kEnergyColor(216, 255, 0);

// Adds the item under the tag that doMenu later switches on; returns null when no item could be
// made.
MyMenuItem* button(engine::Node* menu, const char* image, engine::RefCounted* target, engine::MenuHandler handler,
                   float x, float y, int tag) {
    MyMenuItem* item = MyMenuItem::createWithFileName(image, target, handler);
    if (item) {
        item->setPosition(x, y);
        menu->addChild(item, 0, tag);
    }
    return item;
}

using dialogview::label;
using dialogview::rightOf;

}  // namespace

AddEnergyLayer* AddEnergyLayer::createLayer() {
    return engine::createAutoreleased<AddEnergyLayer>();
}

bool AddEnergyLayer::init() {
    if (!initWithColor(engine::Rgba(0, 0, 0, 180))) return false;
    pApp = GameApp::getInstance();
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityDialog);
    setSwallowsTouches(true);

    engine::Sprite* back = dialogview::addPanel(this, kTagBackground);
    if (!back) return false;
    const float w = back->getContentSize().width;
    const float h = back->getContentSize().height;

    dialogview::addRules(back, {370.0f, 253.0f});
    dialogview::addTitle(back, "体力补充", 48, 410);
    label(back, "钻石补满", 34, engine::Vec2(50, 310), engine::kInvalidTag, kYellow);
    label(back, "体力包", 34, engine::Vec2(50, 210), engine::kInvalidTag, kYellow);

    const int max = GameUtil::getMaxEnergy();
    const int energy = pApp->roleInfo ? pApp->roleInfo->iEnergy : 0;
    engine::TextLabel* caption = label(back, "体力值:", 34, engine::Vec2(50, 165), kTagEnergyCaption);
    // Energy may lie above the maximum, but the label stops there: 130 of 120 shows as 120/120.
    engine::TextLabel* value = label(back, std::to_string(std::min(energy, max)), 34,
                                     engine::Vec2(rightOf(caption), 165), kTagEnergyValue, kEnergyColor);
    label(back, "/" + std::to_string(max), 34, engine::Vec2(rightOf(value), 165), kTagEnergyMax);

    engine::Menu* menu = engine::Menu::create();
    if (!menu) return false;
    menu->setPosition(0, 0);
    // The layer claims the touches that reach it, so the menu listens at a priority of its own.
    menu->setTouchPriority(kPriorityDialogMenu);
    back->addChild(menu, 2, kTagMenu);
    const engine::MenuHandler press = MENU_HANDLER(AddEnergyLayer::doMenu);

    if (MyMenuItem* refill = button(menu, "sort_btn.png", this, press, 475, 310, kTagDiamondRefill)) {
        // At 0 the refill is captioned as free; otherwise the price is this number times
        // kRefillPricePerBuy, so 3 shows three times that constant.
        const int bought = pApp->roleInfo ? pApp->roleInfo->iRoleValue6 : 0;
        if (bought != 0) {
            refill->addString("补满", 38, -45.0f);
            const engine::Size size = refill->getContentSize();
            if (engine::Sprite* diamond = engine::Sprite::create("home_diamond.png")) {
                diamond->setScale(0.8f);
                diamond->setAnchorPoint(engine::Vec2(0, 0.5f));
                diamond->setPosition(size.width / 2, size.height / 2);
                refill->addChild(diamond, MyMenuItem::kZCaption);
                char price[24];
                std::snprintf(price, sizeof price, "x%d", bought * kRefillPricePerBuy);
                // getContentSize ignores the node's scale, so the width is multiplied by the same
                // 0.8 to place the price right at the diamond's edge.
                label(refill, price, 24,
                      engine::Vec2(size.width / 2 + diamond->getContentSize().width * 0.8f, size.height / 2));
            }
        } else {
            refill->addString("免费补满", 38);
        }
    }
    if (MyMenuItem* ok = button(menu, "sort_btn.png", this, press, 475, 90, kTagOk)) {
        ok->setDisabledImage(engine::Sprite::create("sort_btn_h.png"));
        ok->addString("确定", 38);
    }
    MyMenuItem* minus = button(menu, "minus.png", this, press, 75, 90, kTagMinus);
    // x runs along the quantity row: each piece starts 5 after the right edge of the one before.
    // If the box image is missing, the plus button takes its place.
    float x = rightOf(minus) + 5;
    if (engine::Sprite* box = engine::Sprite::create("bg_buynum.png")) {
        box->setAnchorPoint(engine::Vec2(0, 0.5f));
        box->setPosition(x, 90);
        back->addChild(box, 1);
        if (engine::TextLabel* quantity = engine::TextLabel::create("0", kLabelFont, 38)) {
            quantity->setPosition(x + box->getContentSize().width / 2, 90);
            back->addChild(quantity, 3, kTagQuantity);
        }
        x = rightOf(box) + 5;
    }
    if (MyMenuItem* plus = button(menu, "plus.png", this, press, x, 90, kTagPlus)) {
        // x is a left edge, so the anchor moves to the left side, and it must do so before rightOf
        // measures the button.
        plus->setAnchorPoint(engine::Vec2(0, 0.5f));
        x = rightOf(plus) + 5;
    }
    if (MyMenuItem* most = button(menu, "btnOrange97.png", this, press, x, 90, kTagMax)) {
        most->setAnchorPoint(engine::Vec2(0, 0.5f));
        most->addString("MAX", 30);
    }
    button(menu, "btn_close.png", this, press, w - 70, h - 10, kTagClose);

    dialogview::popIn(back);
    return true;
}

engine::Node* AddEnergyLayer::background() const {
    return getChildByTag(kTagBackground);
}

void AddEnergyLayer::onEnter() {
    engine::ColorLayer::onEnter();
    setTouchEnabled(true);
    // Replies are picked up in update, so it is scheduled before a request can go out; onExit
    // stops it again.
    scheduleUpdate();
    fetchItems();
}

void AddEnergyLayer::onExit() {
    setTouchEnabled(false);
    unscheduleUpdate();
    engine::ColorLayer::onExit();
}

bool AddEnergyLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    // Claiming each touch, together with swallowing, keeps whatever lies below the dialog from
    // reacting while it is open.
    return true;
}

// A list already held by GameApp is shown at once without a request; otherwise showTool waits for
// the reply in update.
void AddEnergyLayer::fetchItems() {
    if (pApp->propsList) {
        showTool();
        return;
    }
    if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, kZWaitLayer, LoadingLayer::kTag);
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(kItemListRequest, 2);
    SocketClient::addSessionKey(*request);
    request->addBytes(kItemListType, 1);
    // The length is added last because it is taken from the bytes gathered so far.
    request->addHeadLength(static_cast<unsigned int>(request->getLength()));
    SocketClient::sendData(std::move(request));
}

void AddEnergyLayer::showTool() {
    engine::Node* back = background();
    if (!back) return;
    // showTool can run again on the same dialog, so the old frame goes first, and the count label
    // on it goes too.
    back->removeChildByTag(kTagDrinkFrame);
    if (engine::Sprite* frame = engine::Sprite::create("toolkuang.png")) {
        frame->setPosition(533, 185);
        frame->setScale(0.9f);
        back->addChild(frame, 1, kTagDrinkFrame);
        const engine::Size size = frame->getContentSize();
        if (engine::Sprite* icon = engine::Sprite::create("ET144.png")) {
            icon->setPosition(size.width / 2, size.height / 2);
            frame->addChild(icon);
        }
    }
    // Starts from 0 so that a missing list, or a list without the pack, counts as none owned. The
    // first entry with kDrinkId decides.
    iOwnNum = 0;
    if (pApp->propsList) {
        for (const MSG_TOOLINFO_RESPONSE& tool : pApp->propsList->arrTool) {
            if (tool.toolId == uint32_t(kDrinkId)) {
                iOwnNum = tool.toolNum;
                break;
            }
        }
    }
    // Fetched again by its tag, which gives null when the frame image could not be loaded.
    if (engine::Node* frame = back->getChildByTag(kTagDrinkFrame)) {
        if (engine::TextLabel* owned = engine::TextLabel::create(std::to_string(iOwnNum), "Helvetica", 24)) {
            owned->setAnchorPoint(engine::Vec2(1, 0));
            owned->setPosition(frame->getContentSize().width - 10, 5);
            frame->addChild(owned, 1);
            GameUtil::createStroke(owned, engine::Rgb::BLACK, false, 3);
        }
    }
    engine::Node* menu = back->getChildByTag(kTagMenu);
    auto* ok = menu ? dynamic_cast<MyMenuItem*>(menu->getChildByTag(kTagOk)) : nullptr;
    // With packs in stock the choice starts at 1, even if energy is already full; with none it is
    // 0 and the OK button is disabled.
    if (iOwnNum > 0) {
        iUseNum = 1;
        if (ok) ok->resetBtnEnabled("确定", 38, 0);
    } else {
        iUseNum = 0;
        if (ok) ok->setBtnEnabled("确定", 38, 0);
    }
    refresh();
}

int AddEnergyLayer::drinksNeeded() const {
    const int energy = pApp->roleInfo ? pApp->roleInfo->iEnergy : 0;
    const int missing = GameUtil::getMaxEnergy() - energy;
    // Rounds up, so a last pack that is only partly needed still counts: if a pack gave 20 and 45
    // were missing, (45 + 19) / 20 gives 3. Full or excess energy needs 0.
    return missing > 0 ? (missing + kEnergyPerDrink - 1) / kEnergyPerDrink : 0;
}

void AddEnergyLayer::refresh() {
    engine::Node* back = background();
    if (!back) return;
    if (auto* quantity = dynamic_cast<engine::TextLabel*>(back->getChildByTag(kTagQuantity))) {
        quantity->setString(std::to_string(iUseNum));
    }
    const int max = GameUtil::getMaxEnergy();
    const long long energy = pApp->roleInfo ? pApp->roleInfo->iEnergy : 0;
    // Computed in long long so that a large quantity cannot overflow int before the cap applies.
    const long long shown = std::min<long long>(energy + static_cast<long long>(kEnergyPerDrink) * iUseNum, max);
    auto* value = dynamic_cast<engine::TextLabel*>(back->getChildByTag(kTagEnergyValue));
    if (value) value->setString(std::to_string(shown));
    // The maximum follows the value label, whose width changes with its digits, as from 95 to 105.
    if (engine::Node* most = back->getChildByTag(kTagEnergyMax)) most->setPositionX(rightOf(value));
}

void AddEnergyLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    switch (item->getTag()) {
    case kTagMinus:
        // Stops at 1; a quantity of 0, when no pack is owned, stays 0.
        if (iUseNum > 1) {
            --iUseNum;
            refresh();
        }
        break;
    case kTagPlus:
        // Stops at the packs that fill the energy or at the packs owned, whichever is fewer. At
        // full energy nothing is needed, so the quantity stays where it is.
        if (iUseNum < drinksNeeded() && iUseNum < iOwnNum) {
            ++iUseNum;
            refresh();
        }
        break;
    case kTagMax:
        // At least 1 while a pack is owned: owning 3 and needing 0 gives 1, owning 2 and needing 5
        // gives 2, owning none gives 0.
        iUseNum = std::min(iOwnNum, std::max(drinksNeeded(), 1));
        refresh();
        break;
    case kTagOk:
        sendUse();
        break;
    case kTagDiamondRefill:
        // The refill itself is left to the delegate, told by the source code passed here. The call
        // comes before the removal, which may free this layer.
        if (pDelegate) pDelegate->closeDialog(0, kSourceDiamondRefill);
        removeFromParent(true);
        break;
    case kTagClose:
        removeFromParent(true);
        break;
    default:
        break;
    }
}

void AddEnergyLayer::sendUse() {
    // A waiting layer means a request is still open, so a second press sends nothing; this also
    // holds while the item list is loading.
    if (iUseNum <= 0 || getChildByTag(LoadingLayer::kTag)) return;
    if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, kZWaitLayer, LoadingLayer::kTag);
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(kUseItemRequest, 2);
    SocketClient::addSessionKey(*request);
    request->addBytes(kDrinkId, 4);
    request->addBytes(static_cast<unsigned int>(iUseNum), 2);
    request->addHeadLength(static_cast<unsigned int>(request->getLength()));
    SocketClient::sendData(std::move(request));
}

// The toast hangs on the parent because the dialog removes itself right after a use, and a child
// of it would vanish too.
void AddEnergyLayer::toastOnParent(const char* text) {
    engine::Node* parent = getParent();
    if (!parent) return;
    if (CCDialog* toast = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_TOAST)) parent->addChild(toast, kZToast);
}

void AddEnergyLayer::update(float) {
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kItemListRequest, kUseItemRequest});
    // Most frames bring no reply and end here.
    if (!reply) return;
    if (reply->getMsId() == kItemListRequest) {
        pApp->cleanPropsList();
        // The list passes to GameApp, which keeps it for every screen.
        if (auto* list = dynamic_cast<MSG_TOOLINFO_LIST*>(reply.get())) {
            // Ownership must leave reply before GameApp takes the same object, or it would be
            // deleted twice. A reply of another type leaves the list empty, and showTool then
            // shows 0 packs.
            reply.release();
            pApp->propsList.reset(list);
        }
        showTool();
        return;
    }
    auto* use = dynamic_cast<MSG_USETOOLVALIDATE_RESPONSE*>(reply.get());
    if (!use) return;
    if (use->iResult == 0) {
        if (MSG_ROLEINFO_RESPONSE* role = pApp->roleInfo.get()) {
            // Capped at the maximum, yet energy already above it is not lowered.
            const long long raised = static_cast<long long>(role->iEnergy) + static_cast<long long>(kEnergyPerDrink) * iUseNum;
            const long long capped = std::min<long long>(raised, GameUtil::getMaxEnergy());
            // With a maximum of 120, energy 130 is first capped to 120 and then restored to 130 by
            // the max.
            role->iEnergy = static_cast<int32_t>(std::max<long long>(capped, role->iEnergy));
        }
        GameUtil::updateEnergy(getParent());
        if (pApp->propsList) {
            for (MSG_TOOLINFO_RESPONSE& tool : pApp->propsList->arrTool) {
                if (tool.toolId == uint32_t(kDrinkId)) {
                    // The floor at 0 keeps a negative difference from wrapping to a huge count in
                    // 16 bits.
                    tool.toolNum = static_cast<uint16_t>(std::max(iOwnNum - iUseNum, 0));
                    break;
                }
            }
        }
        toastOnParent("使用成功！");
        // A text of 2 characters or fewer lists no title.
        if (use->sText.size() > 2) {
            TitleBanner::showOver(getParent(), use->sText);
        }
    } else if (use->iResult == kResultFull) {
        toastOnParent("您的体力已满。");
    } else {
        toastOnParent("使用物品错误");
    }
    // Success and failure both close the dialog. This comes last, since the removal may free the
    // layer and the steps above still use its members and its parent.
    removeFromParent(true);
}
