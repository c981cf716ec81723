/*
 * Runs the card picker: a paged list in which the player ticks cards to feed, strengthen, sell,
 * break up, lock, train with or appoint. The mode, fixed before initWithInfo, decides which cards
 * are offered, their order, the header and the limits. Cards are known by their index in the list:
 * order sorts these indices, cardViews holds a view for each, and a view's tag carries it, so the
 * list must not be reordered or shortened while the picker is open. A tap toggles a view and
 * chgLabInfo then recounts the totals from the ticks. Confirming copies the ticked indices to
 * expDelegate before doChoseExp is called.
 */
#include "public/cards/PlayerExpLayer.h"

#include <algorithm>
#include <string>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "base/Log.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/records/CardRecords.h"
#include "platform/SettingsStore.h"
#include "public/toolkit/CCDialog.h"
#include "public/cards/CardViewSupport.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/PanelSlide.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/PlayerExpOwner.h"
#include "public/cards/PlayerExpSelectDelegate.h"
#include "public/cards/PickerPage.h"
#include "public/toolkit/TouchPriorities.h"
#include "widgets/ScrollView.h"

using engine::Rgb;
using engine::Vec2;
using namespace cardview;

namespace {

// Player type that passesMode leaves out of every list that isn't a trainer list.
constexpr int kCareerType = 255;
// Scene opened once the player dismisses the dialog for a training error.
constexpr int kHomeHub = 1026;
const Rgb kYellow(255, 255, 0);
const Rgb kRed(255, 0, 0);

// Title reward types that lower the level-up cost and raise the experience.
constexpr int kTitleGoldCut = 7;
constexpr int kTitleExpGain = 3;
constexpr int kTitleTrainerGoldCut = 14;
constexpr int kTitleTrainerExpGain = 12;

// Texts of the team-training result codes 1-8.
const char* const kTrainingErrors[8] = {"1球员卡不符合颜色", "2升级的球员等级达最大", "3这个队里无此球员",
                                        "4材料与卡不匹配", "5传人球员模板数据错误", "6传人球员卡数据错误",
                                        "7传入卡数量超出", "8传入卡数量超出"};

// These models are sorted ahead of ordinary cards by computeOrder, as are the trainer ones below
// in their own level-up list.
bool isExpCard(int model) { return model >= 333 && model <= 335; }
bool isTrainerExpCard(int model) { return model >= 20000 && model <= 20002; }
// Both ends belong to the range.
bool inRange(int model, int low, int high) { return model >= low && model <= high; }

// Sum of the three attributes at the card's level and strengthening, without tag, title or trainer
// bonuses. It serves only as a sort key.
int powerOf(const MSG_CARDINFO_RESPONSE& c) {
    const PlayerAttribute a = PlayerAttributeUtils::getAttributeUtils(c.modelId, c.color, c.iLevel, c.iStrengthenNum);
    return a.iAttack + a.iDefence + a.iAssist;
}

}  // namespace

PlayerExpLayer* PlayerExpLayer::create() { return engine::createAutoreleased<PlayerExpLayer>(); }

// The layer is initialised with the mode it starts with, because initWithInfo reads mode at once
// and setting it afterwards would be too late. Null is returned when initialisation refuses the
// list.
PlayerExpLayer* PlayerExpLayer::createWithInfo(MSG_CARDINFO_LIST* list, const MSG_CARDINFO_RESPONSE* target) {
    PlayerExpLayer* layer = create();
    if (layer && !layer->initWithInfo(list, target)) return nullptr;
    return layer;
}

// Mode, turn button flag and delegate are set before initWithInfo, which builds the header,
// buttons and earlier ticks from them. The picker starts one screen width to the right, and adding
// it to a running owner triggers onEnter, which slides it in.
PlayerExpLayer* PlayerExpLayer::openFor(engine::Node* owner, PlayerExpSelectDelegate* delegate, MSG_CARDINFO_LIST* list,
                                        int mode, int showTurn, int z, int tag) {
    PlayerExpLayer* picker = create();
    if (!picker) return nullptr;
    picker->mode = mode;
    picker->showTurn = showTurn;
    picker->expDelegate = delegate;
    picker->setPosition(engine::Director::getInstance()->getWinSize().width, 0);
    if (!picker->initWithInfo(list, nullptr)) return nullptr;
    owner->addChild(picker, z, tag);
    return picker;
}

bool PlayerExpLayer::init() { return Layer::init(); }

// passesMode uses this to skip the player type lookup for lists whose models are trainers.
bool PlayerExpLayer::isTrainerList() const {
    return mode == kModeHeadCoach || mode == kModeAssistant || mode == kModeTrainerLevelUp || mode == kModeTrainerSale ||
           mode == kModeTrainerLock || mode == kModeTrainerStrengthen;
}

// Zero before a list is set, and never more than kMaxCards, because order has a fixed number of
// entries.
int PlayerExpLayer::cardCount() const {
    return cardList ? std::min<int>(int(cardList->arrCard.size()), kMaxCards) : 0;
}

// The pointer leads into the list's own vector, so it must not be kept across a change to that
// vector.
MSG_CARDINFO_RESPONSE* PlayerExpLayer::cardAt(int index) const {
    return index >= 0 && index < cardCount() ? &cardList->arrCard[size_t(index)] : nullptr;
}

// Looks up without creating. Null also means a view not made yet, which callers treat as an
// unticked card.
PlayerCardItem* PlayerExpLayer::viewAt(int index) const {
    return index >= 0 && index < int(cardViews.size()) ? cardViews[size_t(index)].get() : nullptr;
}

