/*
 * Turns three skill cards, or one blueprint and its materials, into a new skill card. iDrawingId
 * above 0 selects the blueprint way; otherwise arrToolId holds the chosen cards, with -1 for an
 * empty slot, and iChoseNum counts them. The card panel fills slots through setOneChoseShow and
 * emptySlot hands cards back to it, both dropping the preview. For cards a refresh must succeed
 * before a commit is sent; a blueprint is committed directly. update passes refresh and commit
 * replies to refreshed and granted, and a success in granted drops the cached lists and resets the
 * screen.
 */
#include "player/SkillSyntLayer.h"

#include <algorithm>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/GameApp.h"
#include "app/GameConstants.h"
#include "director/Director.h"
#include "game/results/TitleGetLayer.h"
#include "home/HomePageScene.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/RawRecords.h"
#include "player/SkillSyntChooseLayer.h"
#include "player/SkillTabOwner.h"
#include "player/ToolChooseLayer.h"
#include "public/cards/SkillDetailLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/tables/SkillDes.h"
#include "public/tables/ToolInfo.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/PanelSlide.h"
#include "public/toolkit/TextFormat.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"

using engine::Vec2;

namespace {

constexpr int kZToast = 5;
constexpr int kZDialog = 5;
constexpr int kZWaitFirst = 3;
constexpr int kZWait = 10;
constexpr int kZIcon = 4;
constexpr int kZFilled = 3;
constexpr int kZDetail = 10;
// Shared with the panel on purpose: openPanel puts the shield up under this tag, the panel's
// opened finds it there instead of adding another, and the panel's delayed call takes it down.
constexpr int kTagShield = SkillSyntChooseLayer::kTagShield;
const engine::Rgb kEmptyColour{102, 151, 187};
const engine::Rgb kAddColour{71, 131, 172};
const engine::Rgb kGreen{0, 255, 0};
const engine::Rgb kRed{255, 0, 0};
const engine::Rgb kYellow{255, 255, 0};
const engine::Rgb kAboutColour{213, 231, 255};
const Vec2 kSlotAt[ToolChooseDelegate::kSlots] = {{-330, -40}, {-160, 105}, {10, -40}};
const Vec2 kPreviewAt(-160, -45);
const Vec2 kRefreshAt(255, 10);
const Vec2 kBlueprintAt(255, -115);

engine::TextLabel* text(const std::string& s, float size, const engine::Rgb& colour, const char* font = "Arial-BoldMT") {
    engine::TextLabel* label = engine::TextLabel::create(s, font, size);
    if (label) label->setColor(colour);
    return label;
}

engine::Action* blinkForever() {
    return engine::Forever::create(
        engine::Sequence::create(engine::FadeTo::create(1, 70), engine::FadeTo::create(1, 255)));
}

std::string skillName(int itemId) {
    const ToolInfo tool = PlayerAttributeUtils::getToolInfoById(itemId);
    return PlayerAttributeUtils::getSkNameBySkillId(tool.subType, 0).sName;
}

}  // namespace

const RefreshCostPanel::Tags SkillSyntLayer::kCostTags{2001, 2002, 2000, 2003, 2004, kTagGold,
                                                        kTagDiamond, 2005, 2006, 2007, 2017};

// Each refusal gives the text, whether it shows as a toast or a dialog, and a value for
// closeDialog to act on: 1 drops the cached lists, 2 also leaves for the home screen. Code 3 gives
// a dialog with 1; a code not listed, such as 9, gives the network text with 2.
SkillSyntLayer::Refusal SkillSyntLayer::refreshRefusal(int code) {
    switch (code) {
    case 1: return {"请选择3张技能卡！", true, 1};
    case 2:
    case 3:
    case 4: return {"数据错误，请重试！", false, 1};
    case 5: return {"金币不足！", true, 0};
    case 6: return {"钻石不足！", true, 0};
    case 7: return {"技能卡数量不足！", true, 0};
    default: return {"网络出错，请重试！", false, 2};
    }
}

