/*
 * Lets the player pick a quantity and then sell, use or buy that many of one item. The two create
 * functions fill info, iMaxNum and iNum before layOut builds the screen; from there the buttons
 * change iNum, chgLabInfo refreshes what depends on it, and the action button sends one request.
 * update picks up the answer and handleReply passes it to the matching method, which updates the
 * records in GameApp. Gold and diamonds won are held as owed and paid out in shares, with onExit
 * paying whatever is left, so leaving early loses nothing.
 */
#include "bag/SaleLayer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/GameApp.h"
#include "bag/BagPicture.h"
#include "bag/SaleBuyOwner.h"
#include "bag/SaleResultDelegate.h"
#include "base/Retained.h"
#include "director/Director.h"
#include "game/results/TitleGetLayer.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/MSG_BASE.h"
#include "net/records/StoreRecords.h"
#include "node/Scene.h"
#include "platform/Random.h"
#include "public/cards/CardViewSupport.h"
#include "public/cards/SkillDetailLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/PanelSlide.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/Sprite.h"

using engine::Vec2;
using textformat::formatted;

namespace {

constexpr int kTypeSkillCard = 2;
constexpr int kTypeGoldBox = 3;
constexpr int kTypeJewelBox = 4;
constexpr int kTypeEquipBox = 5;
constexpr int kTypeRandomBox = 6;
constexpr int kTypeEnergy = 11;
constexpr int kGoldPriced = 4;        // a store item's type when it costs gold
constexpr int kLimitedStock = 5;      // a store item's status when its stock is limited
constexpr int kCareerCategory = 2;    // a store item's category for the career store
constexpr int kBagCode = 1000;
constexpr int kCareerBagCode = 2201;
constexpr int kZWait = 3;
constexpr int kZWaitBuy = 10;
constexpr int kZDialog = 5;
constexpr int kZPopup = 10;
// Selling 3 pieces sends 15 coins flying, 4 or more send 20.
constexpr int kMostCoins = 20;
constexpr int kCoinsPerPiece = 5;
constexpr int kBoxPictures = 20;
// With 20 pictures this makes five payments.
constexpr int kBoxCreditEvery = 4;
// Distance units per second, so a flight of 600 takes half a second before the stagger is added.
constexpr float kFlySpeed = 1200;
constexpr float kFlyStagger = 0.015f;
// Indexed by iStep, which moves on with each full step and stays on the last entry.
constexpr int kBuySteps[] = {10, 10, 20, 50};

// The store list entry's article fields, by their place in StoreItem.
int articleId(const StoreItem& s) { return s.arr[0]; }
int priceType(const StoreItem& s) { return s.arr[1]; }
int status(const StoreItem& s) { return s.arr[2]; }
int itemId(const StoreItem& s) { return s.arr[3]; }
int category(const StoreItem& s) { return s.arr[4]; }
int price(const StoreItem& s) { return s.arr[5]; }

// Totals are worked out in 64 bits and brought back here, so a huge price times count ends at the
// limit instead of overflowing.
int clampToInt(int64_t value) {
    return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// The index is the entry's position in the list that the mode names. The result is null if there
// is no such entry.
SaleLayer* SaleLayer::createWithChoseIndex(int index, int mode) {
    auto* layer = new SaleLayer();
    if (!layer->init(index, mode)) {
        // The layer isn't in the autorelease pool yet, so a failed init has to delete it here.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Stock and owner are kept as plain pointers, so both must outlive the dialog. Either may be null:
// a limited item without a stock record then can't be bought, and without an owner no store
// refresh is asked for.
SaleLayer* SaleLayer::createWithToolInfo(StoreItem item, MSG_STORE_ITEM* stock, SaleBuyOwner* owner) {
    auto* layer = new SaleLayer();
    if (!layer->initBuy(item, stock, owner)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

SaleLayer::~SaleLayer() = default;

// Looked up on each call instead of being kept, because GameApp may drop or replace a list while
// the dialog is open.
MSG_TOOLINFO_LIST* SaleLayer::modeList() const {
    GameApp* app = GameApp::getInstance();
    switch (iMode) {
    case kModeItems: return app->propsList.get();
    case kModeSkills: return app->skillList.get();
    case kModeFragments: return app->jokerList.get();
    case kModeCareerItems: return app->propsCareerList.get();
    case kModeCareerSkills: return app->skillCareerList.get();
    default: return nullptr;
    }
}

MSG_TOOLINFO_RESPONSE* SaleLayer::entry() const {
    MSG_TOOLINFO_LIST* list = modeList();
    return list ? list->getTool(iIndex) : nullptr;
}

// Fragments count as sold even when their use flag is 1, since their use is handled by the tab and
// not here.
bool SaleLayer::selling() const { return info.isUse == 0 || BagPicture::isFragmentType(info.type); }

bool SaleLayer::isGoldPriced() const { return priceType(storeItem) == kGoldPriced; }

// How many drinks still fit under the energy cap.
int SaleLayer::energyRoom() const {
    const int energy = pApp->roleInfo ? pApp->roleInfo->iEnergy : 0;
    const int missing = GameUtil::getMaxEnergy() - energy;
    // Rounds up, so the last drink may overshoot the cap: with 25 missing and 10 per drink, (25 +
    // 9) / 10 gives 3. The surplus is cut off when the drinks are used.
    return missing <= 0 ? 0 : (missing + kEnergyPerDrink - 1) / kEnergyPerDrink;
}

// What the balance pays for, at most the stock left and kMostPerPurchase.
// A price of 0 or less puts no balance limit; a negative balance buys nothing.
int SaleLayer::buyLimit() const {
    const MSG_ROLEINFO_RESPONSE* role = pApp->roleInfo.get();
    // Without a role record the balance counts as 0, which allows no purchase of anything that has
    // a price.
    const int64_t balance = role ? (isGoldPriced() ? role->iMoney : role->iDiamond) : 0;
    int64_t limit = kMostPerPurchase;
    if (balance < 0) {
        limit = 0;
    } else if (info.price > 0) {
        limit = balance / info.price;
    }
    // A balance of 950 at a price of 100 allows 9; a limited stock of 4 lowers that to 4.
    if (status(storeItem) == kLimitedStock) limit = std::min<int64_t>(limit, pStoreItem ? pStoreItem->stockNum : 0);
    // kMostPerPurchase must not exceed 255, because doBuy sends the count in a single byte.
    return int(std::min<int64_t>(limit, kMostPerPurchase));
}

bool SaleLayer::init(int index, int mode) {
    if (!engine::Layer::init()) return false;
    pApp = GameApp::getInstance();
    // Mode and index must be set before entry() is called, which finds the item through them.
    iMode = mode;
    iIndex = index;
    const MSG_TOOLINFO_RESPONSE* item = entry();
    if (!item) return false;
    iErrorCode = 0;
    iStep = 0;
    info = PlayerAttributeUtils::getToolInfoById(int(item->toolId));
    iMaxNum = item->toolNum;
    if (iMode == kModeCareerSkills) {
        // A career skill sells for 1 apiece whatever the table says. Its bag id is kept because
        // the career sale names the entry by that and not by its tool id.
        info.price = 1;
        m_bagId = item->bagId;
    }
    // The answer to a random box names a single prize, so boxes go one at a time.
    if (info.type == kTypeRandomBox) iMaxNum = 1;
    iNum = 1;
    iTotal = iShowTotal = info.price;
    layOut();
    return true;
}

bool SaleLayer::initBuy(const StoreItem& item, MSG_STORE_ITEM* stock, SaleBuyOwner* owner) {
    if (!engine::Layer::init()) return false;
    pApp = GameApp::getInstance();
    bBuy = true;
    storeItem = item;
    pStoreItem = stock;
    m_owner = owner;
    info = PlayerAttributeUtils::getToolInfoById(itemId(storeItem));
    // The store's price replaces the table's and must be in place before buyLimit divides by it.
    info.price = price(storeItem);
    iMaxNum = buyLimit();
    // Nothing affordable or in stock starts the count at 0, and the buy button then answers with a
    // toast instead of a request.
    iNum = iMaxNum == 0 ? 0 : 1;
    iTotal = iShowTotal = clampToInt(int64_t(info.price) * iNum);
    layOut();
    return true;
}

// ---------------------------------------------------------------- layout

engine::Menu* SaleLayer::menu() const { return dynamic_cast<engine::Menu*>(getChildByTag(kTagMenu)); }

engine::TextLabel* SaleLayer::label(int tag) const { return dynamic_cast<engine::TextLabel*>(getChildByTag(tag)); }

// Reads info, iNum and iTotal, so both init paths call it last.
void SaleLayer::layOut() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::Sprite* back = engine::Sprite::create("player_bg1.png")) {
        back->setPosition(win.width / 2, win.height / 2);
        addChild(back);
    }
    engine::Menu* buttons = engine::Menu::create();
    buttons->setPosition(0, 0);
    addChild(buttons, 2, kTagMenu);
    if (MyMenuItem* back = MyMenuItem::createWithFileName("btn_green.png", this, MENU_HANDLER(SaleLayer::doMenu))) {
        back->setPosition(win.width / 2 - 314, win.height / 2 - 270);
        back->addString("返回");
        buttons->addChild(back, 0, kTagBack);
    }
    // The tag given to the button decides which request doMenu sends. Selling is the default, and
    // use is offered only for usable items in the two item modes, so a usable fragment still gets
    // the sale.
    int actionTag = kTagSell;
    const char* actionCaption = "出售";
    if (bBuy) {
        actionTag = kTagBuy;
        actionCaption = "购买";
    } else if (info.isUse == 1 && iMode == kModeItems) {
        actionTag = kTagUse;
        actionCaption = "使用";
    } else if (info.isUse == 1 && iMode == kModeCareerItems) {
        actionTag = kTagCareerUse;
        actionCaption = "使用";
    }
    if (MyMenuItem* action = MyMenuItem::createWithFileName("btn_yellow.png", this, MENU_HANDLER(SaleLayer::doMenu))) {
        action->setPosition(win.width / 2 + 314, win.height / 2 - 270);
        action->addString(actionCaption);
        buttons->addChild(action, 0, actionTag);
    }

    const Vec2 frameAt = GameUtil::getPointByMid(120, 425);
    if (engine::Sprite* frame = engine::Sprite::create("toolkuang.png")) {
        frame->setPosition(frameAt);
        addChild(frame, 1, kTagFrame);
    }
    // Skill cards have their picture named in the table and fragments are composed from parts; the
    // rest go by item id.
    engine::Node* picture = nullptr;
    if (bBuy) {
        picture = engine::Sprite::create(BagPicture::itemFile(itemId(storeItem)));
    } else if (info.type == kTypeSkillCard) {
        picture = engine::Sprite::create(info.sImg);
    } else if (BagPicture::isFragmentType(info.type)) {
        picture = BagPicture::fragmentCard(info);
    } else {
        picture = engine::Sprite::create(BagPicture::itemFile(info.toolId));
    }
    if (picture) {
        picture->setPosition(frameAt);
        addChild(picture, 2);
    }
    if (engine::TextLabel* name = engine::TextLabel::create(info.sName, "Arial-BoldMT", 28)) {
        name->setAnchorPoint(Vec2(0, 0.5f));
        name->setPosition(GameUtil::getPointByMid(195, 460));
        name->setColor(cardview::qualityColor(info.quality));
        addChild(name, 1);
    }
    if (engine::TextLabel* des = engine::TextLabel::create(info.sDes, "Helvetica", 22, engine::Size(680, 60),
                                                           engine::TextHAlignment::Left)) {
        des->setAnchorPoint(Vec2(0, 1));
        des->setPosition(GameUtil::getPointByMid(195, 435));
        addChild(des, 1);
    }
    if (engine::Sprite* line = engine::Sprite::create("line.png")) {
        line->setAnchorPoint(Vec2(0, 0.5f));
        line->setPosition(GameUtil::getPointByMid(195, 350));
        line->setScaleX(680);
        addChild(line, 1);
    }
    if (bBuy) {
        addQuantityRow("购买数量");
        addPriceBlock(isGoldPriced() ? "home_gold.png" : "home_diamond.png");
    } else {
        addQuantityRow(info.isUse == 1 ? "使用数量" : "出售数量");
        if (selling()) addPriceBlock("img_coin_1.png");
        if (info.toolId == int(kEnergyDrink)) addEnergyBlock();
    }
    // Comes last because it finds the labels by their tags and fills in the numbers.
    chgLabInfo();
}

void SaleLayer::addQuantityRow(const char* caption) {
    const Vec2 at = GameUtil::getPointByMid(195, 290);
    engine::TextLabel* title = engine::TextLabel::create(caption, "Arial-BoldMT", 22);
    float x = at.x;
    if (title) {
        title->setAnchorPoint(Vec2(0, 0.5f));
        title->setPosition(at);
        title->setColor(engine::Rgb(210, 255, 0));
        addChild(title, 1);
        x += title->getContentSize().width;
    }
    engine::Menu* buttons = menu();
    // x is the running right edge of the row. With x at 300, a button 40 wide is centred at 323
    // and moves x on to 343, so pieces of any width line up with a gap of 3. A picture that failed
    // to load takes no room.
    const auto place = [&](engine::Node* node, engine::Node* parent, int tag) {
        if (!node) return;
        x += 3;
        const float width = node->getContentSize().width;
        node->setPosition(x + width / 2, at.y);
        parent->addChild(node, 1, tag);
        x += width;
    };
    place(MyMenuItem::createWithFileName("minus.png", this, MENU_HANDLER(SaleLayer::doMenu)), buttons, kTagMinus);
    if (engine::Sprite* box = engine::Sprite::create("bg_buynum.png")) {
        const float width = box->getContentSize().width;
        place(box, this, -1);
        if (engine::TextLabel* count = engine::TextLabel::create("1", "Arial-BoldMT", 24)) {
            // After place, x stands at the right edge of the box, so half its width back is the
            // middle.
            count->setPosition(x - width / 2, at.y);
            addChild(count, 2, kTagCount);
        }
    }
    place(MyMenuItem::createWithFileName("plus.png", this, MENU_HANDLER(SaleLayer::doMenu)), buttons, kTagPlus);
    MyMenuItem* more = MyMenuItem::createWithFileName("sort_btn.png", this, MENU_HANDLER(SaleLayer::doMenu));
    // Buying climbs in steps from an unknown need, while selling and using jump straight to the
    // most allowed.
    if (more) more->addString(bBuy ? "+10" : "MAX");
    place(more, buttons, kTagMore);
}

void SaleLayer::addPriceBlock(const char* coinPicture) {
    const Vec2 priceAt = GameUtil::getPointByMid(880, 460);
    // The price is anchored at its right end, and the coin is set left of it by the label's width,
    // so longer prices push the coin outwards. That is why the label has to exist first.
    if (engine::TextLabel* unit = engine::TextLabel::create(std::to_string(info.price), "Arial-BoldMT", 24)) {
        unit->setAnchorPoint(Vec2(1, 0.5f));
        unit->setPosition(priceAt);
        unit->setColor(engine::Rgb(255, 228, 0));
        addChild(unit, 1);
        if (engine::Sprite* coin = engine::Sprite::create(coinPicture)) {
            coin->setAnchorPoint(Vec2(1, 0.5f));
            coin->setPosition(priceAt.x - unit->getContentSize().width - 3, priceAt.y);
            addChild(coin, 1);
        }
    }
    const Vec2 totalAt = GameUtil::getPointByMid(195, 170);
    float x = totalAt.x;
    if (engine::TextLabel* caption = engine::TextLabel::create("总       价:", "Arial-BoldMT", 22)) {
        caption->setAnchorPoint(Vec2(0, 0));
        caption->setPosition(totalAt);
        caption->setColor(engine::Rgb(210, 255, 0));
        addChild(caption, 1);
        x += caption->getContentSize().width;
    }
    if (engine::Sprite* coin = engine::Sprite::create(coinPicture)) {
        coin->setAnchorPoint(Vec2(0, 0));
        coin->setPosition(x + 10, totalAt.y);
        addChild(coin, 1);
        x += 10 + coin->getContentSize().width;
    }
    // This is the one label of the block with a tag, because chgLabInfo and the coin animation
    // rewrite it later.
    if (engine::TextLabel* total = engine::TextLabel::create(std::to_string(iTotal), "Arial-BoldMT", 60)) {
        total->setAnchorPoint(Vec2(0, 0));
        total->setPosition(x + 10, totalAt.y - 12);
        total->setColor(engine::Rgb(255, 228, 0));
        addChild(total, 1, kTagTotal);
    }
}

void SaleLayer::addEnergyBlock() {
    if (engine::TextLabel* caption = engine::TextLabel::create("（体力值:", "Arial-BoldMT", 38)) {
        caption->setAnchorPoint(Vec2(0, 0.5f));
        caption->setPosition(GameUtil::getPointByMid(550, 435));
        addChild(caption, 1, kTagEnergyCaption);
    }
    // Value and cap get no position here. Their places depend on the width of the text before
    // them, which setEnergyShow works out on each change.
    if (engine::TextLabel* value = engine::TextLabel::create("", "Arial-BoldMT", 38)) {
        value->setAnchorPoint(Vec2(0, 0.5f));
        value->setColor(engine::Rgb(216, 255, 0));
        addChild(value, 1, kTagEnergyValue);
    }
    if (engine::TextLabel* cap = engine::TextLabel::create(formatted("/%d）", GameUtil::getMaxEnergy()), "Arial-BoldMT", 38)) {
        cap->setAnchorPoint(Vec2(0, 0.5f));
        addChild(cap, 1, kTagEnergyMax);
    }
    setEnergyShow();
}

void SaleLayer::chgLabInfo() {
    // iShowTotal starts equal to iTotal and is counted down as the coins land, while iTotal keeps
    // the full amount for the shares.
    iTotal = iShowTotal = clampToInt(int64_t(info.price) * iNum);
    if (engine::TextLabel* count = label(kTagCount)) count->setString(std::to_string(iNum));
    // No total label is laid out for an item that is merely used.
    if (bBuy || selling()) {
        if (engine::TextLabel* total = label(kTagTotal)) total->setString(std::to_string(iTotal));
    }
    setEnergyShow();
}

// Shows the energy as it would be after the drinks: at 90 of 100, two drinks of 10 show 100 and
// not 110.
void SaleLayer::setEnergyShow() {
    if (bBuy || info.toolId != int(kEnergyDrink)) return;
    engine::TextLabel* caption = label(kTagEnergyCaption);
    engine::TextLabel* value = label(kTagEnergyValue);
    engine::TextLabel* cap = label(kTagEnergyMax);
    if (!caption || !value || !cap) return;
    const int energy = pApp->roleInfo ? pApp->roleInfo->iEnergy : 0;
    const int64_t after = std::min<int64_t>(int64_t(energy) + int64_t(iNum) * kEnergyPerDrink, GameUtil::getMaxEnergy());
    value->setString(std::to_string(after));
    // The value is placed after its text is set and the cap after the value, since each position
    // builds on the width before it.
    value->setPosition(caption->getPositionX() + caption->getContentSize().width, caption->getPositionY());
    cap->setPosition(value->getPositionX() + value->getContentSize().width, caption->getPositionY());
}

void SaleLayer::chgHeadInfo() {
    // The top bar hangs on the tab's parent, two levels above this dialog. Shown without those two
    // levels, the dialog skips the refresh.
    engine::Node* owner = getParent() ? getParent()->getParent() : nullptr;
    if (owner) GameUtil::createTopInfo(owner, true, true, false, false);
}

// ---------------------------------------------------------------- entering and leaving

void SaleLayer::onEnter() {
    engine::Layer::onEnter();
    setTouchMode(engine::Layer::TouchMode::OneByOne);
    setTouchPriority(-128);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    scheduleUpdate();
    // Touch and update are set up again each time the layer enters, to match onExit, but the
    // slide-in plays once.
    if (m_entered) return;
    m_entered = true;
    if (!bBuy) chgHeadInfo();
    PanelSlide::slideIn(this);
}

void SaleLayer::onEnterTransitionDidFinish() { engine::Layer::onEnterTransitionDidFinish(); }

// Undoes the registrations of onEnter. With 100 gold owed in 20 shares and three coins landed, 15
// are already paid and the remaining 85 follow here.
void SaleLayer::onExit() {
    setTouchEnabled(false);
    unscheduleUpdate();
    // The coins still in flight go with the dialog; what they carried is
    // credited now.
    payGold(m_goldOwed);
    payDiamonds(m_diamondsOwed);
    engine::Layer::onExit();
}

bool SaleLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

// The blocker sits on the parent so that it covers the tab behind as well. The tag check keeps a
// second one from being stacked.
void SaleLayer::addBlocker() {
    engine::Node* parent = getParent();
    if (!parent || parent->getChildByTag(kTagBlocker)) return;
    if (LoadingLayer* blocker = LoadingLayer::create()) parent->addChild(blocker, 100, kTagBlocker);
}

// Both the back button and the end of an animation lead here, so the flag lets just the first call
// start the slide.
void SaleLayer::back() {
    if (m_leaving) return;
    m_leaving = true;
    setTouchEnabled(false);
    // The callback holds its own reference, so the dialog still exists when the slide ends, even
    // if its parent has let go of it.
    engine::Retained<SaleLayer> self(this);
    PanelSlide::slideOut(this, kTagBlocker, [self] { self->removeSelf(); });
}

void SaleLayer::removeSelf() {
    if (m_removed) return;
    m_removed = true;
    // A purchase reports through the store owner instead, and it has done so by now.
    if (!bBuy && pDelegate) {
        // Boxes ask for a reload because their prizes are new entries the cached list doesn't
        // have, and a used random box isn't lowered in the cache either. Other items need just a
        // redraw from the lowered count.
        if (info.type == kTypeEquipBox || info.type == kTypeRandomBox) {
            pDelegate->doReloadList();
        } else {
            pDelegate->doResetList();
        }
    }
    removeFromParent();
}

// ---------------------------------------------------------------- buttons

void SaleLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || m_leaving) return;
    // The loading layer doubles as the sign that a request is out; while it is there, no second
    // one is sent.
    const bool waiting = getChildByTag(LoadingLayer::kTag) != nullptr;
    switch (button->getTag()) {
    case kTagBack: back(); return;
    case kTagMinus:
        if (iNum > 1) --iNum;
        break;
    case kTagPlus:
        // Using energy drinks is also bounded by the room under the cap, while buying them isn't.
        if (iNum < iMaxNum && (info.type != kTypeEnergy || bBuy || iNum < energyRoom())) ++iNum;
        break;
    case kTagMore:
        if (bBuy) {
            if (iNum == iMaxNum) return;
            // With at most 25, the count goes 1, 11, 21 and then 25, since 21 + 20 would
            // overshoot. The last jump leaves the step and the caption alone.
            if (iNum + kBuySteps[iStep] > iMaxNum) {
                iNum = iMaxNum;
            } else {
                iNum += kBuySteps[iStep];
                // The caption is changed after the step moves on, so it announces what the next
                // press adds: +10, +10, +20, +50.
                iStep = std::min(iStep + 1, 3);
                if (auto* more = dynamic_cast<MyMenuItem*>(button)) more->addString(formatted("+%d", kBuySteps[iStep]));
            }
        } else if (info.type == kTypeEnergy) {
            // At full energy the room is 0, yet the count stays at 1, as the requests refuse a
            // count of 0.
            iNum = std::min(std::max(energyRoom(), 1), iMaxNum);
        } else {
            iNum = iMaxNum;
        }
        break;
    case kTagSell:
        if (!waiting) saleValidate();
        return;
    case kTagUse:
        if (!waiting) useValidate();
        return;
    case kTagCareerUse:
        if (!waiting) useCareerValidate();
        return;
    case kTagBuy:
        if (waiting) return;
        if (iNum != 0) {
            doBuy();
        } else {
            showToast(isGoldPriced() ? "您的金币不足！" : "您的钻石不足！", kZPopup);
        }
        return;
    default: return;
    }
    // Only the quantity buttons get this far; the others have returned.
    chgLabInfo();
}

// ---------------------------------------------------------------- requests

void SaleLayer::beginWait(int z) {
    // One loading layer is enough, and it is found again by its tag.
    if (getChildByTag(LoadingLayer::kTag)) return;
    if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, z, LoadingLayer::kTag);
}

void SaleLayer::sendFrame(int id, uint32_t first, unsigned second, unsigned secondBytes) {
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(static_cast<unsigned>(id), 2);
    SocketClient::addSessionKey(*request);
    request->addBytes(first, 4);
    request->addBytes(second, int(secondBytes));
    // The length goes in last because it covers the fields before it. Besides the session key
    // these are 8 bytes for a sale or use (2 + 4 + 2) and 7 for a purchase, whose count takes one
    // byte.
    request->addHeadLength(static_cast<unsigned>(request->getLength()), 2);
    SocketClient::sendData(std::move(request));
}

void SaleLayer::saleValidate() {
    if (iNum <= 0) return;
    beginWait(kZWait);
    // Career skills name the entry by bag id, the other modes by tool id.
    if (iMode == kModeCareerSkills) {
        sendFrame(kRequestCareerSell, m_bagId, unsigned(iNum), 2);
    } else {
        sendFrame(kRequestSell, uint32_t(info.toolId), unsigned(iNum), 2);
    }
}

void SaleLayer::useValidate() {
    if (iNum <= 0) return;
    beginWait(kZWait);
    sendFrame(kRequestUse, uint32_t(info.toolId), unsigned(iNum), 2);
}

void SaleLayer::useCareerValidate() {
    if (iNum <= 0) return;
    beginWait(kZWait);
    sendFrame(kRequestCareerUse, uint32_t(info.toolId), unsigned(iNum), 2);
}

void SaleLayer::doBuy() {
    beginWait(kZWaitBuy);
    // The store is asked for its own article number, which is a different field from the item id.
    sendFrame(kRequestBuy, uint32_t(articleId(storeItem)), unsigned(iNum), 1);
}

// ---------------------------------------------------------------- replies

void SaleLayer::update(float) {
    // Polled on each update, and for these five replies only. Updates run from onEnter to onExit,
    // so an answer that comes later isn't handled here.
    std::unique_ptr<MSG_HEAD> reply =
        ReplyPoller::poll(this, {kRequestSell, kRequestUse, kRequestCareerUse, kRequestCareerSell, kRequestBuy});
    if (reply) handleReply(std::move(reply));
}

void SaleLayer::showError(const std::string& text) {
    if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_WARN)) {
        // closeDialog reacts to the purchase dialog alone, so closing an error leaves this screen
        // open with its iErrorCode.
        dialog->pDelegate = this;
        addChild(dialog, kZDialog);
    }
}