// Creates the view on first request and holds a reference, so the card keeps its tick after
// leaving the scroll content. Use viewAt where a missing view should stay missing.
PlayerCardItem* PlayerExpLayer::viewFor(int index) {
    if (index < 0 || index >= int(cardViews.size())) return nullptr;
    engine::Retained<PlayerCardItem>& view = cardViews[size_t(index)];
    if (!view) {
        const MSG_CARDINFO_RESPONSE* card = cardAt(index);
        const int type = viewType();
        view = engine::Retained<PlayerCardItem>(
            engine::createInitialised<PlayerCardItem>([&](PlayerCardItem* item) { return item->initWithInfo(card, type); }));
        // doTouchSprite subtracts kTagCard again to find the card, so the tag must stay in step
        // with the index.
        if (view) view->setTag(kTagCard + index);
    }
    return view.get();
}

// Picks the list cell type for the mode. In the two level-up modes it also depends on whether
// there is a card to level up: 2000 with a target, 2001 without.
int PlayerExpLayer::viewType() const {
    switch (mode) {
    case kModeLevelUp:
    case kModeTrainerLevelUp:
        return targetCard ? 2000 : 2001;
    case kModeResolve: case kModeSynthesis: case kModeLock:
        return 2002;
    case kModeHeadCoach: case kModeAssistant:
        return 2003;
    case kModeStrengthen: case kModeTrainerStrengthen:
        return 2004;
    case kModeTeamTraining:
        return 2005;
    case kModeCareerSale:
        return 2006;
    case kModeCareerLock:
        return 2008;
    default:
        return 2001;
    }
}

// computeOrder sorts ascending; these modes read the result from its end. That puts high colours
// first, and in the lock modes the locked cards, whose leading key is 1, before the rest.
bool PlayerExpLayer::showsReversed() const {
    return mode == kModeHeadCoach || mode == kModeAssistant || mode == kModeSynthesis || mode == kModeLock ||
           mode == kModeTrainerLock || mode == kModeTrainerStrengthen || mode == kModeCareerLock;
}