// A commit has no codes for gold or diamonds, so code 5 here means too few cards, not too little
// gold.
SkillSyntLayer::Refusal SkillSyntLayer::commitRefusal(int code) {
    switch (code) {
    case 1: return {"请选择3张技能卡进行合成！", true, 1};
    case 2:
    case 3:
    case 4: return {"数据错误，请重试！", false, 1};
    case 5: return {"技能卡数量不足！", true, 0};
    default: return {"网络出错，请重试！", false, 2};
    }
}

SkillSyntLayer* SkillSyntLayer::createByDrawingID(int blueprintId) { return engine::createAutoreleased<SkillSyntLayer>(blueprintId); }

bool SkillSyntLayer::init(int blueprintId) {
    if (!engine::Layer::init()) return false;
    pApp = GameApp::getInstance();
    iChoseNum = 0;
    std::fill(std::begin(arrToolId), std::end(arrToolId), -1);
    iDrawingId = blueprintId;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    centre = Vec2(win.width / 2, win.height / 2);
    if (engine::Sprite* back = engine::Sprite::create("player_bg1.png")) {
        back->setPosition(centre + Vec2(0, -60));
        addChild(back);
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);
    addButtons(menu,
               {{kTagBack, "btn_green.png", "返回", {-314, -271}},
                {kTagCommit, "btn_yellow.png", "合成", {314, -271}},
                {kTagClose, "btn_yellow.png", "确认", {314, -271}, false},
                {kTagClear, "btnOrange.png", "清空", {0, -268}, false}},
               MENU_HANDLER(SkillSyntLayer::doMenu));
    if (engine::Sprite* panelBack = engine::Sprite::create("btn_cbtn_bg.png")) {
        panelBack->setAnchorPoint(Vec2(0.5f, 1));
        panelBack->setPosition(centre + Vec2(2, -229));
        panelBack->setVisible(false);
        addChild(panelBack, 0, kTagPanelBack);
    }
    if (engine::Sprite* preview = engine::Sprite::create("skillsynt_bg1.png")) {
        preview->setPosition(centre + kPreviewAt);
        addChild(preview, 0, kTagPreview);
    }
    initCompare(-1);
    // n runs from 1 because it is also the slot button's tag, which doMenu compares with 1 to
    // kSlots; the slot arrays are read at n - 1.
    for (int n = 1; n <= kSlots; ++n) {
        const Vec2 at = centre + kSlotAt[n - 1];
        if (engine::Sprite* frame = engine::Sprite::create("skillsynt_bg2.png")) {
            frame->setPosition(at);
            addChild(frame, 0, kTagSlotFrame + n);
        }
        if (engine::Sprite* plate = engine::Sprite::create("skillsynt_bg3.png")) {
            plate->setPosition(at + Vec2(0, -65));
            addChild(plate, 0, kTagNamePlate + n);
        }
        if (MyMenuItem* slot = MyMenuItem::createWithFileName("btn_add.png", this, MENU_HANDLER(SkillSyntLayer::doMenu))) {
            slot->setPosition(at);
            slot->runAction(blinkForever());
            menu->addChild(slot, 0, n);
        }
    }
    // The refresh, blueprint and cost controls hang on this node, so openPanel can hide them and
    // closePanel show them again with one call.
    engine::Node* side = engine::Node::create();
    side->setContentSize(win);
    addChild(side, 1, kTagSide);
    engine::Menu* sideMenu = engine::Menu::create();
    sideMenu->setPosition(0, 0);
    side->addChild(sideMenu, 1, kTagSideMenu);
    MyMenuItem* refresh = MyMenuItem::createWithFileName("sort_btn.png", this, MENU_HANDLER(SkillSyntLayer::doMenu));
    if (refresh) {
        refresh->setPosition(centre + kRefreshAt);
        sideMenu->addChild(refresh, 0, kTagRefresh);
    }
    if (engine::Sprite* frame = engine::Sprite::create("skilldrawing_bg.png")) {
        frame->setPosition(centre + kBlueprintAt);
        side->addChild(frame, 0, kTagBlueprintFrame);
    }
    if (MyMenuItem* add = MyMenuItem::createWithFileName("btn_add.png", this, MENU_HANDLER(SkillSyntLayer::doMenu))) {
        add->setPosition(centre + kBlueprintAt);
        add->runAction(blinkForever());
        sideMenu->addChild(add, 0, kTagBlueprint);
    }
    if (engine::Sprite* mark = engine::Sprite::create("skill_mark.png")) {
        mark->setPosition(centre + Vec2(115, -200));
        side->addChild(mark, 1);
    }
    if (engine::TextLabel* hint = text("添加图纸可按图纸合成相应技能卡", 18, kYellow)) {
        hint->setAnchorPoint(Vec2(0, 0.5f));
        hint->setPosition(centre + Vec2(130, -200));
        side->addChild(hint, 1);
    }
    m_cost.attach(side, sideMenu, refresh, kCostTags, RefreshCostPanel::goldPriceForTitle(kTitleType), this,
                  MENU_HANDLER(SkillSyntLayer::doMenu));
    doChooseTools(kModeCleared);
    // doChooseTools has just set iDrawingId to -1, so the value is stored again. The blueprint's
    // materials are not laid out here but in update, when the reply to the free-refresh request
    // arrives.
    iDrawingId = blueprintId;
    return true;
}