void SaleLayer::showToast(const std::string& text, int z) {
    if (CCDialog* toast = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_TOAST)) addChild(toast, z);
}

// The sign of success differs by request, so each case turns its result into what the handler
// expects. Titles are shown last, on top of whatever the handler opened.
void SaleLayer::handleReply(std::unique_ptr<MSG_HEAD> reply) {
    std::string titles;
    switch (reply->getMsId()) {
    case kRequestSell:
        if (auto* r = dynamic_cast<MSG_USETOOLVALIDATE_RESPONSE*>(reply.get())) {
            // Here a non-zero result is the sale.
            sold(r->iResult != 0);
            titles = r->sText;
        }
        break;
    case kRequestCareerSell:
        // Unlike the ordinary sale, the career sale reports success with 0.
        if (auto* r = dynamic_cast<MSG_USECAREERTOOLVALIDATE_RESPONSE*>(reply.get())) sold(r->iResult == 0);
        break;
    case kRequestUse:
        if (auto* r = dynamic_cast<MSG_USETOOLVALIDATE_RESPONSE*>(reply.get())) {
            used(int(r->iResult));
            titles = r->sText;
        }
        break;
    case kRequestCareerUse:
        if (auto* r = dynamic_cast<MSG_USECAREERTOOL_RESPONSE*>(reply.get())) careerUsed(r->iRet, r->iDoubleTime);
        break;
    case kRequestBuy:
        if (auto* r = dynamic_cast<MSG_VALIDATEWITHTITLE_RESPONSE*>(reply.get())) {
            bought(r->ival);
            titles = r->sText;
        }
        break;
    default: break;
    }
    // A text of two characters or fewer opens no title screen.
    if (titles.size() > 2) {
        if (TitleGetLayer* layer = TitleGetLayer::createWithID(titles)) addChild(layer, kZPopup);
    }
}

