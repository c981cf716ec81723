/*
 * Lists the cached skill cards in pages of twelve cells and moves tapped cards into the slots of
 * the owner behind pMaterial. The list comes from the app's skillList, or is requested on entry
 * and shown when update receives it. m_order sorts indices into that list, m_cellEntry maps a cell
 * to its index, and arrSlotCell remembers which cell filled a slot. A tap is checked in
 * doTouchSprite, plays a short icon animation and ends in chgToolInfo; when the owner empties a
 * slot it calls cancelChooseShow to give the card back.
 */
#include "player/SkillSyntChooseLayer.h"

#include <algorithm>
#include <cmath>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/GameApp.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "player/ToolChooseDelegate.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/tables/ToolInfo.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/TextFormat.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "widgets/ScrollView.h"

using engine::Vec2;

namespace {

constexpr int kPageWidth = 310;
constexpr int kZToast = 5;
constexpr int kZWait = 3;
constexpr float kOpenSeconds = 0.3f;

}  // namespace

SkillSyntChooseLayer* SkillSyntChooseLayer::create() { return engine::createAutoreleased<SkillSyntChooseLayer>(); }

bool SkillSyntChooseLayer::init() {
    if (!engine::Layer::init()) return false;
    pApp = GameApp::getInstance();
    setContentSize(engine::Size(kWidth, kHeight));
    engine::ScrollView* view = pagedView(engine::Size(kPageWidth, kHeight), this);
    view->setPosition(100, 0);
    view->setVisible(false);
    addChild(view, 1, kTagScroll);
    pScrollView = view;
    iPageWidth = kPageWidth;
    bReady = true;
    return true;
}

void SkillSyntChooseLayer::onEnter() {
    SkillScreenLayer::onEnter();
    // sortTool must run before showToolList, which walks m_order. Without a cached list the panel
    // opens with no cells and update fills it later.
    if (pApp->skillList) {
        sortTool();
        showToolList();
    } else {
        requestItems(1, kZWait);
    }
    opened();
}

void SkillSyntChooseLayer::opened() {
    engine::Node* owner = getParent();
    // The owner may have put its shield up already; then no second one is added, and the delayed
    // call below removes whichever is there. The delay equals the scaling time, so the shield
    // stays until the panel has its full width.
    if (owner && !owner->getChildByTag(kTagShield)) {
        if (LoadingLayer* shield = LoadingLayer::create()) owner->addChild(shield, kZWait, kTagShield);
    }
    setScaleX(0);
    runAction(engine::ScaleTo::create(kOpenSeconds, 1, 1));
    pScrollView->setVisible(true);
    pScrollView->setContentOffset(Vec2(0, 0));
    runAction(engine::Sequence::create(engine::Delay::create(kOpenSeconds), engine::Call::create([this] {
        if (engine::Node* parent = getParent()) parent->removeChildByTag(kTagShield, true);
    })));
}

void SkillSyntChooseLayer::update(float) {
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kRequestItems});
    if (!reply) return;
    pApp->cleanSkillList();
    if (!storeItems(reply, pApp->skillList)) return;
    sortTool();
    showToolList();
}

// Highest item id first; equal ids keep their list order.
void SkillSyntChooseLayer::sortTool() {
    m_order.clear();
    const MSG_TOOLINFO_LIST* list = pApp->skillList.get();
    if (!list) return;
    for (size_t i = 0; i < list->arrTool.size(); ++i) m_order.push_back(int(i));
    std::stable_sort(m_order.begin(), m_order.end(),
                     [list](int a, int b) { return list->arrTool[size_t(a)].toolId > list->arrTool[size_t(b)].toolId; });
}

