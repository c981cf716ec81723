/*
 * Shows the store's items as pages of tiles and opens the quantity dialog for a tapped one.
 * setScrollLayer filters and orders the borrowed list, copies the table entries into arrItem and
 * draws a tile for each; the index in arrItem is also the tile's tag offset, which is how chgTime
 * and doTouchSprite get from a tile back to its item. The seconds themselves are lowered by
 * StoreTabLayer, and this layer only displays them. The page count depends on the number of tiles,
 * so addPageDots has to follow a fill of the grid that may change it.
 */
#include "store/StoreToolLayer.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "app/GameApp.h"
#include "bag/SaleLayer.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "net/records/CardRecords.h"
#include "net/records/StoreRecords.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/tables/ToolInfo.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "store/StoreTabLayer.h"
#include "widgets/ScrollView.h"

namespace {

// The store entry's fields (StoreItem::arr).
constexpr int kId = 0, kType = 1, kStatus = 2, kItemId = 3, kCategory = 4, kPrice = 5;
// A price of any other type is shown with the diamond picture.
constexpr int kGoldType = 4;
constexpr int kStatusDiscount = 1, kStatusTimed = 4, kStatusStock = 5;
// Entries only clubs of the gate level see.
constexpr int kGatedFirst = 8, kGatedLast = 10;
constexpr int kNormalCategory = 1, kCareerCategory = 2;
constexpr float kTileStep = 120;
constexpr float kFirstTileX = 70;
constexpr float kUpperRowY = 385;
constexpr float kRowStep = 220;
constexpr float kDotStep = 30;

MSG_STORE_ITEM* itemOf(MSG_STORE_LIST* list, int articleId) {
    return list ? list->getItemByID(uint32_t(articleId)) : nullptr;
}

std::string remaining(uint32_t seconds) {
    return "剩时: " + GameUtil::getTimeBySec(int(seconds));
}

}  // namespace

// The discount is the percentage still to be paid, and the fraction is cut off: 250 at 80 gives
// 200, and 99 at 75 gives 74. The tile and the dialog both use this, so they show the same price.
int StoreToolLayer::discountedPrice(int price, int discount) {
    return int(float(discount) * float(price) / 100.0f);
}

StoreToolLayer* StoreToolLayer::createWithList(MSG_STORE_LIST* list, int kind) {
    return engine::createInitialised<StoreToolLayer>([list, kind](StoreToolLayer* layer) {
        // Set before initWithType, which already fills the grid from it.
        layer->pStoreList = list;
        return layer->initWithType(kind);
    });
}

bool StoreToolLayer::initWithType(int kind) {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The default format is global. It is switched to 16 bits for this one panel and put back at
    // once, or textures loaded later would lose colour depth too.
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA4444);
    engine::Sprite* panel = engine::Sprite::create("dialog_bg1.png");
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA8888);
    const engine::Vec2 centre(win.width / 2, win.height / 2 - 60);
    // Used when the panel picture fails to load; otherwise the corner follows the picture's real
    // size.
    engine::Vec2 corner(centre.x - kPageWidth / 2.0f, centre.y - kPageHeight / 2.0f);
    if (panel) {
        panel->setPosition(centre);
        addChild(panel, 0, kTagPanel);
        const engine::Size size = panel->getContentSize();
        corner = engine::Vec2(centre.x - size.width / 2, centre.y - size.height / 2);
    }
    iTileNum = 0;
    iKind = kind;
    engine::ScrollView* view = engine::ScrollView::create(engine::Size(kPageWidth, kPageHeight));
    view->setPosition(corner);
    view->setDirection(engine::ScrollView::Direction::Horizontal);
    view->setTouchPrority(kPriorityBlocker);
    view->setTouchEnabled(true);
    view->setContentOffset(engine::Vec2(0, 0));
    addChild(view, 1, kTagScroll);
    pScrollView = view;
    iPageWidth = kPageWidth;
    // Must come before addPageDots, which works out the pages from the tile count this leaves
    // behind.
    setScrollLayer();
    view->setContentOffset(engine::Vec2(0, 0));
    iCurPage = 0;
    addPageDots();
    schedule(&StoreToolLayer::chgTime, 1.0f);
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    // This layer doesn't swallow the touches it follows, so it doesn't withhold them from
    // listeners after it.
    setSwallowsTouches(false);
    return true;
}

