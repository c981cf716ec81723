/*
 * Lets the user pick cards for the bench, the camp or the camp's substitute, and keeps the choice
 * in the delegate's list throughout. initWithInfo ticks the cards already on those slots, ranks
 * all cards and works out the starting figures; buildPage then creates card views only around the
 * page shown. A tap goes through doTouchSprite to tick or untick, which change the list, the
 * salary and the power together before the top bar is redrawn. Confirm and cancel both end in
 * leave, which calls the delegate and slides the picker away. Cards are known by their index in
 * the card list, which also forms their node tags.
 */
#include "team/BenchSelectLayer.h"

#include <algorithm>
#include <tuple>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/records/CardRecords.h"
#include "platform/SettingsStore.h"
#include "public/cards/CardViewSupport.h"
#include "public/cards/PlayerCardItem.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/PanelSlide.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/TextureCache.h"
#include "team/BenchSelectDelegate.h"
#include "team/LineupTopBar.h"
#include "widgets/ScrollView.h"

using engine::Rgb;
using engine::Vec2;
using namespace cardview;

namespace {

constexpr float kTurnSeconds = 0.2f;
constexpr int kZToast = 100;
constexpr int kSortChooserMode = 3;
const Rgb kPromptColour(203, 217, 255);
const Rgb kSalaryYellow(255, 255, 0);

// The most each mode takes.
int limitOf(int mode) { return mode == BenchSelectLayer::kModeBench ? 5 : mode == BenchSelectLayer::kModeCamp ? 3 : 1; }

const char* promptOf(int mode) {
    switch (mode) {
    case BenchSelectLayer::kModeCamp: return "请选择集训营主力";
    case BenchSelectLayer::kModeCampSubstitute: return "请选择集训营替补";
    default: return "请选择替补";
    }
}

}  // namespace

BenchSelectLayer* BenchSelectLayer::create() { return engine::createAutoreleased<BenchSelectLayer>(); }

// Without a list there are no cards, and entries beyond kMaxCards are ignored. The loops and the
// range check in cardAt rely on this one bound.
int BenchSelectLayer::cardCount() const {
    return cardList ? std::min<int>(int(cardList->arrCard.size()), kMaxCards) : 0;
}

// Points into the borrowed list, so the result holds only as long as that list's array is not
// changed. An index outside the range gives null.
MSG_CARDINFO_RESPONSE* BenchSelectLayer::cardAt(int index) const {
    return index >= 0 && index < cardCount() ? &cardList->arrCard[size_t(index)] : nullptr;
}

// The slots that this mode fills: 6 to 10 for the bench, 11 to 13 for the camp and 14 for its
// substitute. A card on one of them starts out ticked and stays selectable.
bool BenchSelectLayer::inModeSlots(int p) const {
    switch (mode) {
    case kModeCamp: return p >= 11 && p <= 13;
    case kModeCampSubstitute: return p == 14;
    default: return p >= 6 && p <= 10;
    }
}