void SaleLayer::setOwnedCount(MSG_TOOLINFO_LIST* list) {
    if (!list) return;
    // Worked out from the count read at the start, not from the stored one: 12 held and 5 sold
    // store 7, and storing twice would still give 7.
    if (MSG_TOOLINFO_RESPONSE* item = list->getTool(iIndex)) item->toolNum = uint16_t(std::max(0, iMaxNum - iNum));
}

void SaleLayer::sold(bool ok) {
    if (!ok) {
        iErrorCode = 2;
        showError("出售物品错误");
        return;
    }
    // The count drops at once, while the gold follows with the coins.
    setOwnedCount(modeList());
    addBlocker();
    addCoinAnim();
}

void SaleLayer::used(int result) {
    switch (info.type) {
    case kTypeRandomBox: {
        // A random box answers with the id of its prize, so 0 is the failure here, whereas the
        // other types report success with 0.
        if (result == 0) {
            iErrorCode = 2;
            showError("使用物品错误");
            return;
        }
        // A skill card won belongs to the skill list, which is dropped so that it is fetched with
        // the card in it.
        if (PlayerAttributeUtils::getToolInfoById(result).type == kTypeSkillCard) pApp->cleanSkillList();
        MSG_TOOLINFO_RESPONSE won;
        won.toolId = uint32_t(result);
        // The prize goes on a node above this dialog, because back() removes the dialog and would
        // take a child along.
        engine::Node* owner = getParent() && getParent()->getParent() ? getParent()->getParent() : getParent();
        if (SkillDetailLayer* detail = SkillDetailLayer::createWithCard(won)) {
            if (owner) owner->addChild(detail, kZPopup);
        }
        back();
        return;
    }
    case kTypeEnergy:
        if (result == 0) {
            if (MSG_ROLEINFO_RESPONSE* role = pApp->roleInfo.get()) {
                // Energy is added to the local role record right away, in 64 bits and cut at the
                // cap, so it matches what setEnergyShow promised.
                const int64_t energy = int64_t(role->iEnergy) + int64_t(iNum) * kEnergyPerDrink;
                role->iEnergy = int32_t(std::min<int64_t>(energy, GameUtil::getMaxEnergy()));
            }
            setOwnedCount(pApp->propsList.get());
            back();
        } else {
            showError(result == 5 ? "体力已满" : "使用物品错误");
        }
        return;
    default: break;
    }
    if (result != 0) {
        iErrorCode = 2;
        const char* text = result == 1 ? "使用失败,没有对应的物品" : result == 2 ? "使用失败,物品不能使用" : nullptr;
        showError(text ? std::string(text) : formatted("数据验证错误%d", result));
        return;
    }
    // Lowered before the animation starts, because the animation ends in removeSelf, which has the
    // tab redraw from this list.
    setOwnedCount(pApp->propsList.get());
    switch (info.type) {
    // The blocker keeps the player from touching anything while the pictures fly; back() passes
    // its tag to the slide-out.
    case kTypeGoldBox:
        addBlocker();
        useGoldBoxAnim();
        return;
    case kTypeJewelBox:
        addBlocker();
        useJewelBoxAnim();
        return;
    case kTypeEquipBox:
        addBlocker();
        useEquipBoxAnim();
        return;
    default:
        // A type without an animation of its own leaves as an energy use does.
        back();
        return;
    }
}

