/*
 * Runs a card market whose offers come from the server: it sends list, refresh and buy requests,
 * and update() passes each reply to its handler. A new list replaces pMarket, raises iListCount,
 * rebuilds the columns and restarts the countdown, which asks for another list once it has run
 * out. showList() builds the columns with their buy buttons hidden, and changeWhichCoin() then
 * fills in prices for the selected currency, so it can also run alone when the currency changes.
 * Buying and refreshing pass through a confirmation that ends in closeDialog(). A loading layer
 * marks a waiting request and holds back further ones.
 */
#include "store/StoreCareerLayer.h"

#include <cstdio>
#include <string>

#include "actions/CompositeActions.h"
#include "actions/IntervalActions.h"
#include "app/GameApp.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/ModeRecords.h"
#include "net/records/RawRecords.h"
#include "platform/Value.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/cards/PlayerCardItem.h"
#include "public/tables/DesignTables.h"
#include "public/tables/ModelSkillInfo.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "store/StoreParent.h"

namespace {

constexpr int kRefreshStep = 50;
constexpr int kRefreshCap = 500;
// iDiscount is the percentage still to pay: 100 is full price, 80 takes a fifth off.
constexpr int kNoDiscount = 100;
constexpr int kWan = 10000;
constexpr int kTrainings = 10;
constexpr int kZWait = 3;
constexpr int kZToast = 5;
constexpr int kZConfirm = 10;
constexpr int kZDetail = 5;
constexpr int kCareerPower = 255;  // no lineup bonuses
constexpr int kDiamondsShortOnRefresh = 1;

// Purchase results and what they show; the marked ones load the list again.
struct BuyResult {
    int code;
    const char* text;
    bool reload;
};
// Result 0 is handled before this table is searched. A code without a row is shown as a number and
// also reloads the list.
const BuyResult kBuyResults[] = {
    {1, "您的钻石不足！", false},          {2, "该商品已售出！", true},
    {3, "您的金币不足！", false},          {4, "您的卡库已满！", false},
    {5, "该商品不支持使用金币购买！", false}, {6, "商品列表已刷新，请重新选择！", true},
};

std::string format(const char* pattern, long long value) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// "%d万" above 9999, else the number.
std::string goldText(uint32_t price, long long shown, long long shownWan) {
    return price > 9999 ? format("%lld万", shownWan) : format("%lld", shown);
}

engine::TextLabel* addText(engine::Node* parent, const std::string& text, const char* font, int size, float x,
                           float y, int tag = -1) {
    engine::TextLabel* label = engine::TextLabel::create(text, font, float(size));
    if (!label) return nullptr;
    label->setPosition(x, y);
    parent->addChild(label, 3, tag);
    return label;
}

}  // namespace

StoreCareerLayer* StoreCareerLayer::create() { return engine::createAutoreleased<StoreCareerLayer>(); }

// Defined here because pMarket's record type is only declared in the header, and unique_ptr needs
// the full type to delete it.
StoreCareerLayer::~StoreCareerLayer() = default;

// The ninth refresh costs 450. The tenth reaches 500, fails the test against 499 and gets the cap,
// as do later ones.
int StoreCareerLayer::getRefrashCost(int n) {
    const long long cost = static_cast<long long>(kRefreshStep) * n;
    return cost < 499 ? int(cost) : kRefreshCap;
}

// Multiplies in 64 bits first; the division then drops the fraction: 80 percent of 12345 is 987600
// / 100 = 9876.
int64_t StoreCareerLayer::goldToPay(const MSG_STORECAREER_ITEM& item) {
    return int64_t(item.iDiscount) * item.iGoldPrice / 100;
}

// Never less than one diamond: a price of 1 at 50 percent gives 50, which would divide to 0.
// changeWhichCoin() applies the same floor to its caption.
int64_t StoreCareerLayer::diamondsToPay(const MSG_STORECAREER_ITEM& item) {
    const int64_t d = int64_t(item.iDiscount) * item.iDiamondPrice;
    return d > 99 ? d / 100 : 1;
}