bool PlayerExpLayer::initWithInfo(MSG_CARDINFO_LIST* list, const MSG_CARDINFO_RESPONSE* target) {
    // The mode is checked together with the list, before anything is changed, so a refused call
    // leaves the layer as it was.
    if (list == nullptr || mode < kModeLevelUp || mode > kModeCareerLock) return false;
    pageCards.clear();
    turned = 0;
    turning = false;
    guideTaken = 0;
    upAnimDone = true;
    cardList = list;
    targetCard = target;
    if (list->arrCard.size() > size_t(kMaxCards))
        engine::log("PlayerExpLayer: %zu cards, the first %d are shown", list->arrCard.size(), kMaxCards);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;
    engine::Menu* menu = addListPanel(this, kTagMenu, 103, kTagBackdrop);
    auto button = [&](const char* image, int tag, const Vec2& at, const char* caption, int size) {
        return MyMenuItem::addToMenu(menu, image, this, MENU_HANDLER(PlayerExpLayer::doMenu), tag, at, caption, size);
    };
    button("btn_green.png", kTagBack, Vec2(w / 2 - 314, h / 2 - 271), "返回", 0);
    // Team training has a separate button tag because doMenu asks for confirmation there, while
    // the ordinary confirm reports and closes at once.
    if (mode == kModeTeamTraining) button("btn_yellow.png", kTagUpgrade, Vec2(w / 2 + 314, h / 2 - 271), "升级", 0);
    else button("btn_yellow.png", kTagConfirm, Vec2(w / 2 + 314, h / 2 - 271), "确定", 0);
    MyMenuItem* turn = nullptr;
    if (showTurn == 1) turn = button("sort_btn_show.png", kTagTurn, GameUtil::getPointByMid(170, 460), "球员翻转", 30);
    (void)turn;
    // Must follow the turn button, because the header is placed to the right of it when it exists.
    buildHeader();

    filterActive = engine::SettingsStore::getInstance()->getIntegerForKey(kSortModelKey, 0) != 0;
    // Every toggle the chooser shows is one of ours.
    iFlagNum = kFlagCount;
    // All entries start as their own index; computeOrder then rearranges just the first cardCount
    // of them.
    for (int i = 0; i < kMaxCards; ++i) order[i] = i;
    computeOrder();

    // One view per card, made when its page is first built (a full club has
    // hundreds of cards, a page shows four) and kept, with its tick, after;
    // those the owner chose before start are made now, ticked.
    cardViews.clear();
    cardViews.resize(size_t(cardCount()));
    // The count is held to the size of the delegate's array before it is used to read it.
    const int chosen = expDelegate ? std::clamp(expDelegate->iChosenNum, 0, PlayerExpSelectDelegate::kMaxChosen) : 0;
    for (int k = 0; k < chosen; ++k) {
        PlayerCardItem* view = viewFor(expDelegate->arrChosenIndex[k]);
        // chgStates toggles, so an index listed twice would untick the card again without the
        // isSelected test. An index outside the list yields no view and is passed over.
        if (view && !view->isSelected()) view->chgStates();
    }

    makePagedView(this, kPageWidth, 320, GameUtil::getPointByMid(76, 100), kTagScroll);
    // During the first tutorial step the list can't be scrolled, which keeps the card the arrow
    // points at in place.
    pScrollView->setTouchEnabled(GameApp::getInstance()->guideStep != 1);

    button("sort_btn_show.png", kTagSort, GameUtil::getPointByMid(800, 460), "排序:默认", 30);

    if (mode == kModeLevelUp || mode == kModeTrainerLevelUp || mode == kModeTrainerSale || mode == kModeSale ||
        mode == kModeCareerSale) {
        const Vec2 at = mode == kModeLevelUp ? Vec2(w / 2 + 140, h / 2 + 140) : GameUtil::getPointByMid(500, 460);
        engine::TextLabel* caption = addLabel(this, "全选:", "Arial-BoldMT", 20, at, Rgb::WHITE, kTagSelectAllCaption);
        // The caption is centred on its position, so half its width plus 5 gives the left edge of
        // the box.
        const float right = caption ? at.x + caption->getContentSize().width / 2 + 5 : at.x;
        if (engine::Sprite* box = addSprite(this, "select_all.png", Vec2(right, at.y))) {
            box->setAnchorPoint(Vec2(0, 0.5f));
            box->setTag(kTagSelectAll);
            const engine::Size s = box->getContentSize();
            if (engine::Sprite* check = addSprite(box, "img_select.png", Vec2(s.width / 2, s.height / 2))) {
                check->setTag(kTagSelectAllCheck);
                check->setVisible(false);
            }
        }
        setSelectAllShown(filterActive);
    }
    // The first page is built before the totals are written. The totals then include the cards
    // ticked earlier, on whichever page they are.
    sortList();
    chgLabInfo();

    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    // Touches the picker claims are swallowed so that they don't also reach the screen underneath.
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

// Besides drawing the header, this sets iCap, the limit chgLabInfo measures the points against.
// Each changing value gets a tag by which chgLabInfo finds it again, so the tags used here and
// there must match.
void PlayerExpLayer::buildHeader() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const Vec2 start = getChildByTag(kTagMenu) && showTurn == 1 && getChildByTag(kTagMenu)->getChildByTag(kTagTurn)
                           ? getChildByTag(kTagMenu)->getChildByTag(kTagTurn)->getPosition() + Vec2(15 + 90, 0)
                           : Vec2(win.width / 2 - 390, win.height / 2 + 140);
    // A caption and its value 5 px to its right.
    auto pair = [&](const std::string& caption, int captionSize, const Vec2& at, int tag, const std::string& value,
                    int valueSize) {
        engine::TextLabel* c = addLabel(this, caption, "Helvetica", float(captionSize), at);
        if (!c) return;
        c->setAnchorPoint(Vec2(0, 0.5f));
        // A negative tag asks for the caption alone, as the two coach modes do.
        if (tag < 0) return;
        if (engine::TextLabel* v = addLabel(this, value, "Arial-BoldMT", float(valueSize),
                                            Vec2(at.x + c->getContentSize().width + 5, at.y), kYellow, tag))
            v->setAnchorPoint(Vec2(0, 0.5f));
    };
    if ((mode == kModeStrengthen || mode == kModeTrainerStrengthen) && targetCard) {
        // Steps still open to the target: a trainer at +3 has 10 - 3 = 7 left, while a player's
        // maximum comes from the model table.
        iCap = mode == kModeStrengthen ? tables::intField(*modelEntry(targetCard->modelId), "strengthenMax") -
                                             targetCard->iStrengthenNum
                                       : 10 - targetCard->iStrengthenNum;
        pair("强化等级:", 16, start, kTagPoints, "0", 20);
        pair("强化上限:", 16, start + Vec2(0, 20), kTagCap, fmt("%d", iCap), 20);
        pair("消耗金币:", 16, start + Vec2(0, -20), kTagGold, "0", 20);
    } else if (mode == kModeTeamTraining && targetCard) {
        pair(fmt("最多选择%d人:", expDelegate ? expDelegate->iMaxChosen : 0), 21, start, kTagGold, "已选择0人", 25);
    } else if (targetCard && (mode == kModeLevelUp || mode == kModeTrainerLevelUp)) {
        // The cap is what the card can still take before its highest level. If that needs 5000 and
        // the card holds 1200, a player's cap is 3800. A trainer's is 2 x 5000 - 1200 = 8800, held
        // at zero or above.
        const int need = PlayerAttributeUtils::getNeedExp(
            PlayerAttributeUtils::getMaxLevel(targetCard->color, targetCard->iStrengthenNum) - 1);
        if (mode == kModeTrainerLevelUp) iCap = std::max(0, int(2.0 * need - targetCard->exp));
        else iCap = int(need - targetCard->exp);
        pair("获得经验:", 16, start + Vec2(-5, 15), kTagPoints, "0", 20);
        pair("经验上限:", 16, start + Vec2(-5, -15), kTagCap, fmt("%d", iCap), 20);
        pair("消耗金币:", 16, start + Vec2(170, -15), kTagGold, "0", 20);
    } else if (mode == kModeResolve) {
        pair("最多选择六人:", 21, start, kTagGold, "已选择0人", 25);
    } else if (mode == kModeSynthesis) {
        pair("最多选择五人:", 21, start, kTagGold, "已选择0人", 25);
    } else if (mode == kModeHeadCoach) {
        pair("选择主教练:", 21, start, -1, "", 0);
    } else if (mode == kModeAssistant) {
        pair("选择助理教练:", 21, start, -1, "", 0);
    } else if (mode != kModeLock && mode != kModeTrainerLock && mode != kModeCareerLock) {
        // The selling modes come here, and so does a player level-up without a target. The lock
        // modes get no header at all.
        pair("获得金币:", 21, start, kTagGold, "0", 25);
    }
}

