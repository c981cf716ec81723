#pragma once

#include <functional>
#include <vector>

#include "base/Types.h"

struct MSG_CARDINFO_LIST;

namespace engine {
class Node;
}

// The card walls of the warehouses (players, trainers, career cards):
// fourteen middle-size cards to a page on two rows of seven, those within
// kBuiltReach places of the shown page's first kept built, a lock mark on
// the locked ones.
class CardWall {
public:
    CardWall() = delete;

    static constexpr int kPageWidth = 800;
    static constexpr float kHeight = 400;
    static constexpr int kCardsPerPage = 14;
    static constexpr int kCardsPerRow = 7;
    static constexpr int kBuiltReach = 27;

    // Where the card at place k stands on the wall's content.
    static engine::Vec2 placeOf(int k);
    // Whether the card at place k stays built while `page` shows.
    static bool keeps(int k, int page);
    // Builds the wall around `page`: of the listed cards (list indices in
    // wall order) those within reach and not yet on the content (under
    // cardTag + index) are made by `make(index, place)`, those out of reach
    // go, and with `purge` the pictures nothing shows any more are let go.
    static void buildAround(engine::Node* content, const std::vector<int>& listed, int page, int cardTag,
                            const std::function<void(int index, int place)>& make, bool purge = true);
    // Puts the lock mark on the card view, or takes it off: the old mark
    // under `tag` goes; a locked card gets "mid_card_lock.png", mirrored,
    // at its top left corner, at z.
    static void markLock(engine::Node* view, bool locked, int tag, int z = 2);
    // The server took a new locked set: the list's cards at `locked` are
    // the locked ones (indices outside the list are passed over), and the
    // views on the content (under cardTag + index) are marked to match.
    static void showLockSet(MSG_CARDINFO_LIST& list, const std::vector<int>& locked, engine::Node* content, int cardTag,
                            int markTag, int z = 2);
};
