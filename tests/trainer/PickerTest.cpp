/*
 * Checks the tactic picker: the order of coaches, which tactics become tiles, the page label and
 * the Back button. The order from coachOrder decides how the choice layer's arrTactics buffer is
 * filled, and a tile's tag is 10000 plus its index in that buffer. Attack and defence pickers
 * share the one buffer, so the tags on show can have gaps. Most tests set trainers, open the hub,
 * press a tactic button and then read the tiles or the pending choice.
 */
#include "TrainerFixture.h"
#include "label/TextLabel.h"

namespace trainertest {
namespace {

using TacticPickerTest = TrainerTest;

// The result holds places in arrCard, not ids. In the first row the head coach at place 2 leads
// despite the lowest colour, then come the assistants of colour 4 (place 3) and 3 (place 1). Place
// 0 has the highest colour but no role, so it is last.
TEST_F(TacticPickerTest, CoachesAreListedHeadCoachFirstThenAssistantsByColour) {
    struct Row {
        const char* name;
        std::vector<std::pair<int, int>> cards;  // (role, colour) in list order
        std::vector<int> order;
    };
    const Row rows[] = {
        {"head, assistants by colour, none last", {{0, 5}, {2, 3}, {1, 1}, {3, 4}}, {2, 3, 1, 0}},
        {"any role above 1 is an assistant", {{2, 3}, {5, 6}, {1, 2}}, {2, 1, 0}},
        // Equal neighbours keep their place in the sort; the walk from its
        // end then meets the later one first.
        {"equal rank and colour", {{2, 3}, {3, 3}, {0, 1}}, {1, 0, 2}},
        {"none", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MSG_CARDINFO_LIST list;
        for (const auto& [role, colour] : row.cards) {
            MSG_CARDINFO_RESPONSE c;
            c.bUsed = uint8_t(role);
            c.color = uint8_t(colour);
            list.arrCard.push_back(c);
        }
        EXPECT_EQ(TacticsSelectLayer::coachOrder(list), row.order);
    }
}

TEST_F(TacticPickerTest, TilesCarryTheirBufferIndexAcrossBothKinds) {
    // Head coach 502: Wall (defence) then Run; assistant 501: Run first, its
    // Wall and Team are never offered.
    trainers = {{501, 3, 2}, {502, 2, 1}};
    openHub();
    pressChoice(PlayerTrainerLayer::kTagAttackButton);
    // Index 0 is the head coach's Wall, a defence tactic, so the attack picker starts at 10001.
    EXPECT_EQ(tileTags(), (std::vector<int>{10001, 10002}));
    ASSERT_EQ(choice()->arrTactics.size(), 3u);
    const int ids[] = {kWall, kRun, kRun};
    const int owners[] = {701, 701, 700};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(choice()->arrTactics[i].id, ids[i]) << i;
        EXPECT_EQ(choice()->arrTactics[i].owner, owners[i]) << i;
    }
    // Indexes 1 and 2 are both Run and differ only in their owner. Expecting owner 700 shows that
    // the index picks the entry, not the tactic id.
    chooseTactic(2);
    EXPECT_EQ(picker(), nullptr);
    // The choice layer is back at its resting place once the picker has closed.
    EXPECT_EQ(choice()->getPositionX(), 0);
    EXPECT_EQ(choice()->pendingChoice().attackId, kRun);
    EXPECT_EQ(choice()->pendingChoice().attackOwner, 700);

    pressChoice(PlayerTrainerLayer::kTagDefenceButton);
    EXPECT_EQ(tileTags(), (std::vector<int>{10000}));
}

TEST_F(TacticPickerTest, SixTacticsAndFourAssistantsAllFitTheBuffer) {
    Trainer head{501, 7, 1};
    // The three learned tactics follow the three innate ones of model 501, so the head coach fills
    // indexes 0 to 5: Run, Wall, Team, Zone, Press, Blitz. Each 503 adds its Press, giving 6 + 4 =
    // 10. Wall (1) and Zone (3) are defence and missing from the attack tiles.
    head.learned = {{kZone, 4}, {kPress, 5}, {kBlitz, 6}};
    trainers = {head, {503, 1, 2}, {503, 2, 3}, {503, 3, 4}, {503, 4, 5}};
    openHub();
    pressChoice(PlayerTrainerLayer::kTagAttackButton);
    ASSERT_EQ(choice()->arrTactics.size(), 10u);
    EXPECT_EQ(tileTags(), (std::vector<int>{10000, 10002, 10004, 10005, 10006, 10007, 10008, 10009}));
    // The assistants by falling colour: 704 (colour 4) first.
    EXPECT_EQ(choice()->arrTactics[6].owner, 704);
    EXPECT_EQ(choice()->arrTactics[9].owner, 701);
    // Index 4 is the head coach's learned Press at level 5. The four assistants offer Press too,
    // so level and owner show that the right one was taken.
    chooseTactic(4);
    EXPECT_EQ(choice()->pendingChoice().attackId, kPress);
    EXPECT_EQ(choice()->pendingChoice().attackLevel, 5);
    EXPECT_EQ(choice()->pendingChoice().attackOwner, 700);
}

TEST_F(TacticPickerTest, ThePageLabelShowsUnlessThereIsExactlyOnePage) {
    struct Row {
        std::vector<Trainer> list;
        int tiles;
        const char* label;  // null: none
    };
    // A page holds four tiles. A trainer without a role offers nothing, which gives no tiles and
    // the label "1/0". The head coach's Run and Team plus two assistants make four tiles on one
    // page, without a label; a third assistant makes five, hence "1/2".
    const std::vector<Row> rows = {
        {{{501, 3, 0}}, 0, "1/0"},
        {{{501, 3, 1}, {503, 1, 2}, {503, 1, 3}}, 4, nullptr},
        {{{501, 3, 1}, {503, 1, 2}, {503, 1, 3}, {503, 1, 4}}, 5, "1/2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tiles);
        trainers = row.list;
        // Without this the hub would reuse the list of the row before and not ask for the new
        // trainers.
        GameApp::getInstance()->cleanTrainerCard();
        openHub();
        pressChoice(PlayerTrainerLayer::kTagAttackButton);
        ASSERT_NE(tacticPicker(), nullptr);
        EXPECT_EQ(tacticPicker()->tileCount(), row.tiles);
        auto* label = dynamic_cast<engine::TextLabel*>(tacticPicker()->getChildByTag(TacticsSelectLayer::kTagPageLabel));
        if (!row.label) {
            EXPECT_EQ(label, nullptr);
        } else {
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getString(), row.label);
        }
    }
}

TEST_F(TacticPickerTest, BackIsHeldDuringGuideSteps135) {
    trainers = {{501, 3, 1}};
    struct Row {
        int step;
        bool closes;
    };
    for (const Row& row : {Row{1, false}, Row{3, false}, Row{5, false}, Row{2, true}, Row{20, true}}) {
        SCOPED_TRACE(row.step);
        // The picker is opened at step 20 and the row's step is set just before the tap, so the
        // step can affect nothing but Back. In the rows where Back is held, the open picker goes
        // away when the next round replaces the scene.
        GameApp::getInstance()->guideStep = 20;
        openHub();
        pressChoice(PlayerTrainerLayer::kTagAttackButton);
        ASSERT_NE(tacticPicker(), nullptr);
        GameApp::getInstance()->guideStep = row.step;
        tapNode(find<engine::Node>(tacticPicker(), {TacticsSelectLayer::kTagMenu, TacticsSelectLayer::kTagBack}));
        settle();
        EXPECT_EQ(tacticPicker() == nullptr, row.closes);
        EXPECT_FALSE(choice()->changed());
    }
    GameApp::getInstance()->guideStep = 20;
}

}  // namespace
}  // namespace trainertest
