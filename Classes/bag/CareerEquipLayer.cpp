/*
 * Fills in the career bag's side of the shared grid: it keeps its list in GameApp, orders it as an
 * item tab does, and decides what the panel button does. Selecting an entry leads to showPanel,
 * which sets the button; tapping that reaches doMenu, which works on iSelIndex and m_selected from
 * the base class. From there the item's type either replaces the whole scene or opens SaleLayer
 * over this tab, with the tab as its delegate.
 */
#include "bag/CareerEquipLayer.h"

#include "app/GameApp.h"
#include "bag/BagPicture.h"
#include "bag/PackageScene.h"
#include "bag/SaleLayer.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "sprite/Sprite.h"

namespace {

// Career item types: the training items hand the career tab script 2, 1
// or 3; the change items open the wizard at the name, position or face
// step; the consumables go to the quantity dialog.
constexpr int kTypeTrainingFirst = 20;
constexpr int kTypeChangeName = 21;
constexpr int kTypeChangePosition = 22;
constexpr int kTypeChangeFace = 23;
constexpr int kTypeConsumable = 24;
constexpr int kTypeTrainingSecond = 25;
constexpr int kTypeTrainingThird = 26;
constexpr int kWizardChange = 1;
constexpr int kZToast = 4;

}  // namespace

CareerEquipLayer* CareerEquipLayer::create() { return engine::createAutoreleased<CareerEquipLayer>(); }

// Null while pApp is unset as well as before a list is stored, so callers must check it.
MSG_TOOLINFO_LIST* CareerEquipLayer::cachedList() const { return pApp ? pApp->propsCareerList.get() : nullptr; }
void CareerEquipLayer::storeList(std::unique_ptr<MSG_TOOLINFO_LIST> list) { pApp->propsCareerList = std::move(list); }
void CareerEquipLayer::dropList() { pApp->cleamCareerPropsList(); }
void CareerEquipLayer::sendFetch() { sendListRequest(3); }

// Without a list arrOrder keeps its former content; the fetched flag makes no difference to the
// order.
void CareerEquipLayer::orderList(bool) {
    if (const MSG_TOOLINFO_LIST* list = cachedList()) arrOrder = itemOrder(*list);
}

engine::Node* CareerEquipLayer::cellPicture(const MSG_TOOLINFO_RESPONSE& entry, const ToolInfo&) {
    return engine::Sprite::create(BagPicture::itemFile(int(entry.toolId)));
}

int CareerEquipLayer::cellAfterRedraw() { return reselectItemCell(); }

void CareerEquipLayer::addTopBar() {
    if (getParent()) GameUtil::createTopInfo(getParent(), true, true, false, false);
}

void CareerEquipLayer::showPanel(const MSG_TOOLINFO_RESPONSE&, const ToolInfo& info) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setPicture(engine::Sprite::create(BagPicture::fileOr(info.sImg, BagPicture::kFallbackItem)),
               engine::Vec2(win.width / 2 - 370, 430));
    if (info.isUse == 1) {
        addButton(kTagAction, "使用", false);
    } else if (info.price >= 1) {
        addButton(kTagAction, "出售", false);
    } else if (engine::Menu* menu = buttonMenu()) {
        // Neither usable nor priced: a button left by the previous selection has to go, or a tap
        // would still reach doMenu for this item.
        menu->removeChildByTag(kTagAction, true);
    }
}

void CareerEquipLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || button->getTag() != kTagAction || !entryAt(iSelIndex)) return;
    const MSG_ROLEINFO_RESPONSE* role = pApp->roleInfo.get();
    // Without role info, or with a career model of 0, the tap ends in a toast and the item is left
    // alone.
    if (!role || role->iCareerModel == 0) {
        showNotice("球员已归队，不能使用生涯道具。", CCDialog::DIALOG_SHOWMODE_TOAST, kZToast);
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    switch (m_selected.type) {
    case kTypeTrainingFirst:
    case kTypeTrainingSecond:
    case kTypeTrainingThird: {
        const int handOver = m_selected.type == kTypeTrainingFirst ? 2 : m_selected.type == kTypeTrainingSecond ? 1 : 3;
        // Stored before the scene is built, so the value is already there when the career tab
        // starts; type 25, for instance, hands over 1.
        pApp->setIntValue(kCareerTabValue, handOver);
        if (engine::Scene* next = JumpLayer::scene(kCareerTabCode)) director->replaceScene(next);
        return;
    }
    case kTypeChangeName:
    case kTypeChangePosition:
    case kTypeChangeFace: {
        // The wizard step runs against the type order: 21 opens step 3, 22 step 2 and 23 step 1.
        const int step = m_selected.type == kTypeChangeName ? 3 : m_selected.type == kTypeChangePosition ? 2 : 1;
        if (engine::Scene* next = PackageScene::careerWizard(kWizardChange, step)) director->replaceScene(next);
        return;
    }
    case kTypeConsumable:
        if (SaleLayer* sale = SaleLayer::createWithChoseIndex(iSelIndex, SaleLayer::kModeCareerItems)) {
            // Starts one screen width to the right, outside the visible area.
            sale->setPosition(director->getWinSize().width, 0);
            sale->pDelegate = this;
            addChild(sale, kZDialog, kTagPanel);
        }
        return;
    default: return;
    }
}

void CareerEquipLayer::handleReply(std::unique_ptr<MSG_HEAD> reply) {
    if (auto* use = dynamic_cast<MSG_USETOOLVALIDATE_RESPONSE*>(reply.get())) showTitles(use->sText);
}
