#pragma once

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
