// The challenge map's plain rules, without a screen: where clubs and chests
// sit on the strip, what a refusal code says and what closing it drops.
#include <gtest/gtest.h>

#include <string>

#include "modes/MainGameScene.h"
#include "public/toolkit/RefusalTexts.h"

namespace {

// A tier's strip has a chest after club index 9, another after 19 and the full chest at the end,
// so a club's page is index + index / 10: index 9 stays on page 9, index 20 moves to 20 + 2 = 22.
TEST(MapRules, ClubsAndChestsShareTheStripInOrder) {
    struct Row {
        int page;
        int index;  // -1: a chest
        int chest;
    };
    const Row rows[] = {
        {0, 0, -1},   {9, 9, -1},   {10, -1, 0},  {11, 10, -1}, {20, 19, -1},
        {21, -1, 1},  {22, 20, -1}, {31, 29, -1}, {32, -1, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.page);
        EXPECT_EQ(MainGameScene::getTeamIndexByPage(row.page), row.index);
        EXPECT_EQ(MainGameScene::chestOnPage(row.page), row.chest);
        // Only clubs have a way back from index to page; a chest's index is -1.
        if (row.index >= 0) { EXPECT_EQ(MainGameScene::getPageByTeamIndex(row.index), row.page); }
    }
    // Every page is a club's or a chest's, never both, and each club has one page.
    int clubs = 0;
    for (int page = 0; page < MainGameScene::kPages; ++page) {
        const int index = MainGameScene::getTeamIndexByPage(page);
        // Two yes-or-no values that must differ: the check fails both when a page is a club and a
        // chest and when it is neither.
        EXPECT_NE(index >= 0, MainGameScene::chestOnPage(page) >= 0) << page;
        if (index >= 0) {
            // The index has to equal the number of clubs met so far, which rules out gaps, repeats
            // and a wrong order in one comparison.
            EXPECT_EQ(index, clubs) << page;
            ++clubs;
        }
    }
    EXPECT_EQ(clubs, MainGameScene::kClubsPerTier);
}

TEST(MapRules, TheStripOffsetCentresAPage) {
    struct Row {
        int page, width, offset;
    };
    // The rows fit (-width * page) / 3 + width / 2 in integers. The odd width pins the rounding
    // toward zero: 931 on page 1 gives -310 + 465 = 155, where rounding down would give 154.
    const Row rows[] = {{0, 930, 465}, {1, 930, 155}, {32, 930, -9455}, {1, 931, 155}, {2, 931, -155}};
    for (const Row& row : rows) {
        EXPECT_EQ(MainGameScene::offsetForPage(row.page, row.width), row.offset) << row.page << " " << row.width;
    }
}

TEST(MapRules, ARefusalCodeNamesWhatClosingItDrops) {
    using Reaction = MainGameScene::ErrorReaction;
    struct Row {
        int code;
        Reaction reaction;
    };
    // Code 1 concerns the clubs, 0 and below nothing, and the others here the role. Code 3 has no
    // row: MatchTest covers it as a toast without a reaction.
    const Row rows[] = {{-1, Reaction::None},          {0, Reaction::None},           {1, Reaction::DropClubRecords},
                        {2, Reaction::DropRoleRecord}, {4, Reaction::DropRoleRecord}, {200, Reaction::DropRoleRecord}};
    for (const Row& row : rows) EXPECT_EQ(MainGameScene::reactionForCode(row.code), row.reaction) << row.code;
}

TEST(RefusalTexts, EachTableExplainsItsCodesAndNothingElse) {
    struct Row {
        const RefusalTable& table;
        int code;
        const char* text;
    };
    // The same code can mean different things: 5 has its own text for an automatic match but falls
    // back to the number for a club match. The fallback keeps the sign, as -7 shows.
    const Row rows[] = {
        {refusals::kClubMatch, 1, "验证失败:该球队尚未解锁"},
        {refusals::kClubMatch, 2, "验证失败:行动力不足"},
        {refusals::kClubMatch, 3, "卡库超过上限，请及时清理"},
        {refusals::kClubMatch, 4, "验证失败:比赛阵容验证错误"},
        {refusals::kClubMatch, 5, "数据验证错误5"},
        {refusals::kClubMatch, 0, "数据验证错误0"},
        {refusals::kClubMatch, -7, "数据验证错误-7"},
        {refusals::kAutoMatch, 4, "验证失败:比赛阵容验证错误"},
        {refusals::kAutoMatch, 5, "您的自动比赛次数不足，提高VIP等级可获得更多机会。"},
        {refusals::kAutoMatch, 6, "三星取胜后开启自动比赛功能！"},
        {refusals::kAutoMatch, 7, "数据验证错误7"},
        {refusals::kEnergyRefill, 1, "验证失败:钻石不足"},
        {refusals::kEnergyRefill, 2, "行动力已满"},
        {refusals::kEnergyRefill, 3, "数据验证错误3"},
        {refusals::kEnergyRefill, 255, "数据验证错误255"},
    };
    for (const Row& row : rows) EXPECT_EQ(row.table.textFor(row.code), row.text) << row.code;
}

TEST(RefusalTexts, ARowWithoutTextFallsBackToTheCode) {
    const RefusalText rows[] = {{1, ""}, {2, "two"}};
    // The table gets its rows with their count, so the 2 must follow the array's length.
    const RefusalTable table{rows, 2};
    EXPECT_EQ(table.textFor(1), "数据验证错误1");
    EXPECT_EQ(table.textFor(2), "two");
}

}  // namespace