// ---- What is offered, and in which order ----

bool PlayerExpLayer::passesMode(const MSG_CARDINFO_RESPONSE& c) {
    const int model = c.modelId;
    // These modes appoint or lock a card rather than use it up, so they must also list cards that
    // are in use or already locked. The others consume their cards and therefore leave out the
    // target itself, cards in use, career cards and locked ones.
    const bool listsAll = mode == kModeHeadCoach || mode == kModeAssistant || mode == kModeLock ||
                          mode == kModeTrainerLock || mode == kModeCareerLock;
    // This test comes before the mode exceptions, so a card in division use is left out of every
    // list.
    if (c.iDivisionUse != 0) return false;
    if (!isTrainerList() && PlayerAttributeUtils::getPlayerTypeByModleId(model) == kCareerType) return false;
    if (!listsAll) {
        if (targetCard && c.cardId == targetCard->cardId) return false;
        if (c.bUsed != 0 || c.iCareerUsed != 0 || c.bCareerCard != 0) return false;
        if (c.bLock == 1) return false;
    }
    if ((mode == kModeSale || mode == kModeCareerSale) && inRange(model, 10000, 10999)) return false;
    if ((mode == kModeLevelUp || mode == kModeResolve || mode == kModeTrainerLevelUp || mode == kModeTrainerSale ||
         mode == kModeSynthesis) && inRange(model, 10000, 19999))
        return false;
    switch (mode) {
    case kModeResolve:
        // Only models with a resolve type below 4 and a quality above 2 qualify, and cards of
        // colour 7 are kept out.
        return PlayerAttributeUtils::getResolveType(model) < 4 && PlayerAttributeUtils::getQualityByModleId(model) > 2 &&
               c.color < 7;
    case kModeStrengthen:
        // Accepts either a model of the 10000 range or a copy of the target's own model, from
        // colour 5 up. Without a target only the range counts.
        return c.color >= 5 && (inRange(model, 10000, 10999) || (targetCard && model == targetCard->modelId));
    case kModeTrainerStrengthen:
        return c.color >= 5 && (inRange(model, 10000, 19999) || (targetCard && model == targetCard->modelId));
    case kModeTeamTraining: {
        // Training material must be at least of the target's colour, and without a target nothing
        // is offered.
        if (!targetCard || c.color < targetCard->color) return false;
        // A model in this range counts only if it belongs to the current team: team 150 accepts
        // 11150, and ids above 2000 all share 13000.
        if (inRange(model, 11000, 13999)) return model == 11000 + std::min(teamId, 2000);
        return model == targetCard->modelId;
    }
    default:
        return true;
    }
}

bool PlayerExpLayer::isOffered(int index) {
    const MSG_CARDINFO_RESPONSE* c = cardAt(index);
    // The mode's rules apply whether or not a filter is set; the player's filter can only narrow
    // the result further.
    if (!c || !passesMode(*c)) return false;
    if (!filterActive) return true;
    const bool trainerQuality = mode == kModeHeadCoach || mode == kModeAssistant || mode == kModeTrainerLevelUp ||
                                mode == kModeTrainerSale || mode == kModeTrainerLock || mode == kModeTrainerStrengthen;
    const int quality = trainerQuality ? PlayerAttributeUtils::getTrainerQualityByModelId(c->modelId)
                                       : PlayerAttributeUtils::getQualityByModleId(c->modelId);
    return getIsSortPlayer(0, quality, c->color, c->modelId);
}

// Gives each card a key vector and sorts the indices by it. Vectors compare element by element, so
// the first entry forms groups and later ones break ties. Keys are computed once per card
// beforehand, since powerOf does a table lookup that would otherwise run in each comparison.
void PlayerExpLayer::computeOrder() {
    const int n = cardCount();
    std::vector<std::vector<long long>> sortKeys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const MSG_CARDINFO_RESPONSE& c = *cardAt(i);
        std::vector<long long>& k = sortKeys[size_t(i)];
        switch (mode) {
        case kModeHeadCoach: case kModeAssistant: case kModeTrainerSale: case kModeTrainerStrengthen: {
            // Unused trainers form group 0, those with bUsed of 2 or more group 1, and bUsed 1
            // group 2. The coach lists are read from the end, so the last group leads there, while
            // the sale list starts with unused trainers.
            const int group = c.bUsed == 0 ? 0 : c.bUsed >= 2 ? 1 : 2;
            k = {group, c.color, c.iLevel, c.modelId};
            break;
        }
        case kModeTrainerLevelUp:
            // The model is negated so that higher ones come first: 20002, 20001, 20000, and then
            // all other trainers.
            k = isTrainerExpCard(c.modelId)
                    ? std::vector<long long>{0, -c.modelId, 0}
                    : std::vector<long long>{1, c.color, PlayerAttributeUtils::getTrainerQualityByModelId(c.modelId)};
            break;
        case kModeLock: case kModeCareerLock:
            k = {c.bLock == 1 ? 1 : 0, c.color, powerOf(c), c.modelId};
            break;
        case kModeTrainerLock:
            k = {c.bLock == 1 ? 1 : 0, c.color, c.iLevel, c.modelId};
            break;
        default:
            // Same scheme for players: 335 gets {0, -335, 0, 0}, ahead of 334 and of every
            // ordinary card, whose key starts with 1. Both forms have four entries.
            k = isExpCard(c.modelId) ? std::vector<long long>{0, -c.modelId, 0, 0}
                                     : std::vector<long long>{1, c.color, powerOf(c), c.modelId};
            break;
        }
    }
    // Being stable, the sort leaves cards with equal keys in list order.
    std::stable_sort(order, order + n, [&](int a, int b) { return sortKeys[size_t(a)] < sortKeys[size_t(b)]; });
}

