/*
 * Shows the player's trainers as a paged wall of cards and lets them be inspected, filtered, sold
 * and locked. The cached list is sorted into m_order, filtered by listedIndices() and built page
 * by page as the wall scrolls. Selling and locking both go through a picker whose choice returns
 * to doChoseExp(), where iPendingAction tells which of the two was meant. Replies arrive in
 * onReply(), which redraws the wall. Card views point into the trainer list, so the wall is
 * emptied before that list is replaced or dropped.
 */
#include "trainer/TrainerStoreLayer.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "app/GameApp.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/RawRecords.h"
#include "player/DevelopmentHub.h"
#include "public/cards/CardViewSupport.h"
#include "public/cards/CardWall.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/PlayerExpLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/CCSortLayer.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "sprite/Sprite.h"
#include "widgets/ScrollView.h"

using engine::Rgb;
using engine::Vec2;

namespace {

constexpr int kZDetail = 1;
// Higher than the menu and captions, which sit at 2.
constexpr int kZChooser = 10;
constexpr int kZWait = 3;
constexpr int kZPageCount = 2;
constexpr float kMarkScale = 0.5f;
constexpr int kWildcard = 10001;
const Rgb kCaptionColour(203, 217, 255);

// Free trainers, then assistants, then the head coach: the wall reads the
// order from its end.
int useGroup(int used) { return used == 0 ? 0 : used == 1 ? 2 : 1; }

}  // namespace

// The order of the texts matters, since showRefusal() gets this table together with the server's
// result code.
const std::vector<const char*>& TrainerStoreLayer::errorTable() {
    static const std::vector<const char*> table = {"验证失败:没有此球员卡", "验证失败:出售球员中有主力替补"};
    return table;
}

// A warning about the chosen cards takes the place of the plain question; the plain one is used
// when sacrificeWarning() returns nothing.
std::string TrainerStoreLayer::sellConfirmText(const MSG_CARDINFO_LIST* list, const std::vector<int>& chosen) {
    const std::string warning = sacrificeWarning(list, chosen, "出售");
    return warning.empty() ? "确定要售出这些球员" : warning;
}

TrainerStoreLayer* TrainerStoreLayer::create() { return engine::createAutoreleased<TrainerStoreLayer>(); }

bool TrainerStoreLayer::init() {
    if (!DevelopmentTab::init()) return false;
    addPanelBackdrop(this);
    if (engine::Sprite* line = engine::Sprite::create("line.png")) {
        // A factor, not a width: an image one unit wide would come out 772 wide.
        line->setScaleX(772);
        line->setPosition(centre + Vec2(0, 103));
        addChild(line);
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 2, kTagMenu);
    auto button = [&](const char* image, int tag, const Vec2& at, const char* caption) {
        return MyMenuItem::addToMenu(menu, image, this, MENU_HANDLER(DevelopmentTab::doSlot), tag, at, caption);
    };
    button("btn_yellow.png", kTagSell, centre + Vec2(314, -271), "出售");
    if (MyMenuItem* lock = button("btn_yellow.png", kTagLock, centre + Vec2(-314, -271), "加锁")) lock->setScaleX(-1);
    button("sort_btn_show.png", kTagSort, GameUtil::getPointByMid(800, 460), "排序:默认");
    if (engine::TextLabel* caption = engine::TextLabel::create("卡牌数", "Arial-BoldMT", 24)) {
        caption->setAnchorPoint(Vec2(0, 0.5f));
        caption->setColor(kCaptionColour);
        caption->setPosition(GameUtil::getPointByMid(100, 460));
        addChild(caption, 2);
    }
    // Starts blank; updateCount() fills it through its tag each time a page is built.
    if (engine::TextLabel* count = engine::TextLabel::create("", "Arial-BoldMT", 24)) {
        count->setAnchorPoint(Vec2(0, 0.5f));
        count->setPosition(GameUtil::getPointByMid(180, 460));
        addChild(count, 2, kTagCount);
    }
    // Has to come before the first use of pScrollView, both on the next line and in showCard().
    makePagedView(this, kPageWidth, CardWall::kHeight, GameUtil::getPointByMid(80, 80), kTagWall);
    pScrollView->setBounceable(false);
    iFlagNum = kFlagCount;
    return true;
}

