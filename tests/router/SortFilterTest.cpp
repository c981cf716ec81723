/*
 * Checks the card filter and the remembered sort mode of CCSortDelegate without opening a screen.
 * Each row fills a fresh delegate's flags and group switches and compares its verdict on one card.
 * Together the rows pin the layout: quality 1 to 4 reads flags 0 to 3, colour 2 to 7 reads flags 4
 * to 9, and flag 10 stands for limited models. The second test stores a setting and sees a newly
 * built delegate start from it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>

#include "ScreenFixture.h"
#include "platform/SettingsStore.h"
#include "public/toolkit/CCSortDelegate.h"

namespace {

// The filter test on its own: flags in, verdict out.
TEST(SortFilter, CardsPassByQualityColourAndLimit) {
    struct Row {
        const char* name;
        // The list refers to an array that lives as long as rows does, so a Row copied out of this
        // test would dangle.
        std::initializer_list<int> flagsOn;  // indices set to 1
        // A group whose switch is off is not asked at all: the first row passes with quality 9 and
        // no flag set.
        bool qualityOn, colourOn, limitOn;
        // Kind 1 gets past the limited check, so model 3000 fails as kind 0 and passes as kind 1.
        int kind, quality, colour, model;
        bool passes;
    };
    // Several rows set the flag an out-of-range value would land on if it were used as an index
    // unchecked: quality 5 gives 5 - 1 = 4, the first colour flag, and colour 8 gives 8 + 2 = 10,
    // the limited flag.
    const Row rows[] = {
        {"no filter passes everything", {}, false, false, false, 0, 9, 1, 1, true},
        {"only 限: a limited model", {10}, false, false, true, 0, 1, 3, 2500, true},
        {"only 限: another model", {10}, false, false, true, 0, 1, 3, 3000, false},
        {"only 限: the range's ends", {10}, false, false, true, 0, 1, 3, 2001, true},
        {"only 限: below the range", {10}, false, false, true, 0, 1, 3, 2000, false},
        {"only 限: a trainer passes", {10}, false, false, true, 1, 1, 3, 3000, true},
        {"绿 on: colour 2", {4}, false, true, false, 0, 3, 2, 100, true},
        {"绿 on: colour 3", {4}, false, true, false, 0, 3, 3, 100, false},
        {"红 on: colour 7", {9}, false, true, false, 0, 1, 7, 100, true},
        {"colour filter: grey never passes", {4, 5, 6, 7, 8, 9}, false, true, false, 0, 1, 1, 100, false},
        {"colour 8 does not reach the limited flag", {10}, false, true, false, 0, 1, 8, 100, false},
        {"colour 0 does not reach a quality flag", {2}, false, true, false, 0, 1, 0, 100, false},
        {"negative colour", {0, 1}, false, true, false, 0, 1, -3, 100, false},
        {"the largest colour", {}, false, true, false, 0, 1, INT_MAX, 100, false},
        {"the smallest quality", {0}, true, false, false, 0, INT_MIN, 2, 100, false},
        {"S on: quality 4", {3}, true, false, false, 0, 4, 1, 100, true},
        {"S on: quality 3", {3}, true, false, false, 0, 3, 1, 100, false},
        {"quality 5 does not reach a colour flag", {4}, true, false, false, 0, 5, 2, 100, false},
        {"quality 0", {0, 1, 2, 3}, true, false, false, 0, 0, 2, 100, false},
        {"quality and colour both needed", {1, 5}, true, true, false, 0, 2, 3, 100, true},
        {"quality passes, colour fails", {1, 5}, true, true, false, 0, 2, 4, 100, false},
        {"all three", {0, 4, 10}, true, true, true, 0, 1, 2, 2100, true},
        {"all three, not limited", {0, 4, 10}, true, true, true, 0, 1, 2, 100, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new delegate per row keeps one row's flags out of the next.
        CCSortDelegate filter;
        for (int i : row.flagsOn) filter.arrFlag[size_t(i)] = 1;
        filter.bQualityOn = row.qualityOn;
        filter.bColorOn = row.colourOn;
        filter.bLimitOn = row.limitOn;
        EXPECT_EQ(filter.getIsSortPlayer(row.kind, row.quality, row.colour, row.model), row.passes);
    }
}

TEST(SortFilter, StartsFromTheRememberedSortMode) {
    testutil::TempDir writable;
    testutil::resetSingletons();
    engine::FileUtils::getInstance()->setWritablePath(writable.path());
    // Nothing is stored under the key yet, so the index falls back to 0.
    EXPECT_EQ(CCSortDelegate().iSortIndex, 0);
    engine::SettingsStore::getInstance()->setIntegerForKey("KEY_SORTMODEL", 3);
    // The setting is read while a delegate is being built, hence a second temporary.
    EXPECT_EQ(CCSortDelegate().iSortIndex, 3);
    testutil::resetSingletons();
}

}  // namespace
