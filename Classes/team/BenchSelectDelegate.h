#pragma once

// What the bench and camp picker tells the line-up editor that opened it.
// The picker writes the chosen cards (indices into the cached card list, in
// the order chosen) into this data before it calls either operation.
class BenchSelectDelegate {
public:
    static constexpr int kMaxChosen = 5;

    virtual ~BenchSelectDelegate() = default;
    // The user confirmed: the owner applies the chosen list.
    virtual void doChoseCard() {}
    // The user cancelled: the owner recomputes its figures from the unchanged line-up.
    virtual void resetCoin() {}

    int iChosenNum = 0;
    int arrChosenIndex[kMaxChosen] = {};
};
