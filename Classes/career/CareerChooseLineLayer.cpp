/*
 * Offers the career cards that fit one lineup slot and passes on the chosen one. In hub mode the
 * choice is sent to the server and reported to the opener once accepted; in wizard mode the opener
 * just gets the card id. The cards come from GameApp's list, sorted by power in sortList, narrowed
 * in candidates and built page by page in buildPage. Both ways of succeeding end in slideAway,
 * which removes the overlay holding the picker.
 */
#include "career/CareerChooseLineLayer.h"

#include <algorithm>
#include <tuple>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "base/Log.h"
#include "career/CareerChooseLineTab.h"
#include "career/CareerLinePickOwner.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/RawRecords.h"
#include "platform/SettingsStore.h"
#include "public/cards/CardViewSupport.h"
#include "public/cards/PlayerCardItem.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/CCDialog.h"
#include "app/GameConstants.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/TextureCache.h"
#include "widgets/ScrollView.h"

using engine::Rgb;
using engine::Vec2;
using namespace cardview;

namespace {

constexpr int kCardFace = 2007;
constexpr int kSortChooserMode = 3;
constexpr int kZWait = 3;
constexpr int kZDialog = 5;
constexpr int kZToast = 10;
constexpr int kZArrow = 3;
constexpr int kGuideShowsArrows = 6;  // the up arrows only after this guide step
constexpr float kSlideSeconds = 0.15f;
constexpr float kTurnSeconds = 0.2f;
constexpr float kBobSeconds = 0.2f;
constexpr float kBob = 8;
const Rgb kPromptColour(203, 217, 255);
const Rgb kPowerYellow(255, 255, 0);


// The save's refusals: the text, and whether it is a message (else a
// toast). A message of a stored code leaves the picker when it closes.
struct Refusal {
    const char* text;
    bool message;
};
// Entry n - 1 belongs to code n, so the order is fixed by the server's codes: code 9 reads entry
// 8, the text that kNoCareerCode refers to.
const Refusal kRefusals[] = {
    {"您选择的球员位置不匹配！", false},
    {"您选择的球员在5V5阵容中，请先将球员换下场！", false},
    {"您选择的球员在3V3阵容中，请先将球员换下场！", false},
    {"您选择的球员已捐献球会副本！", false},
    {"集训百搭不能上场！", false},
    {"数据错误，你选择的不是自己的卡！", true},
    {"您场上有同名卡球员，无法保存阵容！", false},
    {"生涯球员位置不能替换！", true},
    {"您还没有创建生涯模式！", true},
    {"您选择的球员在生涯阵容中，请先将球员换下场！", false},
    {"您的生涯球员不在生涯模式，无法保存！", false},
    {"上场球员等级不能大于生涯球员等级，无法保存！", false},
};
constexpr int kNoCareerCode = 9;  // this refusal's message leads to the home hub

}  // namespace

