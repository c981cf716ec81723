#pragma once

#include <string>
#include <vector>

#include "node/Node.h"
#include "public/tables/TitleInfo.h"

namespace engine {
class Value;
}
class CCTitleOneDelegate;

// One title's card in the titles tab (223 x 304): its frame in the title's
// quality, its reward lines, its progress and, for the own club, the
// "使用" / "卸下" button.
class TitleOne : public engine::Node {
public:
    static constexpr float kWidth = 223, kHeight = 304;
    static constexpr int kTagBackground = 1000, kTagMenu = 2000, kTagEquip = 2001, kTagUnequip = 2002;
    static constexpr int kTagFirstReward = 3000;
    static constexpr int kTagDescription = 4001, kTagProgress = 4002, kTagUnknown = 4003;
    static constexpr int kMostRewardLines = 4;

    // Null without a dictionary. clubId -1: the own club.
    static TitleOne* createWithInfo(const engine::Value& title, int clubId);
    const char* describe() const override { return "TitleOne"; }
    // 1: "卸下" shown, "使用" hidden; 0 the reverse.
    void setEquipBtnShow(int equipped);

    const TitleInfo& info() const { return m_info; }
    CCTitleOneDelegate* pDelegate = nullptr;  // the tab; not owned

    // The text of one reward ("type|value"): its lines joined with "|";
    // empty when the reward gives none.
    static std::string getRewardsAddInfo(const std::string& reward);
    // The current and the target figure of a title's progress; false when
    // the text or the (Category, Type) pair gives none.
    static bool progressOf(const TitleInfo& info, int& current, int& target);

private:
    bool initWithInfo(const engine::Value& title, int clubId);
    void doMenu(engine::RefCounted* sender);

    TitleInfo m_info;
    int iClubId = -1;
    int iMode = 1;
};