void SaleLayer::careerUsed(int result, int32_t doubleTime) {
    switch (result) {
    case 0:
        // The value from the reply replaces the stored one and isn't added to it.
        if (MSG_ROLEINFO_RESPONSE* role = pApp->roleInfo.get()) role->iCareerDoubleTime = uint32_t(doubleTime);
        setOwnedCount(pApp->propsCareerList.get());
        back();
        return;
    case 1:
        iErrorCode = 11;
        showToast("使用失败,您还没有创建生涯球员", kZDialog);
        return;
    case 5: showToast("球员不在生涯模式，不能使用。", kZDialog); return;
    case 6: showToast("使用失败，您的球员等级已达最大。", kZDialog); return;
    default: break;
    }
    // Codes 2 to 4 have a text of their own, and unknown ones show their number. Codes 1, 5 and 6
    // have returned above with just a toast.
    iErrorCode = 12;
    const char* text = result == 2   ? "道具数量不足"
                       : result == 3 ? "使用失败,道具不是双倍经验卡"
                       : result == 4 ? "使用失败,数量错误"
                                     : nullptr;
    showError(text ? std::string(text) : formatted("数据验证错误%d", result));
}

void SaleLayer::bought(int result) {
    if (result != 0) {
        iErrorCode = 1;
        static const char* const kTexts[] = {"购买失败:钻石不足", "购买失败:商品销售时间已过", "购买失败:商品已售完",
                                             "购买失败:商品个人当日限量已用完", "购买失败:商品不在商城内"};
        // Codes 1 to 5 map to entries 0 to 4, so code 3 shows the third text; the range test keeps
        // other codes from reading outside the table.
        showError(result >= 1 && result <= 5 ? std::string(kTexts[result - 1]) : formatted("数据验证错误%d", result));
        return;
    }
    if (CCDialog* done = CCDialog::creatWithBtnLabel("购买成功,请到包裹查看！", "再逛逛", "打开包裹")) {
        done->pDelegate = this;
        addChild(done, kZPopup, kTagBought);
    }
    // Taken before iNum is reset below, or the wrong amount would be charged to the record.
    const int64_t spent = int64_t(info.price) * iNum;
    if (MSG_ROLEINFO_RESPONSE* role = pApp->roleInfo.get()) {
        // A reference, so that the subtraction changes the role record itself.
        int32_t& balance = isGoldPriced() ? role->iMoney : role->iDiamond;
        // Unsigned arithmetic gives a defined result even outside the int range. Normally it is
        // plain: 500 less 3 times 100 leaves 200.
        balance = int32_t(uint32_t(balance) - uint32_t(spent));
    }
    if (m_owner) m_owner->chgTopInfo();
    if (status(storeItem) == kLimitedStock && pStoreItem) {
        // The stock record is shared with the store, so the count must drop before setScrollLayer
        // rebuilds the grid from it.
        pStoreItem->stockNum = uint16_t(std::max(0, int(pStoreItem->stockNum) - iNum));
        if (m_owner) m_owner->setScrollLayer();
    }
    // Needs the new balance and stock, so it follows both. The dialog stays open for another
    // purchase, starting again at 1, or at 0 if nothing more can be bought.
    iMaxNum = buyLimit();
    iNum = iMaxNum > 0 ? 1 : 0;
    chgLabInfo();
    // The matching bag list is dropped, as the cached one doesn't contain what was just bought.
    if (category(storeItem) == kCareerCategory) {
        pApp->cleamCareerPropsList();
    } else {
        pApp->cleanPropsList();
    }
}

