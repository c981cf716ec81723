// The strengthening tab: the shared points-and-cost rule and skill caps,
// the cap and gold checks, the request and its success, the lesson of
// guide step 12 and the refusal codes.
#include "EvolutionFixture.h"

#include "public/tables/PlayerAttributeUtils.h"

namespace evolutiontest {
namespace {

using StrengthenTabTest = EvolutionTest;

// The material cards are built from colour and model alone, since the rule reads these to count
// points and reads the strength to price each card. Base price is (strength + 1) x 10000 a card,
// so +9 with three cards is 3 x 100000 = 300000.
TEST(StrengthenRuleTest, PointsAndCost) {
    struct Row {
        const char* name;
        int strength;
        std::vector<std::pair<int, int>> materials;  // (colour, model)
        int points, gold;
    };
    // The surcharge starts with level 21 at 20000 and doubles. From +19 one red card reaches +23:
    // 200000 base + 20000 + 40000 + 80000 = 340000. From +20 one orange pays 210000 + 20000 =
    // 230000. Colour 7 is worth 4 points, but only 3 as wildcard 10001.
    const Row rows[] = {
        {"+0, two orange", 0, {{5, 101}, {5, 101}}, 2, 20000},
        {"+9, three orange", 9, {{5, 101}, {5, 101}, {5, 101}}, 3, 300000},
        {"+19, one red: levels 21-23 doubling", 19, {{7, 101}}, 4, 340000},
        {"+20, one orange", 20, {{5, 101}}, 1, 230000},
        {"a red wildcard gives 3", 0, {{7, 10001}}, 3, 10000},
        {"a gold card gives 2", 0, {{6, 101}}, 2, 10000},
        {"a surcharge past the cap", 20, {{7, 101}, {7, 101}, {7, 101}, {7, 101}, {7, 101}, {7, 101}}, 24, 21000000},
        {"no materials", 5, {}, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Sized before the loop, so the pointers gathered in chosen stay valid while the records
        // are filled in.
        std::vector<MSG_CARDINFO_RESPONSE> cards(row.materials.size());
        std::vector<const MSG_CARDINFO_RESPONSE*> chosen;
        for (size_t i = 0; i < cards.size(); ++i) {
            cards[i].color = uint8_t(row.materials[i].first);
            cards[i].modelId = uint16_t(row.materials[i].second);
            chosen.push_back(&cards[i]);
        }
        const PlayerAttributeUtils::StrengthenCost cost = PlayerAttributeUtils::getStrengthenCost(row.strength, chosen, true);
        EXPECT_EQ(cost.points, row.points);
        EXPECT_EQ(cost.gold, row.gold);
    }
    // Trainers pay (s + 1) x 10000 a card without a surcharge.
    MSG_CARDINFO_RESPONSE red;
    red.color = 7;
    red.modelId = 20000;
    // 21 x 10000. The same strength in the player row above costs 20000 more for reaching level
    // 21.
    EXPECT_EQ(PlayerAttributeUtils::getStrengthenCost(20, {&red}, false).gold, 210000);
}

TEST(StrengthenRuleTest, SkillCaps) {
    struct Row {
        int quality, strength;
        int caps[3];
    };
    // Slot 0 gains its extra level at +3, slot 1 at +6 and slot 2 at +9, on a base of 19 for
    // quality 4 and 7 for quality 5.
    const Row rows[] = {
        {4, 0, {19, 19, 19}}, {4, 3, {20, 19, 19}}, {4, 6, {20, 20, 19}}, {4, 9, {20, 20, 20}},
        {5, 0, {7, 7, 7}},    {5, 3, {8, 7, 7}},    {5, 6, {8, 8, 7}},    {5, 9, {8, 8, 8}},
    };
    for (const Row& row : rows) {
        for (int slot = 0; slot < 3; ++slot) {
            EXPECT_EQ(PlayerAttributeUtils::getSkillLevelCap(row.quality, slot, row.strength), row.caps[slot])
                << "quality " << row.quality << " +" << row.strength << " slot " << slot;
        }
    }
}

TEST_F(StrengthenTabTest, ThePreviewTheChecksAndTheRequest) {
    GameApp* app = GameApp::getInstance();
    // strengthenMax of every fixture model is 10.
    cards = {Card{3, 1, 0, 2, 101}, Card{5, 1, 0, 0, 101}, Card{5, 1, 0, 0, 101}, Card{7, 1, 0, 0, 10001},
             Card{7, 1, 0, 0, 102}};
    // The line-up keeps its own record of the target card, so the success has a second copy to
    // update, checked near the end.
    app->lineList = std::make_unique<MSG_CARDINFO_LIST>();
    MSG_CARDINFO_RESPONSE inLine;
    inLine.cardId = kFirstId;
    inLine.modelId = 101;
    app->lineList->arrCard.push_back(inLine);
    openTab(PlayerFosterLayer::kTabStrengthen, &cards[0]);
    ASSERT_NE(strengthenTab(), nullptr);
    EXPECT_EQ(tabText(PlayerStrengthenLayer::kTagStrength), "+0");
    // No material: the button does nothing.
    pressTab(DevelopmentTab::kTagSubmit);
    EXPECT_TRUE(dialogTexts().empty());
    pressRowSlot();
    tickCards({1, 2});
    // Two orange cards give 2 points. Each point raises the level cap by 3 and the potential by 1,
    // hence +6 and +2 below.
    EXPECT_EQ(tabText(PlayerStrengthenLayer::kTagStrengthGain), "-- +2");
    EXPECT_EQ(tabText(PlayerStrengthenLayer::kTagGold), "20000");
    EXPECT_EQ(tabText(PlayerStrengthenLayer::kTagLevelCapGain), "+6");
    EXPECT_EQ(tabText(PlayerStrengthenLayer::kTagPotentialGain), "+2");
    pressTab(DevelopmentTab::kTagSubmit);
    // Orange materials are blue or better: the confirm comes first.
    EXPECT_TRUE(showsText("将有蓝色以上的球星卡被吞噬,是否继续?"));
    // The request must wait for the player's OK; the submit press alone sends nothing.
    EXPECT_EQ(count(20011), 0u);
    tapDialogOk();
    ASSERT_EQ(count(20011), 1u);
    // The target, the count, then the two materials in the order they were chosen.
    const Bytes payload = moretest::payloadOf(sent(20011)[0]);
    ASSERT_EQ(payload.size(), 14u);
    // The target id 900 in four bytes, then the count 2 in two bytes.
    EXPECT_EQ(Bytes(payload.begin(), payload.begin() + 6), (Bytes{0, 0, 0x03, 0x84, 0, 2}));
    // The low bytes of material ids 901 and 902. Comparing their sum accepts the two in either
    // order.
    EXPECT_EQ(payload[9] + payload[13], 0x85 + 0x86);
    settleAll();
    ASSERT_NE(strengthenTab()->target(), nullptr);
    EXPECT_EQ(strengthenTab()->target()->iStrengthenNum, 2);
    EXPECT_EQ(tabText(PlayerStrengthenLayer::kTagStrength), "+2");
    // The chosen materials are spent, so the cost preview goes blank.
    EXPECT_EQ(tabText(PlayerStrengthenLayer::kTagGold), "");
    EXPECT_EQ(app->lineList->arrCard[0].iStrengthenNum, 2);
    EXPECT_EQ(app->getMoney(), 100000 - 20000);
    // The line-up record is patched in place, whereas the full card list is expected to be null
    // after a success.
    EXPECT_EQ(app->allCardList, nullptr);
}

TEST_F(StrengthenTabTest, PastTheModelsCapTheGainTurnsRedAndNothingIsSent) {
    cards = {Card{3, 1, 0, 0, 101}, Card{7, 1, 0, 0, 101}, Card{7, 1, 0, 0, 101}, Card{7, 1, 0, 0, 101}};
    openTab(PlayerFosterLayer::kTabStrengthen, &cards[0]);
    pressRowSlot();
    // Three red cards at 4 points each, against a model cap of 10.
    tickCards({1, 2, 3});  // 12 points past +10
    EXPECT_EQ(strengthenTab()->getChildByTag(PlayerStrengthenLayer::kTagStrengthGain)->getColor(),
              (engine::Rgb{255, 0, 0}));
    pressTab(DevelopmentTab::kTagSubmit);
    EXPECT_TRUE(showsText("超出球员强化上限"));
    // The cap check has to run before the warning about valuable materials, or the player would
    // confirm a request that cannot be sent.
    EXPECT_FALSE(showsText("将有蓝色以上的球星卡被吞噬,是否继续?"));
    EXPECT_EQ(count(20011), 0u);
}

TEST_F(StrengthenTabTest, GuideStepTwelvesLessonMovesTheGuideOn) {
    GameApp* app = GameApp::getInstance();
    app->guideStep = PlayerStrengthenLayer::kGuideStrengthen;
    // Opened without a target card: the lesson depends on the guide step alone.
    openTab(PlayerFosterLayer::kTabStrengthen);
    settleAll();
    EXPECT_EQ(count(12006), 1u);
    EXPECT_EQ(app->guideStep, 13);
    EXPECT_TRUE(showsText(PlayerStrengthenLayer::kLessonText)) << messageText(running());
}

TEST_F(StrengthenTabTest, RefusalCodes) {
    struct Row {
        unsigned code;
        std::string text;
        bool leaves;
    };
    // Code 11 leaves the player on the tab, while 12 and 3 send him back to the hub. Code 12 also
    // shows its number at the end of the text.
    const Row rows[] = {
        {11, "材料不能在生涯特训中。", false},
        {12, "数据验证错误12", true},
        {3, "超出球员强化上限", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        cards = {Card{3, 1, 0, 0, 101}, Card{5, 1, 0, 0, 101}};
        result[20011] = row.code;
        GameApp* app = GameApp::getInstance();
        // The application object outlives a pass of the loop, so the card list is cleared before
        // the next row opens with its own cards.
        app->cleanCardList();
        openTab(PlayerFosterLayer::kTabStrengthen, &cards[0]);
        pressRowSlot();
        tickCards({1});
        pressTab(DevelopmentTab::kTagSubmit);
        tapDialogOk();  // the blue warning
        settleAll();
        EXPECT_TRUE(showsText(row.text)) << testing::PrintToString(dialogTexts());
        // A code is kept only when the tab is to be left; for code 11 it stays 0.
        EXPECT_EQ(strengthenTab()->keptErrorCode(), row.leaves ? int(row.code) : 0);
        if (!row.leaves) continue;
        // Leaving happens on the OK of the error message, not when the reply arrives.
        tapDialogOk();
        EXPECT_TRUE(onHub());
    }
}

}  // namespace
}  // namespace evolutiontest
