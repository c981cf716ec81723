/*
 * Runs the item tab from the cached list to the server's answer. The action button reaches doMenu,
 * which sends a use request, asks first or opens another panel, by the type in m_selected;
 * handleReply then reads the answer by that same type. The list itself belongs to GameApp,
 * iSelIndex points into it, and spend lowers the selected entry before doResetList is called. A
 * failed validation sets iErrorCode, and from then on closeDialog leaves for the hub instead of
 * staying in the bag.
 */
#include "bag/EquipLayer.h"

#include "app/GameApp.h"
#include "bag/BagPicture.h"
#include "bag/ChangeNameLayer.h"
#include "bag/SaleLayer.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "public/cards/ModelCard.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/cards/SkillDetailLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/Sprite.h"

namespace {

// Item types by what the item tab does with them.
constexpr int kTypeSkillCard = 2;
constexpr int kTypeRandomBox = 6;
constexpr int kTypeWildPlayerPieces = 7;
constexpr int kTypeTrainerBag = 9;
constexpr int kTypeItemBox = 10;
constexpr int kTypeCombinable = 12;
constexpr int kTypeRename = 16;
constexpr int kTypeWildTrainerPieces = 17;
constexpr int kTypePlayerPieces = 19;

// One number serves three places that must agree: the stack size doMenu demands, the count
// closeDialog sends and the count combined takes off.
constexpr int kPiecesPerCard = 100;
constexpr int kTrainerLevel = 40;
constexpr int kWildcardModel = 10001;
// An item box's result: the item won times this, plus the count.
constexpr int kItemBoxScale = 10000;
// Item box prizes with an id from here on belong to the fragment list, not to this one.
constexpr int kFirstFragmentId = 20000;
// This and kPlayersFull are reply codes, not card counts.
constexpr int kTrainersFull = 255;
constexpr int kPlayersFull = 6;

bool isPieces(int type) {
    return type == kTypeWildPlayerPieces || type == kTypeWildTrainerPieces || type == kTypePlayerPieces;
}

}  // namespace

EquipLayer* EquipLayer::create() { return engine::createAutoreleased<EquipLayer>(); }

// Null stands for no app as well as for nothing cached, so callers test the result before they use
// it.
MSG_TOOLINFO_LIST* EquipLayer::cachedList() const { return pApp ? pApp->propsList.get() : nullptr; }
void EquipLayer::storeList(std::unique_ptr<MSG_TOOLINFO_LIST> list) { pApp->propsList = std::move(list); }
void EquipLayer::dropList() { pApp->cleanPropsList(); }
void EquipLayer::sendFetch() { sendListRequest(0); }

// Without a cached list the old arrOrder stays as it was.
void EquipLayer::sortEquip() {
    if (const MSG_TOOLINFO_LIST* list = cachedList()) arrOrder = itemOrder(*list);
}

// The flag makes no difference here: the order is worked out again on each call, as nothing of it
// is kept in the record.
void EquipLayer::orderList(bool) { sortEquip(); }

engine::Node* EquipLayer::cellPicture(const MSG_TOOLINFO_RESPONSE& entry, const ToolInfo&) {
    return engine::Sprite::create(BagPicture::itemFile(int(entry.toolId)));
}

int EquipLayer::cellAfterRedraw() { return reselectItemCell(); }

void EquipLayer::addTopBar() {
    if (getParent()) GameUtil::createTopInfo(getParent(), true, true, false, false);
}

// The use flag wins over the price: a usable item gets the use button even if it could be sold.
// With neither, the button left by the previous selection has to go, or it would act on this item.
void EquipLayer::showPanel(const MSG_TOOLINFO_RESPONSE&, const ToolInfo& info) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setPicture(engine::Sprite::create(BagPicture::fileOr(info.sImg, BagPicture::kFallbackItem)),
               engine::Vec2(win.width / 2 - 370, 430));
    if (info.isUse == 1) {
        const bool combine = isPieces(info.type) || info.type == kTypeCombinable;
        addButton(kTagAction, combine ? "合成" : "使用", false);
    } else if (info.price >= 1) {
        addButton(kTagAction, "出售", false);
    } else if (engine::Menu* menu = buttonMenu()) {
        menu->removeChildByTag(kTagAction, true);
    }
}