bool StoreCareerLayer::init() {
    if (!engine::Layer::init()) return false;
    pApp = GameApp::getInstance();
    iCoin = kDiamondCoins;
    // Slot 0 is no lineup position, so it starts at 0 instead of the empty mark. Both reads below
    // happen only here, so the column marks compare against the data as it stood when the layer
    // was made.
    arrPower.fill(-1);
    arrPower[0] = 0;
    readTraining();
    readLineupPowers();

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Node* panel = engine::Sprite::create("dialog_bg3.png");
    // Without the picture a plain node of fixed size stands in, because the header and the columns
    // are placed from the panel's size.
    if (!panel) {
        panel = engine::Node::create();
        panel->setContentSize(engine::Size(880, 520));
        panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    }
    panel->setPosition(win.width / 2, win.height / 2 - 60);
    addChild(panel, 0, kTagPanel);
    const engine::Size size = panel->getContentSize();
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 2, kTagMenu);
    const engine::MenuHandler press = MENU_HANDLER(StoreCareerLayer::doMenu);
    const float top = win.height / 2 - 60 + size.height / 2;
    if (MyMenuItem* refresh = MyMenuItem::createWithFileName("sort_btn.png", this, press)) {
        refresh->setPosition(win.width / 2 + 330, top + 30);
        if (engine::Sprite* caption = engine::Sprite::create("shuaxin.png")) {
            caption->setPosition(refresh->getContentSize().width / 2, refresh->getContentSize().height / 2);
            refresh->addChild(caption, MyMenuItem::kZCaption);
        }
        menu->addChild(refresh, 0, kTagRefresh);
    }
    if (engine::Sprite* diamond = engine::Sprite::create("home_diamond.png")) {
        diamond->setPosition(win.width / 2 + 230, top + 30);
        addChild(diamond, 2);
    }
    addText(this, "x 500", "Arial-BoldMT", 22, win.width / 2 + 270, top + 30, kTagRefreshPrice);
    addText(this, "货币类型:", "Arial-BoldMT", 22, win.width / 2 - 380, top + 30);
    for (const auto& [tag, caption, x] : {std::tuple<int, const char*, float>{kTagDiamonds, "钻石", -280},
                                          std::tuple<int, const char*, float>{kTagGold, "金币", -180}}) {
        if (MyMenuItem* radio = MyMenuItem::createWithFileName("xuanzekuang.png", this, press)) {
            radio->setPosition(win.width / 2 + x, top + 30);
            radio->addString(caption, 20, 40.0f);
            menu->addChild(radio, 0, tag);
        }
    }
    if (engine::Sprite* mark = engine::Sprite::create("img_selectb.png")) {
        mark->setScale(0.5f);
        mark->setPosition(win.width / 2 - 280, top + 30);
        addChild(mark, 3, kTagMark);
    }
    addText(this, "距下次市场刷新:", "Arial-BoldMT", 22, win.width / 2 - 60, top + 30);
    addText(this, "00:00:00", "Arial-BoldMT", 22, win.width / 2 + 80, top + 30, kTagCountdown);
    if (engine::Sprite* header = engine::Sprite::create("storecareer_top.png")) {
        header->setPosition(win.width / 2, top);
        addChild(header, 1);
    }
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    setSwallowsTouches(false);
    return true;
}

// The special training the career player does next, from the career data.
void StoreCareerLayer::readTraining() {
    const MSG_CAREERPLAYER_INFO* player = pApp->careerPlayerInfo.get();
    const MSG_ROLEINFO_RESPONSE* role = pApp->roleInfo.get();
    // Leaving early keeps the wanted models at 0, which servesTraining() never matches.
    if (!player || player->isEmpty() || !role) return;
    const int done = player->iStrengthenNum;
    const bool running = GameUtil::getNowServerTime() < int64_t(role->iStrengthTime);
    // The key looked up is the training after any that is still running. With 3 done and none
    // running it is 4; with one running it is 5. At 10 done, or 9 done and one running, nothing is
    // left to prepare for.
    if (done >= kTrainings || (done == kTrainings - 1 && running)) return;
    const engine::Value* table = PlayerAttributeUtils::sharePlist(PLIST_CAREERSTRENGTH);
    if (!table) return;
    const engine::Value& model = table->objectForKey(std::to_string(player->modelId));
    const engine::Value& next = model.objectForKey(std::to_string(done + (running ? 2 : 1)));
    iTrainModel1 = next.objectForKey("player1").intValue();
    iTrainModel2 = next.objectForKey("player2").intValue();
    iTrainColor1 = next.objectForKey("color3").intValue();
    iTrainColor2 = next.objectForKey("color4").intValue();
    iTrainLevel1 = next.objectForKey("level1").intValue();
    arrPower[0] = next.objectForKey("level2").intValue();
}

