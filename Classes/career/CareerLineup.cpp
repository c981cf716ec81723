/*
 * Reads the cached card list into indices by position: who fills each slot, who could best fill it
 * from outside the lineup, and which positions are shown. The results are indices, so they hold
 * only while the list keeps its order.
 */
#include "career/CareerLineup.h"

#include "net/records/CardRecords.h"
#include "public/tables/PlayerAttributeUtils.h"

namespace {

bool isPosition(int position) { return position >= 1 && position <= CareerLineup::kPositions; }

}  // namespace

CareerLineup::ByPosition CareerLineup::lineupCards(const MSG_CARDINFO_LIST* list) {
    ByPosition cards;
    cards.fill(-1);
    if (!list) return cards;
    for (size_t i = 0; i < list->arrCard.size(); ++i) {
        const int slot = list->arrCard[i].iCareerUsed;
        if (isPosition(slot)) cards[size_t(slot - 1)] = int(i);
    }
    return cards;
}

CareerLineup::ByPosition CareerLineup::bestFreeCards(const MSG_CARDINFO_LIST* list) {
    ByPosition best;
    best.fill(-1);
    if (!list) return best;
    for (size_t i = 0; i < list->arrCard.size(); ++i) {
        const MSG_CARDINFO_RESPONSE& card = list->arrCard[i];
        // A slot number above 5 also keeps a card out of this search, though lineupCards() ignores
        // it.
        if (card.iCareerUsed > 0) continue;
        const std::pair<int, int> positions = PlayerAttributeUtils::getPositionByModelId(card.modelId);
        for (int position : {positions.first, positions.second}) {
            if (!isPosition(position)) continue;
            // A card playing two positions competes in both entries and can be the best of each.
            int& kept = best[size_t(position - 1)];
            if (kept < 0 || PlayerAttributeUtils::getCareerAbilityCompare(&list->arrCard[size_t(kept)], &card) > 0) {
                kept = int(i);
            }
        }
    }
    return best;
}

std::vector<int> CareerLineup::shownPositions(int ownPosition) {
    static const int kOrder[] = {1, 2, 5, 4, 3};
    std::vector<int> shown;
    for (int position : kOrder) {
        // With own position 5 the result is 1, 2, 4, 3; with 0 nothing is skipped and the size
        // limit drops 3.
        if (position == ownPosition) continue;
        if (shown.size() < size_t(kShownSlots)) shown.push_back(position);
    }
    return shown;
}
