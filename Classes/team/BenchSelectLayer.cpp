#include "team/BenchSelectLayer.h"

#include <algorithm>
#include <cmath>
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
#include "public/toolkit/CCSortLayer.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/TextureCache.h"
#include "team/BenchSelectDelegate.h"
#include "team/LineupTopBar.h"
#include "widgets/ScrollView.h"

using engine::Rgb;
using engine::Vec2;
using namespace cardview;

namespace {

constexpr float kSlideSeconds = 0.3f;
constexpr float kRemoveDelay = 0.03f;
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

bool isTeamWildcard(int model) { return model >= 11000 && model <= 13999; }

}  // namespace

BenchSelectLayer* BenchSelectLayer::create() { return engine::createAutoreleased<BenchSelectLayer>(); }

int BenchSelectLayer::cardCount() const {
    return cardList ? std::min<int>(int(cardList->arrCard.size()), kMaxCards) : 0;
}

MSG_CARDINFO_RESPONSE* BenchSelectLayer::cardAt(int index) const {
    return index >= 0 && index < cardCount() ? &cardList->arrCard[size_t(index)] : nullptr;
}

bool BenchSelectLayer::inModeSlots(int p) const {
    switch (mode) {
    case kModeCamp: return p >= 11 && p <= 13;
    case kModeCampSubstitute: return p == 14;
    default: return p >= 6 && p <= 10;
    }
}

bool BenchSelectLayer::initWithInfo(MSG_CARDINFO_LIST* list, int pickMode) {
    if (!list || !pDelegate) return false;
    cardList = list;
    mode = std::clamp(pickMode, int(kModeBench), int(kModeCampSubstitute));
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;
    addSprite(this, "player_bg1.png", Vec2(w / 2, h / 2 - 60));
    if (engine::Sprite* line = addSprite(this, "line.png", Vec2(w / 2, h / 2 + 103))) line->setScaleX(770);

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 2, kTagMenu);
    auto button = [&](const char* image, int tag, const Vec2& at, const char* caption, int size) {
        MyMenuItem* item = MyMenuItem::createWithFileName(image, this, MENU_HANDLER(BenchSelectLayer::doMenu));
        if (!item) return item;
        item->setPosition(at);
        item->setTag(tag);
        if (caption) item->addString(caption, size);
        menu->addChild(item);
        return item;
    };
    button("btn_green.png", kTagCancel, Vec2(w / 2 - 314, h / 2 - 270), "返回", 30);
    button("btn_yellow.png", kTagConfirm, Vec2(w / 2 + 314, h / 2 - 270), "确定", 30);
    button("sort_btn_show.png", kTagSort, GameUtil::getPointByMid(800, 460), "排序:默认", 30);
    MyMenuItem* turn = button("sort_btn_show.png", kTagTurn, GameUtil::getPointByMid(180, 460), "球员翻转", 30);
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
        attributeSum[size_t(i)] = a.iAttack + a.iDefence + a.iAssist;
        order.push_back(i);
        if (inModeSlots(c.bUsed) && pDelegate->iChosenNum < BenchSelectDelegate::kMaxChosen)
            pDelegate->arrChosenIndex[pDelegate->iChosenNum++] = i;
    }
    // Cards on the non-starter slots first, then the career card, colour,
    // attribute sum and model, each the higher first.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        const MSG_CARDINFO_RESPONSE &x = *cardAt(a), &y = *cardAt(b);
        auto key = [this](const MSG_CARDINFO_RESPONSE& c, int i) {
            return std::make_tuple(c.bUsed >= 6 && c.bUsed <= 14 ? 1 : 0, c.bCareerCard > 0 ? 1 : 0, int(c.color),
                                   attributeSum[size_t(i)], int(c.modelId));
        };
        return key(x, a) > key(y, b);
    });

    engine::ScrollView* view = engine::ScrollView::create(engine::Size(kPageWidth, 320));
    view->setPosition(GameUtil::getPointByMid(80, 100));
    view->setDirection(engine::ScrollView::Direction::Horizontal);
    view->setTouchPrority(kPriorityBlocker);
    view->setListener(this);
    addChild(view, 1, kTagScroll);
    pScrollView = view;
    iPageWidth = kPageWidth;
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
    if (c.iDivisionUse != 0) return false;
    const MSG_ROLEINFO_RESPONSE* role = GameApp::getInstance()->roleInfo.get();
    if (c.bCareerCard > 0 && role && role->iCareerModel == 1) return false;
    if (isTeamWildcard(c.modelId)) return false;
    if (c.bUsed != 0 && !inModeSlots(c.bUsed)) return false;
    if (iSortIndex != 0 && filterActive &&
        !getIsSortPlayer(0, PlayerAttributeUtils::getQualityByModleId(c.modelId), c.color, c.modelId))
        return false;
    return true;
}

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
    return mode == kModeCamp ? d : d / 2;
}

