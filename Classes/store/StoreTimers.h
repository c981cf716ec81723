#pragma once

#include <cstdint>

struct MSG_RANDOM_TIME;
struct MSG_STORE_LIST;

// The store's countdowns, lowered by the whole seconds that passed. A
// countdown stops at 0; the free-draw counts beside the draw timers are not
// touched. Null records are passed over.
class StoreTimers {
public:
    StoreTimers() = delete;

    // The six seconds-until-free values (the even slots).
    static void lowerTimers(MSG_RANDOM_TIME* timers, uint32_t elapsed);
    // Every item's discount and sale countdowns.
    static void lowerList(MSG_STORE_LIST* list, uint32_t elapsed);
    // Seconds until the free draw of a tab's pool, and the free draws left.
    static uint32_t& secondsOf(MSG_RANDOM_TIME& timers, int tab, int pool);
    static uint32_t& freeLeftOf(MSG_RANDOM_TIME& timers, int tab, int pool);

private:
    static void lower(uint32_t& value, uint32_t elapsed) { value = value > elapsed ? value - elapsed : 0; }
};
