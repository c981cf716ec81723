#pragma once

#include <array>
#include <cstdint>

// The items of the sample item table ("Tool.plist" of
// scripts/make-sample-data.sh, which lists the same rows): what the stand-in
// needs to know of an item to list, sell and use it.
struct SampleItem {
    // The bag list the item shows in: 0 items, 1 skill cards, 2 fragments,
    // 3 career items (22000 kinds), 4 career skill cards (55034).
    enum List : uint8_t { kItems = 0, kSkillCards = 1, kFragments = 2, kCareerItems = 3, kCareerSkillCards = 4 };

    uint32_t id = 0;
    List list = kItems;
    int type = 0;
    bool usable = false;
    int useNums = 0;   // pieces one combination takes
    int effects = 0;   // coins or diamonds a box gives, the model a fragment makes
    int quality = 1;
    int price = 0;     // coins a piece sells for; 0 not sellable
    std::array<uint32_t, 4> equips{};  // what an equipment box holds

    // The row of that id, or null for an item the table does not list.
    static const SampleItem* find(uint32_t id);
};
