#pragma once

#include <functional>

namespace engine {
class Node;
}

struct MSG_STORE_ITEM;
struct StoreItem;

// What the store's tab contents may ask of the store layer that holds them:
// show the role record's gold and diamonds again, open the recharge panel
// over the store, and hear that the guided draw has shown (from then on
// only the close button acts).
class StoreParent {
public:
    virtual ~StoreParent() = default;
    virtual void chgTopInfo() = 0;
    virtual void openRecharge() = 0;
    virtual void setGuideShown() = 0;
};

// What the quantity dialog opened from the item tab asks of its owner after
// a purchase: the top bar and the grid again (the dialog lowers a
// stock-limited item's count first).
class StoreSaleOwner {
public:
    virtual ~StoreSaleOwner() = default;
    virtual void chgTopInfo() = 0;
    virtual void setScrollLayer() = 0;
};

// The quantity dialog in buy mode belongs to the bag's screens, which
// register it here: given the tile's store entry (its price already the
// shown one), the store list's item (borrowed from the store layer) and the
// owner. Unset, a tap on a tile opens nothing.
using SaleDialogFactory =
    std::function<engine::Node*(const StoreItem& entry, MSG_STORE_ITEM* item, StoreSaleOwner* owner)>;