void BenchSelectLayer::calcSalary() {
    GameApp* app = GameApp::getInstance();
    int starters = 0, others = 0;
    salary = 0;
    for (int i = 0; i < cardCount(); ++i) {
        const MSG_CARDINFO_RESPONSE& c = *cardAt(i);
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
    engine::Node* content = pScrollView->getContainer();
    const MSG_CARDINFO_RESPONSE& c = *cardAt(index);
    const Vec2 at(float((k % kCardsPerPage) * 200 + kPageWidth * (k / kCardsPerPage) + 100), 150);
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
    if (isChosen(index)) view->chgStates();
}

void BenchSelectLayer::removeCard(int index) {
    engine::Node* content = pScrollView->getContainer();
    for (int base : {kTagCard, kTagCardBack, kTagFrame}) content->removeChildByTag(base + index);
}

void BenchSelectLayer::buildPage() {
    if (!pScrollView) return;
    const int page = int(std::fabs(pScrollView->getContentOffset().x) / kPageWidth);
    if (page == builtPage) return;
    builtPage = page;
    if (turned == 1) {
        doTurnCard(0);
        turning = false;
    }
    pageCards.clear();
    engine::Node* content = pScrollView->getContainer();
    int k = 0;
    bool dropped = false;
    for (int index : shownIndices()) {
        if (k < kCardsPerPage * (page - 1) || k >= kCardsPerPage * (page + 2)) {
            if (content->getChildByTag(kTagCard + index)) {
                removeCard(index);
                dropped = true;
            }
        } else {
            if (!content->getChildByTag(kTagCard + index)) addCard(index, k);
            const bool current = k >= kCardsPerPage * page && k < kCardsPerPage * (page + 1);
            if (current) {
                if (auto* view = dynamic_cast<PlayerCardItem*>(content->getChildByTag(kTagCard + index)))
                    pageCards.emplace_back(view);
            }
        }
        ++k;
    }
    if (dropped) engine::TextureCache::getInstance()->purgeUnused();
    pageCount = std::max(1, (k + kCardsPerPage - 1) / kCardsPerPage);
    iPageNum = pageCount;
    content->setContentSize(engine::Size(float(kPageWidth * pageCount), 320));
}

void BenchSelectLayer::sortList() {
    removeChildByTag(kTagPageLabel);
    pScrollView->getContainer()->removeAllChildren();
    pageCards.clear();
    turned = 0;
    iCurPage = 0;
    builtPage = -1;
    pScrollView->setContentOffset(Vec2(0, 0), false);
    buildPage();
    if (pageCount > 1) {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        addLabel(this, "", "Arial-BoldMT", 40, Vec2(win.width / 2, win.height / 2 - 270), Rgb::WHITE, kTagPageLabel);
        updatePageLabel();
    }
}

void BenchSelectLayer::updatePageLabel() {
    if (auto* label = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagPageLabel)))
        label->setString(fmt("%d/%d", iCurPage + 1, pageCount));
}

void BenchSelectLayer::scrollViewDidScroll(engine::ScrollView*) { buildPage(); }
void BenchSelectLayer::scrollViewDidZoom(engine::ScrollView*) {}
void BenchSelectLayer::chgScrollPoint() { updatePageLabel(); }

// ---- Sorting ----

void BenchSelectLayer::captionSort(const std::string& caption) {
    if (engine::Node* menu = getChildByTag(kTagMenu)) {
        if (auto* sort = dynamic_cast<MyMenuItem*>(menu->getChildByTag(kTagSort))) sort->addString(caption, 30);
    }
    sortList();
}

void BenchSelectLayer::doChoseSort(int index) {
    const std::string caption = stageCaption(index);
    if (caption.empty()) return;
    iSortIndex = index;
    captionSort(caption);
}