// Returns list indices in display order. An entry's position in the result is its slot in the
// pages, so the filter can change without sorting again.
std::vector<int> PlayerExpLayer::offeredIndices() {
    std::vector<int> shown;
    const int n = cardCount();
    for (int p = 0; p < n; ++p) {
        const int index = order[showsReversed() ? n - 1 - p : p];
        if (isOffered(index)) shown.push_back(index);
    }
    return shown;
}

// ---- Pages ----

void PlayerExpLayer::buildPage() {
    if (!pScrollView) return;
    const int page = shownPage();
    // Nothing to do while the same page is shown. sortList sets builtPage to -1 to get past this.
    if (page == builtPage) return;
    builtPage = page;
    // A page left with its backs showing is turned to its faces at once, while pageCards still
    // names its cells. doTurnCard sets turning, which would hold off the menu, so it is cleared
    // here.
    if (turned == 1) {
        doTurnCard(0);
        turning = false;
    }
    pageCards.clear();
    engine::Node* content = pScrollView->getContainer();
    int k = 0;
    for (int index : offeredIndices()) {
        const bool inWindow = PickerPage::keeps(k, page);
        // Slots inside the window get a view if they lack one. For the rest only an existing view
        // matters, since it may have to be taken down.
        PlayerCardItem* view = inWindow ? viewFor(index) : viewAt(index);
        if (!view) {
            // The slot is counted even without a view, because k determines both the placing of
            // later cards and the number of pages.
            ++k;
            continue;
        }
        if (!inWindow) {
            // Leaving the window frees the big face and the back. The view itself stays in
            // cardViews with its tick and gets a new face when its page returns.
            if (view->getParent() == content) {
                view->removeChildByTag(PlayerCardItem::kTagBack);
                view->removeChildByTag(PlayerCardItem::kTagFace);
                content->removeChild(view);
            }
        } else {
            // A view already in the content keeps its face and position. That holds because its
            // slot can't change until sortList has emptied the content.
            if (view->getParent() != content) {
                view->createCardInfo(PlayerCardItem::PLAYERITEM_MODEL_CARDBIG);
                view->setPosition(PickerPage::placeX(k, kPageWidth), 150);
                content->addChild(view, 1);
            }
            if (showTurn == 1 && PickerPage::onPage(k, page)) pageCards.emplace_back(view);
        }
        ++k;
    }
    iPageNum = pagesFor(k, kCardsPerPage);
    content->setContentSize(engine::Size(float(kPageWidth * iPageNum), 320));
}

// Rebuilds the pages after a filter change. The views are detached without their faces but keep
// their ticks. The list must be rewound and builtPage reset before buildPage runs, or it would
// build for the old page or return at once.
void PlayerExpLayer::sortList() {
    engine::Node* content = pScrollView->getContainer();
    for (engine::Retained<PlayerCardItem>& view : cardViews) {
        if (view && view->getParent() == content) {
            view->removeChildByTag(PlayerCardItem::kTagBack);
            view->removeChildByTag(PlayerCardItem::kTagFace);
            content->removeChild(view.get());
        }
    }
    content->removeAllChildren();
    pageCards.clear();
    turned = 0;
    builtPage = -1;
    rewindList();
    buildPage();
    showPageCount(this);
    if (engine::Node* box = getChildByTag(kTagSelectAll)) {
        // The select-all tick described the previous selection of offered cards, so it is cleared;
        // the ticks on the cards stay.
        if (engine::Node* check = box->getChildByTag(kTagSelectAllCheck)) check->setVisible(false);
    }
}

// ---- Totals ----

int PlayerExpLayer::selectedCount() const {
    int n = 0;
    // Counts ticks on all pages and also on cards the filter currently hides. A view never made
    // can't have been ticked.
    for (const engine::Retained<PlayerCardItem>& v : cardViews) n += v && v->isSelected() ? 1 : 0;
    return n;
}

