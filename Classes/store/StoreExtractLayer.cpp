/*
 * Builds one tab's draw screen, turns taps into draw requests and plays the replies as card
 * animations. doMenu stores the pool and mode, getRandomInfo checks the balance and sends, and
 * handleReply, polled from update, settles the cached role record and passes the list through
 * pPending to doRandom or doRandom10. The column page and the ten-draw page share one page node
 * whose children are found by tag, so clearPage has to run before either is built again.
 * showNormalPage sets iPool to -1, so a caller that still needs the pool has to keep it. A blocker
 * layer covers the animated spans.
 */
#include "store/StoreExtractLayer.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/GameApp.h"
#include "director/Director.h"
#include "game/results/TitleGetLayer.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/CCQueue.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/RawRecords.h"
#include "net/records/StoreRecords.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/SkillDetailLayer.h"
#include "public/tables/ModelSkillInfo.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/tables/ToolInfo.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "store/StoreParent.h"
#include "store/StoreTimers.h"
#include "widgets/ScrollView.h"

namespace {

// Store entry fields (StoreItem::arr).
constexpr int kEntryStatus = 2, kEntryPrice = 5, kEntryPriceTen = 6;
// chgTime compares the status kept in arrEntry with this before it looks for a discount that has
// ended.
constexpr int kStatusDiscount = 1;
// Multiplies the skill tab's gold for a ten-draw and sets how many frames showRandPage lays out.
constexpr int kDrawsPerTen = 10;
// Per pool: the free-draw period after a free draw, the gold a skill draw
// gives, the wildcard fragments a player draw shows, the ten-draw guarantee
// and the countdown's outline.
constexpr uint32_t kFreePeriod[StoreExtractLayer::kPools] = {600, 86400, 259200};
constexpr int kSkillGold[StoreExtractLayer::kPools] = {1000, 2000, 3000};
constexpr int kFragments[StoreExtractLayer::kPools] = {1, 2, 2};
// Indexed by pool like the other tables, and used for the player tab; the skill tab shows one text
// for its three pools.
const char* const kPlayerGuarantee[StoreExtractLayer::kPools] = {"必送绿百搭碎片x1", "必送紫百搭碎片x4",
                                                                "必送橙百搭碎片x4"};
constexpr const char* kSkillGuarantee = "必送10张技能卡";
const engine::Rgb kPoolColour[StoreExtractLayer::kPools] = {engine::Rgb(80, 156, 0), engine::Rgb(0, 66, 156),
                                                           engine::Rgb(146, 132, 9)};
// Refusal texts by result code; the others are a validation error.
const std::pair<int, const char*> kRefusals[] = {{2, "抽卡失败:当日免费次数已尽"}, {3, "抽卡失败:不在免费时间内"}};
// Handled apart from kRefusals: it shows a passing toast and leaves iFailure at 0, so the screen
// stays usable.
constexpr int kBankFull = 1;
// Distance between column centres; with columns 276 wide it leaves a gap of 4 between neighbours.
constexpr float kColumnStep = 280;
constexpr float kColumnWidth = 276;
constexpr float kColumnHeight = 495;
// Has to be large enough to bring up the ten-draw parts, which addColumn places at negative
// heights: the button at -20 ends at 180, the guarantee text at -100 ends at 100.
constexpr float kExpandLift = 200;
// Orders among the layer's own children; the page node sits at 0, so each of these lies above both
// pages.
constexpr int kZBlocker = 5;
constexpr int kZWait = 3;
constexpr int kZPopup = 5;
constexpr int kZTitle = 10;
constexpr int kZConfirm = 10;
// The guide arrow shows through the guide's early steps only.
constexpr int kLastGuideStepWithArrow = 6;

// The pattern must hold exactly one int conversion. Text beyond 95 bytes is cut, which matters for
// the Chinese patterns, where a character takes several bytes.
std::string format(const char* pattern, int value) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// The tag is the button's whole meaning: every button calls doMenu, which decides by tag range,
// the base naming the action and the offset the pool. Returns null, with nothing added, if the
// item can't be made.
MyMenuItem* addButton(engine::Node* menu, engine::RefCounted* target, const char* caption, float x, float y, int tag) {
    MyMenuItem* button = MyMenuItem::createWithFileName("store_btn_1.png", target, MENU_HANDLER(StoreExtractLayer::doMenu));
    if (!button) return nullptr;
    button->setPosition(x, y);
    button->addString(caption, 26);
    menu->addChild(button, 0, tag);
    return button;
}

// The default tag of -1 is for labels that are not looked up again; the countdown passes its own
// tag because chgTime rewrites it.
engine::TextLabel* addLabel(engine::Node* parent, const std::string& text, int size, float x, float y, int tag = -1) {
    engine::TextLabel* label = engine::TextLabel::create(text, "Arial-BoldMT", float(size));
    if (!label) return nullptr;
    label->setPosition(x, y);
    parent->addChild(label, 2, tag);
    return label;
}

// A drawn player card as the draw shows it: level 1, skills at level 1, the
// colour of the model's quality, no team training.
MSG_CARDINFO_RESPONSE drawnCard(int modelId, bool guideSingle) {
    MSG_CARDINFO_RESPONSE card;
    card.modelId = uint16_t(modelId);
    const int quality = PlayerAttributeUtils::getQualityByModleId(modelId);
    // Quality 1 gives colour 1, quality 4 gives colour 3 and any other quality gives 2.
    card.color = quality == 1 ? 1 : quality == 4 ? 3 : 2;
    // The guided single draw overrides the colour worked out from the model's quality.
    if (guideSingle) card.color = 3;
    card.iLevel = 1;
    const ModelSkillInfo skills = PlayerAttributeUtils::getSkillByModelId(modelId);
    card.iSkNum = skills.iNum;
    // Fills each slot, also those past iSkNum, so level 1 may stand beside an unused skill slot;
    // iSkNum tells how many count.
    for (int i = 0; i < MSG_CARDINFO_RESPONSE::kSkillSlots; ++i) {
        card.skId[i] = uint16_t(skills.skillId[i]);
        card.sk[i] = 1;
    }
    card.iBuffAdd = 0;
    return card;
}

}  // namespace

