/*
 * Finds the draw timers in their flat array, where seconds and free draws alternate, and lowers
 * the seconds there and in the store list.
 */
#include "store/StoreTimers.h"

#include "net/records/RawRecords.h"
#include "net/records/StoreRecords.h"

namespace {
constexpr int kPools = 3;
}  // namespace

void StoreTimers::lowerTimers(MSG_RANDOM_TIME* timers, uint32_t elapsed) {
    if (!timers) return;
    for (int i = 0; i < 12; i += 2) lower(timers->arrValue[i], elapsed);
}

void StoreTimers::lowerList(MSG_STORE_LIST* list, uint32_t elapsed) {
    if (!list) return;
    for (MSG_STORE_ITEM& item : list->arrItem) {
        lower(item.discountTime, elapsed);
        lower(item.saleTime, elapsed);
    }
}

uint32_t& StoreTimers::secondsOf(MSG_RANDOM_TIME& timers, int tab, int pool) {
    // Tab 1, pool 2 gives (1 * 3 + 2) * 2, slot 10; its free count is slot 11.
    return timers.arrValue[(tab * kPools + pool) * 2];
}

uint32_t& StoreTimers::freeLeftOf(MSG_RANDOM_TIME& timers, int tab, int pool) {
    return timers.arrValue[(tab * kPools + pool) * 2 + 1];
}
