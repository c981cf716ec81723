/*
 * Shows the player's cards as a paged wall drawn from the card list that GameApp keeps, and lets
 * some of them be sold or locked. showCard sorts list indices into order, isListed filters them
 * and buildPage puts the shown page into the scroll view. Selling and locking both start in
 * doMenu, go through the chooser and come back in doChoseExp, which leads to a request. update
 * polls for the replies and handleReply acts on them, including the saved lineup's, which goes on
 * to the frame. Card views, tags and order all refer to the current list, so the views are removed
 * before that list is replaced.
 */
#include "team/CardStoreLayer.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "app/GameApp.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "modes/ModeRequests.h"
#include "more/MoreSceneFrame.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/MSG_BASE.h"
#include "net/records/RawRecords.h"
#include "node/Scene.h"
#include "public/cards/CardViewSupport.h"
#include "public/cards/CardWall.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/PlayerExpLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "team/LineupPollingUi.h"
#include "team/TeamCache.h"
#include "team/WarehouseFrame.h"
#include "widgets/ScrollView.h"

using engine::Rgb;
using engine::Vec2;
using namespace cardview;

namespace {

constexpr int kSortChooserMode = 3;
constexpr int kZDetail = 1;
constexpr int kZChooser = 10;
constexpr int kZDialog = 4;
constexpr int kZToast = 5;
constexpr float kMarkScale = 0.5f;
const Rgb kCaptionColour(203, 217, 255);
// What the sale confirm asks about: blue or better, past level 30, grade A or better.
constexpr int kBlue = 2;
// Compared with a strict greater-than, so a level 30 card raises no warning and a level 31 card
// does.
constexpr int kHighLevel = 30;
constexpr int kGradeA = 2;

// Indexed by the result code of the sale reply, so the order of the texts must follow the codes.
// Index 0 is never looked up, because sellResultText asks for a result above 0.
const char* const kSellRefusals[] = {
    "",
    "验证失败:没有此球员卡",
    "验证失败:出售球员中有主力替补",
    "验证失败:锁定的球员不能出售",
    "验证失败:捐献给球会的球员不能出售",
    "验证失败:集训阵容中球员不能出售",
    "不能出售生涯球员",
    "不能出售生涯阵容中的球员",
};
// Indexed by the result code of the lineup save reply in the same way, with codes 1 to 4 in use.
const char* const kSaveRefusals[] = {
    "",
    "验证失败:阵容有空位",
    "验证失败:工资总和超过工资帽",
    "验证失败:阵容位置不匹配",
    "验证失败:有相同球员",
};
constexpr int kSellRefusalCount = int(sizeof kSellRefusals / sizeof kSellRefusals[0]);
constexpr int kSaveRefusalCount = int(sizeof kSaveRefusals / sizeof kSaveRefusals[0]);

// Gives the first sort key: 0 for positions 1 to 5, 1 for 6 to 14 and 2 for everything else,
// including 0.
int groupOf(int position) {
    if (position >= 1 && position <= 5) return 0;
    if (position >= 6 && position <= 14) return 1;
    return 2;
}

// Splits 6 to 14, which groupOf keeps together, into two different marks. Positions outside 1 to
// 14 give null, and addCard then draws no mark.
const char* markOf(int position) {
    if (position >= 1 && position <= 5) return "mainforce_tag.png";
    if (position >= 6 && position <= 10) return "bench_tag.png";
    if (position >= 11 && position <= 14) return "street_tag.png";
    return nullptr;
}

}  // namespace

CardStoreLayer* CardStoreLayer::create(WarehouseFrame* frame) { return engine::createAutoreleased<CardStoreLayer>(frame); }

MSG_CARDINFO_LIST* CardStoreLayer::cardList() const { return GameApp::getInstance()->allCardList.get(); }

std::string CardStoreLayer::sellResultText(int result) {
    // Codes 1 to 7 have a text of their own. 0, negative codes and anything from 8 up fall through
    // to the generic text, so 8 reads "数据验证错误8".
    if (result > 0 && result < kSellRefusalCount) return kSellRefusals[result];
    return fmt("数据验证错误%d", result);
}