// Returns null for a slot outside 1 to 5 or when init fails, so callers must test it. The range
// matters later, since slot - 1 indexes arrPosName and the slot is sent as a single byte.
CareerChooseLineLayer* CareerChooseLineLayer::createWithPos(int slot, int mode) {
    if (slot < 1 || slot > 5) return nullptr;
    auto* layer = new CareerChooseLineLayer();
    if (!layer->initWithPos(slot, mode)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// A card already used in any of the checked ways is refused before its position is looked at,
// which also keeps the slot's present card out of the choices.
bool CareerChooseLineLayer::canPlaySlot(const MSG_CARDINFO_RESPONSE& c, int slot) {
    if (c.iDivisionUse != 0 || isTeamWildcardModel(c.modelId) || c.bUsed != 0 || c.iCareerUsed > 0) return false;
    const std::pair<int, int> positions = PlayerAttributeUtils::getPositionByModelId(c.modelId);
    // Two position numbers match each slot: slot 2 takes 2 or 7. A card fits if either of its two
    // positions does.
    auto fits = [slot](int p) { return p == slot || p == slot + 5; };
    return fits(positions.first) || fits(positions.second);
}

bool CareerChooseLineLayer::initWithPos(int pickSlot, int pickMode) {
    if (!engine::Layer::init()) return false;
    app = GameApp::getInstance();
    slot = pickSlot;
    mode = pickMode;
    // Finds the card now in the slot, which addCard compares with each candidate to decide on the
    // arrow. It is looked up only in hub mode and only if the list is already loaded.
    if (mode == CareerChooseLineTab::kModeHub && app->allCareerCardList) {
        const std::vector<MSG_CARDINFO_RESPONSE>& cards = app->allCareerCardList->arrCard;
        for (size_t i = 0; i < cards.size(); ++i) {
            if (cards[i].iCareerUsed == slot) {
                iCurrentIndex = int(i);
                break;
            }
        }
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;
    engine::Menu* menu = addListPanel(this, kTagMenu);
    auto button = [&](const char* image, int tag, const Vec2& at, const char* caption) {
        return MyMenuItem::addToMenu(menu, image, this, MENU_HANDLER(CareerChooseLineLayer::doMenu), tag, at, caption);
    };
    button("btn_yellow.png", kTagConfirm, Vec2(w / 2 + 314, h / 2 - 271), "确定");
    button("sort_btn_show.png", kTagSort, GameUtil::getPointByMid(800, 460), "排序:默认");
    MyMenuItem* turn = button("sort_btn_show.png", kTagTurn, GameUtil::getPointByMid(180, 460), "球员翻转");
    // The prompt starts 15 to the right of the turn button's edge, or at the button's own place if
    // that could not be made.
    const Vec2 promptAt = turn ? Vec2(turn->getPositionX() + turn->getContentSize().width / 2 + 15, turn->getPositionY())
                               : GameUtil::getPointByMid(180, 460);
    const std::string prompt = fmt("请选择%s", arrPosName[slot - 1]);
    if (engine::TextLabel* label = addLabel(this, prompt, "Arial-BoldMT", 24, promptAt, kPromptColour))
        label->setAnchorPoint(Vec2(0, 0.5f));

    filterActive = engine::SettingsStore::getInstance()->getIntegerForKey(kSortModelKey, 0) != 0;
    iFlagNum = kFlagCount;

    makePagedView(this, kPageWidth, 320, GameUtil::getPointByMid(80, 100), kTagScroll);
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    // Touches handled here still reach the listeners behind this layer.
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

int CareerChooseLineLayer::cardCount() const { return cardList ? int(cardList->arrCard.size()) : 0; }

MSG_CARDINFO_RESPONSE* CareerChooseLineLayer::cardAt(int index) const {
    return index >= 0 && index < cardCount() ? &cardList->arrCard[size_t(index)] : nullptr;
}

// The opener is two levels up: the picker sits in an overlay, and the overlay in the opener. A
// different nesting gives null and a log line, and the callers then skip their report.
CareerLinePickOwner* CareerChooseLineLayer::owner() const {
    engine::Node* overlay = getParent();
    auto* found = dynamic_cast<CareerLinePickOwner*>(overlay ? overlay->getParent() : nullptr);
    if (!found) engine::log("CareerChooseLineLayer: the picker's opener takes no lineup report");
    return found;
}

// ---- The list ----

void CareerChooseLineLayer::onEnter() {
    engine::Layer::onEnter();
    setTouchEnabled(true);
    scheduleUpdate();
    if (cardList) return;
    if (!app->allCareerCardList) {
        requestList();
    } else {
        // Borrowed: GameApp owns the list, so cardList has to be set again whenever the app's list
        // is replaced.
        cardList = app->allCareerCardList.get();
        sortList();
    }
}

void CareerChooseLineLayer::onExit() {
    setTouchEnabled(false);
    unscheduleUpdate();
    pageFaces.clear();
    engine::Layer::onExit();
}

void CareerChooseLineLayer::requestList() {
    if (!getChildByTag(LoadingLayer::kTag)) addChild(LoadingLayer::create(), kZWait, LoadingLayer::kTag);
    SocketClient::sendInfoById(kRequestCareerCards);
}

// Sorts positions by power, then colour, then model, without moving the list. Since the pages read
// the order from its end, power 300 with colour 2 is shown before power 280 with colour 5. All
// cards are sorted, fitting or not; candidates does the selecting.
void CareerChooseLineLayer::sortList() {
    const int n = cardCount();
    std::vector<std::tuple<int, int, int>> keys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const MSG_CARDINFO_RESPONSE& c = *cardAt(i);
        keys[size_t(i)] = std::make_tuple(PlayerAttributeUtils::getPower(&c, 255), int(c.color), int(c.modelId));
    }
    // Ascending and stable, as the adjacent-pair passes leave it; the pages
    // read it from its end.
    order.resize(size_t(n));
    for (int i = 0; i < n; ++i) order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    showList();
}

// Walks the order backwards and keeps the cards that can play the slot and, when iSortIndex isn't
// 0, pass the filter. It is worked out anew on each page build, so changes to a card's use count
// at once.
std::vector<int> CareerChooseLineLayer::candidates() {
    std::vector<int> shown;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const MSG_CARDINFO_RESPONSE* c = cardAt(*it);
        if (!c || !canPlaySlot(*c, slot)) continue;
        if (iSortIndex != 0 && !getIsSortPlayer(0, PlayerAttributeUtils::getQualityByModleId(c->modelId), c->color, c->modelId))
            continue;
        shown.push_back(*it);
    }
    return shown;
}

// Rebuilds the view from the existing order. Filter changes call this instead of sortList, because
// they alter which cards show but not how they rank.
void CareerChooseLineLayer::showList() {
    pScrollView->getContainer()->removeAllChildren();
    pageFaces.reset();
    // Matches no page number, which forces buildPage past its early return now that the container
    // is empty.
    builtPage = -1;
    rewindList();
    buildPage();
    showPageCount(this);
}

// Takes two numbers that must not be mixed up: index is the position in the card list and goes
// into the tags, while k is the place among the shown candidates and sets the x position.
void CareerChooseLineLayer::addCard(int index, int k) {
    engine::Node* content = pScrollView->getContainer();
    const MSG_CARDINFO_RESPONSE& c = *cardAt(index);
    const Vec2 at(PickerPage::placeX(k, kPageWidth), 150);
    if (engine::Sprite* frame = addSprite(content, "renwukuang_3.png", at)) {
        frame->setTag(kTagFrame + index);
        if (engine::TextLabel* caption = addLabel(frame, "实力", "Helvetica", 20, Vec2(12, 20)))
            caption->setAnchorPoint(Vec2(0, 0.5f));
        const std::string power = fmt("%d", PlayerAttributeUtils::getPower(&c, 255));
        if (engine::TextLabel* value = addLabel(frame, power, "Arial-BoldMT", 22, Vec2(160, 20), kPowerYellow))
            value->setAnchorPoint(Vec2(1, 0.5f));
    }
    PlayerCardItem* face = PlayerCardItem::createWithInfo(&c, kCardFace);
    if (!face) return;
    face->setPosition(at + Vec2(0, 20));
    content->addChild(face, 1, kTagFace + index);
    const MSG_CARDINFO_RESPONSE* current = cardAt(iCurrentIndex);
    // The arrow needs a card in the slot, a guide step of 7 or more, and a comparison result of at
    // least 1. With an empty slot there is nothing to compare, so no arrow appears.
    if (current && app->guideStep > kGuideShowsArrows && PlayerAttributeUtils::getCareerAbilityCompare(current, &c) >= 1) {
        if (engine::Sprite* arrow = addSprite(content, "line_arr_up.png", face->getPosition() + Vec2(0, 105))) {
            content->reorderChild(arrow, kZArrow);
            arrow->setTag(kTagArrow + index);
            // Up 8 and down 8 at 0.2 seconds each: the moves cancel out, so the arrow bobs in a
            // 0.4 second cycle without drifting.
            arrow->runAction(engine::Forever::create(engine::Sequence::create(
                engine::MoveBy::create(kBobSeconds, Vec2(0, kBob)), engine::MoveBy::create(kBobSeconds, Vec2(0, -kBob)))));
        }
    }
}

// A card is spread over separate nodes in the container rather than nested in one, so each must be
// removed by its own tag base. A new kind of node per card has to be added here too.
void CareerChooseLineLayer::removeCard(int index) {
    engine::Node* content = pScrollView->getContainer();
    for (int base : {kTagFace, kTagFrame, kTagBack, kTagArrow}) content->removeChildByTag(base + index);
}

void CareerChooseLineLayer::buildPage() {
    if (!pScrollView) return;
    const int page = shownPage();
    if (page == builtPage) return;
    builtPage = page;
    engine::Node* content = pScrollView->getContainer();
    // Called before the loop below removes any card node, while those of the page being left are
    // still in the container.
    pageFaces.leavePage(content);
    const std::vector<int> shown = candidates();
    bool dropped = false;
    for (int k = 0; k < int(shown.size()); ++k) {
        const int index = shown[size_t(k)];
        // Cards near the page stay built and the rest are removed. The face or the frame alone is
        // enough to trigger removal, as addCard can leave a frame without a face.
        if (!PickerPage::keeps(k, page)) {
            if (content->getChildByTag(kTagFace + index) || content->getChildByTag(kTagFrame + index)) {
                removeCard(index);
                dropped = true;
            }
            continue;
        }
        content->removeChildByTag(kTagBack + index);
        // Cards still standing from the previous page are reused; only missing ones are made.
        if (!content->getChildByTag(kTagFace + index)) addCard(index, k);
        // Neighbouring pages are built in advance, but only the current page's faces are handed to
        // pageFaces, which is what doTurnCard turns.
        if (PickerPage::onPage(k, page)) pageFaces.take(content, kTagFace + index, kTagArrow + index);
    }
    // Runs once after the whole loop, when the removed cards no longer hold their textures, and is
    // skipped if nothing was removed.
    if (dropped) engine::TextureCache::getInstance()->purgeUnused();
    iPageNum = pagesFor(int(shown.size()), kCardsPerPage);
    content->setContentSize(engine::Size(float(kPageWidth * iPageNum), 320));
}

// ---- Picking, sorting, the flip ----

void CareerChooseLineLayer::doTouchSprite(engine::Node* cell) {
    if (!cell || leaving) return;
    const int index = cell->getTag() - kTagFace;
    if (!cardAt(index)) return;
    // A tap only records the pick. Nothing is sent or reported until the confirm button is
    // pressed.
    iChooseIndex = index;
    engine::log("doTouchSprite--iChooseIndex=%d", iChooseIndex);
    engine::Node* content = pScrollView->getContainer();
    engine::Node* highlight = content->getChildByTag(kTagHighlight);
    // One highlight serves all cards: the first tap creates it and later taps move it.
    if (!highlight) {
        highlight = addSprite(content, "activityreal_3.png", cell->getPosition());
        if (!highlight) return;
        highlight->setTag(kTagHighlight);
        highlight->setScale(1.17f);
        content->reorderChild(highlight, 1);
    }
    highlight->setPosition(cell->getPosition());
}

void CareerChooseLineLayer::doChoseSort(int index) {
    if (takeStage(index, this, kTagMenu, kTagSort)) showList();
}

void CareerChooseLineLayer::doChoseSortArr() {
    filterActive = takeFilter(this, kTagMenu, kTagSort);
    // candidates checks iSortIndex alone, so it must be set before showList.
    iSortIndex = filterActive ? 1 : 0;
    showList();
}

void CareerChooseLineLayer::doTurnCard(float seconds) { pageFaces.turn(pScrollView->getContainer(), seconds); }

// ---- Buttons and touches ----

void CareerChooseLineLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    // Buttons are dead while the picker slides away, while cards are turning, and while the
    // current page isn't the one built, so no action meets a half-changed page.
    if (!item || leaving || pageFaces.isTurning() || builtPage != iCurPage) return;
    switch (item->getTag()) {
    case kTagConfirm: {
        const MSG_CARDINFO_RESPONSE* picked = cardAt(iChooseIndex);
        if (!picked) {
            toast("请选择您要更换的球员！");
        } else if (mode == CareerChooseLineTab::kModeHub) {
            doChangeLine();
        } else if (mode == CareerChooseLineTab::kModeWizard) {
            if (CareerLinePickOwner* wizard = owner()) wizard->setValue(picked->cardId);
            slideAway();
        }
        break;
    }
    case kTagSort: openSortChooser(this, iSortIndex, kSortChooserMode); break;
    case kTagTurn: doTurnCard(kTurnSeconds); break;
    default: break;
    }
}

// ---- The save ----

void CareerChooseLineLayer::doChangeLine() {
    const MSG_CARDINFO_RESPONSE* picked = cardAt(iChooseIndex);
    if (!picked) return;
    addChild(LoadingLayer::create(), kZWait, LoadingLayer::kTag);
    std::unique_ptr<CCMutableData> request = SocketClient::keyedRequest(kRequestSaveSlot);
    // The slot goes first as 1 byte, then the card id as 4, so the order of these two calls is
    // part of the request's format.
    request->addBytes(static_cast<unsigned>(slot), 1);
    request->addBytes(picked->cardId, 4);
    SocketClient::sendWithLength(std::move(request));
}

void CareerChooseLineLayer::update(float) {
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kRequestCareerCards, kRequestSaveSlot});
    if (reply) onReply(std::move(reply));
}