// Recounts from the ticks each time instead of adjusting a running sum, so it may be called at any
// point. One branch shows the number chosen, the next cost and points for a target, the last the
// gold received for sold cards.
void PlayerExpLayer::chgLabInfo() {
    auto setValue = [this](int tag, const std::string& text, const Rgb& colour) {
        if (auto* l = dynamic_cast<engine::TextLabel*>(getChildByTag(tag))) {
            l->setString(text);
            l->setColor(colour);
        }
    };
    if (mode == kModeTeamTraining || mode == kModeResolve || mode == kModeSynthesis) {
        setValue(kTagGold, fmt("已选择%d人", selectedCount()), kYellow);
        return;
    }
    const bool strengthen = mode == kModeStrengthen || mode == kModeTrainerStrengthen;
    if (targetCard && (strengthen || mode == kModeLevelUp || mode == kModeTrainerLevelUp)) {
        long long gold = 0, points = 0;
        std::vector<const MSG_CARDINFO_RESPONSE*> chosen;
        for (size_t i = 0; i < cardViews.size(); ++i) {
            if (!cardViews[i] || !cardViews[i]->isSelected()) continue;
            // cardViews was sized by cardCount, so each view has its card as long as the list
            // isn't shortened.
            const MSG_CARDINFO_RESPONSE& c = *cardAt(int(i));
            chosen.push_back(&c);
            if (mode == kModeTrainerLevelUp) gold += PlayerAttributeUtils::getTrainerMoneyByLevel(c.iLevel);
            else if (!strengthen) gold += PlayerAttributeUtils::getMoneyByLevel(c.iLevel);
            if (mode == kModeTrainerLevelUp) points += PlayerAttributeUtils::getTrainerEatExp(c.color, c.exp, c.modelId);
            else if (!strengthen) points += PlayerAttributeUtils::getEatExp(c.color, c.exp, c.modelId);
        }
        // Strengthening is priced for the chosen set as a whole from the target's current value,
        // so the loop above only collects the cards.
        if (strengthen) {
            const PlayerAttributeUtils::StrengthenCost cost =
                PlayerAttributeUtils::getStrengthenCost(targetCard->iStrengthenNum, chosen, mode == kModeStrengthen);
            gold = cost.gold;
            points = cost.points;
        }
        if (mode == kModeLevelUp) {
            // Title rewards change the totals, multiplying before dividing to keep whole-number
            // precision: 1000 gold with a cut of 15 costs 850, and 400 points with a gain of 10
            // become 440.
            gold = gold * (100 - GameUtil::getTitleAddByType(kTitleGoldCut)) / 100;
            points = points * (100 + GameUtil::getTitleAddByType(kTitleExpGain)) / 100;
        } else if (mode == kModeTrainerLevelUp) {
            gold = gold * (100 - GameUtil::getTitleAddByType(kTitleTrainerGoldCut)) / 100;
            points = points * (100 + GameUtil::getTitleAddByType(kTitleTrainerExpGain)) / 100;
        }
        // Sums are kept in long long and limited here, so a large selection can't overflow the int
        // fields.
        iGold = int(std::clamp<long long>(gold, INT32_MIN, INT32_MAX));
        iPoints = int(std::clamp<long long>(points, INT32_MIN, INT32_MAX));
        // Reaching the cap exactly is still allowed. With a cap of 3800, a card that lifts 3700 to
        // 4000 is accepted and turns the figure red, and doTouchSprite then refuses the next one.
        pointsOver = iPoints > iCap;
        setValue(kTagPoints, fmt("%d", iPoints), pointsOver ? kRed : kYellow);
        setValue(kTagGold, fmt("%d", iGold), iGold > GameApp::getInstance()->getMoney() ? kRed : kYellow);
        return;
    }
    if (mode == kModeLevelUp || mode == kModeTrainerSale || mode == kModeSale || mode == kModeCareerSale) {
        long long gold = 0;
        for (size_t i = 0; i < cardViews.size(); ++i) {
            if (!cardViews[i] || !cardViews[i]->isSelected()) continue;
            const MSG_CARDINFO_RESPONSE& c = *cardAt(int(i));
            // A nonzero iModel marks a card priced as a trainer. In the career sale each other
            // card counts 1, and elsewhere the price follows model and level.
            if (c.iModel != 0) gold += PlayerAttributeUtils::getTrainerSellMoney(&c);
            else if (mode == kModeCareerSale) gold += 1;
            else gold += PlayerAttributeUtils::getSellMoney(c.modelId, c.iLevel);
        }
        iGold = int(std::clamp<long long>(gold, INT32_MIN, INT32_MAX));
        setValue(kTagGold, fmt("%d", iGold), kYellow);
    }
}

// ---- Toggling, select all, buttons ----

void PlayerExpLayer::toast(const std::string& text, int model, int z) {
    if (CCDialog* d = CCDialog::creatWithModel(text, model)) addChild(d, z);
}

void PlayerExpLayer::doTouchSprite(engine::Node* cell) {
    if (closing || !cell) return;
    const int index = cell->getTag() - kTagCard;
    PlayerCardItem* view = viewAt(index);
    if (!view) return;
    if (GameApp::getInstance()->guideStep == 1) {
        const std::vector<int> shown = offeredIndices();
        // The tutorial accepts a single tap, on the first offered card. After it, showHelp moves
        // the arrow on to the confirm button.
        if (guideTaken || shown.empty() || shown.front() != index) return;
        guideTaken = 1;
        showHelp();
    }
    // Limits are checked only when ticking; unticking is always possible, which is how a player
    // gets back below a limit.
    if (!view->isSelected()) {
        const int n = selectedCount();
        if (mode == kModeResolve && n >= 6) {
            toast("每次最多分解6张卡牌!", CCDialog::DIALOG_SHOWMODE_TOAST, 5);
            return;
        }
        // One head coach, two assistants or five cards for synthesis; a tap beyond that is ignored
        // without a message.
        if ((mode == kModeHeadCoach && n >= 1) || (mode == kModeAssistant && n >= 2) || (mode == kModeSynthesis && n >= 5))
            return;
        if (mode == kModeTeamTraining && targetCard) {
            if (expDelegate && n >= expDelegate->iMaxChosen) {
                toast(fmt("当前集训强度下只能升级到%d级!", expDelegate->iLevelLimit), CCDialog::DIALOG_SHOWMODE_TOAST, 5);
                return;
            }
        } else if (targetCard && pointsOver) {
            toast("升级所需经验已超上限!", CCDialog::DIALOG_SHOWMODE_WARN, 4);
            return;
        }
    }
    view->chgStates();
    // Has to follow the toggle, because it refreshes pointsOver, which decides whether the next
    // card may be ticked.
    chgLabInfo();
}