std::string CardStoreLayer::saveResultText(int result) {
    if (result > 0 && result < kSaveRefusalCount) return kSaveRefusals[result];
    return fmt("数据验证错误%d", result);
}

// Goes through all chosen cards first and then picks one warning, in the order colour, level,
// grade. A sale with a level 31 card and another card of colour 3 therefore only mentions the
// colour. Indices without a card are skipped.
std::string CardStoreLayer::sellConfirmText(const MSG_CARDINFO_LIST& list, const std::vector<int>& chosen) {
    bool colour = false, level = false, grade = false;
    for (int index : chosen) {
        const MSG_CARDINFO_RESPONSE* c = list.getCard(index);
        if (!c) continue;
        colour = colour || c->color > kBlue;
        level = level || c->iLevel > kHighLevel;
        grade = grade || PlayerAttributeUtils::getQualityByModleId(c->modelId) > kGradeA;
    }
    if (colour) return "将有蓝色以上的球星卡被出售,是否继续?";
    if (level) return "将有超过三十级的球星卡被出售,是否继续?";
    if (grade) return "将有档次A以上的球星卡被出售,是否继续?";
    return "确定要售出这些球员";
}

bool CardStoreLayer::init(WarehouseFrame* owner) {
    if (!engine::Layer::init()) return false;
    frame = owner;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;
    engine::Menu* menu = addListPanel(this, kTagMenu, 43);
    auto button = [&](const char* image, int tag, const Vec2& at, const char* caption) {
        return MyMenuItem::addToMenu(menu, image, this, MENU_HANDLER(CardStoreLayer::doMenu), tag, at, caption);
    };
    button("btn_yellow.png", kTagSell, Vec2(w / 2 + 314, h / 2 - 271), "出售");
    if (MyMenuItem* lock = button("btn_yellow.png", kTagLock, Vec2(w / 2 - 314, h / 2 - 271), "加锁")) lock->setScaleX(-1);
    button("sort_btn_show.png", kTagSort, GameUtil::getPointByMid(800, 460), "排序:默认");
    if (engine::TextLabel* caption = addLabel(this, "卡牌数", "Arial-BoldMT", 24, GameUtil::getPointByMid(100, 460), kCaptionColour))
        caption->setAnchorPoint(Vec2(0, 0.5f));

    makePagedView(this, kPageWidth, CardWall::kHeight, GameUtil::getPointByMid(80, 80), kTagScroll);
    iFlagNum = kFlagCount;
    return true;
}

// ---- Entering, leaving, touches ----

void CardStoreLayer::onEnter() {
    // Registered before the scroll view inside, so that it is served after
    // it and its snap has the last word on a drag's end.
    MoreSceneFrame::takeTouches(this, false);
    Layer::onEnter();
    scheduleUpdate();
    // The layer can be entered more than once. Touches and the update are set up each time, while
    // the list is requested or built only on the first entry.
    if (entered) return;
    entered = true;
    if (!cardList()) {
        getCardList();
    } else if (!TeamCache::askTrainingListIfMissing(this)) {
        showCard();
    }
}

void CardStoreLayer::onExit() {
    // Undoes the scheduling of onEnter, so replies are polled only while the layer is on stage.
    unscheduleUpdate();
    setTouchEnabled(false);
    Layer::onExit();
}

bool CardStoreLayer::isCovered() const { return getChildByTag(kTagChooser) || CardListLayer::isCovered(); }

void CardStoreLayer::doTouchSprite(engine::Node* cell) {
    MSG_CARDINFO_LIST* list = cardList();
    // Reverses the tag given in addCard: the cell's tag minus kTagCard is the card's index in the
    // list.
    const MSG_CARDINFO_RESPONSE* card = list && cell ? list->getCard(cell->getTag() - kTagCard) : nullptr;
    if (!card) return;
    if (PlayerCardDetailListLayerNew* detail =
            PlayerCardDetailListLayerNew::createWithListOther(card, true, false, -1, -1, -1, 1))
        addChild(detail, kZDetail);
}