StoreExtractLayer* StoreExtractLayer::createWithInfo(int tab, MSG_RANDOM_TIME* timers, MSG_STORE_LIST* list) {
    // The two borrowed pointers are set before initWithInfo, because that call already builds the
    // columns, which read the timers and the discounts.
    return engine::createInitialised<StoreExtractLayer>([&](StoreExtractLayer* layer) {
        if (!layer->engine::Layer::init()) return false;
        layer->pRandomTime = timers;
        layer->pStoreList = list;
        return layer->initWithInfo(tab);
    });
}

// Defined here and not in the header, where MSG_RANDOM_LIST is only declared: the unique_ptr in
// pPending needs the full type to delete it.
StoreExtractLayer::~StoreExtractLayer() = default;

StoreExtractLayer::Prices StoreExtractLayer::priceOf(const StoreItem& entry, int vip, bool discountRunning,
                                                      int discount) {
    // VIP 6 and up pay 90 percent, VIP 3 to 5 pay 95 percent, lower levels the full price.
    const float factor = vip > 5 ? 0.9f : vip > 2 ? 0.95f : 1.0f;
    Prices p;
    p.single = int(std::floor(float(entry.arr[kEntryPrice]) * factor));
    p.ten = int(std::floor(float(entry.arr[kEntryPriceTen]) * factor));
    // The discount is the percentage still to be paid and applies to the price already rounded
    // down for VIP, so the order affects the result. A price of 250 at VIP 3 gives 237, and a
    // discount of 80 then gives 189.6, cut to 189.
    if (discountRunning) {
        p.single = int(float(discount * p.single) / 100.0f);
        p.ten = int(float(discount * p.ten) / 100.0f);
    }
    return p;
}

// Hours are not wrapped into days, so the longest free period, 259200 seconds, reads 72:00:00, and
// 90061 reads 25:01:01. Negative input shows as zero.
std::string StoreExtractLayer::getTimeBySec(int seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

bool StoreExtractLayer::initWithInfo(int tab) {
    pApp = GameApp::getInstance();
    iFailure = 0;
    iGuideDone = 0;
    bDrawPage = false;
    iTab = tab;
    iPool = 0;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The 16-bit format is meant for the background alone, so the default goes back to RGBA8888
    // straight after it, before the columns load their images.
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA4444);
    engine::Node* pageNode = engine::Sprite::create("dialog_bg1.png");
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA8888);
    if (!pageNode) {
        pageNode = engine::Node::create();
        pageNode->setContentSize(engine::Size(880, 520));
        pageNode->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    }
    pageNode->setPosition(win.width / 2, win.height / 2 - 60);
    addChild(pageNode, 0, kTagPage);
    showNormalPage();
    schedule(&StoreExtractLayer::chgTime, 1.0f);
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    // Touches go on to other listeners even when onTouchBegan claims them for the drawn cards.
    setSwallowsTouches(false);
    return true;
}

// Replies are polled between onEnter and onExit, as update is what calls handleReply. The base
// class goes first here and last in onExit.
void StoreExtractLayer::onEnter() {
    engine::Layer::onEnter();
    setTouchEnabled(true);
    scheduleUpdate();
    showHelp();
}

void StoreExtractLayer::onExit() {
    unscheduleUpdate();
    setTouchEnabled(false);
    engine::Layer::onExit();
}

// In the page node's own coordinates, not the window's, so the result suits children of the page.
engine::Vec2 StoreExtractLayer::pageCentre() const {
    engine::Node* p = page();
    if (!p) return engine::Vec2(0, 0);
    return engine::Vec2(p->getContentSize().width / 2, p->getContentSize().height / 2);
}

// Gives 0 without timers, the same value as a countdown that has run out.
uint32_t StoreExtractLayer::secondsOf(int pool) const {
    return pRandomTime ? StoreTimers::secondsOf(*pRandomTime, iTab, pool) : 0;
}

int StoreExtractLayer::freeLeft(int pool) const {
    return pRandomTime ? int(StoreTimers::freeLeftOf(*pRandomTime, iTab, pool)) : 0;
}

// Only pool 0 counts its free draws; the others are free whenever their time is up.
bool StoreExtractLayer::freeDue(int pool) const {
    return secondsOf(pool) == 0 && (pool != 0 || freeLeft(pool) > 0);
}

