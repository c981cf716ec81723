/*
 * Shows the shared career card list as a paged, filterable grid and sends sale and lock requests
 * for cards chosen in a picker. Entering draws the list GameApp already holds or asks the server
 * for it, and update polls for replies, which onReply routes by record type. showCard sorts list
 * positions into order, visibleIndices reads that backwards through the filter, and buildPage
 * makes the cells around the current page. Cells, order and the picker's choices all refer to
 * cards by position in the shared list, so replacing the list means rebuilding them.
 */
#include "career/CareerCardBagLayer.h"

#include <algorithm>
#include <tuple>

#include "app/GameApp.h"
#include "base/Log.h"
#include "career/CareerCardBagOwner.h"
#include "director/Director.h"
#include "game/results/TitleGetLayer.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/RawRecords.h"
#include "public/cards/CardViewSupport.h"
#include "public/cards/CardWall.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/PlayerExpLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/AlwaysPollingUi.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TouchPriorities.h"
#include "widgets/ScrollView.h"

using engine::Rgb;
using engine::Vec2;
using namespace cardview;

namespace {

constexpr int kCellFace = PlayerCardItem::PLAYERITEM_MODEL_CARDMID;
constexpr int kSortChooserMode = 3;
constexpr int kZWait = 3;
constexpr int kZConfirm = 4;
constexpr int kZDialog = 5;
constexpr int kZPicker = 10;
constexpr int kZDetail = 1;
constexpr int kZLockIcon = 0;
const Rgb kCaptionColour(203, 217, 255);

// The sale's refusals 1-7; 8 is a toast, 9 and above the general text.
const char* const kSaleRefusals[] = {
    "验证失败:没有此球员卡",
    "验证失败:出售球员中有主力替补",
    "验证失败:锁定的球员不能出售",
    "验证失败:捐献给球会的球员不能出售",
    "验证失败:集训阵容中球员不能出售",
    "不能出售生涯球员",
    "不能出售生涯阵容中的球员",
};
constexpr int kTrainingRefusal = 8;

// Gives the first sort key. The grid reads the sorted order from its end, so the highest group
// shows first: bUsed 3 gives 2 and leads, bUsed 7 gives 1 and follows, and bUsed 0 gives 0 and
// comes last.
int groupOf(const MSG_CARDINFO_RESPONSE& c) {
    if (c.bUsed == 0) return 0;
    return c.bUsed > 5 ? 1 : 2;
}

}  // namespace

CareerCardBagLayer* CareerCardBagLayer::create() { return engine::createAutoreleased<CareerCardBagLayer>(); }

// The tests run in a fixed order and the first hit decides the text, so a card of colour 3 and
// level 40 brings the colour warning, not the level one. An empty choice falls through to the
// plain question.
std::string CareerCardBagLayer::saleWarning(const std::vector<const MSG_CARDINFO_RESPONSE*>& chosen) {
    // cardAt returns null for a position outside the list, and such entries can reach this vector,
    // so they are skipped before the test reads them.
    auto any = [&chosen](auto test) { return std::any_of(chosen.begin(), chosen.end(), [&test](const MSG_CARDINFO_RESPONSE* c) { return c && test(*c); }); };
    if (any([](const MSG_CARDINFO_RESPONSE& c) { return c.color > 2; })) return "将有蓝色以上的球星卡被出售,是否继续?";
    if (any([](const MSG_CARDINFO_RESPONSE& c) { return c.iLevel > 30; })) return "将有超过三十级的球星卡被出售,是否继续?";
    if (any([](const MSG_CARDINFO_RESPONSE& c) { return PlayerAttributeUtils::getQualityByModleId(c.modelId) > 2; }))
        return "将有档次A以上的球星卡被出售,是否继续?";
    return "确定要售出这些球员";
}