// ---- Requests ----

void CardStoreLayer::getCardList() {
    // A loading layer that is already up is found by its tag and kept, so repeated requests do not
    // stack several of them.
    if (!getChildByTag(LoadingLayer::kTag)) addChild(LoadingLayer::createLoading(), ModeRequests::kZWait, LoadingLayer::kTag);
    SocketClient::sendInfoById(kRequestCards);
}

void CardStoreLayer::sell() {
    MSG_CARDINFO_LIST* list = cardList();
    if (!list) return;
    std::unique_ptr<CCMutableData> request = ModeRequests::start(kRequestSell);
    // The ids are gathered before anything is written because the count goes first. Indices that
    // no longer give a card are left out, which keeps the count equal to the ids that follow.
    std::vector<uint32_t> ids;
    for (int index : chosenIndices()) {
        if (const MSG_CARDINFO_RESPONSE* c = list->getCard(index)) ids.push_back(c->cardId);
    }
    // The body is a 2-byte count and then 4 bytes per card id, so three cards take 2 + 3 * 4 = 14
    // bytes.
    request->addBytes(unsigned(ids.size()), 2);
    for (uint32_t id : ids) request->addBytes(id, 4);
    ModeRequests::send(this, std::move(request));
}

void CardStoreLayer::doLockCard() {
    MSG_CARDINFO_LIST* list = cardList();
    if (!list) return;
    // Kept in a member because the reply handler draws the lock marks from this set once the
    // server has accepted it. The request carries the whole chosen set, not just the changes
    // against lockedBefore.
    sentLock = chosenCardsOf(*list);
    std::unique_ptr<CCMutableData> request = ModeRequests::start(kRequestLock);
    request->addBytes(unsigned(sentLock.size()), 2);
    for (int index : sentLock) request->addBytes(list->getCard(index)->cardId, 4);
    ModeRequests::send(this, std::move(request));
}

// ---- The list ----

bool CardStoreLayer::isListed(const MSG_CARDINFO_RESPONSE& c) {
    const MSG_ROLEINFO_RESPONSE* role = GameApp::getInstance()->roleInfo.get();
    // Career cards are left out while the role's iCareerModel is 1, whatever the filter says.
    // Without role info they stay in.
    if (c.bCareerCard > 0 && role && role->iCareerModel == 1) return false;
    // With iSortIndex at 0 the filter is off and the card passes without a look at its grade,
    // colour or model.
    return iSortIndex == 0 ||
           getIsSortPlayer(0, PlayerAttributeUtils::getQualityByModleId(c.modelId), c.color, c.modelId);
}

std::vector<int> CardStoreLayer::listedIndices() {
    std::vector<int> listed;
    MSG_CARDINFO_LIST* list = cardList();
    // Walks order rather than the list itself, so the filtered result keeps the sorting done in
    // showCard. A missing list gives an empty result.
    for (int index : order) {
        if (const MSG_CARDINFO_RESPONSE* c = list ? list->getCard(index) : nullptr; c && isListed(*c)) listed.push_back(index);
    }
    return listed;
}