void SkillSyntChooseLayer::showToolList() {
    removeChildByTag(kTagPage, true);
    engine::Node* container = pScrollView->getContainer();
    container->removeAllChildren();
    m_cellEntry.clear();
    iListed = 0;
    iHighlighted = -1;
    std::fill(std::begin(arrSlotCell), std::end(arrSlotCell), -1);
    const MSG_TOOLINFO_LIST* list = pApp->skillList.get();
    const int entries = list ? int(list->arrTool.size()) : 0;
    // Rounds up and keeps at least one page: 13 entries give (13 + 11) / 12 = 2, and none give 0,
    // raised to 1. Empty frames are laid out for whole pages, so each entry listed below finds
    // one.
    iPageNum = std::max(1, (entries + kPerPage - 1) / kPerPage);
    iCurPage = 0;
    pScrollView->setContentSize(engine::Size(float(kPageWidth * iPageNum), kHeight));
    for (int i = 0; i < iPageNum * kPerPage; ++i) {
        engine::Sprite* frame = engine::Sprite::create("toolkuang.png");
        if (!frame) frame = engine::Sprite::create();
        // Cell 16 is the fifth of the second page: column 16 % 3 = 1, row (16 % 12) / 3 = 1, so x
        // = 102 + 310 + 55 = 467 and y = 350 - 100 = 250.
        frame->setPosition(float(102 * (i % 3) + kPageWidth * (i / kPerPage) + 55), float(350 - 100 * ((i % kPerPage) / 3)));
        container->addChild(frame, 0, kFirstCellTag + i);
    }
    for (int index : m_order) {
        const MSG_TOOLINFO_RESPONSE& t = list->arrTool[size_t(index)];
        // Entries with no stock take no cell, so cell numbers and positions in m_order can drift
        // apart; m_cellEntry keeps the link.
        if (t.toolNum == 0) continue;
        const int cell = iListed++;
        m_cellEntry.push_back(index);
        engine::Node* frame = container->getChildByTag(kFirstCellTag + cell);
        const engine::Size size = frame->getContentSize();
        const ToolInfo tool = PlayerAttributeUtils::getToolInfoById(int(t.toolId));
        if (engine::Sprite* icon = itemIcon(tool, "1.png")) {
            icon->setPosition(size.width / 2, size.height / 2);
            frame->addChild(icon, 1, index);
        }
        int held = 0;
        // When the panel reopens, cards may still be in the owner's slots. Each such slot is tied
        // to the cell of its item and taken off the shown count: with 3 in stock and two slots
        // holding the card, the cell shows 1.
        for (int s = 0; s < ToolChooseDelegate::kSlots; ++s) {
            if (pMaterial && pMaterial->arrToolId[s] == int(t.toolId) && arrSlotCell[s] == -1) {
                arrSlotCell[s] = cell;
                ++held;
            }
        }
        addCount(frame, int(t.toolNum) - held, kTagCount);
    }
    if (iPageNum > 1) {
        if (engine::TextLabel* page = engine::TextLabel::create("", "Arial-BoldMT", 30)) {
            page->setPosition(50, 20);
            addChild(page, 2, kTagPage);
        }
        chgScrollPoint();
    }
}

void SkillSyntChooseLayer::chgScrollPoint() {
    if (auto* page = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagPage)))
        page->setString(textformat::formatted("(%d/", iCurPage + 1) + textformat::formatted("%d)", iPageNum));
}

bool SkillSyntChooseLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    ptTouchBegan = touch->getLocation();
    ptOffsetBegan = pScrollView->getContentOffset();
    return true;
}

void SkillSyntChooseLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    adjustScrollView();
    const Vec2 at = touch->getLocation();
    // Only the horizontal distance decides between a tap and a page drag. The bounds test below
    // keeps touches outside the visible page from reaching cells scrolled out of view.
    if (std::fabs(at.x - ptTouchBegan.x) >= kTapDistance) return;
    const Vec2 local = pScrollView->convertToNodeSpace(at);
    const engine::Size view = pScrollView->getViewSize();
    if (local.x < 0 || local.y < 0 || local.x > view.width || local.y > view.height) return;
    checkTouchSprite(at);
}

engine::Node* SkillSyntChooseLayer::cellNode(int cell) const {
    return pScrollView->getContainer()->getChildByTag(kFirstCellTag + cell);
}

// The label's text is itself the record of what is left: chgToolInfo and cancelChooseShow rewrite
// it, and the cached list keeps the full stock.
int SkillSyntChooseLayer::countOf(int cell) const {
    engine::Node* frame = cell >= 0 && cell < iListed ? cellNode(cell) : nullptr;
    auto* label = frame ? dynamic_cast<engine::TextLabel*>(frame->getChildByTag(kTagCount)) : nullptr;
    return label ? std::atoi(label->getString().c_str()) : -1;
}