// The type comes from m_selected while id and count come from the cached entry, so both must
// describe the same item.
void EquipLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || button->getTag() != kTagAction) return;
    const MSG_TOOLINFO_RESPONSE* entry = entryAt(iSelIndex);
    if (!entry) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    switch (m_selected.type) {
    case kTypeRandomBox:
    case kTypeItemBox:
        // Set before the request goes out, because the answer may drop the list and fetch it
        // again.
        iReselectId = int(entry->toolId);
        openToolBox();
        return;
    case kTypeWildPlayerPieces:
    case kTypeWildTrainerPieces:
    case kTypePlayerPieces:
        // A stack of 99 gets the notice and a stack of 100 the question. One confirmation makes
        // one card, so 250 pieces leave 150.
        if (entry->toolNum >= kPiecesPerCard) {
            if (CCDialog* ask = CCDialog::creatWithModel("是否合成百搭卡?", CCDialog::DIALOG_SHOWMODE_CONFIRM)) {
                ask->pDelegate = this;
                addChild(ask, kZDialog, kTagCombineDialog);
            }
        } else {
            showNotice("道具数量不足", CCDialog::DIALOG_SHOWMODE_WARN);
        }
        return;
    case kTypeTrainerBag:
        if (pApp->getLv() >= kTrainerLevel) {
            openTrainerBag();
        } else {
            showNotice("教练功能40级开放", CCDialog::DIALOG_SHOWMODE_WARN);
        }
        return;
    case kTypeRename:
        if (ChangeNameLayer* rename = ChangeNameLayer::create()) {
            rename->setPosition(win.width, 0);
            addChild(rename, kZDialog, kTagPanel);
        }
        return;
    default:
        // The dialog gets the entry's index in the cached list, not its row on screen, and reads
        // the entry from there itself.
        if (SaleLayer* sale = SaleLayer::createWithChoseIndex(iSelIndex, SaleLayer::kModeItems)) {
            // It starts one screen width to the right, and its own onEnter slides it in.
            sale->setPosition(win.width, 0);
            sale->pDelegate = this;
            addChild(sale, kZDialog, kTagPanel);
        }
        return;
    }
}

void EquipLayer::openToolBox() {
    if (const MSG_TOOLINFO_RESPONSE* entry = entryAt(iSelIndex)) sendUse(int(entry->toolId), 1);
}

void EquipLayer::openTrainerBag() { openToolBox(); }

// The error test comes first because any button of any dialog must lead out once iErrorCode is
// set. The item list is dropped on the way, so it is fetched afresh next time.
void EquipLayer::closeDialog(int button, int source) {
    if (iErrorCode != 0) {
        pApp->cleanPropsList();
        if (engine::Scene* hub = JumpLayer::scene(JumpTable::kHomeHub)) engine::Director::getInstance()->replaceScene(hub);
        return;
    }
    if (button != 0 || source != kTagCombineDialog) return;
    // The entry is looked up again at the moment of the answer, so a list dropped in the meantime
    // sends nothing.
    if (const MSG_TOOLINFO_RESPONSE* entry = entryAt(iSelIndex)) sendUse(int(entry->toolId), kPiecesPerCard);
}

// Changes the cached record only; the server has already taken the items. An index of -1 or one
// past the list changes nothing.
void EquipLayer::spend(int count) {
    MSG_TOOLINFO_LIST* list = cachedList();
    if (!list || iSelIndex < 0 || size_t(iSelIndex) >= list->arrTool.size()) return;
    uint16_t& held = list->arrTool[size_t(iSelIndex)].toolNum;
    // The comparison comes before the subtraction because the count is unsigned: 3 held minus 100
    // would wrap to a huge number, and here it becomes 0.
    held = count >= held ? 0 : uint16_t(held - count);
}

void EquipLayer::showCard(const MSG_CARDINFO_RESPONSE& card, int z) {
    if (PlayerCardDetailListLayerNew* detail = PlayerCardDetailListLayerNew::createWithList(&card, false, false)) {
        addChild(detail, z);
        GameUtil::showGetCardEff(detail);
    }
}

// A result of 0 means failure for boxes and trainer bags but success for piece stacks, so the
// selected type has to be known before the number is read. Titles are handed on after a refusal
// too.
void EquipLayer::handleReply(std::unique_ptr<MSG_HEAD> reply) {
    auto* use = dynamic_cast<MSG_USETOOLVALIDATE_RESPONSE*>(reply.get());
    if (!use) return;
    const int result = int(use->iResult);
    switch (m_selected.type) {
    case kTypeRandomBox: usedBox(result, false); break;
    case kTypeItemBox: usedBox(result, true); break;
    case kTypeWildPlayerPieces:
    case kTypeWildTrainerPieces:
    case kTypePlayerPieces: combined(result); break;
    case kTypeTrainerBag: openedTrainerBag(result); break;
    default: break;
    }
    showTitles(use->sText);
}