// The reply to this request tells update whether the next refresh is free, and the cost panel is
// drawn from that answer.
void SkillSyntLayer::onEnter() {
    SkillScreenLayer::onEnter();
    send(newRequest(kRequestFree), kZWaitFirst);
    PanelSlide::slideIn(this);
}

void SkillSyntLayer::toast(const std::string& s) {
    if (CCDialog* dialog = CCDialog::creatWithModel(s, CCDialog::DIALOG_SHOWMODE_TOAST)) addChild(dialog, kZToast);
}

bool SkillSyntLayer::panelOpen() const { return getChildByTag(kTagPanel) != nullptr; }

SkillSyntChooseLayer* SkillSyntLayer::panel() const { return dynamic_cast<SkillSyntChooseLayer*>(getChildByTag(kTagPanel)); }

// Returns 0 both when the card is not in the list and when no list is loaded, so a material then
// counts as missing.
int SkillSyntLayer::stockOf(int toolId) const {
    if (!pApp->skillList) return 0;
    for (const MSG_TOOLINFO_RESPONSE& t : pApp->skillList->arrTool) {
        if (int(t.toolId) == toolId) return t.toolNum;
    }
    return 0;
}

void SkillSyntLayer::initCompare(int itemId) {
    engine::Node* frame = getChildByTag(kTagPreview);
    if (!frame) return;
    frame->removeAllChildren();
    const float mid = frame->getContentSize().width / 2;
    // Without an item the frame shows a hint and bPreviewed falls, which blocks a card commit.
    // With an item bPreviewed is left as it is: refreshed sets it, while a blueprint commit does
    // not look at it.
    if (itemId < 1) {
        bPreviewed = false;
        for (const auto& [words, y] : {std::pair<const char*, float>{"点刷新按钮", 170}, {"预览结果", 140}}) {
            if (engine::TextLabel* label = text(words, 20, kEmptyColour)) {
                label->setPosition(mid, y);
                frame->addChild(label);
            }
        }
        return;
    }
    const ToolInfo tool = PlayerAttributeUtils::getToolInfoById(itemId);
    const SkillDes des = PlayerAttributeUtils::getSkNameBySkillId(tool.subType, 0);
    if (engine::Sprite* icon = itemIcon(tool, "1.png")) {
        icon->setScale(1.2f);
        icon->setPosition(mid, 160);
        frame->addChild(icon);
    }
    // The clamp keeps the index inside colours 0 to 6: a quality of 9 would use colour 6.
    if (engine::TextLabel* name = text(des.sName, 22, arrQualityRGB[std::clamp(tool.quality, 0, 6)])) {
        name->setPosition(mid, 77);
        frame->addChild(name);
    }
    if (engine::TextLabel* about = text(des.sDes, 18, kAboutColour, "Helvetica")) {
        about->setDimensions(engine::Size(150, 53));
        about->setPosition(mid, 35);
        frame->addChild(about);
    }
}