// A cached list is shown at once. Without one the list is requested, and the wall is filled when
// the reply reaches onReply().
void TrainerStoreLayer::onEnter() {
    DevelopmentTab::onEnter();
    if (list()) {
        showCard();
    } else {
        getCardList();
    }
}

void TrainerStoreLayer::onTouchEnded(engine::Touch* touch, engine::Event*) { endListTouch(touch->getLocation()); }

void TrainerStoreLayer::doTouchSprite(engine::Node* cell) {
    // A cell's tag is kTagCard plus the card's index in the trainer list, not its place on the
    // wall, so subtracting gives the right card under any sorting or filter.
    const MSG_CARDINFO_RESPONSE* card = list() && cell ? list()->getCard(cell->getTag() - kTagCard) : nullptr;
    if (!card) return;
    if (PlayerCardDetailListLayerNew* detail = PlayerCardDetailListLayerNew::createWithList(card, false, false))
        addChild(detail, kZDetail);
}

// ---- The wall ----

void TrainerStoreLayer::showCard() {
    MSG_TRAINER_LIST* trainers = list();
    if (!trainers) return;
    m_order.clear();
    for (int i = 0; i < int(trainers->arrCard.size()); ++i) m_order.push_back(i);
    // Keys sort ascending and compare from left to right, but the wall is read from the end, so
    // high values show first. Two free trainers alike in colour and quality, at levels 9 and 12,
    // sort as 9, 12 and appear as 12, 9. For the same reason a wildcard appears after the other
    // cards of its level.
    auto key = [trainers](int i) {
        const MSG_CARDINFO_RESPONSE& c = trainers->arrCard[size_t(i)];
        // At equal level a wildcard sorts before any other card, then the lower model.
        return std::make_tuple(useGroup(c.bUsed), int(c.color), PlayerAttributeUtils::getTrainerQualityByModelId(c.modelId),
                               int(c.iLevel), c.modelId == kWildcard ? 0 : 1, int(c.modelId));
    };
    // With bUsed 0, 1 and 2 at indices 0, 1 and 2, the groups are 0, 2 and 1, so m_order becomes
    // 0, 2, 1 and the wall shows 1, 2, 0. Full ties keep list order here and therefore show the
    // later index first.
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) { return key(a) < key(b); });
    sortList();
}

std::vector<int> TrainerStoreLayer::listedIndices() {
    std::vector<int> listed;
    MSG_TRAINER_LIST* trainers = list();
    if (!trainers) return listed;
    for (auto it = m_order.rbegin(); it != m_order.rend(); ++it) {
        // m_order is refilled in showCard(), not here, so an index for which the current list
        // gives no card is skipped.
        const MSG_CARDINFO_RESPONSE* c = trainers->getCard(*it);
        if (!c) continue;
        // At iSortIndex 0 the filter is not consulted and the whole list is shown.
        if (iSortIndex == 0 ||
            getIsSortPlayer(0, PlayerAttributeUtils::getTrainerQualityByModelId(c->modelId), c->color, c->modelId))
            listed.push_back(*it);
    }
    return listed;
}

void TrainerStoreLayer::emptyWall() {
    pScrollView->getContainer()->removeAllChildren();
    // No real page matches -1, so the next scrollViewDidScroll() rebuilds instead of returning
    // early.
    iShownPage = -1;
}

// The steps depend on their order: emptying resets the shown page, rewinding picks the page to
// build, and the scroll handler sets iPageNum before the page count is shown. The filter does not
// affect m_order, so a filter change needs this and not showCard().
void TrainerStoreLayer::sortList() {
    emptyWall();
    rewindList();
    scrollViewDidScroll(pScrollView);
    showPageCount(this, kZPageCount);
}

