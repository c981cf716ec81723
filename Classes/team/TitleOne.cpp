/*
 * Builds a title's card as child nodes once, at creation, and turns the title's reward and
 * requirement strings into display text by table lookup. initWithInfo reads the record into
 * m_info, stacks the reward lines, shows the description with its figures or a placeholder, and
 * for clubId -1 adds two hidden buttons of which it reveals at most one. A press is handed to
 * pDelegate together with the card's own tag, so both have to be set after creation. The card does
 * not switch its buttons on a press; that takes a call of setEquipBtnShow.
 */
#include "team/TitleOne.h"

#include <algorithm>
#include <cstdlib>

#include "app/GameApp.h"
#include "label/TextLabel.h"
#include "net/records/CardRecords.h"
#include "menu/Menu.h"
#include "platform/Value.h"
#include "public/cards/CardViewSupport.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TextFormat.h"
#include "team/CCTitleOneDelegate.h"
#include "team/TeamPageSupport.h"

using engine::Vec2;

namespace {

const engine::Rgb kWon = engine::Rgb::WHITE;
const engine::Rgb kNotWon{139, 139, 139};
const engine::Rgb kRewardGrey{99, 99, 99};
constexpr const char* kRewardFont = "Helvetica";
constexpr int kCaptionSize = 25;
constexpr int kGroups = -1;  // the figures are sums over "},{" groups

// Where a title's progress figures stand in its text, by (Category, Type);
// no types: any type of that category.
struct ProgressRow {
    int category;
    std::vector<int> types;
    // Zero-based positions among the comma-separated items of the text, counted after its outer
    // brackets are cut off. kGroups here sends progressOf into its summing branch instead.
    int current;
    int target;
};
// progressOf takes the first row that fits, so a row with an empty type list would hide later rows
// of its category.
const std::vector<ProgressRow>& progressTable() {
    static const std::vector<ProgressRow> table = {
        {1, {}, 0, 1},
        {2, {1}, 2, 3},
        {2, {2, 4, 8, 10, 11, 12}, 1, 2},
        {2, {3}, kGroups, kGroups},
        {2, {5, 6, 7, 9, 13, 14}, 0, 1},
        {3, {1}, 2, 3},
        {3, {2, 4, 5, 8, 10, 16}, 0, 1},
        {3, {3, 6, 7, 9, 11, 12, 13, 14, 15}, 1, 2},
        {4, {1, 2}, 1, 2},
        {4, {3, 4, 5, 6}, 0, 1},
        {5, {1, 2, 5, 6}, 0, 1},
        {5, {3, 4}, 1, 2},
        {5, {7}, 3, 4},
        {6, {1, 2}, 0, 1},
        {6, {3}, kGroups, kGroups},
        {7, {1, 2, 3}, 0, 1},
    };
    return table;
}

// The reward texts by type; type 2 (the line-up bonus) is built apart.
const std::vector<std::pair<int, const char*>>& rewardTexts() {
    // filled passes these to snprintf as the format, so a pattern must take an int first and at
    // most one string after it.
    static const std::vector<std::pair<int, const char*>> table = {
        {1, "挑战赛获得金币提高%d%s"},   {3, "球员升级获得经验提升%d%s"}, {4, "俱乐部体力上限提升%d"},
        {5, "技能合成刷新金币降低%d%s"}, {6, "球员合成刷新金币降低%d%s"}, {7, "球员升级消耗金币降低%d%s"},
        {8, "挑战赛获得经验提高%d%s"},   {9, "传奇赛球队实力提高%d%s"},   {10, "训练赛获得金币提高%d%s"},
        {11, "球员进化消耗金币减少%d%s"}, {12, "教练升级获得经验提高%d%s"}, {13, "战术升级消耗金币降低%d%s"},
        {14, "教练升级消耗金币降低%d%s"},
    };
    return table;
}

constexpr int kLineupBonus = 2;
constexpr int kMostPosition = 5;

// The percent sign goes in as an argument, which is why the patterns end in %s. Type 4 has no %s
// and the surplus argument is ignored. snprintf cuts the text at 159 bytes.
std::string filled(const char* pattern, int value) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, value, "%");
    return text;
}

std::string lineupLine(const char* pattern, const std::string& subject, int value) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, subject.c_str(), value, "%");
    return text;
}

}  // namespace