// Runs when a slot is filled or emptied, because a preview belongs to the exact cards sent with
// the refresh. With iPreviewId at -1 and bPreviewed false, doMenu asks for a new refresh instead
// of committing.
void SkillSyntLayer::clearPreview() {
    iPreviewId = -1;
    initCompare(-1);
}

// Called by the panel with a slot counted from 0 and a world position; the node tags use slot + 1.
// The slot counts as filled at once, while bBusy makes doMenu ignore buttons until the icon has
// landed.
void SkillSyntLayer::setOneChoseShow(int slot, int itemId, const Vec2& at) {
    if (slot < 0 || slot >= kSlots) return;
    bBusy = true;
    clearPreview();
    iChoseNum += 1;
    arrToolId[slot] = itemId;
    const int n = slot + 1;
    engine::Node* frame = getChildByTag(kTagSlotFrame + n);
    // Lifts the frame from 0 to 3, over the menu at 1, so that it covers the blinking add button;
    // the icon and name go above it at 4.
    if (frame) frame->setZOrder(kZFilled);
    const ToolInfo tool = PlayerAttributeUtils::getToolInfoById(itemId);
    if (engine::Node* plate = getChildByTag(kTagNamePlate + n)) {
        if (engine::TextLabel* name = text(skillName(itemId), 20, engine::Rgb{255, 255, 255})) {
            name->setPosition(plate->getPosition());
            addChild(name, kZIcon, kTagSlotName + n);
        }
    }
    engine::Sprite* icon = itemIcon(tool, "1.png");
    // Without an icon no landing call would follow, so bBusy is released here; otherwise doMenu
    // would go on ignoring the buttons.
    if (!icon) {
        bBusy = false;
        return;
    }
    icon->setPosition(convertToNodeSpace(at));
    addChild(icon, kZIcon, kTagSlotIcon + n);
    const Vec2 to = (frame ? frame->getPosition() : centre + kSlotAt[slot]) + Vec2(0, 5);
    icon->runAction(engine::Sequence::create(engine::MoveTo::create(0.2f, to), engine::Call::create([this, icon] {
        bBusy = false;
        if (engine::TextLabel* have = text("1/1", 26, kGreen)) {
            have->setPosition(icon->getContentSize().width / 2, icon->getContentSize().height + 20);
            icon->addChild(have, 1, kTagHave);
        }
    })));
}

// Slot n (1-3) gives its card back to the open panel.
void SkillSyntLayer::emptySlot(int n, float fade) {
    // An empty slot is left alone, which lets the clear button call this for each slot without
    // taking iChoseNum below the true count.
    if (arrToolId[n - 1] == -1) return;
    clearPreview();
    iChoseNum -= 1;
    arrToolId[n - 1] = -1;
    SkillSyntChooseLayer* p = panel();
    // The panel takes no taps while the icon flies back. It is made ready again when the icon is
    // gone, or at once if there is none.
    if (p) p->setReady(false);
    removeChildByTag(kTagSlotName + n, true);
    engine::Node* icon = getChildByTag(kTagSlotIcon + n);
    if (!icon) {
        if (p) p->setReady(true);
    } else {
        icon->removeChildByTag(kTagHave, true);
        // Retagged so a card put into the slot meanwhile keeps its icon.
        icon->setTag(-1);
        icon->runAction(engine::Sequence::create(
            engine::MoveTo::create(0.2f, centre + Vec2(250, -25)), engine::FadeOut::create(fade),
            engine::Call::create([this, icon, n] {
                icon->removeFromParent();
                if (engine::Node* frame = getChildByTag(kTagSlotFrame + n)) frame->setZOrder(0);
                if (SkillSyntChooseLayer* open = panel()) open->setReady(true);
            })));
    }
    // Only the picture is delayed: the slot is already empty, and the panel's count goes up now,
    // before the icon has faded.
    if (p) p->cancelChooseShow(n);
}

