/*
 * Builds the recharge panel, turns a tap on a pack into a payment request and books a paid outcome
 * into the cached role record. Data goes out from the pack table through doMenu and callKeldPay to
 * the host, and comes back through the static payResult, which needs no panel. The two halves meet
 * only in the application's payNotice flag: payResult raises it, and a panel on screen lowers it
 * in update and shows the notice. What a pack displays comes from the plist, while what is
 * credited comes from the price table here.
 */
#include "store/StoreRecharge.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "app/GameApp.h"
#include "app/HostServices.h"
#include "base/Log.h"
#include "director/Director.h"
#include "home/RechargeOpener.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/records/CardRecords.h"
#include "platform/PlistReader.h"
#include "platform/SettingsStore.h"
#include "platform/Value.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "widgets/ScrollView.h"

namespace {

// Price paid (yuan) -> diamonds credited.
const std::pair<int, int> kCredits[] = {{5, 50},    {10, 100},   {30, 300},   {50, 550},
                                        {100, 1120}, {500, 5700}, {1000, 11600}};

// Indexed by the zero-based pack number k, so entry 0 belongs to plist key "1" and to
// recharge_1.png. Reordering the plist means reordering these as well.
const char* const kCaptions[StoreRecharge::kPacks] = {"月卡",     "一小堆钻石", "一大堆钻石", "一小袋钻石",
                                                      "一大袋钻石", "一小箱钻石", "一大箱钻石"};

constexpr int kPageWidth = 883;
constexpr float kViewHeight = 510;
constexpr int kPacksPerRow = 4;

// The sum is taken in 64 bits, so it can't overflow before it is cut: 2147483600 plus 100 gives
// 2147483647. Only the upper end is limited.
int32_t addClamped(int32_t value, int add) {
    const long long sum = static_cast<long long>(value) + add;
    return int32_t(std::min<long long>(sum, INT32_MAX));
}

// Sixteen bytes hold the longest 32-bit value, "-2147483648", with its terminator.
std::string number(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

}  // namespace

// Only an exact price matches: 30 gives 300, while 31 gives 0. payResult adds that 0 without
// treating it as a failure.
int StoreRecharge::creditFor(int price) {
    for (const auto& [paid, diamonds] : kCredits) {
        if (paid == price) return diamonds;
    }
    return 0;
}

StoreRecharge* StoreRecharge::create() { return engine::createAutoreleased<StoreRecharge>(); }

bool StoreRecharge::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::Sprite* home = engine::Sprite::create("home_bg.png")) {
        home->setPosition(win.width / 2, win.height / 2);
        addChild(home);
    }
    // This position serves when either background picture fails to load; otherwise the frame's
    // lower left corner, moved in by 5, replaces it.
    engine::Vec2 corner(win.width / 2 - kPageWidth / 2.0f, win.height / 2 - 290);
    if (engine::Sprite* back = engine::Sprite::create("player_bg.png")) {
        back->setAnchorPoint(engine::Vec2(0.5f, 1));
        back->setPosition(win.width / 2, win.height / 2 + 270);
        addChild(back);
        if (engine::Sprite* frame = engine::Sprite::create("recharge_bg.png")) {
            const engine::Size size = back->getContentSize();
            frame->setPosition(size.width / 2, size.height / 2);
            back->addChild(frame);
            const engine::Vec2 origin = frame->convertToWorldSpace(engine::Vec2(0, 0));
            corner = engine::Vec2(origin.x + 5, origin.y + 5);
        }
    }
    // An overlay over screens that claim every touch at the blocker
    // priority: the panel and its buttons are served before them.
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    menu->setTouchPriority(kPriorityDialogMenu);
    addChild(menu, 2, kTagMenu);
    const engine::MenuHandler press = MENU_HANDLER(StoreRecharge::doMenu);
    if (MyMenuItem* close = MyMenuItem::createWithFileName("btn_close.png", this, press)) {
        close->setPosition(win.width - close->getContentSize().width / 2 - 10, win.height / 2 + 245);
        menu->addChild(close, 0, kTagClose);
    }

    engine::ScrollView* view = engine::ScrollView::create(engine::Size(kPageWidth, kViewHeight));
    view->setPosition(corner);
    view->setDirection(engine::ScrollView::Direction::Horizontal);
    view->setTouchPrority(kPriorityDialog);
    view->setTouchEnabled(true);
    view->setContentSize(engine::Size(kPageWidth * 2, kViewHeight));
    view->setContentOffset(engine::Vec2(0, 0));
    view->getContainer()->setTag(kTagTiles);
    addChild(view, 1, kTagScroll);
    pScrollView = view;
    iPageWidth = kPageWidth;
    iPageNum = 2;
    iCurPage = 0;
    // The buy buttons sit in a menu inside the scroll container, so they move along with the
    // tiles. With the menu at 0,0 a button can use its tile's coordinates directly.
    engine::Menu* tileMenu = engine::Menu::create();
    tileMenu->setPosition(0, 0);
    tileMenu->setTouchPriority(kPriorityDialogMenu);
    view->getContainer()->addChild(tileMenu, 2, kTagTileMenu);
    for (int k = 0; k < kPacks; ++k) addPack(view->getContainer(), tileMenu, k);

    // Together with onTouchBegan returning true, this makes the panel swallow the touches that
    // reach it, so the screen underneath doesn't react to them.
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityDialog);
    setSwallowsTouches(true);
    return true;
}