bool CareerCardBagLayer::init() {
    if (!engine::Layer::init()) return false;
    app = GameApp::getInstance();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;
    engine::Menu* menu = addListPanel(this, kTagMenu);
    const engine::MenuHandler handler = MENU_HANDLER(CareerCardBagLayer::doMenu);
    MyMenuItem::addToMenu(menu, "btn_yellow.png", this, handler, kTagSell, Vec2(w / 2 + 314, h / 2 - 271), "出售", 0);
    // Built by hand rather than through addToMenu, because the same yellow image has to be
    // mirrored for the left side of the panel.
    if (MyMenuItem* lock = MyMenuItem::createWithFileName("btn_yellow.png", this, handler)) {
        lock->setPosition(w / 2 - 314, h / 2 - 271);
        if (auto* image = dynamic_cast<engine::Sprite*>(lock->getNormalImage())) image->setFlipX(true);
        lock->addString("加锁", -25.f);
        menu->addChild(lock, 0, kTagLock);
    }
    MyMenuItem::addToMenu(menu, "sort_btn_show.png", this, handler, kTagSort, GameUtil::getPointByMid(800, 460), "排序:默认");
    makePagedView(this, kPageWidth, CardWall::kHeight, GameUtil::getPointByMid(80, 80), kTagScroll);
    if (engine::TextLabel* caption = addLabel(this, "卡牌数", "Arial-BoldMT", 24, GameUtil::getPointByMid(100, 460), kCaptionColour))
        caption->setAnchorPoint(Vec2(0, 0.5f));
    iFlagNum = kFlagCount;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    // Touches this layer takes still travel on to listeners registered behind it.
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

// With no list loaded the count is 0, which makes cardAt return null for every index; callers lean
// on that instead of testing the list themselves.
int CareerCardBagLayer::cardCount() const {
    return app->allCareerCardList ? int(app->allCareerCardList->arrCard.size()) : 0;
}

// The pointer goes into the list's own storage, so it must not be kept past a sale or a reply that
// replaces the list.
MSG_CARDINFO_RESPONSE* CareerCardBagLayer::cardAt(int index) const {
    return index >= 0 && index < cardCount() ? &app->allCareerCardList->arrCard[size_t(index)] : nullptr;
}

// Works only while this layer is a direct child of the frame. Under another parent the cast gives
// null, so callers test the result.
CareerCardBagOwner* CareerCardBagLayer::frame() const { return dynamic_cast<CareerCardBagOwner*>(getParent()); }

// ---- The list ----

void CareerCardBagLayer::onEnter() {
    engine::Layer::onEnter();
    setTouchEnabled(true);
    scheduleUpdate();
    if (!app->allCareerCardList) {
        getCardList();
    } else {
        showCard();
    }
}

void CareerCardBagLayer::onExit() {
    setTouchEnabled(false);
    unscheduleUpdate();
    engine::Layer::onExit();
}

void CareerCardBagLayer::getCardList() {
    // The tag test keeps repeated calls from stacking loading layers; the request itself goes out
    // on every call.
    if (!getChildByTag(LoadingLayer::kTag)) addChild(LoadingLayer::create(), kZWait, LoadingLayer::kTag);
    SocketClient::sendInfoById(kRequestCareerCards);
}

// Builds one key per card and sorts positions, leaving the shared list itself unmoved. Keys
// compare from left to right: a group 2 card of colour 1 outranks a group 0 card of colour 4,
// since colour only counts once the group and the career flag are equal.
void CareerCardBagLayer::showCard() {
    const int n = cardCount();
    using Key = std::tuple<int, int, int, int, int>;
    std::vector<Key> keys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const MSG_CARDINFO_RESPONSE& c = *cardAt(i);
        const PlayerAttribute a = PlayerAttributeUtils::getAttributeUtils(c.modelId, c.color, c.iLevel, c.iStrengthenNum);
        keys[size_t(i)] = Key(groupOf(c), c.bCareerCard > 0 ? 1 : 0, c.color, a.iAttack + a.iDefence + a.iAssist, c.modelId);
    }
    // Ascending and stable, as the adjacent-pair passes leave it; the grid
    // reads it from its end.
    order.resize(size_t(n));
    // Starting from the list's own order gives the stable sort its tie rule: cards with equal keys
    // keep list order here, and so appear reversed on screen.
    for (int i = 0; i < n; ++i) order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    sortList();
}