int SkillSyntChooseLayer::itemOf(int cell) const {
    const MSG_TOOLINFO_LIST* list = pApp->skillList.get();
    if (!list || cell < 0 || cell >= int(m_cellEntry.size())) return -1;
    const size_t index = size_t(m_cellEntry[size_t(cell)]);
    return index < list->arrTool.size() ? int(list->arrTool[index].toolId) : -1;
}

void SkillSyntChooseLayer::toast(const char* text) {
    engine::Node* owner = getParent() ? getParent() : this;
    if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_TOAST)) owner->addChild(dialog, kZToast);
}

// bReady is false from an accepted tap until chgToolInfo ends, so a second tap during the
// animation is ignored. The refusals come before the old highlight is removed, so a refused tap
// leaves the cells as they were.
void SkillSyntChooseLayer::doTouchSprite(engine::Node* node) {
    const int cell = node->getTag() - kFirstCellTag;
    if (!bReady || !pMaterial || cell < 0 || cell >= iListed) return;
    if (pMaterial->iChoseNum >= ToolChooseDelegate::kSlots) {
        toast("最多选择3张技能卡!");
        return;
    }
    if (countOf(cell) < 1) {
        toast("技能卡数量不足!");
        return;
    }
    const int quality = PlayerAttributeUtils::getToolInfoById(itemOf(cell)).quality;
    for (int id : pMaterial->arrToolId) {
        if (id != -1 && PlayerAttributeUtils::getToolInfoById(id).quality != quality) {
            toast("只能选择相同品质的技能卡!");
            return;
        }
    }
    if (iHighlighted >= 0) {
        if (engine::Node* previous = cellNode(iHighlighted)) previous->removeChildByTag(kTagSelection, true);
    }
    bReady = false;
    engine::Node* icon = nullptr;
    // The icon is found by its tag, a list index of 0 or more; the count label's -2 and the
    // selection mark are passed over.
    for (engine::Node* child : node->getChildren()) {
        if (child->getTag() >= 0 && child->getTag() != kTagSelection) {
            icon = child;
            break;
        }
    }
    auto take = engine::Call::create([this, cell] { chgToolInfo(cell); });
    if (icon) {
        icon->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.7f), engine::ScaleTo::create(0.1f, 1.0f),
                                                 take));
    } else {
        runAction(take);
    }
}

// Checks the slots and the count again because it runs after the animation. Each way out sets
// bReady again, or the panel would ignore later taps.
void SkillSyntChooseLayer::chgToolInfo(int cell) {
    engine::Node* frame = cellNode(cell);
    const int count = countOf(cell);
    if (!frame || !pMaterial || pMaterial->iChoseNum >= ToolChooseDelegate::kSlots || count <= 0) {
        toast(count <= 0 ? "技能卡数量不足!" : "最多选择3张技能卡!");
        bReady = true;
        return;
    }
    if (auto* label = dynamic_cast<engine::TextLabel*>(frame->getChildByTag(kTagCount)))
        label->setString(textformat::formatted("%d", count - 1));
    int slot = 0;
    while (slot < ToolChooseDelegate::kSlots && pMaterial->arrToolId[slot] != -1) ++slot;
    if (slot == ToolChooseDelegate::kSlots) {
        bReady = true;
        return;
    }
    arrSlotCell[slot] = cell;
    const engine::Size size = frame->getContentSize();
    // The position goes over in world coordinates, since the owner converts it to its own space to
    // start the icon's flight from this cell.
    pMaterial->setOneChoseShow(slot, itemOf(cell), frame->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    if (engine::Sprite* selection = engine::Sprite::create("bg_rightitem_chose.png")) {
        selection->setPosition(size.width / 2, size.height / 2);
        frame->addChild(selection, 3, kTagSelection);
    }
    iHighlighted = cell;
    bReady = true;
}

// Slot numbers count from 1 here: n = 2 reads arrSlotCell[1]. The entry is reset to -1 first, so a
// repeated call for the same slot adds nothing.
void SkillSyntChooseLayer::cancelChooseShow(int n) {
    if (n < 1 || n > ToolChooseDelegate::kSlots) return;
    const int cell = arrSlotCell[n - 1];
    arrSlotCell[n - 1] = -1;
    engine::Node* frame = cell >= 0 ? cellNode(cell) : nullptr;
    auto* label = frame ? dynamic_cast<engine::TextLabel*>(frame->getChildByTag(kTagCount)) : nullptr;
    if (label) label->setString(textformat::formatted("%d", countOf(cell) + 1));
}
