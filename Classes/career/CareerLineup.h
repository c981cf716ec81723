#pragma once

#include <array>
#include <vector>

struct MSG_CARDINFO_LIST;

// The career lineup read from the career card list: five slots, positions
// 1 (point guard) to 5 (centre); a card's iCareerUsed is its slot.
class CareerLineup {
public:
    static constexpr int kPositions = 5;
    static constexpr int kShownSlots = 4;
    // Indices into the list by position (index 0 is position 1), -1 none.
    using ByPosition = std::array<int, kPositions>;

    // The card in each slot (a later card of the same slot wins); a slot
    // outside 1-5 holds nothing.
    static ByPosition lineupCards(const MSG_CARDINFO_LIST* list);
    // The strongest card outside the lineup for each position its model
    // plays (two at most); on equal strength the first found stays.
    static ByPosition bestFreeCards(const MSG_CARDINFO_LIST* list);
    // The positions of the four slots the hub shows, in the order 1, 2, 5,
    // 4, 3 without the player's own (an own position outside 1-5 leaves
    // the first four).
    static std::vector<int> shownPositions(int ownPosition);
};