std::vector<int> CareerCardBagLayer::visibleIndices() {
    std::vector<int> shown;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const MSG_CARDINFO_RESPONSE* c = cardAt(*it);
        if (!c) continue;
        // An iSortIndex of 0 means no filter, and every card in order is shown.
        if (iSortIndex != 0 && !getIsSortPlayer(0, PlayerAttributeUtils::getQualityByModleId(c->modelId), c->color, c->modelId))
            continue;
        shown.push_back(*it);
    }
    return shown;
}

void CareerCardBagLayer::sortList() {
    pScrollView->getContainer()->removeAllChildren();
    // No page has number -1, so buildPage can't take its early return and fills the emptied
    // container even if the page number is unchanged.
    builtPage = -1;
    rewindList();
    buildPage();
    showPageCount(this);
}

void CareerCardBagLayer::addCell(int index, int place) {
    const MSG_CARDINFO_RESPONSE& c = *cardAt(index);
    PlayerCardItem* cell = PlayerCardItem::createWithInfo(&c, kCellFace);
    if (!cell) return;
    cell->setPosition(CardWall::placeOf(place));
    // The tag carries the list position: card 12 gets 10012, and doTouchSprite subtracts kTagCell
    // to find it again. Changing one side without the other opens the wrong card.
    pScrollView->getContainer()->addChild(cell, 1, kTagCell + index);
    const engine::Size size = cell->getContentSize();
    // The same range that groupOf puts in its top group, so the badged cards are the ones at the
    // front of the grid.
    if (c.bUsed >= 1 && c.bUsed <= 5) {
        if (engine::Sprite* badge = addSprite(cell, "mainforce_tag.png", Vec2(size.width / 2 - 42, size.height / 2 - 30)))
            badge->setScale(0.5f);
    }
    if (c.bLock == 1) CardWall::markLock(cell, true, kTagLockIcon, kZLockIcon);
}

void CareerCardBagLayer::buildPage() {
    if (!pScrollView) return;
    const int page = shownPage();
    // Makes repeated calls for the same page cheap. Code that changes the cards or the filter must
    // reset builtPage first, as sortList does.
    if (page == builtPage) return;
    builtPage = page;
    engine::Node* content = pScrollView->getContainer();
    const std::vector<int> shown = visibleIndices();
    // The dropped cells' pictures stay cached.
    CardWall::buildAround(content, shown, page, kTagCell, [this](int index, int place) { addCell(index, place); }, false);
    auto* count = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagCount));
    // The label is made on the first build and only gets new text afterwards.
    if (!count) {
        count = addLabel(this, "", "Arial-BoldMT", 24, GameUtil::getPointByMid(180, 460), Rgb::WHITE, kTagCount);
        if (count) count->setAnchorPoint(Vec2(0, 0.5f));
    }
    const int vip = app->roleInfo ? app->roleInfo->iVip : 0;
    // The first number counts the cards that pass the filter, not all cards held; the second is
    // the limit for the VIP level, taken as 0 while there is no role info.
    if (count) count->setString(fmt("%d/%d", int(shown.size()), GameUtil::getCardMaxNumByVip(vip)));
    // Both the page number and the scroll width follow the filtered count: three pages make the
    // content three page widths wide. sortList calls showPageCount only after this has run.
    iPageNum = pagesFor(int(shown.size()), kCellsPerPage);
    content->setContentSize(engine::Size(float(kPageWidth * iPageNum), CardWall::kHeight));
}

// ---- Sorting, touches ----

void CareerCardBagLayer::doChoseSort(int index) {
    if (takeStage(index, this, kTagMenu, kTagSort)) sortList();
}

void CareerCardBagLayer::doChoseSortArr() {
    filterActive = takeFilter(this, kTagMenu, kTagSort);
    // visibleIndices looks at iSortIndex alone, so this is what switches the filter on or off; the
    // redraw has to come after it.
    iSortIndex = filterActive ? 1 : 0;
    sortList();
}

void CareerCardBagLayer::doTouchSprite(engine::Node* cell) {
    const MSG_CARDINFO_RESPONSE* card = cell ? cardAt(cell->getTag() - kTagCell) : nullptr;
    if (!card) return;
    if (PlayerCardDetailListLayerNew* detail = PlayerCardDetailListLayerNew::createInCareer(card, false)) addChild(detail, kZDetail);
}