void BenchSelectLayer::doChoseSortArr() {
    filterActive = anyFlag();
    iSortIndex = filterActive ? 1 : 0;
    captionSort(filterCaption(filterActive));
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
    if (view && view->isSelected() != ticked) view->chgStates();
    if (engine::Node* back = content->getChildByTag(kTagCardBack + index)) {
        if (engine::Node* mark = back->getChildByTag(kTagTick)) mark->setVisible(ticked);
    }
}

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
    const int index = tag >= kTagCardBack ? tag - kTagCardBack : tag - kTagCard;
    if (!cardAt(index)) return;
    if (isChosen(index)) {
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
    chgLabInfo();
    if (entered) return;
    entered = true;
    if (engine::Node* owner = getParent()) {
        LoadingLayer* blocker = LoadingLayer::create();
        owner->addChild(blocker, 100);
        const float w = engine::Director::getInstance()->getWinSize().width;
        engine::Retained<LoadingLayer> held(blocker);
        owner->runAction(engine::Sequence::create(engine::MoveBy::create(kSlideSeconds, Vec2(-w, 0)),
                                                  engine::Call::create([held] { held->removeFromParent(); })));
    }
}

void BenchSelectLayer::onExit() {
    setTouchEnabled(false);
    pageCards.clear();
    Layer::onExit();
}

bool BenchSelectLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (closing || getChildByTag(kTagSortChooser)) return false;
    ptTouchBegan = touch->getLocation();
    ptOffsetBegan = pScrollView->getContentOffset();
    return true;
}

void BenchSelectLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (closing) return;
    adjustScrollView();
    if (std::fabs(touch->getLocation().x - ptTouchBegan.x) < kTapDistance) checkTouchSprite(touch->getLocation());
}

// The owner hears first, then slides back behind a blocker and the picker goes.
void BenchSelectLayer::leave(bool confirmed) {
    if (closing) return;
    closing = true;
    setTouchEnabled(false);
    if (confirmed) {
        pDelegate->doChoseCard();
    } else {
        pDelegate->resetCoin();
    }
    engine::Node* owner = getParent();
    if (!owner) return;
    LoadingLayer* blocker = LoadingLayer::create();
    owner->addChild(blocker, 100);
    const float w = engine::Director::getInstance()->getWinSize().width;
    engine::Retained<LoadingLayer> heldBlocker(blocker);
    engine::Retained<BenchSelectLayer> self(this);
    owner->runAction(engine::Sequence::create(engine::MoveBy::create(kSlideSeconds, Vec2(w, 0)),
                                              engine::Delay::create(kRemoveDelay),
                                              engine::Call::create([self, heldBlocker] {
                                                  self->removeFromParent();
                                                  heldBlocker->removeFromParent();
                                              })));
}

void BenchSelectLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item || turning || closing || builtPage != iCurPage) return;
    switch (item->getTag()) {
    case kTagCancel: leave(false); break;
    case kTagConfirm: leave(true); break;
    case kTagSort:
        if (CCSortLayer* chooser = CCSortLayer::createWithSort(iSortIndex, kSortChooserMode)) {
            chooser->pDelegate = this;
            chooser->chgBtnStates();
            addChild(chooser, 10, kTagSortChooser);
        }
        break;
    case kTagTurn: doTurnCard(kTurnSeconds); break;
    default: break;
    }
}

void BenchSelectLayer::doTurnCard(float seconds) {
    if (!pageCards.empty()) turning = true;
    turned = turned == 0 ? 1 : 0;
    const bool toBack = turned == 1;
    engine::Node* content = pScrollView->getContainer();
    const float w = engine::Director::getInstance()->getWinSize().width;
    for (engine::Retained<PlayerCardItem>& held : pageCards) {
        PlayerCardItem* view = held.get();
        engine::Node* back = pickerBack(view, content, view->getTag() + (kTagCardBack - kTagCard), 0.55f);
        if (!back) continue;
        flipCard(view, back, seconds, toBack, w, kTagTurnSequence, [this](engine::Node* away, engine::Node* shown) {
            turning = false;
            away->setVisible(false);
            shown->setVisible(true);
        });
    }
    if (pageCards.empty()) turning = false;
}