// A non-zero result names the prize. For an item box 200010003 splits into item 20001 and count 3;
// for a random box the whole result is the id and the count stays 0.
void EquipLayer::usedBox(int result, bool itemBox) {
    if (result == 0) {
        iErrorCode = 2;
        showError("使用物品错误");
        return;
    }
    MSG_TOOLINFO_RESPONSE won;
    won.toolId = uint32_t(itemBox ? result / kItemBoxScale : result);
    won.toolNum = uint16_t(itemBox ? result % kItemBoxScale : 0);
    // What the box gave lands in another list: that one is fetched again
    // when the bag next shows it, this one keeps its lowered count.
    const bool otherList = itemBox ? int(won.toolId) >= kFirstFragmentId
                                   : PlayerAttributeUtils::getToolInfoById(int(won.toolId)).type == kTypeSkillCard;
    // A prize for another list leaves this one valid but for the box used up, so lowering one
    // count is enough. Otherwise the prize belongs in this very list, which only a new fetch can
    // show.
    if (otherList) {
        if (itemBox) {
            pApp->cleanJokerList();
        } else {
            pApp->cleanSkillList();
        }
        spend(1);
        doResetList();
    } else {
        // The old cells go before the list they were drawn from is dropped.
        if (pScrollView) pScrollView->getContainer()->removeAllChildren();
        pApp->cleanPropsList();
        fetchList();
    }
    if (SkillDetailLayer* detail = SkillDetailLayer::createWithCard(won)) {
        engine::Node* owner = getParent() ? getParent() : this;
        owner->addChild(detail, kZPopup);
        GameUtil::showGetCardEff(detail);
    }
}

// The two codes for full card stores are tested before the general error, since they leave
// iErrorCode at 0 and the player can stay in the bag, make room and try again.
void EquipLayer::combined(int result) {
    if (result == kTrainersFull) {
        showNotice("教练卡数量超过200,请及时清理。", CCDialog::DIALOG_SHOWMODE_WARN);
        return;
    }
    if (result == kPlayersFull) {
        showNotice("球员卡库数量已满,请及时清理。", CCDialog::DIALOG_SHOWMODE_WARN);
        return;
    }
    if (result != 0) {
        iErrorCode = result;
        const char* text = result == 1   ? "验证失败:没有对应的物品"
                           : result == 2 ? "验证失败:物品不能使用"
                           : result == 3 ? "使用出错。"
                           : result == 4 ? "数量跟需求不一致"
                                         : nullptr;
        showError(text ? std::string(text) : textformat::formatted("数据验证错误%d", result));
        return;
    }
    // The card is built from m_selected before doResetList runs, since a reset may change the
    // selection.
    const int id = m_selected.toolId;
    MSG_CARDINFO_RESPONSE card;
    switch (m_selected.type) {
    // Only the low byte of the shifted id is kept as the card's quality: an id of 140 would give
    // 257, and 257 & 0xFF is 1.
    case kTypeWildPlayerPieces: card = ModelCard::create(kWildcardModel, (id + 117) & 0xFF); break;
    case kTypeWildTrainerPieces:
        card = ModelCard::create(kWildcardModel, (id - 79) & 0xFF);
        // Trainer cards carry iModel 1, here and in openedTrainerBag.
        card.iModel = 1;
        break;
    default: card = ModelCard::create(m_selected.effects, m_selected.quality); break;
    }
    // Only the cache that the new card belongs to is dropped, so the next screen that needs it
    // fetches the card as well.
    if (m_selected.type == kTypeWildTrainerPieces) {
        pApp->cleanTrainerCard();
    } else {
        pApp->cleanCardList();
    }
    spend(kPiecesPerCard);
    doResetList();
    showCard(card, kZPopup);
}

// A result that is neither 0 nor the full code carries the trainer won.
void EquipLayer::openedTrainerBag(int result) {
    if (result == kTrainersFull) {
        showNotice("教练卡数量超过200,请及时清理。", CCDialog::DIALOG_SHOWMODE_WARN);
        return;
    }
    if (result == 0) {
        iErrorCode = 1;
        showError("验证失败:没有对应的物品");
        return;
    }
    // The model id sits in the low 16 bits: 0x2000A gives 10.
    MSG_CARDINFO_RESPONSE card =
        ModelCard::create(result & 0xFFFF, PlayerAttributeUtils::getTrainerQualityByModelId(result) + 1);
    card.iModel = 1;
    spend(1);
    pApp->cleanTrainerCard();
    doResetList();
    showCard(card, kZPopup);
}