void PlayerExpLayer::setSelectAllShown(bool shown) {
    if (engine::Node* c = getChildByTag(kTagSelectAllCaption)) c->setVisible(shown);
    if (engine::Node* b = getChildByTag(kTagSelectAll)) b->setVisible(shown);
}

bool PlayerExpLayer::checkSelectAll(const Vec2& location) {
    engine::Node* box = getChildByTag(kTagSelectAll);
    // The box is a child of this layer, so the touch is converted to the layer's space before it
    // is compared with the box's bounds.
    if (!box || !box->bounds().containsPoint(convertToNodeSpace(location))) return false;
    const bool always = mode == kModeSale || mode == kModeCareerSale;
    if (!always && !filterActive) return false;
    engine::Node* check = box->getChildByTag(kTagSelectAllCheck);
    const bool select = !(check && check->isVisible());
    for (int i = 0; i < cardCount(); ++i) {
        // All offered cards are covered, not just the page on view, so views for pages never
        // opened are created here to carry the tick.
        PlayerCardItem* view = isOffered(i) ? viewFor(i) : nullptr;
        // chgStates toggles, so cards already in the wanted state are left alone.
        if (view && view->isSelected() != select) view->chgStates();
    }
    if (check) check->setVisible(select);
    chgLabInfo();
    return true;
}

// Walks the order from its end, so the highest sorted cards come first, and stops at kMaxChosen,
// the size of the delegate's array. The result holds list indices, which initWithInfo can read
// back to restore the ticks.
std::vector<int> PlayerExpLayer::collectSelected() const {
    std::vector<int> chosen;
    const int n = cardCount();
    for (int p = n - 1; p >= 0 && int(chosen.size()) < PlayerExpSelectDelegate::kMaxChosen; --p) {
        const PlayerCardItem* view = viewAt(order[p]);
        if (view && view->isSelected()) chosen.push_back(order[p]);
    }
    return chosen;
}

void PlayerExpLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    // Buttons wait while cards are turning, the panel is closing or the built page lags behind the
    // current one. Otherwise a turn could act on the cells of another page.
    if (!item || turning || closing || builtPage != iCurPage) return;
    const int tag = item->getTag();
    // In the first tutorial step only the confirming button works, and only after the card has
    // been taken.
    if (GameApp::getInstance()->guideStep == 1 && !(guideTaken && (tag == kTagConfirm || tag == kTagUpgrade))) return;
    switch (tag) {
    case kTagBack:
        close();
        break;
    case kTagSort: {
        // The range comparison relies on the numeric order of the mode values, so a mode inserted
        // between these two would count as a trainer list.
        const bool trainers = (mode >= kModeHeadCoach && mode <= kModeTrainerSale) || mode == kModeTrainerLock ||
                              mode == kModeTrainerStrengthen || mode == kModeTeamTraining;
        openSortChooser(this, filterActive ? 1 : 0, trainers ? 2 : 3);
        break;
    }
    case kTagTurn:
        doTurnCard(0.2f);
        break;
    case kTagConfirm:
    case kTagUpgrade: {
        const std::vector<int> chosen = collectSelected();
        // The choice is stored before either route goes on, because doChoseExp is told nothing
        // about it, and on the upgrade route it runs later, from closeDialog.
        if (expDelegate) {
            expDelegate->iChosenNum = int(chosen.size());
            std::copy(chosen.begin(), chosen.end(), expDelegate->arrChosenIndex);
        }
        if (tag == kTagConfirm) {
            // Touches are switched off first, so the ticks can't change while the owner acts and
            // the panel slides away.
            setTouchEnabled(false);
            if (expDelegate) expDelegate->doChoseExp();
            close();
        } else if (chosen.empty()) {
            toast("请选择升级要消耗的球员卡。", CCDialog::DIALOG_SHOWMODE_TOAST, 5);
        } else if (CCDialog* d = CCDialog::creatWithModel("升级将消耗所选择的球员卡，你确定要进行升级？",
                                                          CCDialog::DIALOG_SHOWMODE_CONFIRM)) {
            d->pDelegate = this;
            addChild(d, 10, kTagConfirmDialog);
        }
        break;
    }
    default:
        break;
    }
}

void PlayerExpLayer::closeDialog(int button, int tag) {
    // A pending error takes precedence: whichever button closes that dialog, the player is taken
    // to the home scene. Otherwise only button 0 of the upgrade question starts the training.
    if (errorCode != 0) {
        errorCode = 0;
        if (engine::Scene* home = JumpLayer::scene(kHomeHub)) engine::Director::getInstance()->replaceScene(home);
        return;
    }
    if (tag == kTagConfirmDialog && button == 0 && expDelegate) expDelegate->doChoseExp();
}

// Takes the result of a team training. Zero closes the picker, and 2, 9, 10 and 11 show a message
// and leave it open for another choice. Any other code is stored in errorCode, which makes
// closeDialog leave for the home scene.
void PlayerExpLayer::delegateCallBack(int result) {
    switch (result) {
    case 0:
        // Tells removeSelf to start the owner's animation once the panel has slid out.
        upAnimDone = false;
        close();
        return;
    case 2: toast("您要升级的球员已达等级最大值。", CCDialog::DIALOG_SHOWMODE_TOAST, 5); return;
    case 9: toast("捐献球会副本的球员不能使用。", CCDialog::DIALOG_SHOWMODE_TOAST, 5); return;
    case 10: toast("锁定的球员不能使用。", CCDialog::DIALOG_SHOWMODE_TOAST, 5); return;
    case 11: toast("阵容中的球员不能使用。", CCDialog::DIALOG_SHOWMODE_TOAST, 5); return;
    default:
        break;
    }
    errorCode = result;
    // The table starts at code 1, so code 3 takes entry 2. Codes outside 1 to 8 get a general text
    // with the number.
    const std::string text = result >= 1 && result <= 8 ? kTrainingErrors[result - 1] : fmt("数据验证错误%d", result);
    if (CCDialog* d = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_WARN)) {
        d->pDelegate = this;
        addChild(d, 5);
    }
}