bool BenchSelectLayer::initWithInfo(MSG_CARDINFO_LIST* list, int pickMode) {
    // The delegate has to be set before this call, because its list is filled below and read by
    // every tick.
    if (!list || !pDelegate) return false;
    cardList = list;
    // The mode must be settled before the cards are walked, since inModeSlots depends on it. A
    // value outside the range becomes the nearest valid mode.
    mode = std::clamp(pickMode, int(kModeBench), int(kModeCampSubstitute));
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;
    engine::Menu* menu = addListPanel(this, kTagMenu);
    auto button = [&](const char* image, int tag, const Vec2& at, const char* caption) {
        return MyMenuItem::addToMenu(menu, image, this, MENU_HANDLER(BenchSelectLayer::doMenu), tag, at, caption);
    };
    button("btn_green.png", kTagCancel, Vec2(w / 2 - 314, h / 2 - 270), "返回");
    button("btn_yellow.png", kTagConfirm, Vec2(w / 2 + 314, h / 2 - 270), "确定");
    button("sort_btn_show.png", kTagSort, GameUtil::getPointByMid(800, 460), "排序:默认");
    MyMenuItem* turn = button("sort_btn_show.png", kTagTurn, GameUtil::getPointByMid(180, 460), "球员翻转");
    if (turn) {
        const Vec2 at(turn->getPositionX() + turn->getContentSize().width / 2 + 15, turn->getPositionY());
        if (engine::TextLabel* prompt = addLabel(this, promptOf(mode), "Arial-BoldMT", 24, at, kPromptColour))
            prompt->setAnchorPoint(Vec2(0, 0.5f));
    }

    filterActive = engine::SettingsStore::getInstance()->getIntegerForKey(kSortModelKey, 0) != 0;
    iFlagNum = kFlagCount;
    const int n = cardCount();
    attributeSum.assign(size_t(n), 0);
    order.clear();
    pDelegate->iChosenNum = 0;
    for (int i = 0; i < n; ++i) {
        const MSG_CARDINFO_RESPONSE& c = *cardAt(i);
        const PlayerAttribute a = PlayerAttributeUtils::getAttributeUtils(c.modelId, c.color, c.iLevel, c.iStrengthenNum);
        // The sum is stored under the card's list index, not its rank, so the sort below can look
        // it up while it moves the indices about.
        attributeSum[size_t(i)] = a.iAttack + a.iDefence + a.iAssist;
        order.push_back(i);
        // What the slots hold now becomes the first choice, so confirming at once hands back the
        // same cards. The bound protects the delegate's array of five.
        if (inModeSlots(c.bUsed) && pDelegate->iChosenNum < BenchSelectDelegate::kMaxChosen)
            pDelegate->arrChosenIndex[pDelegate->iChosenNum++] = i;
    }
    // Cards on the non-starter slots first, then the career card, colour,
    // attribute sum and model, each the higher first.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        const MSG_CARDINFO_RESPONSE &x = *cardAt(a), &y = *cardAt(b);
        auto key = [this](const MSG_CARDINFO_RESPONSE& c, int i) {
            // Tuples compare from left to right, so a card on slot 8 comes before a career card on
            // no slot: (1, 0, ...) beats (0, 1, ...). Cards equal in all five keep their order in
            // the list, because the sort is stable.
            return std::make_tuple(c.bUsed >= 6 && c.bUsed <= 14 ? 1 : 0, c.bCareerCard > 0 ? 1 : 0, int(c.color),
                                   attributeSum[size_t(i)], int(c.modelId));
        };
        return key(x, a) > key(y, b);
    });

    makePagedView(this, kPageWidth, 320, GameUtil::getPointByMid(80, 100), kTagScroll);
    calcSalary();
    sortList();

    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

// ---- What is shown ----

bool BenchSelectLayer::isShown(const MSG_CARDINFO_RESPONSE& c) {
    // Decides only what is displayed. A ticked card that the filter hides remains in the
    // delegate's list and in the figures.
    if (c.iDivisionUse != 0) return false;
    const MSG_ROLEINFO_RESPONSE* role = GameApp::getInstance()->roleInfo.get();
    if (c.bCareerCard > 0 && role && role->iCareerModel == 1) return false;
    if (isTeamWildcardModel(c.modelId)) return false;
    // A card on a slot outside this mode is left out: in bench mode one on slot 3 or 12 does not
    // appear, while one on slot 8 or on none does.
    if (c.bUsed != 0 && !inModeSlots(c.bUsed)) return false;
    if (iSortIndex != 0 && filterActive &&
        !getIsSortPlayer(0, PlayerAttributeUtils::getQualityByModleId(c.modelId), c.color, c.modelId))
        return false;
    return true;
}

// Goes through the ranking made at the start, so a filter thins the list without changing its
// order. A position in the result is the card's place on the pages.
std::vector<int> BenchSelectLayer::shownIndices() {
    std::vector<int> shown;
    for (int index : order) {
        if (isShown(*cardAt(index))) shown.push_back(index);
    }
    return shown;
}

// ---- Figures ----