void StoreCareerLayer::readLineupPowers() {
    const MSG_CARDINFO_LIST* cards = pApp->allCareerCardList.get();
    if (!cards) return;
    for (const MSG_CARDINFO_RESPONSE& card : cards->arrCard) {
        // The range test keeps other cards out and protects slot 0, which holds a level, not a
        // power. If two cards name one position, the later in the list counts.
        if (card.iCareerUsed >= 1 && card.iCareerUsed <= 5) {
            arrPower[size_t(card.iCareerUsed)] = PlayerAttributeUtils::getPower(&card, kCareerPower);
        }
    }
}

// Replies are only taken up while update() is scheduled, so polling starts before the list is
// asked for and stops in onExit().
void StoreCareerLayer::onEnter() {
    engine::Layer::onEnter();
    setTouchEnabled(true);
    scheduleUpdate();
    getStoreList();
}

void StoreCareerLayer::onExit() {
    unscheduleUpdate();
    setTouchEnabled(false);
    engine::Layer::onExit();
}

// The body order is two-byte id, session key, then for a purchase one byte each for slot and
// currency. The loading layer added first is what getStoreList() and closeDialog() look for to
// tell that a request is waiting.
void StoreCareerLayer::sendWaiting(int id, int slot) {
    if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, kZWait, LoadingLayer::kTag);
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(unsigned(id), 2);
    SocketClient::addSessionKey(*request);
    if (id == kBuyRequest) {
        request->addBytes(unsigned(slot), 1);
        request->addBytes(unsigned(iCoin), 1);
    }
    // Comes last because the length is measured over everything added before it.
    request->addHeadLength(static_cast<unsigned int>(request->getLength()));
    SocketClient::sendData(std::move(request));
}

void StoreCareerLayer::getStoreList() {
    if (getChildByTag(LoadingLayer::kTag)) return;
    // Cleared only once the request can go out. While a loading layer is up the flag stays set,
    // and showCD() tries again on its next tick.
    iReload = 0;
    sendWaiting(kListRequest, 0);
}

namespace {

// Turns an offer into a card record, since the power calculation and the card view both take
// cards. The skill ids come from the model's entry, not from the offer.
MSG_CARDINFO_RESPONSE marketCard(const MSG_STORECAREER_ITEM& item) {
    MSG_CARDINFO_RESPONSE card;
    card.modelId = uint16_t(item.iModelId);
    card.color = item.iColor;
    card.iLevel = item.iLevel;
    for (int i = 0; i < MSG_CARDINFO_RESPONSE::kSkillSlots; ++i) card.sk[i] = item.sk[i];
    card.tag = item.tag;
    for (int i = 0; i < MSG_CARDINFO_RESPONSE::kTagSlots; ++i) card.tagId[i] = item.tagId[i];
    card.iStrengthenNum = item.iStrengthenNum;
    const ModelSkillInfo skills = PlayerAttributeUtils::getSkillByModelId(int(item.iModelId));
    card.iSkNum = skills.iNum;
    for (int i = 0; i < MSG_CARDINFO_RESPONSE::kSkillSlots; ++i) card.skId[i] = uint16_t(skills.skillId[i]);
    card.iBuffAdd = 0;
    return card;
}

}  // namespace

// Either wanted card will do: same model, with at least the asked colour and level. If colour 3
// and level 20 are asked, an offer of colour 4, level 20 counts and one of colour 5, level 19 does
// not. The test against 0 stops an unset training from matching.
bool StoreCareerLayer::servesTraining(const MSG_STORECAREER_ITEM& item) const {
    const int model = int(item.iModelId);
    return (model != 0 && model == iTrainModel1 && item.iColor >= iTrainColor1 && item.iLevel >= iTrainLevel1) ||
           (model != 0 && model == iTrainModel2 && item.iColor >= iTrainColor2 && item.iLevel >= arrPower[0]);
}

