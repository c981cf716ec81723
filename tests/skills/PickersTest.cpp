/*
 * Drives the skill-card panel and the blueprint picker that open over the synthesis screen, and
 * checks what they list, count and hand on. A test sets the stock, enters through openFromBag(),
 * opens a picker with a slot or side button, then reads the result from the live layers. The
 * panel's counts and the screen's arrToolId share one stock: a card held in a slot is missing from
 * its cell until the slot gives it back.
 */
#include "SkillsFixture.h"

namespace skillstest {
namespace {

class PickersTest : public SkillsTest {
public:
    void SetUp() override {
        // Runs first because it puts its own stock in lists[1], which would overwrite the lists
        // set below.
        SkillsTest::SetUp();
        // Highest id first: 505, 503, 502 (none left: not listed), 502, 501.
        lists[1] = {{501, 2}, {502, 0}, {505, 1}, {502, 1}, {503, 1}};
        // Of these only 1201 is a blueprint with stock: 1300 has type 1, and 1202 has none left.
        lists[0] = {{1300, 4}, {1201, 1}, {1202, 0}};
    }
    void openPanel() {
        openFromBag();
        ASSERT_NE(synthesis(), nullptr) << "the bag's way in opens synthesis";
        press(find<engine::Node>(synthesis(), {SkillSyntLayer::kTagMenu, 1}));
        ASSERT_NE(panel(), nullptr);
    }
    // Counts listed cells from the top, not server entries: 0 is 505, 1 is 503, 2 is 502 and 3 is
    // 501. The panel must be open.
    engine::Node* cell(int i) const {
        auto* view = dynamic_cast<engine::ScrollView*>(panel()->getChildByTag(SkillSyntChooseLayer::kTagScroll));
        return view->getContainer()->getChildByTag(MyScrollTool::kFirstCellTag + i);
    }
    std::vector<int> counts() const {
        std::vector<int> out;
        for (int i = 0; i < panel()->listed(); ++i) out.push_back(panel()->countOf(i));
        return out;
    }
    std::vector<int> slots() const {
        return std::vector<int>(std::begin(synthesis()->arrToolId), std::end(synthesis()->arrToolId));
    }
};

TEST_F(PickersTest, TheSkillCardPanelListsStockHighestIdFirst) {
    openPanel();
    EXPECT_EQ(panel()->order(), (std::vector<int>{2, 4, 1, 3, 0}));
    EXPECT_EQ(panel()->listed(), 4) << "an entry with none left is skipped";
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 2}));
}

TEST_F(PickersTest, TapsFillTheSlotsOfOneQualityUpToThree) {
    openPanel();
    struct Step {
        int cell;
        const char* toast;  // nullptr: the card is taken
        std::vector<int> slots;
    };
    // Cell 0 is refused because 505 has quality 3 and the held 501 has 2. Cell 1 holds a 503 of
    // the right quality, so only the full slots can refuse it.
    const Step steps[] = {
        {3, nullptr, {501, -1, -1}},
        {0, "只能选择相同品质的技能卡!", {501, -1, -1}},
        {3, nullptr, {501, 501, -1}},
        {3, "技能卡数量不足!", {501, 501, -1}},
        {2, nullptr, {501, 501, 502}},
        {1, "最多选择3张技能卡!", {501, 501, 502}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.cell);
        press(cell(s.cell));
        if (s.toast) {
            EXPECT_TRUE(showsText(s.toast));
            waitToasts();
        }
        EXPECT_EQ(slots(), s.slots);
    }
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 0, 0}));
    // Emptying slot 2 gives its card back to its cell.
    press(find<engine::Node>(synthesis(), {SkillSyntLayer::kTagMenu, 2}));
    // The gap stays where it was: 502 does not move up from slot 3.
    EXPECT_EQ(slots(), (std::vector<int>{501, -1, 502}));
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 0, 1}));
}

TEST_F(PickersTest, ReopenedThePanelCountsWhatTheSlotsHold) {
    openPanel();
    press(cell(3));
    press(cell(3));
    press(find<engine::Node>(synthesis(), {SkillSyntLayer::kTagMenu, SkillSyntLayer::kTagClose}));
    EXPECT_EQ(panel(), nullptr);
    press(find<engine::Node>(synthesis(), {SkillSyntLayer::kTagMenu, 3}));
    ASSERT_NE(panel(), nullptr);
    // Both 501 cards are still in slots, so the reopened cell starts from 2 - 2 = 0.
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(slots(), (std::vector<int>{501, 501, -1}));
    press(find<engine::Node>(synthesis(), {SkillSyntLayer::kTagMenu, 1}));
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(PickersTest, TheBlueprintPickerListsHeldBlueprints) {
    openFromBag();
    ASSERT_NE(synthesis(), nullptr);
    const size_t before = sent(22000).size();
    press(syntButton(SkillSyntLayer::kTagBlueprint));
    ASSERT_NE(blueprints(), nullptr);
    EXPECT_EQ(sent(22000).size(), before + 1);
    EXPECT_EQ(lastPayload(22000), Bytes{0});
    EXPECT_EQ(blueprints()->listedIndices(), std::vector<int>{1}) << "type 12 with a count";
    EXPECT_EQ(blueprints()->chosenId(), -1);
    press(find<engine::Node>(blueprints(), {ToolChooseLayer::kTagMenu, ToolChooseLayer::kTagBack}));
    EXPECT_EQ(blueprints(), nullptr);
    EXPECT_EQ(synthesis()->iDrawingId, -1);
}

}  // namespace
}  // namespace skillstest