void SkillSyntLayer::openPanel() {
    if (!getChildByTag(kTagShield)) {
        if (LoadingLayer* shield = LoadingLayer::create()) addChild(shield, kZWaitFirst, kTagShield);
    }
    // Cards and a blueprint cannot be combined. Opening the panel drops the blueprint and its
    // material icons, whereas cards chosen earlier stay in their slots and the panel deducts them
    // from its counts.
    if (iDrawingId > 0) {
        iDrawingId = -1;
        clearPreview();
        doChooseTools(kModeCleared);
    }
    engine::Node* menu = getChildByTag(kTagMenu);
    getChildByTag(kTagSide)->setVisible(false);
    menu->getChildByTag(kTagCommit)->setVisible(false);
    menu->getChildByTag(kTagClose)->setVisible(true);
    menu->getChildByTag(kTagClear)->setVisible(true);
    if (engine::Node* back = getChildByTag(kTagPanelBack)) back->setVisible(true);
    SkillSyntChooseLayer* p = SkillSyntChooseLayer::create();
    if (!p) return;
    // Must be set before addChild: entering the stage can list the cached cards at once, and
    // showToolList reads pMaterial to find those already in slots.
    p->pMaterial = this;
    p->setPosition(centre + Vec2(0, -225));
    addChild(p, kZFilled, kTagPanel);
}

void SkillSyntLayer::closePanel() {
    SkillSyntChooseLayer* p = panel();
    if (!p) return;
    LoadingLayer* shield = LoadingLayer::create();
    if (shield) addChild(shield, kZWait, kTagShield);
    p->setTouchEnabled(false);
    p->runAction(engine::ScaleTo::create(0.3f, 0, 1));
    // Waits 0.35 s, a little longer than the 0.3 s shrink, before the panel is removed. Until then
    // panelOpen still holds. The slots are not touched, so the chosen cards remain for refresh and
    // commit.
    runAction(engine::Sequence::create(engine::Delay::create(0.35f), engine::Call::create([this] {
        engine::Node* menu = getChildByTag(kTagMenu);
        getChildByTag(kTagSide)->setVisible(true);
        menu->getChildByTag(kTagCommit)->setVisible(true);
        menu->getChildByTag(kTagClose)->setVisible(false);
        menu->getChildByTag(kTagClear)->setVisible(false);
        if (engine::Node* back = getChildByTag(kTagPanelBack)) back->setVisible(false);
        removeChildByTag(kTagPanel, true);
        removeChildByTag(kTagShield, true);
    })));
}

void SkillSyntLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || bBusy) return;
    const int tag = button->getTag();
    if (tag >= 1 && tag <= kSlots) {
        if (panelOpen()) {
            emptySlot(tag, 0.1f);
        } else {
            openPanel();
        }
        return;
    }
    switch (tag) {
    case kTagBack: leave(); return;
    case kTagCommit:
        if (iDrawingId < 1) {
            // The request carries the previewed item and then the filled slots, four bytes each.
            // iGrantedId keeps the item for granted, which is handed only the result and the
            // titles.
            if (iPreviewId > 0 && bPreviewed) {
                iGrantedId = iPreviewId;
                std::unique_ptr<CCMutableData> request = newRequest(kRequestCommit);
                request->addBytes(unsigned(iPreviewId), 4);
                for (int id : arrToolId) {
                    if (id != -1) request->addBytes(unsigned(id), 4);
                }
                send(std::move(request), kZWait);
            } else {
                toast("请先刷新结果！");
            }
            return;
        }
        if (bShort) {
            toast("道具数量不足！");
            return;
        }
        // Entry 0 of equips is the item a blueprint makes; entries 1 to kSlots are its materials.
        // The request itself carries only the blueprint id.
        iGrantedId = PlayerAttributeUtils::getToolInfoById(iDrawingId).equips[0];
        {
            std::unique_ptr<CCMutableData> request = newRequest(kRequestBlueprint);
            request->addBytes(unsigned(iDrawingId), 4);
            send(std::move(request), kZWait);
        }
        return;
    case kTagBlueprint:
        if (ToolChooseLayer* picker = ToolChooseLayer::createWithInfo(ToolChooseLayer::kModeBlueprint)) {
            picker->pMaterial = this;
            picker->setPosition(engine::Director::getInstance()->getWinSize().width, 0);
            addChild(picker, kZWait, kTagPicker);
        }
        return;
    case kTagRefresh:
        if (iDrawingId > 0) {
            toast("图纸合成无需刷新！");
            return;
        }
        // iChoseNum rises and falls together with arrToolId, so past this check the slots are full
        // and the loop below writes an id for each.
        if (iChoseNum <= 2) {
            toast("请选择3张技能卡！");
            return;
        }
        {
            std::unique_ptr<CCMutableData> request = newRequest(kRequestRefresh);
            request->addBytes(m_cost.currency(), 1);
            for (int id : arrToolId) {
                if (id != -1) request->addBytes(unsigned(id), 4);
            }
            send(std::move(request), kZWait);
        }
        return;
    case kTagGold:
    case kTagDiamond:
        // Only the choice is stored and drawn here; the currency goes to the server with the next
        // refresh.
        m_cost.setPayWithGold(tag == kTagGold);
        m_cost.draw(bFree);
        return;
    case kTagClose: closePanel(); return;
    case kTagClear:
        if (panelOpen()) {
            clearPreview();
            for (int n = 1; n <= kSlots; ++n) emptySlot(n, 0.05f);
        } else {
            iDrawingId = -1;
            clearPreview();
            doChooseTools(kModeCleared);
        }
        return;
    default: return;
    }
}

// Empties the slots in either mode, then lays out the materials if a blueprint was chosen.
// iDrawingId must be set before a call with kModeChosen. Clearing does not touch the preview, so
// callers that want it gone run clearPreview themselves.
void SkillSyntLayer::doChooseTools(int mode) {
    for (int n = 1; n <= kSlots; ++n) {
        removeChildByTag(kTagSlotIcon + n, true);
        removeChildByTag(kTagSlotName + n, true);
        if (engine::Node* frame = getChildByTag(kTagSlotFrame + n)) frame->setZOrder(0);
    }
    engine::Node* side = getChildByTag(kTagSide);
    engine::Node* frame = side->getChildByTag(kTagBlueprintFrame);
    if (frame) frame->removeAllChildren();
    auto* refresh = dynamic_cast<MyMenuItem*>(side->getChildByTag(kTagSideMenu)->getChildByTag(kTagRefresh));
    // A blueprint needs no refresh: the button greys but still answers, to say so.
    if (refresh) refresh->changeSprite("sort_btn.png");
    iChoseNum = 0;
    std::fill(std::begin(arrToolId), std::end(arrToolId), -1);
    if (mode == kModeCleared) {
        iDrawingId = -1;
        if (frame) {
            frame->setZOrder(0);
            if (engine::TextLabel* add = text("添加图纸", 20, kAddColour)) {
                add->setPosition(frame->getContentSize().width / 2, 30);
                frame->addChild(add);
            }
        }
        return;
    }
    if (mode != kModeChosen || iDrawingId < 0) return;
    const ToolInfo blueprint = PlayerAttributeUtils::getToolInfoById(iDrawingId);
    if (frame) {
        frame->setZOrder(3);
        if (engine::Sprite* icon = itemIcon(blueprint, "ET1.png")) {
            icon->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
            frame->addChild(icon);
        }
    }
    if (refresh) refresh->changeSprite("sort_btn_h.png");
    // The result is known from the table, so a blueprint is previewed without asking the server.
    // arrToolId stays at -1 throughout: the materials are drawn but not chosen.
    iPreviewId = blueprint.equips[0];
    initCompare(iPreviewId);
    bShort = false;
    for (int i = 1; i <= kSlots; ++i) {
        const int material = blueprint.equips[i];
        // The same material can be needed in more than one slot, so earlier uses are taken off the
        // stock. With materials A, B, A and one A held, slot 1 has 1 - 0 = 1 and slot 3 has 1 - 1
        // = 0, shown red as 0/1. The upper limit of 1 keeps a stock of 5 at 1/1.
        int earlier = 0;
        for (int k = 1; k < i; ++k) earlier += blueprint.equips[k] == material;
        const int have = std::min(1, stockOf(material) - earlier);
        engine::Node* slotFrame = getChildByTag(kTagSlotFrame + i);
        const Vec2 at = (slotFrame ? slotFrame->getPosition() : centre + kSlotAt[i - 1]) + Vec2(0, 5);
        if (slotFrame) slotFrame->setZOrder(kZFilled);
        engine::Sprite* icon = itemIcon(PlayerAttributeUtils::getToolInfoById(material), "1.png");
        if (icon) {
            icon->setPosition(at);
            addChild(icon, kZIcon, kTagSlotIcon + i);
            if (engine::TextLabel* label = text(textformat::formatted("%d/1", have), 26, have == 1 ? kGreen : kRed)) {
                label->setPosition(icon->getContentSize().width / 2, icon->getContentSize().height + 12);
                icon->addChild(label, 1, kTagHave);
            }
        }
        if (engine::Node* plate = getChildByTag(kTagNamePlate + i)) {
            if (engine::TextLabel* name = text(skillName(material), 20, engine::Rgb{255, 255, 255})) {
                name->setPosition(plate->getPosition());
                addChild(name, kZIcon, kTagSlotName + i);
            }
        }
        if (have != 1) {
            if (icon) icon->setOpacity(100);
            bShort = true;
        }
    }
}