// Draws pack k as a tile and, separately, its buy button. A picture that doesn't load costs the
// tile only, and the pack can still be bought.
void StoreRecharge::addPack(engine::Node* tiles, engine::Node* menu, int k) {
    const engine::Value table = engine::PlistReader::readDictionaryFromFile(kPackTable);
    const engine::Value& entry = table.objectForKey(number(k + 1));
    const int price = entry.objectForKey("price").intValue();
    // This total is only shown on the button. The amount credited after payment comes from
    // kCredits by price, so a changed pack has to be changed in both places.
    const int diamonds = entry.objectForKey("diamond").intValue() + entry.objectForKey("extra").intValue();
    // The integer division picks the row before the cast to float. Pack k = 5 gets column 1 and
    // row 1, so it sits at 330, 135.
    const engine::Vec2 at(float(k % kPacksPerRow) * 210 + 120, 390 - float(k / kPacksPerRow) * 255);
    engine::Sprite* tile = engine::Sprite::create("recharge_item_bg.png");
    if (tile) {
        tile->setPosition(at);
        tiles->addChild(tile);
        char picture[32];
        std::snprintf(picture, sizeof picture, "recharge_%d.png", k + 1);
        const engine::Size size = tile->getContentSize();
        if (engine::Sprite* icon = engine::Sprite::create(picture)) {
            icon->setPosition(size.width / 2, size.height / 2);
            tile->addChild(icon);
        }
        if (engine::TextLabel* caption = engine::TextLabel::create(kCaptions[k], "Arial-BoldMT", 16)) {
            caption->setPosition(55, 210);
            tile->addChild(caption, 1);
        }
        if (engine::TextLabel* label = engine::TextLabel::create("￥" + number(price), GameUtil::getTTF(), 20)) {
            label->setAnchorPoint(engine::Vec2(1, 0.5f));
            label->setPosition(190, 210);
            GameUtil::createStroke(label, engine::Rgb(0, 0, 0), false, 2);
            tile->addChild(label, 1);
        }
    }
    MyMenuItem* buy = MyMenuItem::createWithFileName("ac7_btn.png", this, MENU_HANDLER(StoreRecharge::doMenu));
    if (!buy) return;
    buy->setPosition(at.x, at.y - 90);
    buy->addString(k + 1 == kMonthCardPack ? std::string("购买") : number(diamonds) + "钻", 0.0f, 0.0f, 30, true);
    // The tag carries the pack number back to doMenu: k = 2 gets 2003, which doMenu turns into
    // plist key "3".
    menu->addChild(buy, 0, kTagFirstPack + k);
}

void StoreRecharge::onEnter() {
    engine::Layer::onEnter();
    if (pScrollView) pScrollView->setListener(this);
    setTouchEnabled(true);
    scheduleUpdate();
}

// Undoes onEnter in reverse. Clearing the listener keeps the scroll view from holding a pointer to
// a panel that has left the stage.
void StoreRecharge::onExit() {
    unscheduleUpdate();
    setTouchEnabled(false);
    if (pScrollView) pScrollView->setListener(nullptr);
    engine::Layer::onExit();
}

bool StoreRecharge::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void StoreRecharge::update(float) {
    GameApp* app = GameApp::getInstance();
    if (!app->payNotice) return;
    // Lowered before the dialog is made, so one raised flag gives at most one notice, even when
    // the dialog can't be created.
    app->payNotice = false;
    if (CCDialog* notice = CCDialog::creatWithModel(kNoticeText, CCDialog::DIALOG_SHOWMODE_WARN)) {
        addChild(notice, kZDialog);
    }
}