int BenchSelectLayer::valueOf(const MSG_CARDINFO_RESPONSE& c) const {
    GameApp* app = GameApp::getInstance();
    int d = 0;
    if (isCareerCardModel(c.modelId)) {
        d = app->careerPlayerInfo ? PlayerAttributeUtils::getCareerPower(app->careerPlayerInfo.get(), 1) : 0;
    } else {
        d = PlayerAttributeUtils::getPower(&c, 1);
    }
    // A camp starter counts in full, a bench player or camp substitute by half, rounded down: 301
    // gives 150. tick adds this figure and untick takes the same one off again.
    return mode == kModeCamp ? d : d / 2;
}

// Works out salary and power from the slots stored on the cards, not from the delegate's list. The
// two agree when the picker opens; later ticks adjust the totals step by step, and running this
// again would discard those changes.
void BenchSelectLayer::calcSalary() {
    GameApp* app = GameApp::getInstance();
    int starters = 0, others = 0;
    salary = 0;
    for (int i = 0; i < cardCount(); ++i) {
        const MSG_CARDINFO_RESPONSE& c = *cardAt(i);
        // Bench mode counts slots 1 to 5 as starters and 6 to 10 as the others. Both camp modes
        // count 11 to 13 and 14, so the top bar shows the whole camp even while only its
        // substitute is picked.
        const bool starter = mode == kModeBench ? c.bUsed >= 1 && c.bUsed <= 5 : c.bUsed >= 11 && c.bUsed <= 13;
        const bool other = mode == kModeBench ? c.bUsed >= 6 && c.bUsed <= 10 : c.bUsed == 14;
        if (!starter && !other) continue;
        int p = 0;
        if (isCareerCardModel(c.modelId)) {
            p = app->careerPlayerInfo ? PlayerAttributeUtils::getCareerPower(app->careerPlayerInfo.get(), 1) : 0;
        } else {
            p = PlayerAttributeUtils::getPower(&c, 1);
        }
        (starter ? starters : others) += p;
        salary += PlayerAttributeUtils::getSalaryByColor(c.color);
    }
    // The others count half: starters of 2000 and others of 601 give 300 + 2000 = 2300. The
    // trainers' bonus is added for the bench only.
    power = others / 2 + starters + (mode == kModeBench ? PlayerAttributeUtils::getAddAbByTrainer() : 0);
    salaryCap = PlayerAttributeUtils::getSalaryCapByLevel(app->getLv());
    chgLabInfo();
}

void BenchSelectLayer::chgLabInfo() {
    engine::Node* owner = getParent();
    LineupTopBar::draw(owner ? owner->getParent() : nullptr, power, salary, salaryCap, mode == kModeBench);
}

// ---- Pages ----

void BenchSelectLayer::addCard(int index, int k) {
    // The two numbers do different work: k, the place among the shown cards, sets the position,
    // and index, the place in the card list, makes the tags. A tag therefore still leads to its
    // card after the filter changes.
    engine::Node* content = pScrollView->getContainer();
    const MSG_CARDINFO_RESPONSE& c = *cardAt(index);
    const Vec2 at(PickerPage::placeX(k, kPageWidth), 150);
    if (engine::Sprite* frame = addSprite(content, "renwukuang_3.png", at)) {
        frame->setTag(kTagFrame + index);
        if (engine::TextLabel* caption = addLabel(frame, "工资", "Helvetica", 20, Vec2(12, 20)))
            caption->setAnchorPoint(Vec2(0, 0.5f));
        const std::string value = fmt("%d万", PlayerAttributeUtils::getSalaryByColor(c.color));
        if (engine::TextLabel* v = addLabel(frame, value, "Arial-BoldMT", 22, Vec2(160, 20), kSalaryYellow))
            v->setAnchorPoint(Vec2(1, 0.5f));
    }
    PlayerCardItem* view = PlayerCardItem::createWithInfo(&c, PlayerCardItem::PLAYERITEM_MODEL_SELECTBENCH);
    if (!view) return;
    view->setPosition(at + Vec2(0, 20));
    content->addChild(view, 1, kTagCard + index);
    // Views are dropped and rebuilt as the user pages, so a new one takes its tick from the
    // delegate's list.
    if (isChosen(index)) view->chgStates();
}