void SkillSyntLayer::update(float) {
    std::unique_ptr<MSG_HEAD> reply =
        ReplyPoller::poll(this, {kRequestFree, kRequestRefresh, kRequestCommit, kRequestBlueprint});
    if (!reply) return;
    const int id = reply->getMsId();
    if (id == kRequestFree) {
        auto* free = dynamic_cast<MSG_VALIDATE_RESPONSE*>(reply.get());
        if (!free) return;
        // Result 0 means that the next refresh is free.
        bFree = free->result == 0;
        m_cost.draw(bFree);
        if (iDrawingId >= 0) doChooseTools(kModeChosen);
        return;
    }
    if (id == kRequestRefresh) {
        if (auto* r = dynamic_cast<MSG_SKILL_REFRESH_RESPONSE*>(reply.get())) refreshed(r->iResult, int(r->iToolId), r->sText);
        return;
    }
    // Both kinds of commit are answered with the same record type, so the message id tells granted
    // whether a blueprint was used.
    if (auto* r = dynamic_cast<MSG_STRENGTH_RESPONSE*>(reply.get())) granted(r->iResult, id == kRequestBlueprint, r->sText);
}

// A remember value of 0 leaves the earlier one in place. Only the dialog gets this layer as its
// delegate, so closeDialog and its clean-up follow a dialog, not a toast.
void SkillSyntLayer::refuse(const Refusal& refusal) {
    if (refusal.remember != 0) iRemembered = refusal.remember;
    if (refusal.toast) {
        toast(refusal.text);
        return;
    }
    if (CCDialog* dialog = CCDialog::creatWithModel(refusal.text, CCDialog::DIALOG_SHOWMODE_WARN)) {
        dialog->pDelegate = this;
        addChild(dialog, kZDialog);
    }
}