// Articles are numbered from 1, three to a tab: tab 0 has 1 to 3 and tab 1 has 4 to 6, so tab 1,
// pool 2 is article 6. The same sum appears in addColumn and chgTime and has to stay equal there.
// A missing role record counts as VIP 0, a missing list item as no discount.
StoreExtractLayer::Prices StoreExtractLayer::currentPrices(int pool) {
    const int articleId = iTab * kPools + pool + 1;
    const StoreItem entry = PlayerAttributeUtils::getStoreInfo(articleId);
    // The last list item of the pool's article counts.
    const MSG_STORE_ITEM* item = nullptr;
    if (pStoreList) {
        for (const MSG_STORE_ITEM& candidate : pStoreList->arrItem) {
            if (candidate.articleId == uint32_t(articleId)) item = &candidate;
        }
    }
    const int vip = pApp->roleInfo ? pApp->roleInfo->iVip : 0;
    return priceOf(entry, vip, item && item->discountTime != 0, item ? item->discount : 0);
}

int StoreExtractLayer::costOf(int pool, int mode) {
    if (mode == kFree) return 0;
    const Prices p = currentPrices(pool);
    return mode == kTen ? p.ten : p.single;
}

// Removes the children but keeps the page node. The page builders only add, so skipping this call
// would leave two sets of nodes under the same tags.
void StoreExtractLayer::clearPage() {
    if (engine::Node* p = page()) p->removeAllChildren();
}

void StoreExtractLayer::showNormalPage() {
    // No pool is chosen on the column page. getRandomInfo, resetTime and handleReply test for the
    // negative value before they use iPool as an index.
    iPool = -1;
    bDrawPage = false;
    engine::Node* pageNode = page();
    if (!pageNode) return;
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    pageNode->addChild(menu, 3, kTagPageMenu);
    for (int p = 0; p < kPools; ++p) addColumn(pageNode, p);
}

void StoreExtractLayer::addColumn(engine::Node* pageNode, int p) {
    const engine::Vec2 centre = pageCentre();
    engine::Node* column = engine::Node::create();
    column->setContentSize(engine::Size(kColumnWidth, kColumnHeight));
    column->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Pool 1 stands on the page centre, pool 0 lies 280 to its left and pool 2 280 to its right.
    column->setPosition(centre.x - kColumnStep + kColumnStep * float(p), centre.y);
    pageNode->addChild(column, 1, kTagColumn + p);
    engine::ScrollView* view = engine::ScrollView::create(engine::Size(kColumnWidth, kColumnHeight - 20));
    view->setPosition(0, 10);
    view->setDirection(engine::ScrollView::Direction::Vertical);
    view->setTouchPrority(kPriorityBlocker);
    view->setTouchEnabled(false);  // only the buttons move it
    view->setContentSize(engine::Size(kColumnWidth, kColumnHeight + 150));
    view->getContainer()->setTag(kTagColumnContent);
    column->addChild(view, 0, kTagColumnView + p);
    engine::Node* box = view->getContainer();
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    box->addChild(menu, 3, kTagPageMenu);
    const float mid = kColumnWidth / 2;

    if (engine::Sprite* base = engine::Sprite::create(format("store_base_%d.png", p + 1).c_str())) {
        base->setPosition(mid, 330);
        box->addChild(base, 0, kTagBase + p);
    }
    if (iTab == 1) {
        addLabel(box, format("购买%d金币", kSkillGold[p]), 32, mid, 470);
    } else {
        addLabel(box, format("购买%d个百搭碎片", kFragments[p]), 30, mid, 470);
    }
    if (engine::Sprite* send = engine::Sprite::create("store_send.png")) {
        send->setPosition(mid, 420);
        box->addChild(send, 1, kTagSend + p);
    }

    // A pool that is free now gets just the free button: no countdown, prices or ten-draw, and
    // arrEntry keeps its former value. chgTime looks for this button to tell whether the column
    // already shows the free state.
    if (freeDue(p)) {
        if (p == 0) addLabel(box, format("今日免费次数%d", freeLeft(p)), 22, mid, 200);
        addButton(menu, this, "免费领取", mid, 150, kTagFree + p);
        return;
    }
    // Kept for chgTime, which needs the entry's status when it looks for a discount that has
    // ended.
    arrEntry[size_t(p)] = PlayerAttributeUtils::getStoreInfo(iTab * kPools + p + 1);
    const Prices prices = currentPrices(p);
    const MSG_STORE_ITEM* item = pStoreList ? pStoreList->getItemByID(uint32_t(iTab * kPools + p + 1)) : nullptr;
    if (item && item->discountTime != 0) {
        // The mark hangs on the base picture, so it is hidden and shown with it when the column
        // expands and collapses.
        if (engine::Node* base = box->getChildByTag(kTagBase + p)) {
            if (engine::Sprite* mark = engine::Sprite::create("store_status1.png")) base->addChild(mark, 1);
        }
        // An empty node that records that this column was built with a discount. chgTime rebuilds
        // the page when the marker is there but the discount time has reached 0.
        box->addChild(engine::Node::create(), 0, kTagDiscountMarker + p);
    }
    // Pool 0 can have its time up and still not be free, because its daily draws are used; a
    // countdown of 00:00:00 would mislead there.
    const std::string countdown = p == 0 && freeLeft(p) == 0 && secondsOf(p) == 0
                                      ? std::string("今日免费次数用尽")
                                      : getTimeBySec(int(secondsOf(p))) + "  后免费";
    if (engine::TextLabel* label = addLabel(box, countdown, 22, mid, 200, kTagCountdown + p)) {
        GameUtil::createStroke(label, kPoolColour[p], false, 2);
    }
    // Opens the column on the first tap. expand later gives the same button the kTagSingle tag,
    // and then it buys.
    addButton(menu, this, "购买", mid, 150, kTagExpand + p);
    addLabel(box, std::to_string(prices.single), 22, mid, 110);
    addButton(menu, this, "购买10次", mid, -20, kTagTen + p);
    addLabel(box, std::to_string(prices.ten), 22, mid, -60);
    addLabel(box, iTab == 1 ? kSkillGuarantee : kPlayerGuarantee[p], 20, mid, -100);
}