void SaleLayer::closeDialog(int button, int source) {
    // Errors share this callback but have another source, so they end here, as does any button but
    // 0.
    if (source != kTagBought || button != 0) return;
    const bool career = category(storeItem) == kCareerCategory;
    // The mode flag is set before the bag scene is built.
    pApp->careerModeFlag = career ? 1 : 0;
    if (engine::Scene* bag = JumpLayer::scene(career ? kCareerBagCode : kBagCode)) {
        engine::Director::getInstance()->replaceScene(bag);
    }
}

// ---------------------------------------------------------------- animations

int64_t SaleLayer::shareOf(int64_t total, int coins, int coin) {
    if (coins <= 0) return total;
    // The remainder goes to the first coins, so the shares add up exactly: 103 over 20 coins is 6
    // for the first three and 5 for the other 17.
    return total / coins + (coin < total % coins ? 1 : 0);
}

void SaleLayer::payGold(int64_t amount) {
    // Cut to what is still owed, and taken off before it is credited, so shares and the payment in
    // onExit together can't exceed the amount won.
    amount = std::min(amount, m_goldOwed);
    if (amount <= 0) return;
    m_goldOwed -= amount;
    pApp->chgMoney(clampToInt(amount));
}

void SaleLayer::payDiamonds(int64_t amount) {
    // The same rule as for gold, with its own debt.
    amount = std::min(amount, m_diamondsOwed);
    if (amount <= 0) return;
    m_diamondsOwed -= amount;
    pApp->chgDiamond(clampToInt(amount));
}