void BenchSelectLayer::removeCard(int index) {
    engine::Node* content = pScrollView->getContainer();
    for (int base : {kTagCard, kTagCardBack, kTagFrame}) content->removeChildByTag(base + index);
}

// Brings the views in line with the page shown and does nothing when that page is already built.
// Cards near the page are created or kept, those further off are removed, and only those on the
// page itself go into pageCards, which turns them.
void BenchSelectLayer::buildPage() {
    if (!pScrollView) return;
    const int page = shownPage();
    if (page == builtPage) return;
    builtPage = page;
    engine::Node* content = pScrollView->getContainer();
    pageCards.leavePage(content);
    int k = 0;
    bool dropped = false;
    for (int index : shownIndices()) {
        if (!PickerPage::keeps(k, page)) {
            if (content->getChildByTag(kTagCard + index)) {
                removeCard(index);
                dropped = true;
            }
        } else {
            if (!content->getChildByTag(kTagCard + index)) addCard(index, k);
            if (PickerPage::onPage(k, page)) pageCards.take(content, kTagCard + index, engine::kInvalidTag);
        }
        ++k;
    }
    // The purge has to follow the removals, since textures still held by views would count as in
    // use. It is skipped when no view was dropped.
    if (dropped) engine::TextureCache::getInstance()->purgeUnused();
    // By now k has counted every shown card, including those without a view, so the content is
    // wide enough for all pages.
    iPageNum = pagesFor(k, kCardsPerPage);
    content->setContentSize(engine::Size(float(kPageWidth * iPageNum), 320));
}

// Starts the pages over after a change of filter or order. The nodes are gone, so pageCards is
// reset as well, and builtPage is set to -1 because buildPage would otherwise return at once if
// the page number had not changed.
void BenchSelectLayer::sortList() {
    pScrollView->getContainer()->removeAllChildren();
    pageCards.reset();
    builtPage = -1;
    rewindList();
    buildPage();
    showPageCount(this);
}

// ---- Sorting ----

void BenchSelectLayer::captionSort(const std::string& caption) {
    captionSortButton(this, kTagMenu, kTagSort, caption);
    sortList();
}

void BenchSelectLayer::doChoseSort(int index) {
    if (takeStage(index, this, kTagMenu, kTagSort)) sortList();
}

void BenchSelectLayer::doChoseSortArr() {
    filterActive = takeFilter(this, kTagMenu, kTagSort);
    // isShown applies the filter only when both values are set, so they are changed together and
    // before the rebuild.
    iSortIndex = filterActive ? 1 : 0;
    sortList();
}

// ---- Ticks ----

bool BenchSelectLayer::isChosen(int index) const {
    for (int k = 0; k < pDelegate->iChosenNum; ++k) {
        if (pDelegate->arrChosenIndex[k] == index) return true;
    }
    return false;
}

void BenchSelectLayer::showTick(int index, bool ticked) {
    engine::Node* content = pScrollView->getContainer();
    auto* view = dynamic_cast<PlayerCardItem*>(content->getChildByTag(kTagCard + index));
    // chgStates flips the state rather than setting it, so it is called only when the view differs
    // from what is wanted. A card without a view is skipped here and gets its tick in addCard.
    if (view && view->isSelected() != ticked) view->chgStates();
    if (engine::Node* back = content->getChildByTag(kTagCardBack + index)) {
        if (engine::Node* mark = back->getChildByTag(kTagTick)) mark->setVisible(ticked);
    }
}

// Expects a valid index, as doTouchSprite has checked. The entry is found by card id and the later
// ones move up, which keeps the order of choice: unticking 9 in {4, 9, 2} leaves {4, 2}. The
// figures change only if an entry was found.
void BenchSelectLayer::untick(int index) {
    const MSG_CARDINFO_RESPONSE* c = cardAt(index);
    int& n = pDelegate->iChosenNum;
    for (int k = 0; k < n; ++k) {
        const MSG_CARDINFO_RESPONSE* chosen = cardAt(pDelegate->arrChosenIndex[k]);
        if (!chosen || chosen->cardId != c->cardId) continue;
        for (int j = k; j + 1 < n; ++j) pDelegate->arrChosenIndex[j] = pDelegate->arrChosenIndex[j + 1];
        --n;
        salary -= PlayerAttributeUtils::getSalaryByColor(c->color);
        power -= valueOf(*c);
        showTick(index, false);
        return;
    }
}