// Splits "type|value" and looks the type up. "1|15" gives "挑战赛获得金币提高15%". For type 2 the value is
// "position,attack,defence,organisation": "2|0,10,0,5" gives "首发阵容球员进攻提升10%|首发阵容球员组织提升5%", the
// zero defence being left out. An unknown type or too few items gives "".
std::string TitleOne::getRewardsAddInfo(const std::string& reward) {
    const std::vector<std::string> parts = GameUtil::splitString(reward, "|");
    if (parts.size() < 2) return "";
    const int type = std::atoi(parts[0].c_str());
    if (type == kLineupBonus) {
        const std::vector<std::string> v = GameUtil::splitString(parts[1], ",");
        if (v.size() < 4) return "";
        const int position = std::atoi(v[0].c_str());
        // A position the table has no name for gives no line.
        if (position < 0 || position > kMostPosition) return "";
        // Position 0 stands for the players of the line-up in general; 1 to 5 name a single
        // position.
        const std::string subject = position == 0 ? "阵容球员" : cardview::positionName(position);
        const char* patterns[3] = {"首发%s进攻提升%d%s", "首发%s防守提升%d%s", "首发%s组织提升%d%s"};
        std::string text;
        for (int k = 0; k < 3; ++k) {
            const int value = std::atoi(v[size_t(k + 1)].c_str());
            // With no value above zero the text stays empty, and initWithInfo then skips the
            // reward.
            if (value <= 0) continue;
            if (!text.empty()) text += "|";
            text += lineupLine(patterns[k], subject, value);
        }
        return text;
    }
    for (const auto& [kind, pattern] : rewardTexts()) {
        if (kind == type) return filled(pattern, std::atoi(parts[1].c_str()));
    }
    return "";
}

// Finds the row for (Category, Type), cuts the brackets and reads the two figures. On false the
// outputs may already hold zeros or partial sums, so use them only after true.
bool TitleOne::progressOf(const TitleInfo& info, int& current, int& target) {
    const ProgressRow* row = nullptr;
    for (const ProgressRow& r : progressTable()) {
        if (r.category != info.Category) continue;
        if (!r.types.empty() && std::find(r.types.begin(), r.types.end(), info.Type) == r.types.end()) continue;
        row = &r;
        break;
    }
    if (!row) return false;
    const std::string& text = info.requirementNow.empty() ? info.requirement : info.requirementNow;
    if (text.size() < 4) return false;
    // Drops two characters at each end: "{{3,10}}" becomes "3,10", which in category 1 reads as 3
    // of 10. The size check above keeps the subtraction from wrapping.
    const std::string inner = text.substr(2, text.size() - 4);
    if (row->current == kGroups) {
        // Items 1 and 2 of the groups are added up: "{{1,2,5},{2,4,5}}" gives current 2 + 4 = 6
        // and target 5 + 5 = 10. One group with fewer than three items fails the whole text.
        current = 0;
        target = 0;
        for (const std::string& group : GameUtil::splitString(inner, "},{")) {
            const std::vector<std::string> items = GameUtil::splitString(group, ",");
            if (items.size() < 3) return false;
            current += std::atoi(items[1].c_str());
            target += std::atoi(items[2].c_str());
        }
    } else {
        const std::vector<std::string> items = GameUtil::splitString(inner, ",");
        // The larger of the two positions must exist, since both are indexed unchecked below.
        if (int(items.size()) <= std::max(row->current, row->target)) return false;
        current = std::atoi(items[size_t(row->current)].c_str());
        target = std::atoi(items[size_t(row->target)].c_str());
    }
    // A won title has reached its target.
    if (info.status == 1) current = target;
    return true;
}

TitleOne* TitleOne::createWithInfo(const engine::Value& title, int clubId) {
    if (title.isNull()) return nullptr;
    auto* card = engine::createAutoreleased<TitleOne>();
    if (!card || !card->initWithInfo(title, clubId)) return nullptr;
    return card;
}

