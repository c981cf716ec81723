#pragma once

#include <array>

#include "node/Layer.h"
#include "public/tables/StoreItem.h"
#include "public/toolkit/MyScrollTool.h"
#include "bag/SaleBuyOwner.h"

struct MSG_STORE_LIST;

// The item tab: the purchasable items of the store table that the store
// list offers, as pages of 14 tiles (7 by 2) with price, badge and
// countdown. A tap opens the quantity dialog in buy mode, which calls back
// chgTopInfo and setScrollLayer. Kind 0 is the normal store, 1 the career store.
class StoreToolLayer : public engine::Layer, public MyScrollTool, public SaleBuyOwner {
public:
    static constexpr int kPageWidth = 855;
    static constexpr int kPageHeight = 495;
    static constexpr int kTilesPerPage = 14;
    static constexpr int kTilesPerRow = 7;
    static constexpr int kSlots = 100;
    static constexpr int kTagPanel = 1000;
    static constexpr int kTagScroll = 3001;
    static constexpr int kTagBadge = 1003;
    static constexpr int kTagCountdown = 1002;
    static constexpr int kTagPrice = 1004;
    // Items that only clubs of level 40 and above see.
    static constexpr int kLevelGate = 40;
    // The career store's items show once the career guide is past this step.
    static constexpr int kCareerGuideDone = 8;
    // The quantity dialog slides in over the tab under this tag.
    static constexpr int kTagSaleDialog = 9000;

    // Builds the tab over the store layer's list (borrowed); null when it fails.
    static StoreToolLayer* createWithList(MSG_STORE_LIST* list, int kind);

    virtual bool initWithType(int kind);
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    const char* describe() const override { return "StoreToolLayer"; }

    void setScrollLayer() override;
    void chgTopInfo() override;
    void chgTime(float dt);
    void doTouchSprite(engine::Node* cell) override;

    int tileCount() const { return iTileNum; }
    // The store entry shown on tile j.
    const StoreItem& tileEntry(int j) const { return arrItem[size_t(j)]; }

    // What a tile shows for an entry whose discount runs: trunc(discount x
    // price / 100), in single precision.
    static int discountedPrice(int price, int discount);

private:
    void addPageDots();
    void showTile(int j, const StoreItem& entry, const struct MSG_STORE_ITEM& item);

    MSG_STORE_LIST* pStoreList = nullptr;  // borrowed from the store layer
    std::array<StoreItem, kSlots> arrItem{};
    int iTileNum = 0;
    std::array<int, kSlots> arrIndex{};
    int iKind = 0;
};