void CardStoreLayer::showCard() {
    MSG_CARDINFO_LIST* list = cardList();
    if (!list) return;
    const int n = int(list->arrCard.size());
    // The sums are worked out once per card up front, since the comparator below builds its keys
    // again for each comparison.
    std::vector<int> attributeSum(size_t(n), 0);
    order.clear();
    for (int i = 0; i < n; ++i) {
        const MSG_CARDINFO_RESPONSE& c = list->arrCard[size_t(i)];
        const PlayerAttribute a = PlayerAttributeUtils::getAttributeUtils(c.modelId, c.color, c.iLevel, c.iStrengthenNum);
        attributeSum[size_t(i)] = a.iAttack + a.iDefence + a.iAssist;
        // order holds indices into arrCard, not card ids, so it has to be rebuilt whenever the
        // list is replaced.
        order.push_back(i);
    }
    // Starters, then bench and camp, then the rest; within each the career
    // card, then colour, attribute sum and model, each the higher first.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        auto key = [&](int i) {
            const MSG_CARDINFO_RESPONSE& c = list->arrCard[size_t(i)];
            // The comparison puts greater tuples first, so the group is negated: starters give 0,
            // bench and camp -1, the rest -2. Cards equal in all five parts keep their order from
            // the list, as the sort is stable.
            return std::make_tuple(-groupOf(c.bUsed), c.bCareerCard > 0 ? 1 : 0, int(c.color), attributeSum[size_t(i)],
                                   int(c.modelId));
        };
        return key(a) > key(b);
    });
    sortList();
}

void CardStoreLayer::removeCards() {
    pScrollView->getContainer()->removeAllChildren();
    // buildPage returns early when the page is already built. Resetting this to -1 makes it fill
    // the emptied container again even if the page number is unchanged.
    builtPage = -1;
}

// The order of the calls matters. buildPage reads the shown page, so the rewind comes before it,
// and it sets the page count, so showPageCount comes after it.
void CardStoreLayer::sortList() {
    removeCards();
    rewindList();
    buildPage();
    showPageCount(this);
}

// Shows the number of listed cards against the limit for the role's VIP level, taken as 0 without
// role info. The number is the filtered one, so it drops while a filter is on. The label is made
// on the first call and only gets a new text afterwards.
void CardStoreLayer::updateCountLabel(int listed) {
    const MSG_ROLEINFO_RESPONSE* role = GameApp::getInstance()->roleInfo.get();
    const std::string text = fmt("%d/%d", listed, GameUtil::getCardMaxNumByVip(role ? role->iVip : 0));
    if (auto* label = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagCount))) {
        label->setString(text);
    } else if (engine::TextLabel* made = addLabel(this, text, "Arial-BoldMT", 24, GameUtil::getPointByMid(180, 460))) {
        made->setTag(kTagCount);
    }
}

// index is the card's place in the list and goes into the tag; k is its place on the wall and only
// decides the position. The two differ as soon as the list is sorted or filtered.
void CardStoreLayer::addCard(int index, int k) {
    MSG_CARDINFO_LIST* list = cardList();
    const MSG_CARDINFO_RESPONSE* c = list ? list->getCard(index) : nullptr;
    if (!c) return;
    PlayerCardItem* view = PlayerCardItem::createWithInfo(c, PlayerCardItem::PLAYERITEM_MODEL_CARDMID);
    if (!view) return;
    view->setPosition(CardWall::placeOf(k));
    pScrollView->getContainer()->addChild(view, 1, kTagCard + index);
    const engine::Size s = view->getContentSize();
    if (const char* mark = markOf(c->bUsed)) {
        if (engine::Sprite* m = addSprite(view, mark, Vec2(s.width - 12, s.height - 12))) m->setScale(kMarkScale);
    }
    if (c->iDivisionUse != 0) {
        if (engine::Sprite* m = addSprite(view, "div_dungeon_give.png", Vec2(s.width - 12, 24))) m->setScale(kMarkScale);
    }
    // Must come after addChild, because markLock finds the view through its tag in the container.
    if (c->bLock == 1) markLock(index, true);
}

void CardStoreLayer::markLock(int index, bool locked) {
    CardWall::markLock(pScrollView->getContainer()->getChildByTag(kTagCard + index), locked, kTagLockMark);
}