void TrainerStoreLayer::scrollViewDidScroll(engine::ScrollView*) {
    if (!pScrollView) return;
    const int page = shownPage();
    // Scrolling calls this repeatedly; the cards are rebuilt only when the page has changed.
    if (page == iShownPage) return;
    iShownPage = page;
    engine::Node* content = pScrollView->getContainer();
    const std::vector<int> listed = listedIndices();
    // The callback gets two numbers: index finds the card in the trainer list, k is its place on
    // the wall.
    CardWall::buildAround(content, listed, page, kTagCard, [this](int index, int k) { addCard(index, k); });
    iPageNum = pagesFor(int(listed.size()), kCardsPerPage);
    pScrollView->setContentSize(engine::Size(float(kPageWidth * iPageNum), CardWall::kHeight));
    updateCount(int(listed.size()));
}

// Counts the cards that pass the filter, not the whole list.
void TrainerStoreLayer::updateCount(int listed) { setLabel(kTagCount, cardview::fmt("%d", listed)); }

void TrainerStoreLayer::addCard(int index, int k) {
    const MSG_CARDINFO_RESPONSE* c = list() ? list()->getCard(index) : nullptr;
    if (!c) return;
    PlayerCardItem* view = PlayerCardItem::createWithInfo(c, kMiddleFace);
    if (!view) return;
    view->setPosition(CardWall::placeOf(k));
    pScrollView->getContainer()->addChild(view, 1, kTagCard + index);
    if (c->bUsed != 0) {
        if (engine::Sprite* mark = engine::Sprite::create(c->bUsed == 1 ? "mainforce_tag.png" : "other_tag.png")) {
            mark->setScale(kMarkScale);
            mark->setPosition(8, mark->getContentSize().height / 2 + 10);
            view->addChild(mark, 2);
        }
    }
    // markLock() finds the view by its tag, so the view must already be in the container.
    if (c->bLock == 1) markLock(index, true);
}

void TrainerStoreLayer::markLock(int index, bool locked) {
    CardWall::markLock(pScrollView->getContainer()->getChildByTag(kTagCard + index), locked, kTagLockMark);
}

void TrainerStoreLayer::chgScrollPoint() { updatePageCount(this); }

// ---- The filter ----

void TrainerStoreLayer::doChoseSort(int index) {
    if (takeStage(index, this, kTagMenu, kTagSort)) sortList();
}

void TrainerStoreLayer::doChoseSortArr() {
    // Reduced to on or off: 1 makes listedIndices() test each card, 0 lists them all.
    iSortIndex = takeFilter(this, kTagMenu, kTagSort) ? 1 : 0;
    sortList();
}

// ---- Selling and locking ----

void TrainerStoreLayer::openPicker(int mode) { PlayerExpLayer::openFor(this, this, list(), mode, 1, kZChooser, kTagPicker); }

void TrainerStoreLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    MSG_TRAINER_LIST* trainers = list();
    // Without a list the press only requests one; the player has to press again once it has
    // arrived.
    if (!trainers) {
        getCardList();
        return;
    }
    switch (button->getTag()) {
    case kTagSort:
        openSortChooser(this, iSortIndex, CCSortLayer::kModeQualityColour);
        return;
    case kTagSell:
        // Clears the count of an earlier choice, so that doChoseExp() does not ask about a sale
        // when nothing is picked.
        iChosenNum = 0;
        openPicker(PlayerExpLayer::kModeTrainerSale);
        iPendingAction = kTagSell;
        return;
    case kTagLock:
        // The locked set is recorded before the picker opens, as doChoseExp() compares the new
        // choice with it.
        m_lockedBefore = chooseLocked(*trainers);
        openPicker(PlayerExpLayer::kModeTrainerLock);
        iPendingAction = kTagLock;
        return;
    default:
        return;
    }
}