void CareerChooseLineLayer::onReply(std::unique_ptr<MSG_HEAD> reply) {
    if (auto* list = dynamic_cast<MSG_CARDINFO_LIST*>(reply.get())) {
        // The record now belongs to GameApp; without the release, reply would delete it on return
        // and leave both the app and cardList pointing at freed memory.
        reply.release();
        app->cleanCareerCardList();
        app->allCareerCardList.reset(list);
        cardList = list;
        // The pick and the slot's card were indices into the old list.
        iChooseIndex = -1;
        iCurrentIndex = -1;
        sortList();
        return;
    }
    if (auto* result = dynamic_cast<MSG_VALIDATE_RESPONSE*>(reply.get())) onSaved(result->getValidate());
}

// On success the held list is corrected in place instead of being fetched again. For slot 3, the
// card with iCareerUsed 3 goes back to 0 and the picked card gets 3 in both fields. The opener is
// told after that, so it sees the updated card.
void CareerChooseLineLayer::onSaved(int result) {
    if (result == 0) {
        MSG_CARDINFO_RESPONSE* picked = cardAt(iChooseIndex);
        // Has to run before the picked card is marked; the other way round, it would clear the new
        // card along with the old one.
        for (MSG_CARDINFO_RESPONSE& c : cardList->arrCard) {
            if (c.iCareerUsed == slot) {
                c.bUsed = 0;
                c.iCareerUsed = 0;
            }
        }
        if (picked) {
            picked->bUsed = uint8_t(slot);
            picked->iCareerUsed = slot;
        }
        if (CareerLinePickOwner* hub = owner()) hub->changeLineBack(picked, slot);
        slideAway();
        return;
    }
    // Any code outside 1 to 12 gets the general toast.
    const bool known = result >= 1 && result <= int(sizeof kRefusals / sizeof kRefusals[0]);
    if (!known) {
        toast("保存失败！");
        return;
    }
    const Refusal& refusal = kRefusals[result - 1];
    // A toast leaves the picker open for another choice. For the message refusals, codes 6, 8 and
    // 9, the code is kept so that closeDialog knows to leave.
    if (!refusal.message) {
        toast(refusal.text);
        return;
    }
    iErrorCode = result;
    message(refusal.text);
}