void StoreExtractLayer::addBlocker() {
    // At most one blocker exists and its uses are not counted, so the first removeLoading ends it
    // for whoever asked for it.
    if (getChildByTag(kTagBlocker)) return;
    if (LoadingLayer* blocker = LoadingLayer::create()) addChild(blocker, kZBlocker, kTagBlocker);
}

void StoreExtractLayer::removeLoading() { removeChildByTag(kTagBlocker); }

void StoreExtractLayer::expand(int p) {
    engine::Node* column = page() ? page()->getChildByTag(kTagColumn + p) : nullptr;
    auto* view = column ? dynamic_cast<engine::ScrollView*>(column->getChildByTag(kTagColumnView + p)) : nullptr;
    if (!view) return;
    addBlocker();
    view->setContentOffset(engine::Vec2(0, kExpandLift), true);
    // The nodes are looked up again by tag instead of being captured, because chgTime can rebuild
    // the page within the half second and the old pointers would dangle. The pool in the timer's
    // key keeps the pools' timers apart.
    scheduleOnce([this, p](float) {
        engine::Node* col = page() ? page()->getChildByTag(kTagColumn + p) : nullptr;
        engine::Node* v = col ? col->getChildByTag(kTagColumnView + p) : nullptr;
        auto* sv = dynamic_cast<engine::ScrollView*>(v);
        if (sv) {
            engine::Node* box = sv->getContainer();
            engine::Node* menu = box->getChildByTag(kTagPageMenu);
            if (menu) {
                MyMenuItem* arrow = MyMenuItem::createWithFileName("shop_btn.png", this, MENU_HANDLER(StoreExtractLayer::doMenu));
                if (arrow) {
                    arrow->setPosition(kColumnWidth / 2, 480);
                    arrow->runAction(engine::Forever::create(engine::Sequence::create(
                        engine::MoveBy::create(1.0f, engine::Vec2(0, -10)), engine::MoveBy::create(1.0f, engine::Vec2(0, 10)))));
                    menu->addChild(arrow, 0, kTagCollapse + p);
                }
                if (engine::Node* button = menu->getChildByTag(kTagExpand + p)) {
                    // The new tag changes what doMenu does with the button, from expand to a
                    // single draw; the caption has to change with it.
                    button->setTag(kTagSingle + p);
                    if (auto* item = dynamic_cast<MyMenuItem*>(button)) item->addString("购买一次", 26);
                }
            }
            for (int tag : {kTagBase + p, kTagSend + p, 4000}) {
                if (engine::Node* node = box->getChildByTag(tag)) node->setVisible(false);
            }
        }
        // Stands outside the check for the view, so the blocker goes away even if the column no
        // longer exists.
        removeLoading();
    }, "expand" + std::to_string(p), 0.5f);
}

// Undoes expand in the same two stages: it scrolls back, and after 0.5 seconds shows the pictures
// again, returns the button to its kTagExpand role and removes the arrow.
void StoreExtractLayer::collapse(int p) {
    engine::Node* column = page() ? page()->getChildByTag(kTagColumn + p) : nullptr;
    auto* view = column ? dynamic_cast<engine::ScrollView*>(column->getChildByTag(kTagColumnView + p)) : nullptr;
    if (!view) return;
    addBlocker();
    view->setContentOffset(engine::Vec2(0, 0), true);
    scheduleOnce([this, p](float) {
        engine::Node* col = page() ? page()->getChildByTag(kTagColumn + p) : nullptr;
        auto* sv = col ? dynamic_cast<engine::ScrollView*>(col->getChildByTag(kTagColumnView + p)) : nullptr;
        if (sv) {
            engine::Node* box = sv->getContainer();
            for (int tag : {kTagBase + p, kTagSend + p, 4000}) {
                if (engine::Node* node = box->getChildByTag(tag)) node->setVisible(true);
            }
            if (engine::Node* menu = box->getChildByTag(kTagPageMenu)) {
                if (engine::Node* button = menu->getChildByTag(kTagSingle + p)) {
                    button->setTag(kTagExpand + p);
                    if (auto* item = dynamic_cast<MyMenuItem*>(button)) item->addString("购买", 26);
                }
                menu->removeChildByTag(kTagCollapse + p);
            }
        }
        removeLoading();
    }, "collapse" + std::to_string(p), 0.5f);
}