bool CareerCardBagLayer::isCovered() const { return getChildByTag(kTagPicker) || CardListLayer::isCovered(); }

// ---- Sale and lock ----

void CareerCardBagLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    // Without a list there is nothing to sell, lock or filter, so any button press asks for the
    // list again instead.
    if (!app->allCareerCardList) {
        getCardList();
        return;
    }
    switch (item->getTag()) {
    case kTagSell: openPicker(kPickerSale); break;
    case kTagLock: openPicker(kPickerLock); break;
    case kTagSort: openSortChooser(this, iSortIndex, kSortChooserMode); break;
    default: break;
    }
}

// Clears the previous choice before the picker opens, since sale and lock share the same choice
// fields. For a lock, the cards already locked are chosen in advance and remembered in
// lockedAtOpen, so doChoseExp can tell whether anything changed.
void CareerCardBagLayer::openPicker(int kind) {
    MSG_CARDINFO_LIST* list = app->allCareerCardList.get();
    iChosenNum = 0;
    lockedAtOpen.clear();
    if (kind == kPickerLock && list) lockedAtOpen = chooseLocked(*list);
    const int mode = kind == kPickerSale ? PlayerExpLayer::kModeCareerSale : PlayerExpLayer::kModeCareerLock;
    if (!PlayerExpLayer::openFor(this, this, list, mode, 1, kZPicker, kTagPicker)) return;
    // Set only once the picker has opened. doChoseExp and closeDialog read it later to know which
    // action the choice belongs to.
    pickerKind = kind;
}

// Requests name cards by cardId, since list positions mean something only on this side. Positions
// that no longer resolve are left out.
std::vector<uint32_t> CareerCardBagLayer::chosenIds() const {
    std::vector<uint32_t> ids;
    for (int index : chosenIndices()) {
        if (const MSG_CARDINFO_RESPONSE* c = cardAt(index)) ids.push_back(c->cardId);
    }
    return ids;
}

// Handles the picker's result for both actions. A sale with nothing chosen is ignored, and
// otherwise only the question is put up here; the request goes out from closeDialog. A lock is
// sent straight away, but only when the choice differs from the one at opening.
void CareerCardBagLayer::doChoseExp() {
    if (pickerKind == kPickerSale) {
        if (iChosenNum == 0) return;
        std::vector<const MSG_CARDINFO_RESPONSE*> chosen;
        for (int index : chosenIndices()) chosen.push_back(cardAt(index));
        if (CCDialog* confirm = CCDialog::creatWithModel(saleWarning(chosen), CCDialog::DIALOG_SHOWMODE_CONFIRM)) {
            confirm->pDelegate = this;
            addChild(confirm, kZConfirm);
        }
        return;
    }
    if (pickerKind != kPickerLock) return;
    // The sizes are compared first because std::equal takes its length from lockedAtOpen alone.
    // With 3 and 7 locked at opening, choosing 3, 7 and 9 fails the size test, and choosing 3 and
    // 8 fails the element test; both are sent.
    const bool unchanged = iChosenNum == int(lockedAtOpen.size()) &&
                           std::equal(lockedAtOpen.begin(), lockedAtOpen.end(), arrChosenIndex);
    if (!unchanged) doLockCard();
}

void CareerCardBagLayer::doLockCard() {
    addChild(LoadingLayer::create(), kZWait, LoadingLayer::kTag);
    std::unique_ptr<CCMutableData> request = SocketClient::keyedRequest(kRequestLock);
    // Sends the whole chosen set, not the difference: if 3 was locked and 7 is added, both ids go
    // out at 4 bytes each. Unlocking every card sends a request with no ids.
    for (uint32_t id : chosenIds()) request->addBytes(id, 4);
    SocketClient::sendWithLength(std::move(request));
}