Vec2 SaleLayer::topBarTarget(int labelTag) const {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The middle of the screen serves as the target if the top bar or its icon can't be found.
    float x = win.width / 2;
    engine::Node* owner = getParent() ? getParent()->getParent() : nullptr;
    engine::Node* bar = owner ? owner->getChildByTag(GameUtil::kTagTopBar) : nullptr;
    if (engine::Node* label = bar ? bar->getChildByTag(labelTag) : nullptr) {
        x = label->convertToWorldSpace(Vec2(0, 0)).x;
    }
    // The icon is found in world coordinates and converted, since the pictures fly as children of
    // this dialog.
    return convertToNodeSpace(Vec2(x, win.height - 25));
}

void SaleLayer::flyTo(engine::Node* picture, const Vec2& target, float seconds, std::function<void()> arrived) {
    // The callback keeps the picture alive until it has removed it. The arrival code runs first,
    // so payment and labels are done before the picture goes.
    engine::Retained<engine::Node> held(picture);
    picture->runAction(engine::Sequence::create(engine::MoveTo::create(seconds, target), engine::Call::create([held, arrived] {
                                                    if (arrived) arrived();
                                                    held->removeFromParent();
                                                })));
}

void SaleLayer::addCoinAnim() {
    iCoinNum = iMode == kModeCareerSkills ? 1 : std::min(iNum * kCoinsPerPiece, kMostCoins);
    // The debt is recorded before the first coin starts, so leaving in mid-flight still pays in
    // full.
    m_goldOwed = iTotal;
    m_coinsArrived = 0;
    engine::TextLabel* total = label(kTagTotal);
    const Vec2 from = total ? total->getPosition() : GameUtil::getPointByMid(195, 170);
    const Vec2 target = topBarTarget(GameUtil::kTagTopCoinIcon);
    for (int i = 0; i < iCoinNum; ++i) {
        engine::Sprite* coin = engine::Sprite::create("img_coin_1.png");
        // An empty sprite flies in place of a missing picture, because each arrival pays a share
        // and counts the total down.
        if (!coin) coin = engine::Sprite::create();
        const int r = engine::Random::next();
        const int s = engine::Random::next();
        coin->setPosition(from.x + 70 - float(r % 40), from.y + 60 - float(s % 40));
        addChild(coin, 20);
        // The tenth coin over a distance of 600 takes 0.5 + 0.135 seconds, so the coins land one
        // after another.
        const float seconds = coin->getPosition().distance(target) / kFlySpeed + float(i) * kFlyStagger;
        flyTo(coin, target, seconds, [this] { chgCoinAnim(); });
    }
}