// The dialog's tag ties it to closeDialog, which opens the recharge page when its source equals
// kTagShortDialog.
void StoreExtractLayer::showShortDialog() {
    CCDialog* dialog = CCDialog::creatWithModel(kShortText, CCDialog::DIALOG_SHOWMODE_CONFIRM);
    if (!dialog) return;
    dialog->pDelegate = this;
    addChild(dialog, kZConfirm, kTagShortDialog);
}

// Sends a draw for the current iTab, iPool and iMode, so these must be set first. Nothing is
// deducted here; handleReply does that when a drawn list comes back, so a refused draw leaves the
// cached balance as it was.
void StoreExtractLayer::getRandomInfo() {
    if (SocketClient::sockClient()) return;
    if (iPool < 0 || iPool >= kPools) return;
    const int cost = costOf(iPool, iMode);
    // Done before the balance check, so that a purchase turned down here does not leave an earlier
    // wait layer on screen.
    removeChildByTag(LoadingLayer::kTag);
    // Signed: a balance below 0 buys nothing.
    const int diamonds = pApp->roleInfo ? pApp->roleInfo->iDiamond : 0;
    if (diamonds < cost || (diamonds < 0)) {
        showShortDialog();
        return;
    }
    if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, kZWait, LoadingLayer::kTag);
    auto request = std::make_unique<CCMutableData>();
    // At guide step 4 the id is 12000 + 4 = 12004 instead of the usual draw request.
    const int id = pApp->guideStep == kGuideStep ? kGuideRequestBase + kGuideStep : kDrawRequest;
    // The fields go out by position: a two-byte id, the session key, then one byte each for tab,
    // pool and mode. The head length comes last because it is measured over what has been added so
    // far.
    request->addBytes(unsigned(id), 2);
    SocketClient::addSessionKey(*request);
    request->addBytes(unsigned(iTab), 1);
    request->addBytes(unsigned(iPool), 1);
    request->addBytes(unsigned(iMode), 1);
    request->addHeadLength(static_cast<unsigned int>(request->getLength()));
    SocketClient::sendData(std::move(request));
}

// Restarts the free countdown in the shared timers after a free draw. The count is unsigned, so it
// is lowered only above 0; a decrement at 0 would wrap to a huge number of free draws.
void StoreExtractLayer::resetTime() {
    if (!pRandomTime || iPool < 0) return;
    StoreTimers::secondsOf(*pRandomTime, iTab, iPool) = kFreePeriod[iPool];
    uint32_t& left = StoreTimers::freeLeftOf(*pRandomTime, iTab, iPool);
    if (left > 0) --left;
}

void StoreExtractLayer::update(float) { handleReply(); }

// Handles at most one reply per frame. A validation response ends in a toast or a dialog and
// leaves the role record alone; a drawn list is settled first and animated afterwards.
void StoreExtractLayer::handleReply() {
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kDrawRequest});
    if (!reply) return;
    if (auto* refusal = dynamic_cast<MSG_VALIDATE_RESPONSE*>(reply.get())) {
        const int code = refusal->getValidate();
        if (code == kBankFull) {
            if (CCDialog* toast = CCDialog::creatWithModel(kBankFullText, CCDialog::DIALOG_SHOWMODE_TOAST)) {
                addChild(toast, kZPopup);
            }
            return;
        }
        // Set before the dialog opens, because closeDialog reads it to decide whether to leave the
        // scene. Unlisted codes keep the general text with the number in it.
        iFailure = code;
        std::string text = format("数据验证错误%d", code);
        for (const auto& [known, refusalText] : kRefusals) {
            if (known == code) text = refusalText;
        }
        if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_WARN)) {
            dialog->pDelegate = this;
            addChild(dialog, kZPopup);
        }
        return;
    }
    auto* drawn = dynamic_cast<MSG_RANDOM_LIST*>(reply.get());
    if (!drawn || iPool < 0) return;
    MSG_ROLEINFO_RESPONSE* role = pApp->roleInfo.get();
    if (iTab == 1) {
        pApp->cleanSkillList();
        // The skill tab also pays gold: a ten-draw from pool 1 adds 2000 x 10 = 20000, a single or
        // free draw 2000.
        if (role) role->iMoney += kSkillGold[iPool] * (iMode == kTen ? kDrawsPerTen : 1);
    } else {
        pApp->cleanCardList();
        pApp->cleanPropsList();
    }
    const Prices prices = currentPrices(iPool);
    if (iMode == kSingle && role) role->iDiamond -= prices.single;
    if (iMode == kTen && role) role->iDiamond -= prices.ten;
    if (iMode == kFree) {
        // The timer is reset before the page is rebuilt, so the column comes back with a running
        // countdown and not with another free button. On the ten-draw page there are no columns to
        // rebuild.
        resetTime();
        if (!bDrawPage) {
            const int pool = iPool;
            clearPage();
            showNormalPage();
            // showNormalPage has just set iPool to -1; this puts back the pool of the draw being
            // settled.
            iPool = pool;
        }
    }
    if (auto* parent = dynamic_cast<StoreParent*>(getParent())) parent->chgTopInfo();
    // drawn points into the object reply owns. Releasing it first and then giving it to pPending
    // leaves one owner; without the release it would be deleted twice.
    reply.release();
    pPending.reset(drawn);
    // No title popup during guide steps up to 6, nor for a text of two characters or fewer.
    if (pApp->guideStep > kLastGuideStepWithArrow && pPending->sText.size() > 2) {
        if (TitleGetLayer* titles = TitleGetLayer::createWithID(pPending->sText)) addChild(titles, kZTitle);
    }
    if (iMode == kTen) {
        doRandom10();
    } else {
        doRandom();
    }
    if (pApp->guideStep == kGuideStep) {
        // From here doMenu ignores every button while the guide stays at this step, and showHelp
        // moves the arrow to its second place.
        iGuideDone = 1;
        showHelp();
    }
}