void StoreToolLayer::addPageDots() {
    // Rounds up, so one tile more than a full page opens another page. An empty grid still counts
    // as one page.
    iPageNum = (iTileNum + kTilesPerPage - 1) / kTilesPerPage;
    if (iPageNum < 1) iPageNum = 1;
    if (pScrollView) {
        pScrollView->setContentSize(engine::Size(float(iPageNum * kPageWidth), kPageHeight));
    }
    if (iPageNum < 2 || !pScrollView) return;
    const engine::Vec2 base = pScrollView->getPosition();
    // Centres the row of dots on the view: three pages put them at -30, 0 and +30 from the middle.
    const float first = base.x + kPageWidth / 2.0f - kDotStep * float(iPageNum - 1) / 2;
    for (int i = 0; i < iPageNum; ++i) {
        removeChildByTag(kTagFirstDot + i);
        if (engine::Sprite* dot = engine::Sprite::create(i == 0 ? "img_point_2_1.png" : "img_point_1_1.png")) {
            dot->setPosition(first + kDotStep * float(i), base.y + 40);
            addChild(dot, 2, kTagFirstDot + i);
        }
    }
}

void StoreToolLayer::onEnter() {
    engine::Layer::onEnter();
    if (pScrollView) pScrollView->setListener(this);
    setTouchEnabled(true);
}

void StoreToolLayer::onExit() {
    setTouchEnabled(false);
    // The scroll view must not keep a listener that is off the stage; onEnter sets it again.
    if (pScrollView) pScrollView->setListener(nullptr);
    engine::Layer::onExit();
}

bool StoreToolLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!pScrollView) return false;
    // Kept for onTouchEnded, which compares the end point with it to tell a tap from a drag.
    ptTouchBegan = touch->getLocation();
    ptOffsetBegan = pScrollView->getContentOffset();
    return true;
}

void StoreToolLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    adjustScrollView();
    // Only the horizontal distance counts, since the view scrolls that way. A longer move is a
    // drag and selects no tile.
    if (std::fabs(touch->getLocation().x - ptTouchBegan.x) < kTapDistance) checkTouchSprite(touch->getLocation());
}

// Rebuilds the grid from nothing, at the start, when a countdown runs out and when the dialog asks
// for it after a purchase. The tile count is cleared before the null check, so without a list no
// old index stays valid.
void StoreToolLayer::setScrollLayer() {
    if (!pScrollView) return;
    pScrollView->getContainer()->removeAllChildren();
    iTileNum = 0;
    if (!pStoreList) return;
    // Display order: by article id, a stable sort of at most kSlots list positions.
    int count = 0;
    // Positions are sorted rather than items, so the list owned by the store layer keeps its
    // order.
    for (size_t i = 0; i < pStoreList->arrItem.size() && count < kSlots; ++i) arrIndex[size_t(count++)] = int(i);
    for (int pass = 0; pass < count; ++pass) {
        // After each pass the largest remaining id is in place, so the range shrinks by one. Ids
        // 5, 9, 2 become 5, 2, 9 and then 2, 5, 9.
        for (int i = 0; i + 1 < count - pass; ++i) {
            const auto& a = pStoreList->arrItem[size_t(arrIndex[size_t(i)])];
            const auto& b = pStoreList->arrItem[size_t(arrIndex[size_t(i + 1)])];
            // The strict comparison leaves equal ids in the order they were received.
            if (a.articleId > b.articleId) std::swap(arrIndex[size_t(i)], arrIndex[size_t(i + 1)]);
        }
    }
    GameApp* app = GameApp::getInstance();
    const int level = app->getLv();
    const int careerGuide = app->roleInfo ? app->roleInfo->iCareerHelpStep : 0;
    for (int k = 0; k < count; ++k) {
        const MSG_STORE_ITEM& item = pStoreList->arrItem[size_t(arrIndex[size_t(k)])];
        const StoreItem entry = PlayerAttributeUtils::getStoreInfo(int(item.articleId));
        const int* e = entry.arr;
        // An entry with id -1 is passed over before its other fields are looked at.
        if (e[kId] == -1) continue;
        if (iKind == 0 && e[kCategory] != kNormalCategory) continue;
        // Career items need both their own category and a guide step beyond kCareerGuideDone.
        // Without a role record the step counts as 0.
        if (iKind != 0 && (e[kCategory] != kCareerCategory || careerGuide <= kCareerGuideDone)) continue;
        if (e[kId] >= kGatedFirst && e[kId] <= kGatedLast && level < kLevelGate) continue;
        // This is what makes a timed item disappear when chgTime refills the grid after its last
        // second.
        if (e[kStatus] == kStatusTimed && item.saleTime == 0) continue;
        // The count rises only for entries that pass the filters, so the indexes have no gaps, and
        // it can't exceed the kSlots positions gathered above.
        arrItem[size_t(iTileNum)] = entry;
        showTile(iTileNum, entry, item);
        ++iTileNum;
    }
}