void SaleLayer::chgCoinAnim() {
    if (!selling() && !bBuy) return;
    const int coin = m_coinsArrived++;
    // The step shown is rounded up and differs from the share paid. For 103 over 20 coins it is 6,
    // so the display reaches 0 with the 18th coin.
    const int step = iCoinNum > 0 ? (iTotal + iCoinNum - 1) / iCoinNum : iTotal;
    const bool wasShowing = iShowTotal > 0;
    iShowTotal = std::max(0, iShowTotal - step);
    payGold(shareOf(iTotal, iCoinNum, coin));
    if (engine::TextLabel* total = label(kTagTotal)) total->setString(std::to_string(iShowTotal));
    chgHeadInfo();
    // Only the arrival that brings the display to 0 closes the dialog. Coins still on their way
    // then pay on landing, or onExit pays for them.
    if (wasShowing && iShowTotal == 0) back();
}

void SaleLayer::useGoldBoxAnim() {
    m_goldOwed = int64_t(iNum) * info.effects;
    engine::Node* frame = getChildByTag(kTagFrame);
    const Vec2 from = frame ? frame->getPosition() : GameUtil::getPointByMid(120, 425);
    const Vec2 target = topBarTarget(GameUtil::kTagTopCoinIcon);
    // Copied because payGold lowers m_goldOwed inside the loop, and the shares must be cut from
    // the full amount.
    const int64_t total = m_goldOwed;
    for (int i = 0; i < kBoxPictures; ++i) {
        // Pays at pictures 0, 4, 8, 12 and 16, while they are being launched and not when they
        // land. 1003 gold goes out as 201, 201, 201, 200 and 200.
        if (i % kBoxCreditEvery == 0) payGold(shareOf(total, kBoxPictures / kBoxCreditEvery, i / kBoxCreditEvery));
        engine::Sprite* coin = engine::Sprite::create("img_coin_1.png");
        if (!coin) coin = engine::Sprite::create();
        coin->setPosition(from.x + 70 - float(engine::Random::next() % 40), from.y + 60 - float(engine::Random::next() % 40));
        addChild(coin, 20);
        const bool last = i == kBoxPictures - 1;
        // The delay of the last coin equals 19 times the stagger, so it fits the row of the
        // others.
        const float extra = last ? 0.285f : float(i) * kFlyStagger;
        flyTo(coin, target, coin->getPosition().distance(target) / kFlySpeed + extra, [this, last] {
            chgHeadInfo();
            if (last) back();
        });
    }
    // All the gold has been credited by the loop, so the bar can show the new balance before a
    // coin lands.
    chgHeadInfo();
}

