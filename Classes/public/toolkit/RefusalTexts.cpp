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

template <size_t N>
constexpr RefusalTable tableOf(const RefusalText (&rows)[N]) {
    return RefusalTable{rows, static_cast<int>(N)};
}

}  // namespace

std::string RefusalTable::textFor(int code) const {
    for (const RefusalText& row : *this) {
        if (row.code == code && row.text[0] != '\0') return row.text;
    }
    return refusals::unexplained(code);
}

namespace refusals {

const RefusalTable kClubMatch = tableOf(kClubMatchRows);
const RefusalTable kAutoMatch = tableOf(kAutoMatchRows);
const RefusalTable kEnergyRefill = tableOf(kEnergyRefillRows);

std::string unexplained(int code) {
    return textformat::formatted("数据验证错误%d", code);
}

}  // namespace refusals
