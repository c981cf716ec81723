/*
 * Runs the fragment tab: it orders the fragments, shows the chosen one and turns enough pieces
 * into a player card. The sort order is kept in the list record as indexes into arrTool, so the
 * entries stay in place and iSelIndex remains valid for both this class and the sale dialog.
 * doMenu asks before combining, closeDialog sends the request on a yes, and handleReply lowers the
 * count and shows the card. An unexpected result sets iErrorCode, after which closing a dialog
 * leads to the hub.
 */
#include "bag/JokerLayer.h"

#include <algorithm>

#include "app/GameApp.h"
#include "bag/BagPicture.h"
#include "bag/SaleLayer.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "public/cards/ModelCard.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/Sprite.h"

namespace {
// A reply code, not a number of cards.
constexpr int kPlayersFull = 6;
}  // namespace

JokerLayer* JokerLayer::create() { return engine::createAutoreleased<JokerLayer>(); }

bool JokerLayer::init() {
    if (!BagListTab::init()) return false;
    // The first redraw always selects the first cell.
    iSelCell = -1;
    return true;
}

MSG_TOOLINFO_LIST* JokerLayer::cachedList() const { return pApp ? pApp->jokerList.get() : nullptr; }
void JokerLayer::storeList(std::unique_ptr<MSG_TOOLINFO_LIST> list) { pApp->jokerList = std::move(list); }
void JokerLayer::dropList() { pApp->cleanJokerList(); }
// The argument picks the fragment list; the item tab sends 0 in its place.
void JokerLayer::sendFetch() { sendListRequest(2); }

// Sorts indexes, not entries, because other code finds an entry by its position in arrTool.
void JokerLayer::sortJoker() {
    MSG_TOOLINFO_LIST* list = cachedList();
    if (!list) return;
    const size_t n = list->arrTool.size();
    std::vector<int> quality(n);
    // Qualities are looked up once per entry beforehand, so the comparison doesn't search the tool
    // table again and again.
    for (size_t i = 0; i < n; ++i) quality[i] = PlayerAttributeUtils::getToolInfoById(int(list->arrTool[i].toolId)).quality;
    list->arrSortIndex.resize(n);
    for (size_t i = 0; i < n; ++i) list->arrSortIndex[i] = int32_t(i);
    // Qualities 3, 5, 5 with ids 20009, 20001, 20004 give the order 2, 1, 0: the two fives come
    // first, the higher id ahead.
    std::stable_sort(list->arrSortIndex.begin(), list->arrSortIndex.end(), [&](int32_t a, int32_t b) {
        if (quality[size_t(a)] != quality[size_t(b)]) return quality[size_t(a)] > quality[size_t(b)];
        return list->arrTool[size_t(a)].toolId > list->arrTool[size_t(b)].toolId;
    });
    list->bSorted = 1;
}

// A sort index whose length differs from the list is rebuilt even if marked as sorted, since it
// can't match the entries any more.
void JokerLayer::orderList(bool) {
    MSG_TOOLINFO_LIST* list = cachedList();
    if (!list) return;
    // The order lives in the record, so it holds across tab changes.
    if (list->bSorted == 0 || list->arrSortIndex.size() != list->arrTool.size()) sortJoker();
    arrOrder.assign(list->arrSortIndex.begin(), list->arrSortIndex.end());
}

engine::Node* JokerLayer::cellPicture(const MSG_TOOLINFO_RESPONSE&, const ToolInfo& info) {
    return BagPicture::fragmentCard(info);
}

// The first cell is chosen after each redraw, whatever was selected before; -1 means there is
// nothing to select.
int JokerLayer::cellAfterRedraw() { return iShowNum > 0 ? 0 : -1; }

// The mark is a child of this layer, not of the picture, so it has to be taken away separately.
void JokerLayer::nothingShown() {
    BagListTab::nothingShown();
    removeChildByTag(BagPicture::kTagFragmentMark, true);
}

void JokerLayer::selectionChanged() {
    // The next screen that needs cards fetches them again.
    pApp->cleanCardList();
}

