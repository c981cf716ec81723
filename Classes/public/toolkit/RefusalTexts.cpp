/*
 * Holds one constant table of codes and texts per request family and turns a server's code into
 * the text to show. tableOf wraps each array of rows with its length, and textFor searches the
 * rows, falling back to unexplained. Rows are matched by code and not by position, so a table may
 * start at 0 or 1 and may have gaps.
 */
#include "public/toolkit/RefusalTexts.h"

#include "public/toolkit/TextFormat.h"

namespace {

constexpr RefusalText kClubMatchRows[] = {
    {1, "验证失败:该球队尚未解锁"},
    {2, "验证失败:行动力不足"},
    {3, "卡库超过上限，请及时清理"},
    {4, "验证失败:比赛阵容验证错误"},
};

constexpr RefusalText kAutoMatchRows[] = {
    {1, "验证失败:该球队尚未解锁"},
    {2, "验证失败:行动力不足"},
    {3, "卡库超过上限，请及时清理"},
    {4, "验证失败:比赛阵容验证错误"},
    {5, "您的自动比赛次数不足，提高VIP等级可获得更多机会。"},
    {6, "三星取胜后开启自动比赛功能！"},
};

constexpr RefusalText kEnergyRefillRows[] = {
    {1, "验证失败:钻石不足"},
    {2, "行动力已满"},
};

// Code 0 is the success answer here, so its text comes through textFor like the others. In a table
// without a 0 row, such as kClubMatchRows, 0 would give the generic text.
constexpr RefusalText kLeagueSignUpRows[] = {
    {0, "报名成功"},
    {1, "等级不够"},
    {2, "已报名"},
    {3, "不在报名期"},
    {4, "阵容验证错误,请修改阵容"},
};

constexpr RefusalText kLeagueRewardRows[] = {
    {0, "领取成功"},
    {1, "无效"},
    {2, "奖励已领取"},
    {3, "奖励已过期"},
};

constexpr RefusalText kLeagueExchangeRows[] = {
    {0, "购买成功"},
    {1, "威望不足"},
    {2, "无效的数据"},
};

constexpr RefusalText kDungeonMatchRows[] = {
    {1, "副本重置中"},
    {2, "球队行动力不足"},
    {3, "卡库超过上限，请及时清理"},
    {4, "今日挑战次数已用尽"},
    {5, "阵容验证错误"},
};

constexpr RefusalText kLadderClaimRows[] = {
    {0, "领取成功"},
    {1, "今日领取次数已到"},
    {2, "尚未达到领取时间"},
    {3, "您的箱子发生了变化"},
    {4, "您的排名发生了变化"},
};

// N comes from the array itself, so an added row is counted without a number to keep in step. The
// result only points at the rows, which must therefore outlive it.
template <size_t N>
constexpr RefusalTable tableOf(const RefusalText (&rows)[N]) {
    return RefusalTable{rows, static_cast<int>(N)};
}

}  // namespace

std::string RefusalTable::textFor(int code) const {
    for (const RefusalText& row : *this) {
        // The first row with the code and a non-empty text wins. The text must not be null, since
        // its first character is read. Code 5 in kClubMatch finds no row and gives "数据验证错误5".
        if (row.code == code && row.text[0] != '\0') return row.text;
    }
    return refusals::unexplained(code);
}

namespace refusals {

const RefusalTable kClubMatch = tableOf(kClubMatchRows);
const RefusalTable kAutoMatch = tableOf(kAutoMatchRows);
const RefusalTable kEnergyRefill = tableOf(kEnergyRefillRows);
const RefusalTable kLeagueSignUp = tableOf(kLeagueSignUpRows);
const RefusalTable kLeagueReward = tableOf(kLeagueRewardRows);
const RefusalTable kLeagueExchange = tableOf(kLeagueExchangeRows);
const RefusalTable kDungeonMatch = tableOf(kDungeonMatchRows);
const RefusalTable kLadderClaim = tableOf(kLadderClaimRows);

std::string unexplained(int code) {
    return textformat::formatted("数据验证错误%d", code);
}

}  // namespace refusals