// A sale still needs the player's confirmation, which comes back through closeDialog(). A lock
// choice is sent directly, but only if it differs from the set locked before.
void TrainerStoreLayer::doChoseExp() {
    if (!list()) return;
    if (iPendingAction == kTagSell) {
        if (iChosenNum > 0) confirm(sellConfirmText(list(), chosenIndices()));
        return;
    }
    if (iPendingAction != kTagLock) return;
    if (chosenSetDiffers(m_lockedBefore)) doLock();
}

void TrainerStoreLayer::doLock() {
    MSG_TRAINER_LIST* trainers = list();
    if (!trainers) return;
    // Kept until the reply, which marks the wall from this set.
    m_sentLock = chosenCardsOf(*trainers);
    std::unique_ptr<CCMutableData> request = newRequest(kRequestLock);
    // Sends the whole chosen set, not the changes: a two-byte count, then four bytes per card id.
    // Three cards take 2 + 12 = 14 bytes, and an empty set is sent as a count of 0.
    request->addBytes(unsigned(m_sentLock.size()), 2);
    for (int index : m_sentLock) request->addBytes(trainers->getCard(index)->cardId, 4);
    send(std::move(request));
}

void TrainerStoreLayer::sell() {
    MSG_TRAINER_LIST* trainers = list();
    if (!trainers) return;
    std::unique_ptr<CCMutableData> request = newRequest(kRequestSell);
    // No count: the server reads ids to the end of the frame.
    for (int index : chosenIndices()) {
        if (const MSG_CARDINFO_RESPONSE* c = trainers->getCard(index)) {
            std::printf("trainer sale %u\n", c->cardId);
            request->addBytes(c->cardId, 4);
        }
    }
    send(std::move(request));
}

void TrainerStoreLayer::closeDialog(int cancelled, int) {
    // Must come first: a dialog that leaveAfterRefusal() deals with must not fall through to
    // sell(). The tag is not looked at, so any other dialog closed with 0 counts as a confirmed
    // sale.
    if (leaveAfterRefusal()) return;
    if (cancelled == 0) {
        sell();
    } else {
        iChosenNum = 0;
    }
}

void TrainerStoreLayer::onReply(std::unique_ptr<MSG_HEAD> reply) {
    switch (reply->getMsId()) {
    case kRequestTrainers:
        // The wall's views point into the list that goes.
        emptyWall();
        if (storeTrainerList(reply)) showCard();
        return;
    case kRequestSell: {
        auto* result = dynamic_cast<MSG_CARDSELL_RESPONSE*>(reply.get());
        if (!result) return;
        if (result->iResult != 0) {
            showRefusal(result->iResult, errorTable());
            return;
        }
        if (pApp->roleInfo) pApp->roleInfo->iMoney = int32_t(result->iMoney);
        if (hub) hub->chgTopInfo();
        // The order matters: views go before the cards they point to, and the cached list goes
        // before a new one is requested. showCard() then runs when that list arrives.
        emptyWall();
        pApp->cleanTrainerCard();
        iChosenNum = 0;
        getCardList();
        showTitles(result->sText);
        return;
    }
    case kRequestLock: {
        MSG_TRAINER_LIST* trainers = list();
        auto* result = dynamic_cast<MSG_VALIDATE_RESPONSE*>(reply.get());
        // A reply of another type or a lost list is reported like a refusal, and the marks on the
        // wall stay as they were.
        if (!result || result->result != 0 || !trainers) {
            toast("验证失败,没有此球员卡");
            return;
        }
        toast("锁定成功");
        // Updates the marks in place, so the player keeps the current page and no new list is
        // requested.
        CardWall::showLockSet(*trainers, m_sentLock, pScrollView->getContainer(), kTagCard, kTagLockMark);
        return;
    }
    default:
        return;
    }
}

// The code is ignored: the same three caches are dropped whatever the refusal.
void TrainerStoreLayer::dropStaleCaches(int) {
    pApp->cleanCardList();
    pApp->cleanLineList();
    // The refused sale may have sold part of the set: the trainer list is stale too.
    pApp->cleanTrainerCard();
}