// Makes the node for one drawn id. A player card carries its own card data, while a skill icon has
// just its tag, so the id is stored there for openDetail to read back.
engine::Node* StoreExtractLayer::drawnNode(int id) {
    if (iTab == 0) {
        const MSG_CARDINFO_RESPONSE card = drawnCard(id, pApp->guideStep == kGuideStep && iMode != kTen);
        return PlayerCardItem::createWithInfo(&card, PlayerCardItem::PLAYERITEM_MODEL_CARDSML);
    }
    const ToolInfo tool = PlayerAttributeUtils::getToolInfoById(id);
    engine::Sprite* icon = engine::Sprite::create(tool.sImg);
    if (!icon) {
        // An empty sprite replaces a missing picture, so the id still has a node and its detail
        // can still be opened.
        icon = engine::Sprite::create();
        if (!icon) return nullptr;
    }
    icon->setTag(id);
    return icon;
}

void StoreExtractLayer::openDetail(engine::Node* drawn) {
    engine::Node* detail = nullptr;
    // The node's type tells the tabs apart: a PlayerCardItem opens the card detail, any other node
    // is taken as a skill icon whose tag is the tool id. Null opens nothing.
    if (auto* card = dynamic_cast<PlayerCardItem*>(drawn)) {
        detail = PlayerCardDetailListLayerNew::createWithList(&card->getCard(), false, false);
    } else if (drawn) {
        MSG_TOOLINFO_RESPONSE item;
        item.toolId = uint32_t(drawn->getTag());
        detail = SkillDetailLayer::createWithCard(item);
    }
    if (!detail) return;
    addChild(detail, kZWait);
    GameUtil::showGetCardEff(detail);
}

void StoreExtractLayer::doRandom() {
    // Moving the list out empties pPending, so one reply is played once. An empty list shows
    // nothing and puts up no blocker.
    std::unique_ptr<MSG_RANDOM_LIST> result = std::move(pPending);
    if (!result || result->iNum == 0) return;
    addBlocker();
    engine::Node* flying = drawnNode(result->arrId[0]);
    engine::Node* pageNode = page();
    if (!flying || !pageNode) {
        removeLoading();
        return;
    }
    const engine::Vec2 centre = pageCentre();
    flying->setVisible(false);
    flying->setScale(0.5f);
    // The card starts at the column it was bought from: column 0 gives 280 left of the centre, 1
    // the centre, 2 280 right of it.
    flying->setPosition(centre.x + float(iCardColumn) * kColumnStep - kColumnStep, centre.y);
    pageNode->addChild(flying, 10);
    flying->runAction(engine::Sequence::create(
        engine::Show::create(), engine::ScaleTo::create(0.1f, 1.2f), engine::Delay::create(0.1f),
        engine::ScaleTo::create(0.2f, 1.0f), engine::MoveTo::create(0.2f, engine::Vec2(centre.x, centre.y + 100)),
        engine::Call::create([this, flying] {
            // The detail is built from the flying node, so it has to open before that node is
            // removed. The blocker goes last, about 0.6 seconds after the start.
            openDetail(flying);
            flying->removeFromParent(true);
            removeLoading();
        })));
}

// Needs the card holder that showRandPage creates; without it the list is dropped. Each card
// appears at the centre 0.1 seconds after the one before and flies to its slot.
void StoreExtractLayer::doRandom10() {
    std::unique_ptr<MSG_RANDOM_LIST> result = std::move(pPending);
    engine::Node* cards = page() ? page()->getChildByTag(kTagCards) : nullptr;
    if (!result || !cards) return;
    addBlocker();
    if (iTab == 1) {
        if (engine::Node* base = page()->getChildByTag(1111)) {
            base->removeChildByTag(5003);
            base->addChild(engine::Node::create(), 1, 5003);
        }
    }
    // Clears the cards of the previous ten-draw, which would otherwise stay in the slots and still
    // answer taps.
    cards->removeAllChildren();
    const engine::Vec2 centre = pageCentre();
    const int count = result->iNum;
    for (int i = 0; i < count; ++i) {
        engine::Node* card = drawnNode(result->arrId[i]);
        if (!card) continue;
        // Slots 0 to 4 go left (s = -1) and 5 to 9 right (s = 1); odd places in a group move 110
        // towards the centre, and each pair steps down 110. Slot 3 lands at centre.x - 350 + 110 =
        // centre.x - 240, height 310; slot 7 at centre.x + 350, height 310. showRandPage places
        // its frames by the same formula, so change both together.
        const float s = float(2 * (i / 5) - 1);
        const int r = i % 5;
        const engine::Vec2 slot(centre.x + 350 * s - (r % 2 == 1 ? 110 * s : 0), 420 - float(r / 2) * 110);
        card->setVisible(false);
        card->setScale(0.5f);
        card->setPosition(centre);
        cards->addChild(card);
        card->runAction(engine::Sequence::create(engine::Delay::create(0.1f * float(i)), engine::Show::create(),
                                                 engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.2f, 1.0f),
                                                 engine::MoveBy::create(0.1f, engine::Vec2(0, 100)),
                                                 engine::MoveTo::create(0.2f, slot)));
    }
    // Waits for the last card's delay and its two scalings: ten cards give 0.9 + 0.3 = 1.2
    // seconds. The final moves run on after the blocker is gone.
    scheduleOnce([this](float) { removeLoading(); }, "unblock", 0.1f * float(count > 0 ? count - 1 : 0) + 0.3f);
}

