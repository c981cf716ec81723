#pragma once

#include <vector>

#include "more/CardBookLayer.h"

// The coach book: every trainer of the trainer table, best quality first.
class TrainerbookLayer : public CardBookLayer {
public:
    static TrainerbookLayer* create();

    bool init() override;
    const char* describe() const override { return "TrainerbookLayer"; }

    void initHandBook();
    // The table keys in the order shown.
    const std::vector<int>& order() const { return m_order; }

private:
    std::vector<int> m_order;
};