void SkillSyntLayer::refreshed(int result, int itemId, const std::string& titles) {
    if (result != 0) {
        refuse(refreshRefusal(result));
        return;
    }
    if (bFree) {
        // The day's free refresh is gone; nothing was charged for it.
        bFree = false;
        m_cost.draw(false);
    } else {
        // The price is booked against the app's data before the owner refreshes its top info, so
        // the refresh can show the reduced amount.
        m_cost.charge(*pApp);
        if (pOwner) pOwner->refreshTopInfo();
    }
    bPreviewed = true;
    iPreviewId = itemId;
    initCompare(itemId);
    bPreviewed = true;
    showTitles(titles);
}

void SkillSyntLayer::granted(int result, bool blueprint, const std::string& titles) {
    if (result != 0) {
        refuse(commitRefusal(result));
        return;
    }
    // The synthesis has used up stock, so the cached skill list is out of date and is dropped; the
    // card panel requests it again when it finds none. The props list goes only when a blueprint
    // was spent.
    if (blueprint) pApp->cleanPropsList();
    pApp->cleanSkillList();
    iChoseNum = 0;
    std::fill(std::begin(arrToolId), std::end(arrToolId), -1);
    iDrawingId = -1;
    if (pOwner) pOwner->resetShow();
    // The wait layer stays until the card has flown.
    showWait(kZWait);
    // Copied to a local because the member is reset here while the call at the end of the flight
    // still needs the id.
    const int won = iGrantedId;
    iGrantedId = -1;
    engine::Node* frame = getChildByTag(kTagPreview);
    if (engine::Sprite* icon = itemIcon(PlayerAttributeUtils::getToolInfoById(won), "1.png")) {
        icon->setScale(1.2f);
        // The flight starts where the preview icon sat, 160 above the frame's lower edge. The
        // frame's position is its middle, so for a frame 200 high the start is 160 - 100 = 60
        // above it.
        const Vec2 from = frame ? frame->getPosition() + Vec2(0, 160 - frame->getContentSize().height / 2) : centre;
        icon->setPosition(from);
        addChild(icon, 1, kTagFlight);
        icon->runAction(engine::Sequence::create(
            engine::MoveTo::create(0.2f, centre + Vec2(0, 100)), engine::Call::create([this, won] {
                MSG_TOOLINFO_RESPONSE card;
                card.toolId = uint32_t(won);
                card.toolNum = 0;
                // With an owner the detail card goes onto the hub, so it does not depend on this
                // screen staying open; otherwise it is added here.
                engine::Node* hub = pOwner ? pOwner->hubNode() : this;
                if (SkillDetailLayer* detail = SkillDetailLayer::createWithCard(card)) {
                    hub->addChild(detail, kZDetail, kTagDetail);
                    GameUtil::showGetCardEff(detail);
                }
                iPreviewId = -1;
                removeChildByTag(kTagFlight, true);
                removeChildByTag(LoadingLayer::kTag, true);
            })));
    }
    clearPreview();
    doChooseTools(kModeCleared);
    showTitles(titles);
}

void SkillSyntLayer::showTitles(const std::string& titles) {
    // A text of two bytes or fewer opens no title screen.
    if (titles.size() <= 2) return;
    if (TitleGetLayer* layer = TitleGetLayer::createWithID(titles)) addChild(layer, TitleGetLayer::kZOrder);
}

// Acts on what refuse stored: 0 does nothing, 1 drops both cached lists, and 2 also replaces the
// scene with the home hub, provided that scene could be made.
void SkillSyntLayer::closeDialog(int, int) {
    if (iRemembered == 0) return;
    pApp->cleanSkillList();
    pApp->cleanPropsList();
    if (iRemembered != 2) return;
    if (engine::Scene* home = JumpLayer::scene(JumpTable::kHomeHub)) engine::Director::getInstance()->replaceScene(home);
}

void SkillSyntLayer::leave() {
    setTouchEnabled(false);
    if (pOwner) pOwner->changeTopShow(0);
    // The layer removes itself only in the callback given to slideOut, so it still exists while it
    // slides away.
    PanelSlide::slideOut(this, kTagShield, [this] { removeFromParent(); });
}