// Builds the ten-draw page on an emptied page node and sends the first request itself. iPool must
// already be set, since it picks the picture here and the pool in getRandomInfo.
void StoreExtractLayer::showRandPage() {
    engine::Node* pageNode = page();
    if (!pageNode) return;
    addBlocker();
    const engine::Vec2 centre = pageCentre();
    engine::Node* cards = engine::Node::create();
    // Same size as the page and left at its origin, so slot positions worked out for the page hold
    // inside it too.
    cards->setContentSize(pageNode->getContentSize());
    pageNode->addChild(cards, 5, kTagCards);
    if (engine::Sprite* base = engine::Sprite::create(format("store_base_%d.png", iPool + 1).c_str())) {
        base->setPosition(centre.x, centre.y + 40);
        base->setOpacity(0);
        base->runAction(engine::FadeIn::create(0.5f));
        pageNode->addChild(base, 1, 1111);
    }
    for (int i = 0; i < kDrawsPerTen; ++i) {
        if (engine::Sprite* frame = engine::Sprite::create("renwukuang_1.png")) {
            const float s = float(2 * (i / 5) - 1);
            const int r = i % 5;
            frame->setPosition(centre.x + 350 * s - (r % 2 == 1 ? 110 * s : 0), 420 - float(r / 2) * 110);
            pageNode->addChild(frame, 2);
        }
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    pageNode->addChild(menu, 6, kTagPageMenu);
    addButton(menu, this, "返回", centre.x - 305, 55, kTagBack);
    addButton(menu, this, "再买一次", centre.x, 55, kTagAgain);
    addButton(menu, this, "再买10次", centre.x + 305, 55, kTagAgainTen);
    // At 0.6 seconds the picture's half-second fade is over, so the reply's cards can't start
    // before it.
    scheduleOnce([this](float) {
        removeLoading();
        getRandomInfo();
    }, "firstTen", 0.6f);
}

// Reads the timers once a second without changing them. It updates the countdown labels and
// rebuilds the page when a pool becomes free or its discount runs out.
void StoreExtractLayer::chgTime(float) {
    if (bDrawPage || !page()) return;
    for (int p = 0; p < kPools; ++p) {
        engine::Node* column = page()->getChildByTag(kTagColumn + p);
        auto* view = column ? dynamic_cast<engine::ScrollView*>(column->getChildByTag(kTagColumnView + p)) : nullptr;
        engine::Node* box = view ? view->getContainer() : nullptr;
        if (!box) continue;
        // Pool 0 with no free draws left keeps its label and gets no free button, however its time
        // stands.
        const bool counted = p != 0 || freeLeft(p) > 0;
        if (secondsOf(p) != 0) {
            auto* label = dynamic_cast<engine::TextLabel*>(box->getChildByTag(kTagCountdown + p));
            if (label && counted) {
                label->setString(getTimeBySec(int(secondsOf(p))) + "  后免费");
                // The outline is made again with each new text, so that it matches the digits
                // shown.
                GameUtil::createStroke(label, kPoolColour[p], false, 2);
            }
        } else {
            engine::Node* menu = box->getChildByTag(kTagPageMenu);
            // Without the test for an existing free button, a pool that stays free would have the
            // page rebuilt every second.
            if (counted && (!menu || !menu->getChildByTag(kTagFree + p))) {
                clearPage();
                showNormalPage();
                // The rebuild covers the three columns and destroys the nodes this loop was
                // reading, so the pass ends here.
                return;
            }
        }
        const MSG_STORE_ITEM* item = pStoreList ? pStoreList->getItemByID(uint32_t(iTab * kPools + p + 1)) : nullptr;
        // The rebuilt column has no marker, so an ended discount causes one rebuild and not one
        // each second.
        if (arrEntry[size_t(p)].arr[kEntryStatus] == kStatusDiscount && box->getChildByTag(kTagDiscountMarker + p) &&
            item && item->discountTime == 0) {
            clearPage();
            showNormalPage();
            return;
        }
    }
}

void StoreExtractLayer::showHelp() {
    if (pApp->guideStep > kLastGuideStepWithArrow) return;
    // Removing the old arrow first keeps it to one, and clears it when the guide has moved to
    // another early step.
    removeChildByTag(kTagArrow);
    if (pApp->guideStep != kGuideStep) return;
    engine::Sprite* arrow = engine::Sprite::create("help_dir.png");
    if (!arrow) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The moves add up to zero (5 - 10 + 5), so the endless bobbing does not drift.
    arrow->runAction(engine::Forever::create(engine::Sequence::create(
        engine::MoveBy::create(0.1f, engine::Vec2(0, 5)), engine::MoveBy::create(0.1f, engine::Vec2(0, -10)),
        engine::MoveBy::create(0.1f, engine::Vec2(0, 5)))));
    if (iGuideDone == 0) {
        // The -60 repeats the page node's offset from initWithInfo and has to follow it; the arrow
        // then stands 90 below the page centre, in line with the centre column.
        arrow->setPosition(win.width / 2, win.height / 2 - 60 - 90);
    } else {
        arrow->setPosition(win.width - 49, win.height / 2 + 200);
        arrow->setFlipY(true);
        if (auto* parent = dynamic_cast<StoreParent*>(getParent())) parent->setGuideShown();
    }
    addChild(arrow, kZTitle, kTagArrow);
}

void StoreExtractLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    const int tag = item->getTag();
    // The guided step allows a free or single draw from pool 1 and no ten-draw, and nothing at all
    // once that draw has been made. Expanding and collapsing columns still works before it.
    if (pApp->guideStep == kGuideStep) {
        if (iGuideDone == 1) return;
        if ((tag >= kTagFree && tag < kTagFree + kPools) || (tag >= kTagSingle && tag < kTagSingle + kPools)) {
            // The tag bases are multiples of 10, so the remainder is the pool: 50001 gives 1.
            iCardColumn = tag % 10;
            if (tag != kTagFree + 1 && tag != kTagSingle + 1) return;
        }
        if (tag >= kTagTen && tag < kTagTen + kPools) return;
    }
    if (tag >= kTagFree && tag < kTagFree + kPools) {
        iCardColumn = iPool = tag - kTagFree;
        iMode = kFree;
        getRandomInfo();
    } else if (tag >= kTagSingle && tag < kTagSingle + kPools) {
        iCardColumn = iPool = tag - kTagSingle;
        iMode = kSingle;
        getRandomInfo();
    } else if (tag >= kTagTen && tag < kTagTen + kPools) {
        iPool = tag - kTagTen;
        iMode = kTen;
        const int diamonds = pApp->roleInfo ? pApp->roleInfo->iDiamond : 0;
        // Checked before the page changes, so a short balance leaves the player on the columns.
        // getRandomInfo checks again when showRandPage sends the request.
        if (diamonds < currentPrices(iPool).ten || diamonds < 0) {
            showShortDialog();
            return;
        }
        const int pool = iPool;
        clearPage();
        iPool = pool;
        // From now on chgTime leaves the page alone and touches are claimed for the drawn cards;
        // showNormalPage sets it back.
        bDrawPage = true;
        showRandPage();
    } else if (tag >= kTagCollapse && tag < kTagCollapse + kPools) {
        collapse(tag - kTagCollapse);
    } else if (tag >= kTagExpand && tag < kTagExpand + kPools) {
        expand(tag - kTagExpand);
    } else if (tag == kTagBack) {
        clearPage();
        showNormalPage();
    } else if (tag == kTagAgain) {
        // There are no columns on this page, so the card starts from the centre. iPool is still
        // the pool of the ten-draw that opened the page.
        iCardColumn = 1;
        if (secondsOf(iPool) != 0) {
            iMode = kSingle;
        } else {
            // Takes the free draw when one is due, by the same rule as freeDue: pool 2 with its
            // time up draws free, while pool 0 also needs a free draw left.
            iMode = iPool != 0 || freeLeft(iPool) > 0 ? kFree : kSingle;
        }
        getRandomInfo();
    } else if (tag == kTagAgainTen) {
        iMode = kTen;
        getRandomInfo();
    }
}