bool StoreCareerLayer::strongerThanLineup(const MSG_STORECAREER_ITEM& item) const {
    const auto [primary, secondary] = PlayerAttributeUtils::getPositionByModelId(int(item.iModelId));
    const MSG_CARDINFO_RESPONSE card = marketCard(item);
    const int power = PlayerAttributeUtils::getPower(&card, kCareerPower);
    // A primary position with a power above 0 decides alone: if it holds 500, a card of 450 is not
    // marked even when its secondary position holds 300. The secondary is tried only otherwise.
    // With both empty there is nothing to compare with, and no mark.
    if (primary > 0 && primary <= 5 && arrPower[size_t(primary)] > 0) return power > arrPower[size_t(primary)];
    if (secondary > 0 && secondary <= 5 && arrPower[size_t(secondary)] >= 0) return power > arrPower[size_t(secondary)];
    return false;
}

void StoreCareerLayer::showList() {
    if (!pMarket) return;
    if (auto* price = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagRefreshPrice))) {
        price->setString(format("× %lld", getRefrashCost(pMarket->iRefreshNum + 1)));
    }
    engine::Node* panel = getChildByTag(kTagPanel);
    if (!panel) return;
    // Removes the old columns together with their buy buttons. The screen's own menu has the same
    // tag but is a child of the layer, so it stays.
    panel->removeAllChildren();
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    panel->addChild(menu, 5, kTagMenu);
    for (int i = 0; i < int(pMarket->arrItem.size()) && i < kColumns; ++i) addColumn(panel, menu, i);
    changeWhichCoin();
}

void StoreCareerLayer::addColumn(engine::Node* panel, engine::Node* menu, int i) {
    const MSG_STORECAREER_ITEM& item = pMarket->arrItem[size_t(i)];
    const engine::Size size = panel->getContentSize();
    engine::Node* column = engine::Node::create();
    column->setContentSize(engine::Size(150, 338));
    column->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Six columns spaced 154 apart are centred on the panel: the offsets run from -385 for the
    // first to +385 for the last.
    const engine::Vec2 at(size.width / 2 - 385 + 154 * float(i), size.height / 2 - 71);
    column->setPosition(at);
    panel->addChild(column, 1, kTagColumn + i);
    if (item.bOnSale != 1) {
        if (engine::Sprite* sold = engine::Sprite::create("storecareer_sold.png")) {
            sold->setPosition(75, 169);
            column->addChild(sold);
        }
        return;
    }
    if (engine::Sprite* back = engine::Sprite::create("storecareer_onebg.png")) {
        back->setPosition(75, 169);
        column->addChild(back);
    }
    if (engine::Sprite* plate = engine::Sprite::create("store_money_bg_2.png")) {
        plate->setPosition(75, 60);
        column->addChild(plate, 1, kTagPlate);
    }
    const MSG_CARDINFO_RESPONSE card = marketCard(item);
    const engine::MenuHandler press = MENU_HANDLER(StoreCareerLayer::doMenu);
    if (PlayerCardItem* view = PlayerCardItem::createWithInfo(&card, PlayerCardItem::PLAYERITEM_MODEL_CARDBIG)) {
        view->setScale(0.43f);
        view->setPosition(75, 200);
        column->addChild(view, 2, kTagCard);
    }
    if (engine::Sprite* diamond = engine::Sprite::create("home_diamond.png")) {
        diamond->setVisible(false);
        diamond->setPosition(25, 60);
        column->addChild(diamond, 2, kTagDiamondIcon);
    }
    // A gold price of 0 means the card is not sold for gold; changeWhichCoin() shows a notice in
    // place of the price.
    if (item.iGoldPrice != 0) {
        if (engine::Sprite* gold = engine::Sprite::create("home_gold.png")) {
            gold->setVisible(false);
            gold->setPosition(25, 60);
            column->addChild(gold, 2, kTagGoldIcon);
        }
    }
    if (MyMenuItem* buy = MyMenuItem::createWithFileName("store_btn_2.png", this, press)) {
        // Buttons belong to the panel's shared menu, not to the column, so the column's point (75,
        // 15) is converted through world space. The column must already be in the panel, and the
        // menu must sit at (0, 0) so that its space matches the panel's.
        buy->setPosition(panel->convertToNodeSpace(column->convertToWorldSpace(engine::Vec2(75, 15))));
        buy->addString("购买", 22);
        buy->setVisible(false);
        menu->addChild(buy, 0, kTagBuy + i);
    }
    const bool special = servesTraining(item);
    if (special) {
        if (engine::Sprite* badge = engine::Sprite::create("storecareer_special.png")) {
            badge->setPosition(130, 320);
            column->addChild(badge, 3, kTagSpecial + i);
            addText(badge, "特训", "Arial-BoldMT", 18, badge->getContentSize().width / 2,
                    badge->getContentSize().height / 2);
        }
    }
    if (strongerThanLineup(item)) {
        if (engine::Sprite* arrow = engine::Sprite::create("line_arr_up.png")) {
            arrow->setPosition(75, 169 + 135);
            arrow->runAction(engine::Forever::create(engine::Sequence::create(
                engine::MoveBy::create(0.2f, engine::Vec2(0, 8)), engine::MoveBy::create(0.2f, engine::Vec2(0, -8)))));
            column->addChild(arrow, 3, kTagArrow + i);
        }
    }
    // Both badges use the same spot, so the training badge wins. The discount is written in tenths
    // of the price: 80 becomes 8折.
    if (!special && item.iDiscount < kNoDiscount) {
        if (engine::Sprite* badge = engine::Sprite::create("storecareer_special.png")) {
            badge->setPosition(130, 320);
            column->addChild(badge, 3, kTagDiscount + i);
            addText(badge, format("%lld折", item.iDiscount / 10), "Arial-BoldMT", 18,
                    badge->getContentSize().width / 2, badge->getContentSize().height / 2);
        }
    }
}