bool TitleOne::initWithInfo(const engine::Value& title, int clubId) {
    if (!engine::Node::init()) return false;
    setContentSize(engine::Size(kWidth, kHeight));
    iClubId = clubId;
    // Mode 1 is the own club and gets the button menu; mode 2 shows the card without one.
    iMode = clubId == -1 ? 1 : 2;
    m_info = GameUtil::getTitleInfoByID(title.objectForKey("ID").intValue(), &title);
    const bool won = m_info.status == 1;
    const engine::Rgb colour = won ? kWon : kNotWon;
    TeamPageSupport::sprite(this, "titleone_bg.png", Vec2(111, 152), 0, kTagBackground);
    // A title not yet won gets frame 0 whatever its quality, so its quality shows only once it is
    // won.
    engine::Sprite* frame = TeamPageSupport::sprite(
        this, won ? textformat::formatted("title_quality%d.png", m_info.quality) : "title_quality0.png", Vec2(111, 260), 1);
    const float nameY = (frame ? frame->getPosition().y : 260) + 10;
    TeamPageSupport::label(this, m_info.name, "Arial-BoldMT", 26, Vec2(111, nameY), 0.5f, colour, 2);

    std::vector<std::string> lines;
    for (const std::string* reward : {&m_info.rewards1, &m_info.rewards2, &m_info.rewards3}) {
        if (reward->empty()) continue;
        const std::string text = getRewardsAddInfo(*reward);
        if (text.empty()) continue;
        // A line-up reward can bring up to three lines, so the joined text is split again and each
        // line counts towards the limit below.
        for (const std::string& line : GameUtil::splitString(text, "|"))
            if (!line.empty()) lines.push_back(line);
    }
    if (lines.size() > size_t(kMostRewardLines)) lines.resize(size_t(kMostRewardLines));
    // Raises the first line as the stack grows, which keeps the block roughly centred: one line
    // stands at 168, four at 210, 185, 160 and 135. The cast to int comes before the subtraction
    // because an unsigned zero minus one would wrap.
    const float first = 168 + 14 * float(int(lines.size()) - 1);
    for (size_t k = 0; k < lines.size(); ++k) {
        TeamPageSupport::label(this, lines[k], kRewardFont, 18, Vec2(111, first - 25 * float(k)), 0.5f,
                               won ? kWon : kRewardGrey, 1, kTagFirstReward + int(k));
    }

    if (won || m_info.showtype == 1) {
        TeamPageSupport::label(this, m_info.description, kRewardFont, 18, Vec2(111, 95), 0.5f, colour, 1, kTagDescription);
        int current = 0, target = 0;
        if (progressOf(m_info, current, target)) {
            TeamPageSupport::label(this, "(" + std::to_string(current) + "/" + std::to_string(target) + ")", kRewardFont,
                                   18, Vec2(111, 75), 0.5f, colour, 1, kTagProgress);
        }
    } else {
        TeamPageSupport::label(this, "???", kRewardFont, 24, Vec2(111, 90), 0.5f, kNotWon, 1, kTagUnknown);
    }

    if (iMode == 1) {
        engine::Menu* menu = engine::Menu::create();
        menu->setPosition(0, 0);
        addChild(menu, 1, kTagMenu);
        const struct {
            const char* face;
            const char* caption;
            int tag;
        } buttons[] = {{"shenqing_btn.png", "卸下", kTagUnequip}, {"cheng.png", "使用", kTagEquip}};
        for (const auto& b : buttons) {
            MyMenuItem* item = MyMenuItem::createWithFileName(b.face, this, MENU_HANDLER(TitleOne::doMenu));
            if (!item) continue;
            item->addString(b.caption, kCaptionSize);
            item->setPosition(111, 35);
            // Both buttons start hidden, and a title neither won nor equipped keeps them so.
            item->setVisible(false);
            menu->addChild(item, 0, b.tag);
        }
        const MSG_ROLEINFO_RESPONSE* role = GameApp::getInstance()->roleInfo.get();
        // Holds the id of the equipped title, 0 for none. Without role info it counts as none, and
        // a won title then offers "使用".
        const int equipped = role ? int(role->iRoleValue13) : 0;
        // Tested before the won state, because an equipped title needs "卸下" and would otherwise
        // fall into the branch offering "使用".
        if (equipped != 0 && m_info.ID == equipped) {
            setEquipBtnShow(1);
        } else if (won) {
            setEquipBtnShow(0);
        }
    }
    return true;
}

// Does nothing on another club's card, which has no menu. It does not check the won state: 0 on an
// unwon card would reveal "使用", so callers must choose the cards.
void TitleOne::setEquipBtnShow(int equipped) {
    engine::Node* menu = getChildByTag(kTagMenu);
    if (!menu) return;
    if (engine::Node* off = menu->getChildByTag(kTagUnequip)) off->setVisible(equipped == 1);
    if (engine::Node* on = menu->getChildByTag(kTagEquip)) on->setVisible(equipped != 1);
}

// Passes 1 for "使用" and 0 for "卸下". The press is dropped while pDelegate is unset; since the
// pointer is not owned, the delegate must outlive the card or clear it.
void TitleOne::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item || !pDelegate) return;
    pDelegate->doEquipTitle(getTag(), m_info, item->getTag() == kTagEquip ? 1 : 0);
}
