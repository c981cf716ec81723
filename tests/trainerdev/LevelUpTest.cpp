/*
 * Drives the trainer level-up tab through the shared fixture and checks what it shows, sends and
 * keeps. A test fills `coaches`, opens tab 1 with a target index (-1 for none), picks materials by
 * their index in that same list and submits. Request 23002 is the level-up and 23000 the trainer
 * list, and `result` scripts the reply code. Rows of a table run in one fixture, so request counts
 * are compared with a value taken earlier. The coaches must be in place before the tab opens.
 */
#include "TrainerDevFixture.h"

#include "widgets/ProgressNode.h"

namespace trainerdevtest {
namespace {

constexpr int kMenu = TrainerTab::kTagPanelMenu;

class TrainerLevelUpTest : public TrainerDevTest {};

// The table pins both edges of the level warning and the order of the checks: the blue card at
// level 40 also breaks the level rule, yet just the colour text is expected. The first row checks
// that gain and gold add up over ten materials.
TEST_F(TrainerLevelUpTest, PreviewAndSacrificeWarnings) {
    struct Row {
        const char* name;
        std::vector<Coach> materials;
        std::string gain, gold, warning;
    };
    const Row rows[] = {
        {"ten plain cards", std::vector<Coach>(10, Coach{502}), "10000", "8000", ""},
        {"a blue card before its level", {Coach{502, 3, 40}}, "1400", "8600", "将有蓝色以上的教练卡被吞噬,是否继续?"},
        {"level 30 is no warning", {Coach{502, 1, 30}}, "1000", "6600", ""},
        {"level 31 is", {Coach{502, 1, 31}}, "1000", "6800", "将有超过三十级的教练卡被吞噬,是否继续?"},
        {"grade A or better", {Coach{503}}, "1000", "800", "将有档次A以上的教练卡被吞噬,是否继续?"},
        {"an experience card", {Coach{20001}}, "11000", "800", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        coaches = {Coach{501, 2, 1}};
        coaches.insert(coaches.end(), row.materials.begin(), row.materials.end());
        // Requests from earlier rows stay in the log, so each row looks at the increase and not at
        // the total.
        const size_t before = count(23002);
        openTab(1, 0);
        std::vector<int> picks;
        // Index 0 is the target, so the materials start at 1.
        for (size_t i = 1; i < coaches.size(); ++i) picks.push_back(int(i));
        pickMaterials(picks);
        EXPECT_EQ(label(TrainerUpLayer::kTagGain), row.gain);
        // A material costs 600 + 200 x its level: 800 at level 1, 6600 at 30 and 8600 at 40,
        // summed over the materials.
        EXPECT_EQ(label(TrainerUpLayer::kTagGold), row.gold);
        // The target, then the materials in the picker's order, no count.
        Bytes want = u32s({kFirstId});
        // The wanted payload follows the picker's own order, which need not be the order of
        // `picks`.
        for (int n = 0; n < growth()->iChosenNum; ++n) {
            const Bytes id = u32s({kFirstId + unsigned(growth()->arrChosenIndex[n])});
            want.insert(want.end(), id.begin(), id.end());
        }
        press(kMenu, DevelopmentTab::kTagSubmit);
        if (row.warning.empty()) {
            ASSERT_EQ(count(23002) - before, 1u);
            EXPECT_EQ(payloadOf(sent(23002).back()), want);
        } else {
            // The warning is left unconfirmed, so nothing may have been sent when it appears.
            EXPECT_EQ(count(23002) - before, 0u);
            EXPECT_TRUE(showsText(row.warning));
        }
    }
}

// A title must act by the kind of its rewards and not by their amounts: both models carry 10 and
// 20, but only title 7 uses trainer kinds. The gain goes from 1001 to 1101 (1101.1 without its
// fraction) and the gold from 1000 to 800.
TEST_F(TrainerLevelUpTest, TrainerTitlesRaiseTheGainAndCutTheGold) {
    // Title 7 adds 10 % trainer experience (kind 12) and takes 20 % off the
    // trainer gold (kind 14); the player kinds 3 and 7 do nothing here.
    addTable("TitleModel.plist", {{"7", "<key>ID</key><integer>7</integer><key>rewards1</key><string>12|10</string>"
                                        "<key>rewards2</key><string>14|20</string>"},
                                  {"8", "<key>ID</key><integer>8</integer><key>rewards1</key><string>3|10</string>"
                                        "<key>rewards2</key><string>7|20</string>"}});
    struct Row {
        const char* name;
        uint32_t title;
        std::string gain, gold;
        bool marked;
    };
    const Row rows[] = {
        {"no title", 0, "1001", "1000", false},
        {"the player kinds", 8, "1001", "1000", false},
        {"the trainer kinds", 7, "1101", "800", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Experience 2 eats as int(1.6) = 1 more; level 2 costs 1000.
        coaches = {Coach{501, 2}, Coach{502, 1, 2, 2}};
        // The title is set before the tab opens, so the preview is built with it.
        GameApp::getInstance()->roleInfo->iRoleValue13 = row.title;
        openTab(1, 0);
        pickMaterials({1});
        EXPECT_EQ(label(TrainerUpLayer::kTagGain), row.gain);
        EXPECT_EQ(label(TrainerUpLayer::kTagGold), row.gold);
        // Arrows and the green gain appear together with a working bonus; without one both arrows
        // must be absent and the gain stays yellow.
        EXPECT_EQ(tabLayer()->getChildByTag(TrainerUpLayer::kTagGainArrow) != nullptr, row.marked);
        EXPECT_EQ(tabLayer()->getChildByTag(TrainerUpLayer::kTagGoldArrow) != nullptr, row.marked);
        const engine::Rgb green{0, 255, 0}, yellow{255, 255, 0};
        EXPECT_EQ(tabLayer()->getChildByTag(TrainerUpLayer::kTagGain)->getColor(), row.marked ? green : yellow);
    }
}

// Each row breaks one check while the earlier ones pass, which fixes the order: target, material,
// gold, level cap, and last the sacrifice warning. None of them may reach the server.
TEST_F(TrainerLevelUpTest, LocalChecksInOrder) {
    struct Row {
        const char* name;
        bool target, materials;
        int money;
        int level;
        std::string text;
    };
    // The blue level 1 material costs 800, so 799 is one short. The row with -5 catches a
    // comparison that treats the balance as unsigned, where it would look huge.
    const Row rows[] = {
        {"no target", false, false, 100000, 1, "请选择需升级的卡牌。"},
        {"no material", true, false, 100000, 1, "请选择消耗的卡牌。"},
        {"too little gold", true, true, 799, 1, "金币不足！"},
        {"a negative balance buys nothing", true, true, -5, 1, "金币不足！"},
        // Colour 1 caps at 30; the blue material's warning never comes.
        {"the cap before the warning", true, true, 100000, 30, "教练达到等级上限！"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        coaches = {Coach{501, 1, row.level}, Coach{502, 3, 1}};
        const size_t before = count(23002);
        openTab(1, row.target ? 0 : -1);
        // The balance changes after the tab has opened, so the check must not rely on an amount
        // read at opening.
        GameApp::getInstance()->roleInfo->iMoney = row.money;
        if (row.materials) pickMaterials({1});
        press(kMenu, DevelopmentTab::kTagSubmit);
        EXPECT_TRUE(showsText(row.text));
        EXPECT_EQ(count(23002), before);
    }
}

TEST_F(TrainerLevelUpTest, TheBarIsKeptInsideItsFrameAndTheTextSaysTheNumbers) {
    // Level 1 spans 2 x getLevelExp(1) = 80 by the fixed formula, while the
    // level itself takes 2000: 500 of it is far past 100 %.
    coaches = {Coach{501, 2, 1, 500}};
    openTab(1, 0);
    auto* bar = dynamic_cast<engine::ProgressNode*>(tabLayer()->getChildByTag(TrainerUpLayer::kTagBar));
    ASSERT_NE(bar, nullptr);
    // 500 of 80 would be 625 %, so the bar must be clamped while its text keeps the true numbers.
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    auto* text = dynamic_cast<engine::TextLabel*>(bar->getChildByTag(TrainerUpLayer::kTagBarText));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "500/80");
    // Colour 2 caps at 40: twice level 39's total, less what is there.
    EXPECT_EQ(label(TrainerUpLayer::kTagRoom), "77500");
}

// The gain label runs down from 1050 in steps of 100 while the layer is busy, then both labels go
// blank and the list is fetched again.
TEST_F(TrainerLevelUpTest, SuccessReloadsTheListAndCountsDownAtMostAHundredAFrame) {
    // Experience 63 eats as int(50.4) = 50 more: 1050 in eleven steps.
    coaches = {Coach{501, 2, 1}, Coach{502, 1, 1, 63}};
    openTab(1, 0);
    pickMaterials({1});
    ASSERT_EQ(label(TrainerUpLayer::kTagGain), "1050");
    const int money = GameApp::getInstance()->getMoney();
    // Taken after opening, so the tab's own list request is not counted as the reload.
    const size_t lists = count(23000);
    auto* up = tab<TrainerUpLayer>();
    ASSERT_NE(up, nullptr);
    tapNode(find<engine::Node>(up, {kMenu, DevelopmentTab::kTagSubmit}));
    std::vector<std::string> seen;
    until("the animation", [&] {
        const std::string now = label(TrainerUpLayer::kTagGain);
        // Repeated labels are dropped, as a step may stay visible for several polls.
        if (up->busy() && (seen.empty() || seen.back() != now)) seen.push_back(now);
        // Two different labels must be seen first; otherwise the wait could end before the
        // animation has begun.
        return seen.size() > 1 && !up->busy();
    });
    const std::vector<std::string> steps = {"950", "850", "750", "650", "550", "450", "350", "250", "150", "50", ""};
    // Only membership is checked, because polling may miss a step. 1050 is not in the list, so the
    // first label seen while busy must already be one step down.
    for (const std::string& s : seen) EXPECT_NE(std::find(steps.begin(), steps.end(), s), steps.end()) << s;
    EXPECT_EQ(label(TrainerUpLayer::kTagGain), "");
    EXPECT_EQ(label(TrainerUpLayer::kTagGold), "");
    EXPECT_EQ(up->target()->exp, 1050);
    EXPECT_EQ(GameApp::getInstance()->getMoney(), money - 800);
    settleTab();
    EXPECT_EQ(count(23000), lists + 1);
    EXPECT_NE(GameApp::getInstance()->trainerList, nullptr);
}

// The material is worth 1000, so 57500 would become 58500; the copy must stop at 58000 and level
// 30, and the labels must still be cleared.
TEST_F(TrainerLevelUpTest, AGainPastTheCapStopsAtTheCap) {
    // Colour 1 caps at 30 = 2 x 29000 experience; the target is 500 short.
    coaches = {Coach{501, 1, 29, 57500}, Coach{502, 1, 1}};
    openTab(1, 0);
    pickMaterials({1});
    press(kMenu, DevelopmentTab::kTagSubmit);
    auto* up = tab<TrainerUpLayer>();
    until("the animation", [&] { return !up->busy(); });
    EXPECT_EQ(up->target()->iLevel, 30);
    EXPECT_EQ(up->target()->exp, 58000);
    EXPECT_EQ(label(TrainerUpLayer::kTagGain), "");
    EXPECT_EQ(label(TrainerUpLayer::kTagGold), "");
}

// A gold refusal makes the role data stale, a material refusal the trainer list; only the stale
// one may be dropped. Code 7 has no text of its own and shows its number.
TEST_F(TrainerLevelUpTest, RefusalsDropWhatTheyMadeStaleAndGoHome) {
    struct Row {
        int code;
        std::string text;
        bool roleDropped, listDropped;
    };
    const Row rows[] = {
        {1, "升级失败,金币不足", true, false},
        {6, "百搭卡不能用于升级", false, true},
        {7, "数据验证错误7", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        coaches = {Coach{501, 2}, Coach{502}};
        result[23002] = row.code;
        // The first row drops the role data, so later rows need a new one with enough gold to pass
        // the local check and reach the server.
        if (!GameApp::getInstance()->roleInfo) {
            GameApp::getInstance()->roleInfo = std::make_unique<MSG_ROLEINFO_RESPONSE>();
            GameApp::getInstance()->roleInfo->iMoney = 1000000;
        }
        openTab(1, 0);
        pickMaterials({1});
        press(kMenu, DevelopmentTab::kTagSubmit);
        EXPECT_TRUE(showsText(row.text));
        tapDialogOk();
        settle();
        EXPECT_TRUE(onHub());
        EXPECT_EQ(GameApp::getInstance()->roleInfo == nullptr, row.roleDropped);
        EXPECT_EQ(GameApp::getInstance()->trainerList == nullptr, row.listDropped);
    }
}

}  // namespace
}  // namespace trainerdevtest