void StoreCareerLayer::changeWhichCoin() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::Node* mark = getChildByTag(kTagMark)) {
        mark->setPositionX(win.width / 2 + (iCoin == kGoldCoins ? -180 : -280));
    }
    engine::Node* panel = getChildByTag(kTagPanel);
    if (!panel || !pMarket) return;
    engine::Node* menu = panel->getChildByTag(kTagMenu);
    for (int i = 0; i < int(pMarket->arrItem.size()) && i < kColumns; ++i) {
        const MSG_STORECAREER_ITEM& item = pMarket->arrItem[size_t(i)];
        engine::Node* column = panel->getChildByTag(kTagColumn + i);
        if (!column || item.bOnSale != 1) continue;
        auto* buy = menu ? dynamic_cast<MyMenuItem*>(menu->getChildByTag(kTagBuy + i)) : nullptr;
        for (int tag : {kTagDiamondIcon, kTagGoldIcon}) {
            if (engine::Node* icon = column->getChildByTag(tag)) icon->setVisible(false);
        }
        if (buy) buy->setVisible(false);
        engine::Node* plate = column->getChildByTag(kTagPlate);
        if (plate) plate->setVisible(true);
        // Both are added anew on each pass, so the old ones must go first or they would pile up.
        // kTagPrice may be a label or the no-gold notice.
        column->removeChildByTag(kTagPrice);
        column->removeChildByTag(kTagStrike);
        const bool discounted = item.iDiscount <= 99;
        // Still percent times price, so the 万 caption divides by 1000000, which is 100 times
        // 10000. A gold price of 50000 at 80 gives 4000000: 5万 is struck through and the button
        // reads 4万.
        const int64_t product = int64_t(item.iDiscount) * (iCoin == kGoldCoins ? item.iGoldPrice : item.iDiamondPrice);
        std::string price;
        // Full-price cards keep this word; on a discounted one the button shows the reduced price.
        std::string caption = "购买";
        // The notice takes the price's tag so that the next pass removes it. Leaving here keeps
        // the buy button hidden, so the card cannot be chosen while gold is selected.
        if (iCoin == kGoldCoins && item.iGoldPrice == 0) {
            if (plate) plate->setVisible(false);
            engine::Node* box = engine::Node::create();
            box->setContentSize(engine::Size(120, 70));
            box->setPosition(15, 25);
            column->addChild(box, 3, kTagPrice);
            addText(box, "不支持", "Helvetica", 24, 60, 50);
            addText(box, "金币购买", "Helvetica", 24, 60, 20);
            continue;
        }
        if (iCoin == kGoldCoins) {
            if (engine::Node* icon = column->getChildByTag(kTagGoldIcon)) icon->setVisible(true);
            price = goldText(item.iGoldPrice, item.iGoldPrice, item.iGoldPrice / kWan);
            if (discounted) caption = goldText(item.iGoldPrice, product / 100, product / 1000000);
        } else {
            if (engine::Node* icon = column->getChildByTag(kTagDiamondIcon)) icon->setVisible(true);
            price = format("%lld", item.iDiamondPrice);
            if (discounted) caption = format("%lld钻", product / 100 > 0 ? product / 100 : 1);
        }
        if (engine::TextLabel* label = addText(column, price, "Helvetica", 24, 85, 60, kTagPrice)) {
            GameUtil::createStroke(label, engine::Rgb(11, 102, 185), false, 2);
        }
        if (discounted) {
            if (engine::Sprite* strike = engine::Sprite::create("careerstore_line.png")) {
                strike->setPosition(75, 60);
                column->addChild(strike, 5, kTagStrike);
            }
        }
        if (buy) {
            buy->setVisible(true);
            buy->addString(caption, 20);
        }
    }
}