void CardStoreLayer::buildPage() {
    const int page = shownPage();
    // Spares the work when the shown page has not changed. Code that changes which cards are
    // listed must go through removeCards first, or the wall stays as it was.
    if (page == builtPage) return;
    builtPage = page;
    engine::Node* content = pScrollView->getContainer();
    const std::vector<int> listed = listedIndices();
    CardWall::buildAround(content, listed, page, kTagCard, [this](int index, int k) { addCard(index, k); });
    iPageNum = pagesFor(int(listed.size()), kCardsPerPage);
    pageCount = iPageNum;
    // The content is one page width per page, so three pages make it 3 * 930 = 2790 wide if the
    // page width is 930.
    content->setContentSize(engine::Size(float(kPageWidth * pageCount), CardWall::kHeight));
    updateCountLabel(int(listed.size()));
}

// ---- Sorting ----

void CardStoreLayer::doChoseSort(int index) {
    // The wall is rebuilt only if takeStage reports true; otherwise it stays as it is.
    if (takeStage(index, this, kTagMenu, kTagSort)) sortList();
}

void CardStoreLayer::doChoseSortArr() {
    // Stores whether a filter is now in force, which isListed reads. The wall is rebuilt in both
    // cases, so clearing the filter brings the hidden cards back.
    iSortIndex = takeFilter(this, kTagMenu, kTagSort) ? 1 : 0;
    sortList();
}

// ---- Buttons and the chooser ----

void CardStoreLayer::openChooser(int mode) {
    const int showTurn = mode == PlayerExpLayer::kModeSale ? 1 : 0;
    if (!PlayerExpLayer::openFor(this, this, cardList(), mode, showTurn, kZChooser, kTagChooser)) return;
    // Set only once the chooser is really open. doChoseExp serves both choosers and tells a sale
    // from a lock by this value.
    pendingChooser = mode == PlayerExpLayer::kModeSale ? kTagSell : kTagLock;
}

void CardStoreLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // Buttons do nothing while a chooser is up, so a second one cannot be opened over it and
    // pendingChooser keeps matching the open one.
    if (!button || getChildByTag(kTagChooser)) return;
    MSG_CARDINFO_LIST* list = cardList();
    if (!list) {
        // Without a card list there is nothing to choose from, so the press asks for the list
        // instead and the player has to press again.
        getCardList();
        return;
    }
    switch (button->getTag()) {
    case kTagSort:
        openSortChooser(this, iSortIndex, kSortChooserMode);
        return;
    case kTagSell:
        // A sale starts with nothing chosen, whereas the lock chooser below starts from the cards
        // locked now.
        iChosenNum = 0;
        openChooser(PlayerExpLayer::kModeSale);
        return;
    case kTagLock:
        // The starting set is kept so that doChoseExp can see whether the player changed anything.
        lockedBefore = chooseLocked(*list);
        openChooser(PlayerExpLayer::kModeLock);
        return;
    default:
        return;
    }
}

void CardStoreLayer::doChoseExp() {
    // Read and cleared before any early return, so that a chooser's result is handled once.
    const int which = pendingChooser;
    pendingChooser = 0;
    MSG_CARDINFO_LIST* list = cardList();
    if (!list) return;
    if (which == kTagSell) {
        // Confirming an empty choice ends here, with neither a dialog nor a request.
        if (iChosenNum <= 0) return;
        if (CCDialog* dialog = CCDialog::creatWithModel(sellConfirmText(*list, chosenIndices()), CCDialog::DIALOG_SHOWMODE_CONFIRM)) {
            dialog->pDelegate = this;
            addChild(dialog, kZDialog, kTagSellConfirm);
        }
        return;
    }
    if (which != kTagLock) return;
    // An unchanged set sends nothing. A set emptied by the player still counts as a change, which
    // is how the last lock is taken off.
    if (chosenSetDiffers(lockedBefore)) doLockCard();
}

void CardStoreLayer::closeDialog(int button, int tag) {
    // Checked before the tag, because a recorded refusal takes precedence over the sale confirm.
    // Whichever button closes the dialog, the cached card and lineup lists are dropped and the
    // player goes back to the hub.
    if (warehouseError != 0) {
        GameApp* app = GameApp::getInstance();
        app->cleanCardList();
        app->cleanLineList();
        backToHub();
        return;
    }
    if (tag != kTagSellConfirm) return;
    // Button 0 confirms the sale; any other button clears the choice.
    if (button == 0) {
        sell();
    } else {
        iChosenNum = 0;
    }
}