void CareerCardBagLayer::closeDialog(int button, int) {
    // Must be tested before pickerKind, which still says sale after a refused sale. Otherwise
    // closing the refusal message with button 0 would send the same sale again.
    if (iSaleError != 0) {
        iSaleError = 0;
        app->cleanCareerCardList();
        JumpTable::replaceWith(JumpTable::kCareerHome);
        return;
    }
    if (pickerKind != kPickerSale) return;
    // Button 0 confirms. Any other button drops the choice by zeroing its count.
    if (button == 0) {
        addChild(LoadingLayer::create(), kZWait, LoadingLayer::kTag);
        std::unique_ptr<CCMutableData> request = SocketClient::keyedRequest(kRequestSell);
        for (uint32_t id : chosenIds()) request->addBytes(id, 4);
        SocketClient::sendWithLength(std::move(request));
    } else {
        iChosenNum = 0;
    }
}

// ---- Replies ----

void CareerCardBagLayer::update(float) {
    std::unique_ptr<MSG_HEAD> reply =
        ReplyPoller::poll(this, {kRequestCareerCards, kRequestSell, kRequestLock}, AlwaysPollingUi::shared());
    if (reply) onReply(std::move(reply));
}

void CareerCardBagLayer::onReply(std::unique_ptr<MSG_HEAD> reply) {
    if (auto* list = dynamic_cast<MSG_CARDINFO_LIST*>(reply.get())) {
        // Ownership passes from reply to GameApp. Without the release, reply would delete the
        // record at the end of this method while the app still held it.
        reply.release();
        app->cleanCareerCardList();
        app->allCareerCardList.reset(list);
        showCard();
    } else if (auto* sold = dynamic_cast<MSG_CARDSELL_RESPONSE*>(reply.get())) {
        onSold(sold->iResult, sold->iMoney, sold->sText);
    } else if (auto* locked = dynamic_cast<MSG_VALIDATE_RESPONSE*>(reply.get())) {
        onLocked(locked->getValidate());
    }
}

// On success the gold received is the new balance, so it replaces iMoney rather than being added.
// Order and cells are emptied at once because their positions belong to the list being dropped;
// the reply to getCardList fills them again through showCard.
void CareerCardBagLayer::onSold(int result, uint32_t gold, const std::string& titles) {
    if (result == 0) {
        if (app->roleInfo) app->roleInfo->iMoney = int32_t(gold);
        app->cleanCareerCardList();
        iChosenNum = 0;
        order.clear();
        pScrollView->getContainer()->removeAllChildren();
        getCardList();
        if (CareerCardBagOwner* owner = frame()) owner->chgTopInfo();
        if (titles.size() > 2) {
            if (TitleGetLayer* title = TitleGetLayer::createWithID(titles)) addChild(title, TitleGetLayer::kZOrder);
        }
        return;
    }
    // This refusal leaves iSaleError at 0 and shows a toast, so the player stays on the grid. The
    // other refusals store their code, and closing their message leaves for the career hub.
    if (result == kTrainingRefusal) {
        toast("不能出售生涯特训中的球员。");
        return;
    }
    iSaleError = result;
    const int known = int(sizeof kSaleRefusals / sizeof kSaleRefusals[0]);
    // Codes start at 1 and the table at 0: code 7 reads entry 6, while 9 or a negative code gets
    // the general text with its number.
    message(result >= 1 && result <= known ? kSaleRefusals[result - 1] : fmt("数据验证错误%d", result));
}

// Success doesn't fetch the list again. The lock marks are set from the current choice, so the
// choice must still be the one doLockCard sent when the reply arrives.
void CareerCardBagLayer::onLocked(int result) {
    if (result != 0) {
        if (CCDialog* dialog = CCDialog::creatWithModel("验证失败,没有此球员卡", CCDialog::DIALOG_SHOWMODE_WARN))
            addChild(dialog, kZDialog);
        return;
    }
    toast("锁定成功!");
    if (app->allCareerCardList)
        CardWall::showLockSet(*app->allCareerCardList, chosenIndices(), pScrollView->getContainer(), kTagCell, kTagLockIcon,
                              kZLockIcon);
}

void CareerCardBagLayer::toast(const std::string& text) {
    if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_TOAST)) addChild(dialog, kZDialog);
}

void CareerCardBagLayer::message(const std::string& text) {
    if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_WARN)) {
        // The delegate is what brings the closing back to closeDialog, where the stored sale error
        // is handled; toasts are shown without one.
        dialog->pDelegate = this;
        addChild(dialog, kZDialog);
    }
}