void JokerLayer::showPanel(const MSG_TOOLINFO_RESPONSE&, const ToolInfo& info) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 at(win.width / 2 - 370, 430);
    engine::Node* card = BagPicture::fragmentCard(info);
    // The panel shows the mark beside the card, not inside it.
    if (card) card->removeChildByTag(BagPicture::kTagFragmentMark, true);
    setPicture(card, at);
    // The mark of the previous selection goes first, or a new one would pile up on it with each
    // tap.
    removeChildByTag(BagPicture::kTagFragmentMark, true);
    if (engine::Sprite* mark = engine::Sprite::create(BagPicture::kFragmentMark)) {
        mark->setAnchorPoint(engine::Vec2(0, 0.5f));
        mark->setPosition(at);
        addChild(mark, 2, BagPicture::kTagFragmentMark);
    }
    engine::Menu* menu = buttonMenu();
    // Removed up front because only the usable case below adds it back; a button left over would
    // offer a sale by mistake.
    if (menu) menu->removeChildByTag(kTagSecondAction, true);
    // A usable fragment shows both buttons, an item that only has a price shows the sale on the
    // main button, and one with neither loses that button too.
    if (info.isUse == 1) {
        addButton(kTagAction, BagPicture::isFragmentType(info.type) ? "合成" : "使用", false);
        addButton(kTagSecondAction, "出售", true);
    } else if (info.price >= 1) {
        addButton(kTagAction, "出售", false);
    } else if (menu) {
        menu->removeChildByTag(kTagAction, true);
    }
}

// The second button goes straight to the sale dialog. The first gets there as well, unless the
// item is a usable fragment, which is combined instead.
void JokerLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    const MSG_TOOLINFO_RESPONSE* entry = entryAt(iSelIndex);
    if (!button || !entry) return;
    const bool sellOnly = button->getTag() == kTagSecondAction;
    if (!sellOnly && button->getTag() != kTagAction) return;
    if (!sellOnly && m_selected.isUse == 1 && BagPicture::isFragmentType(m_selected.type)) {
        // The number needed belongs to the item: with useNums 30, 29 pieces bring the toast and 30
        // the question.
        if (int(entry->toolNum) < m_selected.useNums) {
            showNotice("道具数量不足!", CCDialog::DIALOG_SHOWMODE_TOAST);
        } else if (CCDialog* ask = CCDialog::creatWithModel("是否合成球员卡?", CCDialog::DIALOG_SHOWMODE_CONFIRM)) {
            ask->pDelegate = this;
            addChild(ask, kZDialog, kTagCombineDialog);
        }
        return;
    }
    if (SaleLayer* sale = SaleLayer::createWithChoseIndex(iSelIndex, SaleLayer::kModeFragments)) {
        sale->setPosition(engine::Director::getInstance()->getWinSize().width, 0);
        sale->pDelegate = this;
        addChild(sale, kZDialog, kTagPanel);
    }
}

// A recorded error takes precedence over the question's answer, so any button then leaves the bag.
// Otherwise only button 0 of the combine question sends anything.
void JokerLayer::closeDialog(int button, int source) {
    if (iErrorCode != 0) {
        pApp->cleanPropsList();
        if (engine::Scene* hub = JumpLayer::scene(JumpTable::kHomeHub)) engine::Director::getInstance()->replaceScene(hub);
        return;
    }
    if (button != 0 || source != kTagCombineDialog) return;
    if (const MSG_TOOLINFO_RESPONSE* entry = entryAt(iSelIndex)) sendUse(int(entry->toolId), m_selected.useNums);
}

// Here 0 is success. The card is built from m_selected before doResetList, since a reset may
// select another fragment.
void JokerLayer::handleReply(std::unique_ptr<MSG_HEAD> reply) {
    auto* use = dynamic_cast<MSG_USETOOLVALIDATE_RESPONSE*>(reply.get());
    if (!use) return;
    const int result = int(use->iResult);
    if (result == 0) {
        MSG_CARDINFO_RESPONSE card = ModelCard::create(m_selected.effects, m_selected.quality);
        if (MSG_TOOLINFO_LIST* list = cachedList()) {
            // The selection can be -1, so the index is checked before the size_t conversion is
            // relied on.
            if (iSelIndex >= 0 && size_t(iSelIndex) < list->arrTool.size()) {
                uint16_t& held = list->arrTool[size_t(iSelIndex)].toolNum;
                // Taking 30 from 20 held gives 0 rather than wrapping the unsigned count.
                held = m_selected.useNums >= held ? 0 : uint16_t(held - m_selected.useNums);
            }
        }
        // The new card isn't in the cached card list, so that list is dropped and fetched again
        // when needed.
        pApp->cleanCardList();
        doResetList();
        if (PlayerCardDetailListLayerNew* detail = PlayerCardDetailListLayerNew::createWithList(&card, false, false)) {
            addChild(detail, kZDialog);
            GameUtil::showGetCardEff(detail);
        }
    } else if (result == kPlayersFull) {
        // iErrorCode stays untouched, so the player remains on the tab after closing the notice.
        showNotice("球员卡库数量已满,请及时清理。", CCDialog::DIALOG_SHOWMODE_WARN);
    } else {
        iErrorCode = result;
        const char* text = result == 1 ? "验证失败:没有对应的物品" : result == 2 ? "验证失败:物品不能使用" : nullptr;
        showError(text ? std::string(text) : textformat::formatted("数据验证错误%d", result));
    }
    showTitles(use->sText);
}
