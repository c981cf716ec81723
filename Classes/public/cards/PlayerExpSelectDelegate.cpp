/*
 * Turns the raw chosen-index array and its count, shared by picker and owner, into vectors to
 * filter, fill and compare.
 */
#include "public/cards/PlayerExpSelectDelegate.h"

#include <algorithm>

#include "net/records/CardRecords.h"

std::vector<int> PlayerExpSelectDelegate::chosenIndices() const {
    // A count of -1 yields no entries and 1200 yields 1000, so the copy stays within the array.
    return std::vector<int>(arrChosenIndex, arrChosenIndex + std::clamp(iChosenNum, 0, kMaxChosen));
}

std::vector<int> PlayerExpSelectDelegate::chosenCardsOf(const MSG_CARDINFO_LIST& list) const {
    std::vector<int> cards;
    for (int index : chosenIndices()) {
        // Order and repeats are kept.
        if (list.getCard(index)) cards.push_back(index);
    }
    return cards;
}

std::vector<int> PlayerExpSelectDelegate::chooseLocked(const MSG_CARDINFO_LIST& list) {
    std::vector<int> locked;
    iChosenNum = 0;
    for (int i = 0; i < int(list.arrCard.size()); ++i) {
        if (list.arrCard[size_t(i)].bLock != 1) continue;
        locked.push_back(i);
        if (iChosenNum < kMaxChosen) arrChosenIndex[iChosenNum++] = i;
    }
    return locked;
}

bool PlayerExpSelectDelegate::chosenSetDiffers(std::vector<int> before) const {
    std::vector<int> now = chosenIndices();
    std::sort(now.begin(), now.end());
    // Both sorted vectors are copies; {3,1} matches {1,3}, but {1,1} still differs from {1}.
    std::sort(before.begin(), before.end());
    return now != before;
}