void StoreRecharge::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    const int tag = item->getTag();
    if (tag == kTagClose) {
        // The opener is told first, because removal can drop the last reference to this panel; no
        // member may be used after it.
        if (pOpener) pOpener->updateMoney();
        removeFromParent(true);
        return;
    }
    if (tag < kTagFirstPack || tag >= kTagFirstPack + kPacks) return;
    GameApp* app = GameApp::getInstance();
    // Days still running on the card block a second purchase. Without a role record the check is
    // skipped and the payment goes on.
    if (tag == kTagFirstPack && app->roleInfo && app->roleInfo->iMonthCardDays != 0) {
        if (CCDialog* refused = CCDialog::creatWithModel(kMonthCardRunning, CCDialog::DIALOG_SHOWMODE_WARN)) {
            addChild(refused, kZDialog);
        }
        return;
    }
    const engine::Value table = engine::PlistReader::readDictionaryFromFile(kPackTable);
    // Subtracts one less than kTagFirstPack, since the plist keys start at 1: tag 2001 reads entry
    // "1".
    const engine::Value& entry = table.objectForKey(number(tag - 2000));
    callKeldPay(entry.objectForKey("price").intValue(), entry.objectForKey("id").stringValue(),
                entry.objectForKey("name").stringValue());
}

bool StoreRecharge::callKeldPay(int price, const std::string& productId, const std::string& productName) {
    GameApp* app = GameApp::getInstance();
    // The role record's club is only a fallback, and once taken it stays in loginClubId for later
    // payments.
    if (app->loginClubId < 1 && app->roleInfo) app->loginClubId = int(app->roleInfo->iRoleValue12);
    if (app->loginClubId < 1) {
        // The platform credits the club named here: without one nothing is paid.
        engine::log("StoreRecharge: no club id, no payment");
        return false;
    }
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    HostPayment payment;
    payment.price = number(price);
    payment.partnerLoginId = number(app->partnerLoginId);
    payment.partnerUserName = settings->getStringForKey("mirlopusername", "");
    payment.userId = settings->getStringForKey("KEY_USERID", "");
    payment.clubId = number(app->loginClubId);
    payment.productId = productId;
    payment.productName = productName;
    return HostServices::getInstance()->pay(payment);
}

// Works on the application's state alone, so it can run with no panel open. The order of the steps
// below matters: credit first, then the VIP level, then what depends on that level.
void StoreRecharge::payResult(int code, int price) {
    if (code != kPaidCode) {
        engine::log("StoreRecharge: payment ended with code %d, nothing credited", code);
        return;
    }
    GameApp* app = GameApp::getInstance();
    MSG_ROLEINFO_RESPONSE* role = app->roleInfo.get();
    if (!role) {
        // The hub fetches the role record again, with the server's figures.
        engine::log("StoreRecharge: payment of %d with no role record, not credited", price);
        return;
    }
    const int credit = creditFor(price);
    role->iDiamond = addClamped(role->iDiamond, credit);
    // The recharge total grows by the same credit as the diamonds and must be raised before
    // getVipNum reads it.
    role->iChongzhi = addClamped(role->iChongzhi, credit);
    // Raised for a paid outcome even when the price is not in kCredits and the credit is 0.
    app->payNotice = true;
    app->rechargeDone = true;
    // Kept before the level is overwritten, because getAutoPlayerCount below takes both the old
    // and the new level.
    const int oldVip = role->iVip;
    role->iVip = PlayerAttributeUtils::getVipNum(role->iChongzhi);
    // The month card is recognised by its credit alone. Only price 30 yields 300 in kCredits; a
    // second price with that credit would grant the card too.
    if (credit == kMonthCardDiamonds) {
        role->iMonthCardDays = kMonthCardDays;
        role->bMonthCard = 0;
    }
    // The count is one byte on the wire and in the record.
    const int autos = PlayerAttributeUtils::getAutoPlayerCount(role->iAutoCount, oldVip, role->iVip, role->iLevel);
    // Limited before narrowing: a count of 260 is stored as 255, where a bare cast would wrap it
    // to 4.
    role->iAutoCount = uint8_t(std::clamp(autos, 0, 255));
}