// After a refusal, closing the dialog by whichever button leaves for the home hub. Otherwise only
// button 0 of the short-balance dialog does something.
void StoreExtractLayer::closeDialog(int button, int source) {
    if (iFailure != 0) {
        // The refusal may come from a stale cache: the hub fetches the role record again.
        pApp->cleanRoleInfo();
        engine::Director::getInstance()->replaceScene(JumpLayer::scene(JumpTable::kHomeHub));
        return;
    }
    if (button != 0 || source != kTagShortDialog) return;
    if (auto* parent = dynamic_cast<StoreParent*>(getParent())) parent->openRecharge();
}

// Claims touches on the ten-draw page, where cards can be tapped; on the column page it lets them
// go.
bool StoreExtractLayer::onTouchBegan(engine::Touch*, engine::Event*) { return bDrawPage; }

void StoreExtractLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    engine::Node* cards = page() ? page()->getChildByTag(kTagCards) : nullptr;
    // A tap during an animation is ignored, because the cards are still moving and the blocker is
    // up.
    if (!bDrawPage || !cards || getChildByTag(kTagBlocker)) return;
    // Card bounds are relative to their holder, so the touch has to be converted to its space. The
    // first card that contains the point wins.
    const engine::Vec2 at = cards->convertToNodeSpace(touch->getLocation());
    for (engine::Node* card : cards->getChildren()) {
        if (card->bounds().containsPoint(at)) {
            openDetail(card);
            return;
        }
    }
}
