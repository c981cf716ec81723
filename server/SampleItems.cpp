/*
 * Holds a fixed table of sample items and looks rows up by item id. The table is constant data
 * private to this file, so the outside reaches a row only through the static find. Each row is
 * filled by position in the order SampleItem declares its members, so a member added or moved
 * there means changing the rows too. A row's equips may hold ids of other rows, which a caller
 * resolves with further calls to find.
 */
#include "SampleItems.h"

#include <iterator>

namespace {

// Keep in step with the "Tool.plist" rows of scripts/make-sample-data.sh.
const SampleItem kTable[] = {
    {10101, SampleItem::kItems, 3, true, 1, 1000, 2, 0, {}},
    {10102, SampleItem::kItems, 4, true, 1, 10, 3, 0, {}},
    {10103, SampleItem::kItems, 5, true, 1, 0, 3, 0, {10110, 10144, 10101, 10102}},
    {10104, SampleItem::kItems, 6, true, 1, 0, 3, 0, {}},
    {10105, SampleItem::kItems, 10, true, 1, 0, 3, 0, {}},
    {10106, SampleItem::kItems, 9, true, 1, 0, 4, 0, {}},
    {10107, SampleItem::kItems, 7, true, 100, 0, 4, 0, {}},
    {10110, SampleItem::kItems, 1, false, 0, 0, 1, 7, {}},
    {10144, SampleItem::kItems, 11, true, 1, 5, 2, 0, {}},
    {10145, SampleItem::kItems, 16, true, 1, 0, 3, 0, {}},
    {20101, SampleItem::kFragments, 8, true, 30, 101, 2, 5, {}},
    {30001, SampleItem::kSkillCards, 2, false, 0, 0, 2, 20, {}},
    {40001, SampleItem::kCareerItems, 24, true, 1, 0, 2, 0, {}},
    {40002, SampleItem::kCareerItems, 20, true, 1, 0, 2, 0, {}},
    {50001, SampleItem::kCareerSkillCards, 2, false, 0, 0, 2, 1, {}},
    // The skills' cards and the blueprint (result, then its three materials).
    {30002, SampleItem::kSkillCards, 2, false, 0, 0, 2, 20, {}},
    {30003, SampleItem::kSkillCards, 2, false, 0, 0, 2, 20, {}},
    {30004, SampleItem::kSkillCards, 2, false, 0, 0, 2, 20, {}},
    {30005, SampleItem::kSkillCards, 2, false, 0, 0, 3, 40, {}},
    {30061, SampleItem::kSkillCards, 2, false, 0, 0, 4, 80, {}},
    {30062, SampleItem::kSkillCards, 2, false, 0, 0, 5, 80, {}},
    {30063, SampleItem::kSkillCards, 2, false, 0, 0, 6, 80, {}},
    {30064, SampleItem::kSkillCards, 2, false, 0, 0, 7, 80, {}},
    {31001, SampleItem::kItems, 12, false, 0, 0, 3, 0, {30005, 30001, 30002, 30002}},
    // Evolution items, grade g for position p at 10000 + (g - 1) x 5 + p.
    {10001, SampleItem::kItems, 1, false, 0, 0, 1, 10, {}},
    {10002, SampleItem::kItems, 1, false, 0, 0, 1, 10, {}},
    {10003, SampleItem::kItems, 1, false, 0, 0, 1, 10, {}},
    {10004, SampleItem::kItems, 1, false, 0, 0, 1, 10, {}},
    {10005, SampleItem::kItems, 1, false, 0, 0, 1, 10, {}},
    {10006, SampleItem::kItems, 1, false, 0, 0, 2, 10, {}},
    {10007, SampleItem::kItems, 1, false, 0, 0, 2, 10, {}},
    {10008, SampleItem::kItems, 1, false, 0, 0, 2, 10, {}},
    {10009, SampleItem::kItems, 1, false, 0, 0, 2, 10, {}},
    {10010, SampleItem::kItems, 1, false, 0, 0, 2, 10, {}},
    {10011, SampleItem::kItems, 1, false, 0, 0, 3, 10, {}},
    {10012, SampleItem::kItems, 1, false, 0, 0, 3, 10, {}},
    {10013, SampleItem::kItems, 1, false, 0, 0, 3, 10, {}},
    {10014, SampleItem::kItems, 1, false, 0, 0, 3, 10, {}},
    {10015, SampleItem::kItems, 1, false, 0, 0, 3, 10, {}},
    // Wildcard fragments of colours 1-7 (10123 + colour), a hundred to a wildcard card.
    {10124, SampleItem::kFragments, 7, true, 100, 0, 1, 0, {}},
    {10125, SampleItem::kFragments, 7, true, 100, 0, 2, 0, {}},
    {10126, SampleItem::kFragments, 7, true, 100, 0, 3, 0, {}},
    {10127, SampleItem::kFragments, 7, true, 100, 0, 4, 0, {}},
    {10128, SampleItem::kFragments, 7, true, 100, 0, 5, 0, {}},
    {10129, SampleItem::kFragments, 7, true, 100, 0, 6, 0, {}},
    {10130, SampleItem::kFragments, 7, true, 100, 0, 7, 0, {}},
};

}  // namespace

// Scans the table from the top, so rows need no sorting and the groups can stay in reading order.
// If two rows shared an id, the upper one would be returned. For example, 10103 gives the box
// whose equips are 10110, 10144, 10101 and 10102, and each of these ids has a row of its own.
const SampleItem* SampleItem::find(uint32_t id) {
    for (const SampleItem& item : kTable) {
        // The address is that of the table's own row, not of a copy, so it stays valid for the
        // whole run and the caller must not free it.
        if (item.id == id) return &item;
    }
    // An unlisted id ends here, 0 included, since no row has that id; callers must test for null
    // before reading a member.
    return nullptr;
}
