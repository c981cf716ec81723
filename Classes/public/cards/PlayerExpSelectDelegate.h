#pragma once

// What the material picker reads from and writes into the screen that opened
// it: the cards still allowed and the level limit (team training), and the
// chosen list indices, which are also the cards shown ticked at creation
// (the owner sets iChosenNum to 0 when nothing is to be preselected).
class PlayerExpSelectDelegate {
public:
    static constexpr int kMaxChosen = 1000;

    virtual ~PlayerExpSelectDelegate() = default;
    // The chosen indices and their count are written before this call.
    virtual void doChoseExp() {}

    int iChosenNum = 0;
    int iMaxChosen = 0;
    int iLevelLimit = 0;
    int arrChosenIndex[kMaxChosen] = {};
};