// Acts only after a stored refusal: code 9 leads to the home hub, 6 and 8 to the career hub. The
// code is cleared before the jump, so a second closing does nothing.
void CareerChooseLineLayer::closeDialog(int, int) {
    if (iErrorCode == 0) return;
    const int code = iErrorCode;
    iErrorCode = 0;
    JumpTable::replaceWith(code == kNoCareerCode ? JumpTable::kHomeHub : JumpTable::kCareerHome);
}

void CareerChooseLineLayer::toast(const std::string& text) {
    if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_TOAST)) addChild(dialog, kZToast);
}

void CareerChooseLineLayer::message(const std::string& text) {
    if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_WARN)) {
        dialog->pDelegate = this;
        addChild(dialog, kZDialog);
    }
}

// Moves the picker down by one screen height in 0.15 seconds, then removes it. The leaving flag
// makes a second call do nothing and also blocks taps and buttons during the slide.
void CareerChooseLineLayer::slideAway() {
    if (leaving) return;
    leaving = true;
    setTouchEnabled(false);
    const float h = engine::Director::getInstance()->getWinSize().height;
    // The callback holds this reference, so the layer stays alive until closeOK has returned,
    // although closeOK removes the overlay that contains it.
    engine::Retained<CareerChooseLineLayer> self(this);
    runAction(engine::Sequence::create(engine::MoveBy::create(kSlideSeconds, Vec2(0, -h)),
                                       engine::Call::create([self] { self->closeOK(); })));
}

void CareerChooseLineLayer::closeOK() {
    // Removes the overlay rather than just this layer, since the overlay would otherwise stay
    // behind on top of the opener.
    if (engine::Node* overlay = getParent()) overlay->removeFromParent();
}
