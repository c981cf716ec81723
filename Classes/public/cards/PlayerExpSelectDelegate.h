#pragma once

#include <vector>

struct MSG_CARDINFO_LIST;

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

    // The chosen indices, no more than kMaxChosen.
    std::vector<int> chosenIndices() const;
    // Those of them that are cards of the list.
    std::vector<int> chosenCardsOf(const MSG_CARDINFO_LIST& list) const;
    // Before the picker edits the locked set: the list's locked cards are
    // the chosen ones (the first kMaxChosen, the most the picker reads);
    // all of them come back, in list order.
    std::vector<int> chooseLocked(const MSG_CARDINFO_LIST& list);
    // Whether the chosen cards are another set than `before`. The picker
    // hands its ticks back in its own display order: only the set counts.
    bool chosenSetDiffers(std::vector<int> before) const;

    int iChosenNum = 0;
    int iMaxChosen = 0;
    int iLevelLimit = 0;
    int arrChosenIndex[kMaxChosen] = {};
};
