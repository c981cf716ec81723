/*
 * Checks the strengthening tab, tab 3: the preview, the +10 cap, the bonus rows, a success and the
 * refusals of request 23006. The last `Coach` value is the strength level the target starts with.
 * Submitting passes the local checks first, then the consume warning, and only the OK on that
 * warning sends the request, so tests that expect one confirm before they count. A success updates
 * the shown copy at once and fetches the list again, while a refusal drops stale data and returns
 * to the hub.
 */
#include "TrainerDevFixture.h"

namespace trainerdevtest {
namespace {

constexpr int kMenu = TrainerTab::kTagPanelMenu;
constexpr int kWild = 10001;
using S = TrainerStrengthenLayer;

class TrainerStrengthenTest : public TrainerDevTest {};

// A red card gives 4 points, a gold 2 and a red wildcard 3. Each material costs (level + 1) x
// 10000, so two at +0 cost 20000 and one at +8 costs 90000. Cap and tactics both gain 3 a point.
TEST_F(TrainerStrengthenTest, PointsCostAndTheCap) {
    struct Row {
        const char* name;
        int level;
        std::vector<Coach> materials;
        std::string points, gold, capGain;
        bool over;  // refused with "超过教练强化上限"
    };
    // The cap is exceeded only above 10: 6 + 4 = 10 passes while 8 + 4 = 12 is refused. The
    // preview still shows the full gain and price for the refused row.
    const Row rows[] = {
        {"+0 with two red", 0, {Coach{501, 7}, Coach{501, 7}}, "+8", "20000", "+24", false},
        {"+8 with a red is past 10", 8, {Coach{501, 7}}, "+4", "90000", "+12", true},
        {"+6 with a red reaches 10", 6, {Coach{501, 7}}, "+4", "70000", "+12", false},
        {"+3 with a gold", 3, {Coach{501, 6}}, "+2", "40000", "+6", false},
        {"a red wildcard", 0, {Coach{kWild, 7}}, "+3", "10000", "+9", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        coaches = {Coach{501, 5, 1, 0, 0, 0, row.level}};
        coaches.insert(coaches.end(), row.materials.begin(), row.materials.end());
        const size_t before = count(23006);
        openTab(3, 0);
        std::vector<int> picks;
        for (size_t i = 1; i < coaches.size(); ++i) picks.push_back(int(i));
        pickMaterials(picks);
        EXPECT_EQ(label(S::kTagPoints), row.points);
        EXPECT_EQ(label(S::kTagGold), row.gold);
        EXPECT_EQ(label(S::kTagCapGain), row.capGain);
        EXPECT_EQ(label(S::kTagTacticGain), row.capGain);
        const engine::Rgb red{255, 0, 0};
        // Red marks exactly the picks that would be refused, so the player sees it before
        // submitting.
        EXPECT_EQ(tabLayer()->getChildByTag(S::kTagPoints)->getColor() == red, row.over);
        press(kMenu, DevelopmentTab::kTagSubmit);
        if (row.over) {
            EXPECT_TRUE(showsText("超过教练强化上限"));
            EXPECT_EQ(count(23006), before);
            // The refused row has no warning to confirm and no payload to compare.
            continue;
        }
        // Every material here is orange or better: the consume warning first.
        EXPECT_TRUE(showsText("将有蓝色以上的教练卡被吞噬,是否继续?"));
        Bytes want = u32s({kFirstId});
        // The two pushes form the count of materials, high byte first, between the target's id and
        // the others. All of this is read before the OK, while the picks still stand.
        want.push_back(0);
        want.push_back(uint8_t(growth()->iChosenNum));
        for (int n = 0; n < growth()->iChosenNum; ++n) {
            const Bytes id = u32s({kFirstId + unsigned(growth()->arrChosenIndex[n])});
            want.insert(want.end(), id.begin(), id.end());
        }
        tapDialogOk();
        settleTab();
        ASSERT_EQ(count(23006), before + 1);
        EXPECT_EQ(payloadOf(sent(23006).back()), want);
    }
}

TEST_F(TrainerStrengthenTest, EveryOtherLevelLightsABonusRow) {
    struct Row {
        int level;
        int lit;
    };
    // Half the level, rounded down, gives the lit rows: 1 lights none, 5 lights two and 10 lights
    // five.
    for (const Row& row : {Row{1, 0}, Row{5, 2}, Row{10, 5}}) {
        SCOPED_TRACE(row.level);
        coaches = {Coach{501, 5, 1, 0, 0, 0, row.level}};
        openTab(3, 0);
        EXPECT_EQ(label(S::kTagNow), "+" + std::to_string(row.level));
        EXPECT_EQ(label(S::kStepName[0]), "控卫");
        EXPECT_EQ(label(S::kStepValue[4]), "+9%");
        for (int i = 0; i < S::kSteps; ++i) {
            // Unlit rows stay visible but dimmed, so their names and values can be read at every
            // level.
            const int want = i < row.lit ? 255 : 100;
            EXPECT_EQ(tabLayer()->getChildByTag(S::kStepName[i])->getOpacity(), want) << i;
            EXPECT_EQ(tabLayer()->getChildByTag(S::kStepValue[i])->getOpacity(), want) << i;
        }
    }
}

// An orange material gives one point, so +0 becomes +1 and the cap rises by 3 to 73. The price and
// points labels must be empty again, or they would describe a material already used up.
TEST_F(TrainerStrengthenTest, SuccessRaisesTheCopyAndReloadsTheList) {
    coaches = {Coach{501, 5}, Coach{501, 5}};
    openTab(3, 0);
    pickMaterials({1});
    const int money = GameApp::getInstance()->getMoney();
    const size_t lists = count(23000);
    press(kMenu, DevelopmentTab::kTagSubmit);
    tapDialogOk();
    settleTab();
    EXPECT_EQ(count(23006), 1u);
    EXPECT_EQ(label(S::kTagNow), "+1");
    EXPECT_EQ(label(S::kTagCap), "73");
    EXPECT_EQ(label(S::kTagGold), "");
    EXPECT_EQ(label(S::kTagPoints), "");
    EXPECT_EQ(GameApp::getInstance()->getMoney(), money - 10000);
    EXPECT_EQ(count(23000), lists + 1);
    EXPECT_NE(GameApp::getInstance()->trainerList, nullptr);
}

// A missing target has its own text, while a missing material is silent. The gold check comes
// before the consume warning, and 9999 is one short of the price.
TEST_F(TrainerStrengthenTest, ChecksAndRefusals) {
    coaches = {Coach{501, 5}, Coach{501, 5}};
    openTab(3, -1);
    press(kMenu, DevelopmentTab::kTagSubmit);
    EXPECT_TRUE(showsText("请选择强化对象！"));
    openTab(3, 0);
    press(kMenu, DevelopmentTab::kTagSubmit);
    EXPECT_TRUE(dialogTexts().empty());  // no material: nothing at all
    pickMaterials({1});
    GameApp::getInstance()->roleInfo->iMoney = 9999;
    press(kMenu, DevelopmentTab::kTagSubmit);
    EXPECT_TRUE(showsText("金币不足"));
    EXPECT_EQ(count(23006), 0u);

    struct Row {
        int code;
        std::string text;
        bool roleKept;
    };
    // One flag serves three checks because the drops are exclusive: code 1 drops the role data and
    // keeps both lists, codes 6 and 7 do the opposite.
    for (const Row& row : {Row{1, "材料不符合要求", false}, Row{6, "教练在阵容中", true}, Row{7, "数据验证错误7", true}}) {
        SCOPED_TRACE(row.code);
        GameApp* app = GameApp::getInstance();
        // The row with code 1 runs first and leaves no role data for the next one.
        if (!app->roleInfo) app->roleInfo = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        app->roleInfo->iMoney = 1000000;
        app->lineList = std::make_unique<MSG_CARDINFO_LIST>();
        result[23006] = row.code;
        coaches = {Coach{501, 5}, Coach{501, 5}};
        openTab(3, 0);
        pickMaterials({1});
        press(kMenu, DevelopmentTab::kTagSubmit);
        // Confirms the consume warning, which lets the request go out; the text checked next
        // belongs to the reply.
        tapDialogOk();
        settleTab();
        EXPECT_TRUE(showsText(row.text));
        tapDialogOk();
        settle();
        EXPECT_TRUE(onHub());
        EXPECT_EQ(app->roleInfo != nullptr, row.roleKept);
        EXPECT_EQ(app->trainerList == nullptr, row.roleKept);
        EXPECT_EQ(app->lineList == nullptr, row.roleKept);
    }
}

}  // namespace
}  // namespace trainerdevtest