void CardStoreLayer::backToHub() {
    if (engine::Scene* hub = JumpLayer::scene(JumpTable::kHomeHub)) engine::Director::getInstance()->replaceScene(hub);
}

// Recording the result is what makes closeDialog leave for the hub. The layer passes itself as the
// delegate so that it hears of the closing.
void CardStoreLayer::refuse(const std::string& text, int result) {
    warehouseError = result;
    ModeRequests::message(this, text, kZDialog, this);
}

// ---- Replies ----

void CardStoreLayer::update(float) {
    // Takes at most one reply per frame, and only for the requests named here. A new request needs
    // its id in this list as well as a case in handleReply.
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(
        this, {kRequestCards, kRequestTraining, kRequestSell, kRequestLock, kRequestSave, kRequestLineList},
        LineupPollingUi::shared());
    if (reply) handleReply(std::move(reply));
}

void CardStoreLayer::handleReply(std::unique_ptr<MSG_HEAD> reply) {
    GameApp* app = GameApp::getInstance();
    switch (reply->getMsId()) {
    case kRequestCards:
        // The card views and the editor's dictionaries point into the old list.
        removeCards();
        if (frame) frame->dropEditor();
        // The wall is built at once only if the training list is not being requested. If it is,
        // the next case builds the wall when that reply has come.
        if (TeamCache::takeCardList(reply) && !TeamCache::askTrainingListIfMissing(this)) showCard();
        return;
    case kRequestTraining:
        if (TeamCache::takeTrainingList(reply)) showCard();
        return;
    case kRequestSell: {
        auto* result = dynamic_cast<MSG_CARDSELL_RESPONSE*>(reply.get());
        if (!result) return;
        if (result->iResult == kSold) {
            // The reply carries the new balance, not the proceeds, so it replaces the old amount.
            if (app->roleInfo) app->roleInfo->iMoney = int32_t(result->iMoney);
            // The views go before the list they were built from is cleaned. The new list is then
            // requested, and its reply fills the wall again.
            removeCards();
            app->cleanCardList();
            if (frame) frame->dropEditor();
            iChosenNum = 0;
            getCardList();
            ModeRequests::showTitles(this, result->sText);
        } else if (result->iResult == kSellInCareerTraining) {
            // Only a toast: warehouseError stays untouched, so the player remains on the wall,
            // unlike with the refusals below.
            ModeRequests::toast(this, "不能出售生涯特训中的球员。", kZToast);
        } else {
            refuse(sellResultText(result->iResult), result->iResult);
        }
        return;
    }
    case kRequestLock: {
        MSG_CARDINFO_LIST* list = cardList();
        if (ModeRequests::shortResult(*reply) != 0 || !list) {
            // No delegate is given, so closing this message does not reach closeDialog and the
            // player stays here.
            ModeRequests::message(this, "验证失败,没有此球员卡", kZDialog, nullptr);
            return;
        }
        ModeRequests::toast(this, "锁定成功!", kZToast);
        // The marks follow the set that was sent, since only a result code is read from the reply.
        CardWall::showLockSet(*list, sentLock, pScrollView->getContainer(), kTagCard, kTagLockMark);
        return;
    }
    case kRequestSave: {
        auto* result = dynamic_cast<MSG_VALIDATEWITHTITLE_RESPONSE*>(reply.get());
        if (!result) return;
        if (result->ival != 0) {
            // A refused save leads back to the hub once its message is closed, just as a refused
            // sale does.
            refuse(saveResultText(result->ival), result->ival);
            return;
        }
        // The frame takes over the lineup only after the server has accepted it, with result 0.
        if (frame) frame->takeSavedLineup();
        ModeRequests::showTitles(this, result->sText);
        return;
    }
    case kRequestLineList:
        if (TeamCache::takeLineList(reply)) backToHub();
        return;
    default:
        return;
    }
}
