#pragma once

#include "more/CardBookLayer.h"

// The legend book: a fixed set of legendary player models, the later sets
// only where the player table already knows them.
class LegendbookLayer : public CardBookLayer {
public:
    static LegendbookLayer* create();

    bool init() override;
    const char* describe() const override { return "LegendbookLayer"; }

    void initHandBook();
    int cardCount() const { return iCards; }

private:
    int iCards = 0;
};
