/*
 * Opens the replacement screen for a slot and follows an exchange through choice, confirmation,
 * request 20012 and its answer. skillCards must be set before openReplacement(), since the hub
 * gets a record built from it at that moment. Code 0 charges the price, rewrites the skill in the
 * open card and closes the screen; the refusal codes tried here leave card, gold and screen as
 * they were.
 */
#include "SkillsFixture.h"

namespace skillstest {
namespace {

class ReplacementTest : public SkillsTest {
public:
    // The replacement screen for a slot of card 0, through the tab's opener.
    void openReplacement(int slot) {
        openSkills(0);
        skills()->openSkillChoose(slot);
        settleAll();
        ASSERT_NE(replacement(), nullptr);
        EXPECT_EQ(skills()->replacementSlot(), slot);
    }
    engine::Node* cell(int i) const {
        auto* view = dynamic_cast<engine::ScrollView*>(replacement()->getChildByTag(SkillChooseLayer::kTagScroll));
        return view ? view->getContainer()->getChildByTag(MyScrollTool::kFirstCellTag + i) : nullptr;
    }
    engine::Node* replaceButton() const {
        return find<engine::Node>(replacement(), {SkillChooseLayer::kTagMenu, SkillChooseLayer::kTagReplace});
    }
};

TEST_F(ReplacementTest, ListsOneCategoryAndQualityOfAnotherSubCategoryWithTheGradesPrice) {
    struct Row {
        const char* name;
        std::vector<Skill> skills;
        int slot;
        std::vector<int> listed;
        const char* price;  // nullptr: no price shown
    };
    // Skill 1 has quality 2, category 1, sub-category 1. Skills 2 and 3 match it with sub-category
    // 2, but the card already owns 2, so 3 is left. Skill 7 at level 7 is priced as grade 4 and at
    // level 8 as grade 5, yet both rows list 9: the level moves the price, not the candidates.
    const Row rows[] = {
        {"grade 2: not the own skills nor sub-category 1", {{1, 2}, {2, 1}}, 0, {3}, "x10000"},
        {"grade 4", {{1, 1}, {7, 7}}, 1, {9}, "x30000"},
        {"grade 5", {{7, 8}}, 0, {9}, "x200"},
        {"grade 1 has no price", {{10, 1}}, 0, {11}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        skillCards[0] = SkillCard{row.skills};
        openReplacement(row.slot);
        EXPECT_EQ(replacement()->listedSkills(), row.listed);
        // Looks for all three prices in each row, so a wrong or extra one fails too. The null test
        // comes first because a std::string must not be built from nullptr.
        for (const char* price : {"x10000", "x30000", "x200"})
            EXPECT_EQ(holds(replaceButton(), price), row.price && std::string(price) == row.price) << price;
    }
}

TEST_F(ReplacementTest, ReplacingSendsTheSlotAndChargesTheGradesPrice) {
    struct Row {
        const char* name;
        std::vector<Skill> skills;
        int slot;
        int gold, diamonds;
    };
    const Row rows[] = {
        {"grade 4 for gold", {{1, 1}, {7, 7}}, 1, 70000, 500},
        {"grade 5 for diamonds", {{7, 8}}, 0, 100000, 300},
        {"grade 1 for nothing", {{10, 1}}, 0, 100000, 500},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameApp* app = GameApp::getInstance();
        app->roleInfo->iMoney = 100000;
        app->roleInfo->iDiamond = 500;
        skillCards[0] = SkillCard{row.skills};
        openReplacement(row.slot);
        cacheCards();
        // A copy of the card as it was opened, so a new skill in it can only come from the
        // screen's handling of the answer.
        app->allCardList->arrCard.push_back(cardRecord(0));
        const size_t before = sent(20012).size();
        // No skill is chosen yet. The count of before + 1 further down also proves that this press
        // sent nothing.
        press(replaceButton());
        EXPECT_TRUE(showsText("请选择要交换的技能。"));
        press(cell(0));
        press(replaceButton());
        tapDialogOk();
        settleAll();
        ASSERT_EQ(sent(20012).size(), before + 1);
        const int chosen = row.skills[size_t(row.slot)].id == 10 ? 11 : 9;
        // The card id 900 is 0x0384 in four bytes, high byte first; then the slot counted from 1,
        // then the new skill's id in two bytes.
        EXPECT_EQ(lastPayload(20012), (Bytes{0, 0, 0x03, 0x84, uint8_t(row.slot + 1), 0, uint8_t(chosen)}));
        EXPECT_EQ(app->getMoney(), row.gold);
        EXPECT_EQ(app->getDiamond(), row.diamonds);
        EXPECT_EQ(replacement(), nullptr) << "the screen left";
        EXPECT_EQ(skills()->card()->skId[row.slot], chosen);
        // The new skill starts over: level 7 or 8 of the old one is not carried across.
        EXPECT_EQ(skills()->card()->sk[row.slot], 1);
        EXPECT_EQ(app->allCardList->arrCard[0].skId[row.slot], chosen) << "the cached card follows";
    }
}

TEST_F(ReplacementTest, RefusalsAreToastsAndTheScreenStays) {
    const struct {
        unsigned code;
        const char* text;
    } rows[] = {{1, "资金不足！"}, {4, "不能更换不同品质技能！"}, {5, "捐献给球会副本的球员不能使用。"}, {9, "请检查网络环境！"}};
    skillCards[0] = SkillCard{{{1, 2}}};
    openReplacement(0);
    // Chosen once for all rows: a refusal must keep the choice, or the next press would only ask
    // for a skill.
    press(cell(0));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        result[20012] = row.code;
        press(replaceButton());
        tapDialogOk();
        settleAll();
        EXPECT_TRUE(showsText(row.text));
        waitToasts();
        ASSERT_NE(replacement(), nullptr);
    }
    EXPECT_EQ(skills()->card()->skId[0], 1);
    // The x10000 price is taken on success only, so four refusals cost nothing.
    EXPECT_EQ(GameApp::getInstance()->getMoney(), 100000);
}

TEST_F(ReplacementTest, CancellingSendsNothingAndBackLeaves) {
    skillCards[0] = SkillCard{{{1, 2}}};
    openReplacement(0);
    press(cell(0));
    press(replaceButton());
    CCDialog* dialog = firstDialog(running());
    ASSERT_NE(dialog, nullptr);
    press(find<engine::Node>(dialog, {CCDialog::kTagBackground, CCDialog::kTagMenu, CCDialog::kTagCancel}));
    EXPECT_TRUE(sent(20012).empty());
    press(find<engine::Node>(replacement(), {SkillChooseLayer::kTagMenu, SkillChooseLayer::kTagBack}));
    EXPECT_EQ(replacement(), nullptr);
    EXPECT_EQ(skills()->card()->skId[0], 1);
}

}  // namespace
}  // namespace skillstest