// Works like the gold box, but owes and pays diamonds and aims at the diamond icon.
void SaleLayer::useJewelBoxAnim() {
    m_diamondsOwed = int64_t(iNum) * info.effects;
    engine::Node* frame = getChildByTag(kTagFrame);
    const Vec2 from = frame ? frame->getPosition() : GameUtil::getPointByMid(120, 425);
    const Vec2 target = topBarTarget(GameUtil::kTagTopDiamondIcon);
    // Kept apart from m_diamondsOwed, which shrinks with each payment in the loop.
    const int64_t total = m_diamondsOwed;
    for (int i = 0; i < kBoxPictures; ++i) {
        if (i % kBoxCreditEvery == 0) payDiamonds(shareOf(total, kBoxPictures / kBoxCreditEvery, i / kBoxCreditEvery));
        engine::Sprite* jewel = engine::Sprite::create("home_diamond.png");
        if (!jewel) jewel = engine::Sprite::create();
        jewel->setPosition(from.x + 70 - float(engine::Random::next() % 40), from.y + 60 - float(engine::Random::next() % 40));
        addChild(jewel, 20);
        const bool last = i == kBoxPictures - 1;
        const float extra = last ? 0.285f : float(i) * kFlyStagger;
        flyTo(jewel, target, jewel->getPosition().distance(target) / kFlySpeed + extra, [this, last] {
            chgHeadInfo();
            if (last) back();
        });
    }
    chgHeadInfo();
}

void SaleLayer::useEquipBoxAnim() {
    engine::Node* frame = getChildByTag(kTagFrame);
    const Vec2 from = frame ? frame->getPosition() : GameUtil::getPointByMid(120, 425);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const Vec2 target = convertToNodeSpace(Vec2(win.width / 2, 150));
    // The count comes from the table and is held to the size of the array, so a wrong number can't
    // read past it.
    const int count = std::clamp(info.iEquipNum, 0, int(sizeof info.equips / sizeof info.equips[0]));
    // With no picture there is no last arrival to close the dialog, so it closes right here.
    if (count == 0) {
        back();
        return;
    }
    for (int i = 0; i < count; ++i) {
        const ToolInfo piece = PlayerAttributeUtils::getToolInfoById(info.equips[i]);
        engine::Sprite* picture = engine::Sprite::create(piece.sImg);
        if (!picture) picture = engine::Sprite::create();
        picture->setPosition(from);
        // Hidden until its own delay has passed; otherwise the whole set would lie on the frame
        // from the start.
        picture->setVisible(false);
        addChild(picture, 20);
        const bool last = i == count - 1;
        // These pieces fly at 600 units per second. The third one waits 0.6 seconds, swells and
        // shrinks, then covers a distance of 300 in 0.53.
        const float seconds = from.distance(target) / 600 + float(i) * kFlyStagger;
        // Keeps the picture alive for the closing call, which removes it from the dialog.
        engine::Retained<engine::Node> held(picture);
        picture->runAction(engine::Sequence::create(
            engine::Delay::create(float(i) * 0.3f), engine::Show::create(), engine::ScaleTo::create(0.1f, 1.2f),
            engine::Delay::create(0.1f), engine::ScaleTo::create(0.2f, 1.0f), engine::MoveTo::create(seconds, target),
            engine::Call::create([this, held, last] {
                held->removeFromParent();
                if (last) back();
            })));
    }
}