void StoreToolLayer::showTile(int j, const StoreItem& entry, const MSG_STORE_ITEM& item) {
    const int* e = entry.arr;
    engine::Sprite* tile = engine::Sprite::create("store_toolbg_1.png");
    // The caller counts the entry all the same, so its place stays empty and the other tiles keep
    // their indexes.
    if (!tile) return;
    const int page = j / kTilesPerPage;
    const int inPage = j % kTilesPerPage;
    // Pages lie side by side in the container. The first tile of the second page is at kPageWidth
    // + 70, 385, and a tile in the row below is at height 165.
    tile->setPosition(float(inPage % kTilesPerRow) * kTileStep + float(page * kPageWidth) + kFirstTileX,
                      kUpperRowY - float(inPage / kTilesPerRow) * kRowStep);
    pScrollView->getContainer()->addChild(tile, 0, kFirstCellTag + j);
    const engine::Size size = tile->getContentSize();
    const ToolInfo tool = PlayerAttributeUtils::getToolInfoById(e[kItemId]);
    if (engine::Sprite* icon = engine::Sprite::create(tool.sImg)) {
        icon->setPosition(size.width / 2, size.height - 60);
        tile->addChild(icon, 1);
    }

    int price = e[kPrice];
    const char* badge = nullptr;
    std::string countdown;
    // A running discount comes first, whatever the entry's status, and is the only case that
    // changes the price. At most one badge and one line of text result.
    if (item.discountTime != 0) {
        badge = "store_status1.png";
        countdown = remaining(item.discountTime);
        price = discountedPrice(price, item.discount);
    } else if (e[kStatus] == kStatusTimed && item.saleTime != 0) {
        badge = "store_status4.png";
        countdown = remaining(item.saleTime);
    } else if (e[kStatus] == kStatusStock) {
        badge = "store_status4.png";
        char text[32];
        std::snprintf(text, sizeof text, "个数:%d", int(item.stockNum));
        countdown = text;
    } else if (e[kStatus] == 2 || e[kStatus] == 3 || e[kStatus] == 6) {
        // Indexed by status. The condition above lets only 2, 3 and 6 through, so the null places
        // are not read and no index passes the end.
        static const char* const kBadges[] = {nullptr, nullptr, "store_status2.png", "store_status3.png",
                                              nullptr, nullptr, "store_status6.png"};
        badge = kBadges[e[kStatus]];
    }
    if (badge) {
        if (engine::Sprite* mark = engine::Sprite::create(badge)) {
            mark->setPosition(20, 180);
            tile->addChild(mark, 2, kTagBadge);
        }
    }
    if (!countdown.empty()) {
        if (engine::TextLabel* label = engine::TextLabel::create(countdown, "Helvetica", 20)) {
            label->setPosition(size.width / 2, 70);
            // chgTime finds the label by this tag. A tile without a countdown text gets no label
            // and is left alone there.
            tile->addChild(label, 2, kTagCountdown);
        }
    }
    if (engine::Sprite* plate = engine::Sprite::create("store_toolbg_2.png")) {
        plate->setPosition(size.width / 2, 40);
        tile->addChild(plate, 1);
    }
    if (engine::TextLabel* name = engine::TextLabel::create(tool.sName, "Helvetica", 20)) {
        name->setPosition(size.width / 2, 40);
        tile->addChild(name, 2);
    }
    if (engine::Sprite* plate = engine::Sprite::create("store_toolbg_3.png")) {
        plate->setPosition(size.width / 2, 12);
        tile->addChild(plate, 1);
    }
    if (engine::Sprite* coin = engine::Sprite::create(e[kType] == kGoldType ? "home_gold.png" : "home_diamond.png")) {
        coin->setScale(0.5f);
        coin->setPosition(size.width / 2 - 30, 12);
        tile->addChild(coin, 2);
    }
    if (engine::TextLabel* label = engine::TextLabel::create(std::to_string(price), "Helvetica", 20)) {
        label->setPosition(size.width / 2 + 10, 12);
        tile->addChild(label, 2, kTagPrice);
    }
}