// ---- Closing, entering, touches ----

void PlayerExpLayer::close() {
    // Several paths end here, and a second call must not start another slide.
    if (closing) return;
    closing = true;
    // The callback holds a reference, so the layer survives until the slide ends even if its owner
    // lets go of it earlier.
    engine::Retained<PlayerExpLayer> self(this);
    PanelSlide::slideBack(this, [self] { self->removeSelf(); });
}

// Runs when the slide out has finished. The flag is set before the owner is called, so the
// animation can start only once, and the layer is removed last.
void PlayerExpLayer::removeSelf() {
    if (mode == kModeTeamTraining && !upAnimDone) {
        upAnimDone = true;
        if (upAnimOwner) upAnimOwner->beginUpAnim(0);
    }
    removeFromParent();
}

void PlayerExpLayer::onEnter() {
    Layer::onEnter();
    if (GameApp::getInstance()->guideStep == 1) showHelp();
    // A layer can enter more than once, for example when its scene returns; the slide belongs to
    // the first time only.
    if (entered) return;
    entered = true;
    PanelSlide::slideIn(this);
}

void PlayerExpLayer::onExit() {
    setTouchEnabled(false);
    Layer::onExit();
}

// The open chooser takes touches at the picker's own priority but registers
// later; the picker stands aside until it closes.
bool PlayerExpLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (closing || getChildByTag(kTagSortChooser)) return false;
    engine::Node* backdrop = getChildByTag(kTagBackdrop);
    // Touches outside the backdrop aren't claimed.
    if (!backdrop || !backdrop->bounds().containsPoint(convertToNodeSpace(touch->getLocation()))) return false;
    beginListTouch(touch->getLocation());
    return true;
}

void PlayerExpLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (closing) return;
    checkSelectAll(touch->getLocation());
    endListTouch(touch->getLocation());
}

void PlayerExpLayer::doChoseSortArr() {
    // The new filter state is taken first, because both the select-all box and the rebuilt list
    // depend on it.
    filterActive = takeFilter(this, kTagMenu, kTagSort);
    setSelectAllShown(filterActive);
    sortList();
}

void PlayerExpLayer::doChoseSort(int index) {
    // A false result leaves the list and its page as they are.
    if (!takeStage(index, this, kTagMenu, kTagSort)) return;
    setSelectAllShown(filterActive);
    sortList();
}

// ---- Turning and the tutorial arrow ----

void PlayerExpLayer::doTurnCard(float t) {
    // Set only if there are cards to turn, since the callback that clears it runs per card. Until
    // then doMenu ignores the buttons.
    if (!pageCards.empty()) turning = true;
    turned = turned == 0 ? 1 : 0;
    const bool toBack = turned == 1;
    const float w = engine::Director::getInstance()->getWinSize().width;
    for (engine::Retained<PlayerCardItem>& held : pageCards) {
        PlayerCardItem* cell = held.get();
        engine::Node* face = cell->getChildByTag(PlayerCardItem::kTagFace);
        if (!face) continue;
        engine::Node* back = cell->getChildByTag(PlayerCardItem::kTagBack);
        // Backs are made at the first turn, from the big face, and stay as hidden children for
        // later turns. buildPage and sortList remove them when the cell leaves the content.
        if (!back) {
            auto* bigFace = dynamic_cast<PlayerCardItem*>(face);
            engine::Sprite* made = bigFace ? bigFace->createBack() : nullptr;
            if (!made) continue;
            made->setPosition(face->getPosition());
            made->setVisible(false);
            cell->addChild(made, 2, PlayerCardItem::kTagBack);
            back = made;
        }
        flipCard(face, back, t, toBack, w, kTagTurnSequence, [this](engine::Node* away, engine::Node* shown) {
            turning = false;
            away->setVisible(false);
            shown->setVisible(true);
        });
    }
}

void PlayerExpLayer::showHelp() {
    // Removing the old arrow first lets this be called again after each tutorial step without
    // leaving two on screen.
    removeChildByTag(kTagHelp);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Points at the first card until one is taken, then just above the confirm button, sharing its
    // x of w / 2 + 314.
    const Vec2 at = guideTaken ? Vec2(win.width / 2 + 314, win.height / 2 - 222) : Vec2(win.width / 2 - 300, win.height / 2);
    if (engine::Sprite* arrow = addSprite(this, "help_dir.png", at)) {
        arrow->setTag(kTagHelp);
        arrow->setZOrder(5);
        // The moves of 5, -10 and 5 add up to zero, so the arrow swings about its place without
        // wandering off.
        arrow->runAction(engine::Forever::create(engine::Sequence::create(engine::MoveBy::create(0.1f, Vec2(0, 5)),
                                                                          engine::MoveBy::create(0.1f, Vec2(0, -10)),
                                                                          engine::MoveBy::create(0.1f, Vec2(0, 5)))));
    }
}