// Appends to the end of the choice. Only the array's size is checked here; the lower limits of the
// camp modes are the caller's task. The top bar is left to the caller too.
void BenchSelectLayer::tick(int index) {
    const MSG_CARDINFO_RESPONSE* c = cardAt(index);
    int& n = pDelegate->iChosenNum;
    if (n >= BenchSelectDelegate::kMaxChosen) return;
    pDelegate->arrChosenIndex[n++] = index;
    salary += PlayerAttributeUtils::getSalaryByColor(c->color);
    power += valueOf(*c);
    showTick(index, true);
}

void BenchSelectLayer::doTouchSprite(engine::Node* cell) {
    if (closing || !cell) return;
    const int tag = cell->getTag();
    // Front and back of a card carry different tag bases, and either may be the one tapped:
    // kTagCard + 12 and kTagCardBack + 12 both mean card 12. Tags that lead to no card are turned
    // away by the check below.
    const int index = tag >= kTagCardBack ? tag - kTagCardBack : tag - kTagCard;
    if (!cardAt(index)) return;
    if (isChosen(index)) {
        // Unticking comes before the limit is tested, so a full choice can still be reduced. With
        // five on the bench, tapping a sixth card only brings up the message.
        untick(index);
    } else if (pDelegate->iChosenNum >= limitOf(mode) && mode != kModeCampSubstitute) {
        const char* text = mode == kModeBench ? "只能选择五名替补球员" : "集训营只能选择三名主力球员";
        if (CCDialog* toast = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_TOAST)) addChild(toast, kZToast);
        return;
    } else {
        // The substitute's slot holds one: the new card replaces the old.
        if (mode == kModeCampSubstitute && pDelegate->iChosenNum >= 1) untick(pDelegate->arrChosenIndex[0]);
        tick(index);
    }
    chgLabInfo();
}

// ---- Touches and buttons ----

void BenchSelectLayer::onEnter() {
    Layer::onEnter();
    // The bar is reached through the parent, which need not have been there during initWithInfo,
    // so it is drawn again on entering. The slide below runs on the first entry only.
    chgLabInfo();
    if (entered) return;
    entered = true;
    PanelSlide::slideIn(this);
}

void BenchSelectLayer::onExit() {
    setTouchEnabled(false);
    pageCards.clear();
    Layer::onExit();
}

// The owner hears first, then slides back behind a blocker and the picker goes.
void BenchSelectLayer::leave(bool confirmed) {
    // The flag lets one press through: while the panel slides away, doTouchSprite and doMenu also
    // test it, so the delegate is called once and its list no longer changes.
    if (closing) return;
    closing = true;
    setTouchEnabled(false);
    if (confirmed) {
        pDelegate->doChoseCard();
    } else {
        pDelegate->resetCoin();
    }
    // The callback holds a reference of its own, which keeps the layer alive until the slide has
    // finished and it can remove itself.
    engine::Retained<BenchSelectLayer> self(this);
    PanelSlide::slideBack(this, [self] { self->removeFromParent(); });
}

void BenchSelectLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    // Buttons wait until no card is turning and the current page has been built, so that a turn
    // works on the cards the user is looking at.
    if (!item || pageCards.isTurning() || closing || builtPage != iCurPage) return;
    switch (item->getTag()) {
    case kTagCancel: leave(false); break;
    case kTagConfirm: leave(true); break;
    case kTagSort: openSortChooser(this, iSortIndex, kSortChooserMode); break;
    case kTagTurn: doTurnCard(kTurnSeconds); break;
    default: break;
    }
}

// Turns the cards that buildPage handed to pageCards, which are those of the page shown and not
// the neighbours kept ready beside it.
void BenchSelectLayer::doTurnCard(float seconds) { pageCards.turn(pScrollView->getContainer(), seconds); }
