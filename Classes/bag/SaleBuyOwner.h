#pragma once

// What the quantity dialog asks of the store screen that opened it to buy:
// refresh the store's top bar after the balance changed, and rebuild the
// item grid after a limited item's stock went down. The store implements it
// and hands itself to SaleLayer::createWithToolInfo.
class SaleBuyOwner {
public:
    virtual ~SaleBuyOwner() = default;
    virtual void chgTopInfo() = 0;
    virtual void setScrollLayer() = 0;
};
