/*
 * Runs the skill screen's synthesis tab against a server whose result codes and lists each test
 * sets, then checks the bytes sent, the texts shown and the cached lists. Two ways lead to a
 * commit: three skill cards picked in a panel, which need a refresh first to give a preview, and a
 * blueprint, which needs none. A change to the cards drops the preview. A successful commit starts
 * the tab over, so the helpers look up the tab and its nodes afresh at each call.
 */
#include "SkillsFixture.h"

#include "node/Scene.h"
#include "public/cards/SkillDetailLayer.h"

namespace skillstest {
namespace {

class SynthesisTest : public SkillsTest {
public:
    void SetUp() override {
        SkillsTest::SetUp();
        // Title 7 takes 10 per cent off the gold price, 20000 down to 18000; title 0 pays in full.
        addTable("TitleModel.plist", {{"7", "<key>ID</key><integer>7</integer><key>rewards1</key><string>5|10</string>"}});
        // In the panel, highest id first: 505, 503, 502, 501 are cells 0-3.
        lists[1] = {{501, 2}, {502, 2}, {503, 1}, {505, 1}};
        // The picker does not list 1300, so its cell 0 is list index 1 (1201) and its cell 1 is
        // index 2 (1202).
        lists[0] = {{1300, 4}, {1201, 1}, {1202, 2}};
    }
    void openSynthesis() {
        openSkills();
        press(tabButton(PlayerSkillLayer::kTagSynthesis));
        ASSERT_NE(synthesis(), nullptr);
    }
    engine::Node* panelCell(int i) const {
        auto* view = panel() ? dynamic_cast<engine::ScrollView*>(panel()->getChildByTag(SkillSyntChooseLayer::kTagScroll))
                             : nullptr;
        return view ? view->getContainer()->getChildByTag(MyScrollTool::kFirstCellTag + i) : nullptr;
    }
    // Opens the panel from slot 1 and taps its cells in order, then closes it.
    void fill(const std::vector<int>& cells, bool close = true) {
        if (!panel()) press(syntButton(1));
        ASSERT_NE(panel(), nullptr);
        // Cells are places in the panel, not ids: {3, 3, 2} fills the slots with 501, 501 and 502.
        for (int c : cells) press(panelCell(c));
        if (close) press(syntButton(SkillSyntLayer::kTagClose));
    }
    std::vector<int> slots() const {
        return std::vector<int>(std::begin(synthesis()->arrToolId), std::end(synthesis()->arrToolId));
    }
    // The blueprint picker opened, cell `i` tapped and then "选择" or back.
    void pickBlueprint(int i, bool choose) {
        press(syntButton(SkillSyntLayer::kTagBlueprint));
        ASSERT_NE(blueprints(), nullptr);
        auto* view = static_cast<engine::ScrollView*>(blueprints()->getChildByTag(ToolChooseLayer::kTagScroll));
        // A negative i taps no cell, which lets a test press the choose button with nothing
        // chosen. The picker then stays open and the test has to close it.
        if (i >= 0) press(view->getContainer()->getChildByTag(MyScrollTool::kFirstCellTag + i));
        press(find<engine::Node>(blueprints(), {ToolChooseLayer::kTagMenu,
                                                choose ? ToolChooseLayer::kTagChoose : ToolChooseLayer::kTagBack}));
    }
    std::string price() const {
        engine::Node* button = syntButton(SkillSyntLayer::kTagRefresh);
        return textOf(button ? button->getChildByTag(SkillSyntLayer::kCostTags.priceText) : nullptr);
    }
    // The detail hangs on the hub and not on the tab, so it can still be found once a commit has
    // started the tab over.
    engine::Node* detail() const { return hub() ? hub()->getChildByTag(SkillSyntLayer::kTagDetail) : nullptr; }
};

TEST_F(SynthesisTest, TheFreeRefreshChargesNothingAndThePriceFollowsTheTitle) {
    for (const int title : {0, 7}) {
        SCOPED_TRACE(title);
        GameApp* app = GameApp::getInstance();
        app->roleInfo->iRoleValue13 = uint32_t(title);
        app->roleInfo->iMoney = 100000;
        result[20015] = 0;
        openSynthesis();
        EXPECT_TRUE(synthesis()->freeRefresh());
        EXPECT_TRUE(holds(synthesis(), "当日首次免费刷新"));
        fill({3, 3, 2});
        EXPECT_EQ(slots(), (std::vector<int>{501, 501, 502}));
        press(syntButton(SkillSyntLayer::kTagRefresh));
        // The first byte is the currency, 1 for gold. Three ids of four bytes follow, high byte
        // first: 501 is 0x01F5.
        EXPECT_EQ(lastPayload(20013), (Bytes{1, 0, 0, 1, 0xF5, 0, 0, 1, 0xF5, 0, 0, 1, 0xF6}));
        EXPECT_EQ(app->getMoney(), 100000) << "the free refresh";
        EXPECT_TRUE(synthesis()->previewed());
        const int gold = title ? 18000 : 20000;
        EXPECT_EQ(price(), "x " + std::to_string(gold));
        press(syntButton(SkillSyntLayer::kTagRefresh));
        EXPECT_EQ(app->getMoney(), 100000 - gold);
        press(syntButton(SkillSyntLayer::kTagDiamond));
        EXPECT_EQ(price(), "x 100");
        press(syntButton(SkillSyntLayer::kTagRefresh));
        EXPECT_EQ(lastPayload(20013)[0], 2);
        EXPECT_EQ(app->getDiamond(), 400);
        // Puts back the hundred spent, as the pass for the second title also expects 400 after its
        // diamond refresh.
        app->roleInfo->iDiamond = 500;
    }
}

TEST_F(SynthesisTest, ACommitNeedsARefreshAfterTheLastChange) {
    result[20015] = 1;
    openSynthesis();
    EXPECT_FALSE(synthesis()->freeRefresh());
    fill({3, 3});
    press(syntButton(SkillSyntLayer::kTagRefresh));
    EXPECT_TRUE(showsText("请选择3张技能卡！"));
    press(syntButton(SkillSyntLayer::kTagCommit));
    EXPECT_TRUE(showsText("请先刷新结果！"));
    fill({2});
    press(syntButton(SkillSyntLayer::kTagRefresh));
    // Emptying and refilling a slot clears the preview.
    press(syntButton(1));
    press(syntButton(2));
    fill({1});
    EXPECT_EQ(synthesis()->previewId(), -1);
    // The same text was shown earlier in this test. It has to be gone first, or the check below
    // would pass on the old toast.
    waitToasts();
    press(syntButton(SkillSyntLayer::kTagCommit));
    EXPECT_TRUE(showsText("请先刷新结果！"));
    EXPECT_TRUE(sent(20014).empty());
    // Just one refresh went out: the attempt with two cards was stopped on the client.
    EXPECT_EQ(sent(20013).size(), 1u);
}

TEST_F(SynthesisTest, ACommitGrantsThePreviewAndEmptiesTheTab) {
    openSkills(0);
    press(tabButton(PlayerSkillLayer::kTagSynthesis));
    fill({3, 2, 1});
    preview = 505;
    press(syntButton(SkillSyntLayer::kTagRefresh));
    const size_t lists22000 = sent(22000).size();
    press(syntButton(SkillSyntLayer::kTagCommit));
    ASSERT_EQ(sent(20014).size(), 1u);
    // The preview 505 (0x01F9) goes first, then the three cards in slot order: 501, 502 and 503.
    EXPECT_EQ(lastPayload(20014), (Bytes{0, 0, 1, 0xF9, 0, 0, 1, 0xF5, 0, 0, 1, 0xF6, 0, 0, 1, 0xF7}));
    EXPECT_EQ(skills()->card(), nullptr) << "the tab starts over";
    EXPECT_EQ(sent(22000).size(), lists22000 + 1) << "and reloads the skill cards";
    ASSERT_NE(detail(), nullptr);
    EXPECT_TRUE(holds(detail(), "物品505"));
    EXPECT_EQ(slots(), (std::vector<int>{-1, -1, -1}));
}

TEST_F(SynthesisTest, LeavingDuringTheFlightTouchesNoFreedList) {
    openSkills(0);
    press(tabButton(PlayerSkillLayer::kTagSynthesis));
    fill({3, 2, 1});
    press(syntButton(SkillSyntLayer::kTagRefresh));
    press(plus(0));  // the tab is off screen: nothing
    tapNode(syntButton(SkillSyntLayer::kTagCommit));
    // Waits until the flight is on screen, so that replacing the scene takes the tab away in the
    // middle of its animation.
    until("the commit", [this] { return idle() && synthesis() && synthesis()->getChildByTag(SkillSyntLayer::kTagFlight); });
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    settle();
    // The reloaded list keeps the server's stock: the tab's old counts went with the old list.
    EXPECT_EQ(stock(), (std::vector<unsigned>{2, 2, 1, 1}));
}

TEST_F(SynthesisTest, ABlueprintSynthesisesWithoutARefresh) {
    struct Row {
        const char* name;
        int cell;
        std::vector<std::pair<uint32_t, unsigned>> stock;
        bool sends;
    };
    // Blueprint 1201 takes 502 twice, so a single 502 in stock is short and two are enough.
    // Looking for each material on its own would wrongly let the first row through.
    const Row rows[] = {
        {"two equal materials need two in stock", 0, {{501, 1}, {502, 1}}, false},
        {"the first material missing", 1, {{504, 1}, {506, 1}}, false},
        {"in stock", 0, {{501, 1}, {502, 2}}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        lists[1] = row.stock;
        // Drops the cached list, so that the tab loads this row's stock.
        GameApp::getInstance()->cleanSkillList();
        // Requests add up over the rows, so each row compares with the count at its start.
        const size_t before = sent(20016).size();
        openSynthesis();
        pickBlueprint(row.cell, true);
        EXPECT_EQ(synthesis()->iDrawingId, row.cell == 0 ? 1201 : 1202);
        EXPECT_EQ(synthesis()->materialsShort(), !row.sends);
        press(syntButton(SkillSyntLayer::kTagRefresh));
        EXPECT_TRUE(showsText("图纸合成无需刷新！"));
        waitToasts();
        press(syntButton(SkillSyntLayer::kTagCommit));
        EXPECT_EQ(sent(20016).size() - before, row.sends ? 1u : 0u);
        if (!row.sends) {
            EXPECT_TRUE(showsText("道具数量不足！"));
            continue;
        }
        // The request holds the blueprint's id alone, 1201 as 0x04B1; the materials are not sent.
        EXPECT_EQ(lastPayload(20016), (Bytes{0, 0, 0x04, 0xB1}));
        EXPECT_EQ(GameApp::getInstance()->propsList, nullptr);
        EXPECT_EQ(GameApp::getInstance()->skillList != nullptr, true) << "reloaded by the tab";
        ASSERT_NE(detail(), nullptr);
        EXPECT_TRUE(holds(detail(), "物品505")) << "the blueprint's result";
    }
}

TEST_F(SynthesisTest, TheBlueprintPickersBackKeepsThePreviousChoice) {
    openSynthesis();
    pickBlueprint(1, false);
    // Going back discards the tapped cell. With no blueprint set (-1) the commit follows the rules
    // for three cards and asks for a refresh.
    EXPECT_EQ(synthesis()->iDrawingId, -1);
    press(syntButton(SkillSyntLayer::kTagCommit));
    EXPECT_TRUE(showsText("请先刷新结果！"));
    EXPECT_TRUE(sent(20016).empty());
    waitToasts();
    pickBlueprint(-1, true);
    EXPECT_TRUE(showsText("请先选择图纸！"));
    press(find<engine::Node>(blueprints(), {ToolChooseLayer::kTagMenu, ToolChooseLayer::kTagBack}));
    pickBlueprint(0, true);
    EXPECT_EQ(synthesis()->iDrawingId, 1201);
    // Reopened, the owner's blueprint is the one shown chosen; back keeps it.
    pickBlueprint(1, false);
    EXPECT_EQ(synthesis()->iDrawingId, 1201);
    press(syntButton(SkillSyntLayer::kTagBlueprint));
    EXPECT_EQ(blueprints()->chosenId(), 1201);
    EXPECT_EQ(blueprints()->listedIndices(), (std::vector<int>{1, 2})) << "only type 12";
}

TEST_F(SynthesisTest, RefusalsRememberWhatToClean) {
    struct Row {
        unsigned id, code;
        const char* text;
        bool dialog, cleaned, home;
    };
    // Too little gold or too few cards leaves the cache and the screen alone. The other codes open
    // a dialog; once it is confirmed the cached props are gone, and for 8 and 6 the player is back
    // on the hub.
    const Row rows[] = {
        {20013, 5, "金币不足！", false, false, false},
        {20013, 2, "数据错误，请重试！", true, true, false},
        {20013, 8, "网络出错，请重试！", true, true, true},
        {20014, 5, "技能卡数量不足！", false, false, false},
        {20014, 6, "网络出错，请重试！", true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // The whole map is replaced, so a code left from the row before cannot refuse this row's
        // requests.
        result = {{20015, 1}, {row.id, row.code}};
        GameApp* app = GameApp::getInstance();
        openSynthesis();
        fill({3, 3, 2});
        if (row.id == 20014) {
            // A commit needs a preview, so the refresh before it must succeed.
            result[20013] = 0;
            press(syntButton(SkillSyntLayer::kTagRefresh));
        }
        // An empty list put in by hand makes the cleaning visible: a null pointer afterwards means
        // the refusal dropped it.
        app->propsList = std::make_unique<MSG_TOOLINFO_LIST>();
        press(syntButton(row.id == 20013 ? SkillSyntLayer::kTagRefresh : SkillSyntLayer::kTagCommit));
        EXPECT_TRUE(showsText(row.text));
        if (row.dialog) tapDialogOk();
        waitToasts();
        EXPECT_EQ(app->propsList == nullptr, row.cleaned);
        EXPECT_EQ(onHub(), row.home);
    }
}

}  // namespace
}  // namespace skillstest