// The old timer is removed before a new one starts. The direct call shows the time without a
// second's delay and also takes one second off: a list with 60 left first shows 59.
void StoreCareerLayer::restartCountdown() {
    unschedule(&StoreCareerLayer::showCD);
    showCD(0);
    schedule(&StoreCareerLayer::showCD, 1.0f);
}

void StoreCareerLayer::showCD(float) {
    // While a renewal is pending the count stands still. The tick that finds 0 sets the flag and
    // asks for the list at once; if getStoreList() is held back, each later tick asks again.
    if (iReload == 0 && pMarket) {
        if (pMarket->iRenewTime > 0) {
            --pMarket->iRenewTime;
            if (auto* label = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagCountdown))) {
                label->setString(GameUtil::getTimeStrBySec(int(pMarket->iRenewTime)));
            }
        } else {
            iReload = 1;
        }
    }
    if (iReload != 0) getStoreList();
}

void StoreCareerLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    const int tag = item->getTag();
    if (tag == kTagGold || tag == kTagDiamonds) {
        iCoin = tag == kTagGold ? kGoldCoins : kDiamondCoins;
        changeWhichCoin();
        return;
    }
    if (!pMarket) return;
    if (tag == kTagRefresh) {
        const std::string text = format("刷新需花费%lld钻石，您确定刷新？", getRefrashCost(pMarket->iRefreshNum + 1));
        if (CCDialog* confirm = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_CONFIRM)) {
            confirm->pDelegate = this;
            addChild(confirm, kZConfirm, kTagRefreshDialog);
        }
        return;
    }
    if (tag >= kTagBuy && tag < kTagBuy + kColumns && tag - kTagBuy < int(pMarket->arrItem.size())) {
        iChosen = tag - kTagBuy;
        const MSG_STORECAREER_ITEM& chosen = pMarket->arrItem[size_t(iChosen)];
        // The slot id and list number are kept because the column index may stand for another card
        // if the list is replaced while the dialog is open.
        iChosenSlot = chosen.iSlotId;
        iChosenList = iListCount;
        const std::string text = iCoin == kGoldCoins
                                     ? format("购买需花费%lld金币，您确定购买？", goldToPay(chosen))
                                     : format("购买需花费%lld钻石，您确定购买？", diamondsToPay(chosen));
        if (CCDialog* confirm = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_CONFIRM)) {
            confirm->pDelegate = this;
            addChild(confirm, kZConfirm, kTagBuyDialog);
        }
        return;
    }
}

void StoreCareerLayer::closeDialog(int button, int source) {
    // Only button 0 goes ahead, and even that is dropped while another request is waiting.
    if (button != 0 || getChildByTag(LoadingLayer::kTag)) return;
    if (source == kTagRefreshDialog) {
        sendWaiting(kRefreshRequest, 0);
    } else if (source == kTagBuyDialog) {
        // The list shown at the press was replaced meanwhile: what it showed is gone.
        if (iChosenList != iListCount || iChosenSlot < 0) return;
        sendWaiting(kBuyRequest, iChosenSlot);
    }
}