// Rewrites the countdown texts of discounted and timed entries once a second. Stock counts have no
// clock and change only when the grid is refilled.
void StoreToolLayer::chgTime(float) {
    if (!pScrollView) return;
    for (int j = 0; j < iTileNum; ++j) {
        const int* e = arrItem[size_t(j)].arr;
        const MSG_STORE_ITEM* item = itemOf(pStoreList, e[kId]);
        if (!item) continue;
        uint32_t seconds = 0;
        if (e[kStatus] == kStatusDiscount) {
            seconds = item->discountTime;
        } else if (e[kStatus] == kStatusTimed) {
            seconds = item->saleTime;
        } else {
            continue;
        }
        engine::Node* tile = pScrollView->getContainer()->getChildByTag(kFirstCellTag + j);
        auto* label = tile ? dynamic_cast<engine::TextLabel*>(tile->getChildByTag(kTagCountdown)) : nullptr;
        // Also covers a discount entry whose discount was already over when it was drawn. Its
        // seconds are 0, and without this check it would rebuild the grid every second.
        if (!label) continue;
        if (seconds > 0) {
            label->setString(remaining(seconds));
        } else {
            // The discount or the sale ended: the grid shows what is left.
            setScrollLayer();
            addPageDots();
            // The refill has replaced the tiles and arrItem, so the pointers of this loop are
            // stale; the new tiles already show current times.
            return;
        }
    }
}

void StoreToolLayer::chgTopInfo() {
    // Passes the dialog's request up to the store layer. With a parent of another kind nothing
    // happens.
    if (auto* bar = dynamic_cast<StoreParent*>(getParent())) bar->chgTopInfo();
}

void StoreToolLayer::doTouchSprite(engine::Node* cell) {
    if (!cell) return;
    const int j = cell->getTag() - kFirstCellTag;
    if (j < 0 || j >= iTileNum) return;
    // A copy, so the discount below doesn't reach arrItem. Otherwise a second tap would discount
    // again, taking 250 at 80 to 200 and then to 160.
    StoreItem entry = arrItem[size_t(j)];
    // Looked up afresh, so the discount and stock are the list's present ones and not those from
    // when the tile was drawn.
    MSG_STORE_ITEM* item = itemOf(pStoreList, entry.arr[kId]);
    if (!item) return;
    if (item->discountTime != 0) entry.arr[kPrice] = discountedPrice(entry.arr[kPrice], item->discount);
    if (entry.arr[kStatus] == kStatusStock && item->stockNum == 0) return;  // sold out
    // One dialog at a time: a further tap while it is open does nothing.
    if (getChildByTag(kTagSaleDialog)) return;
    SaleLayer* dialog = SaleLayer::createWithToolInfo(entry, item, this);
    if (!dialog) return;
    dialog->setPosition(engine::Director::getInstance()->getWinSize().width, 0);
    // Added to this layer and not to the scroll container, so the dialog survives setScrollLayer
    // removing the tiles when it asks for the grid again.
    addChild(dialog, 5, kTagSaleDialog);
}
