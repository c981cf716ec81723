#pragma once

// What the quantity dialog tells the bag tab that opened it as it closes:
// redraw from the cached counts it lowered, or fetch the list again (after a
// box that may have added other items).
class SaleResultDelegate {
public:
    virtual ~SaleResultDelegate() = default;
    virtual void doResetList() {}
    virtual void doReloadList() {}
};