void StoreCareerLayer::toast(const char* text) {
    if (CCDialog* t = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_TOAST)) addChild(t, kZToast);
}

void StoreCareerLayer::message(const std::string& text) {
    if (CCDialog* m = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_WARN)) addChild(m, kZToast);
}

void StoreCareerLayer::update(float) {
    // Handles at most one reply per call. The handler owns the record and frees it on return
    // unless it keeps it.
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kListRequest, kRefreshRequest, kBuyRequest});
    if (!reply) return;
    switch (reply->getMsId()) {
    case kListRequest: handleList(std::move(reply)); break;
    case kRefreshRequest: handleRefresh(std::move(reply)); break;
    case kBuyRequest: handleBuy(std::move(reply)); break;
    default: break;
    }
}

void StoreCareerLayer::handleList(std::unique_ptr<MSG_HEAD> reply) {
    // A record of another class under this id is dropped and the current list stays. On a match,
    // release() gives up the pointer before pMarket takes it, so the record has one owner.
    auto* list = dynamic_cast<MSG_STORECAREER_LIST*>(reply.get());
    if (!list) return;
    reply.release();
    pMarket.reset(list);
    // Makes any purchase confirmation still open from the previous list send nothing.
    ++iListCount;
    showList();
    restartCountdown();
}

void StoreCareerLayer::handleRefresh(std::unique_ptr<MSG_HEAD> reply) {
    // A reply under this id takes two forms: a validation record, treated as a refusal whatever
    // its code, or the refresh record, which has a result code of its own.
    if (auto* refusal = dynamic_cast<MSG_VALIDATE_RESPONSE*>(reply.get())) {
        if (refusal->getValidate() == kDiamondsShortOnRefresh) {
            toast("钻石不足！");
        } else {
            message(format("数据验证错误%lld", refusal->getValidate()));
        }
        return;
    }
    auto* refresh = dynamic_cast<MSG_STORECAREER_REFRASH*>(reply.get());
    if (!refresh) return;
    if (refresh->iResult != 0) {
        message(format("数据验证错误%lld", refresh->iResult));
        return;
    }
    // The local balance drops by the amount in the reply, not by getRefrashCost(), and does so
    // before chgTopInfo() is called.
    if (pApp->roleInfo) pApp->roleInfo->iDiamond -= int32_t(refresh->iDiamond);
    if (auto* parent = dynamic_cast<StoreParent*>(getParent())) parent->chgTopInfo();
    // The refresh's own list becomes the market.
    pMarket = std::move(refresh->storeList);
    // The move left the record's list pointer null; it gets an empty list in its place.
    refresh->storeList = std::make_unique<MSG_STORECAREER_LIST>();
    ++iListCount;
    showList();
    restartCountdown();
}

void StoreCareerLayer::handleBuy(std::unique_ptr<MSG_HEAD> reply) {
    auto* buy = dynamic_cast<MSG_STORECAREER_BUY*>(reply.get());
    if (!buy) return;
    if (buy->iResult == 0) {
        if (MSG_ROLEINFO_RESPONSE* role = pApp->roleInfo.get()) {
            if (iCoin == kGoldCoins) {
                role->iMoney -= int32_t(buy->iGold);
            } else {
                role->iDiamond -= int32_t(buy->iDiamond);
            }
        }
        if (auto* parent = dynamic_cast<StoreParent*>(getParent())) parent->chgTopInfo();
        pApp->cleanCareerCardList();
        toast("购买成功！");
        // pMarket is not changed by a purchase; the bought card's new state arrives with the list
        // requested here.
        getStoreList();
        return;
    }
    for (const BuyResult& r : kBuyResults) {
        if (r.code != buy->iResult) continue;
        toast(r.text);
        // Codes 2 and 6 reload because the list on screen is out of date; the other rows leave it
        // standing.
        if (r.reload) getStoreList();
        return;
    }
    message(format("数据验证错误%lld", buy->iResult));
    getStoreList();
}
