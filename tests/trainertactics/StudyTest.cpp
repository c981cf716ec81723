/*
 * Drives the learning layer, where a target trainer takes one tactic from a material trainer, and
 * checks the bytes sent, the questions asked first, the price and the state after success or
 * refusal. Tests set `cards`, then openStudy picks the target on the tactics tab and the material
 * in the layer's own picker. Requests pile up in sent(), so the loops compare with a count taken
 * before the row. Where a material is purple or its tactic stands above the target's level,
 * confirming opens a dialog and the request leaves on OK.
 */
#include "TacticsFixture.h"

namespace tacticstest {
namespace {

using trainertest::kPress;
using trainertest::kRun;
using trainertest::kTeam;
using trainertest::kWall;
using trainertest::kZone;

// Both ids go most significant byte first, then the tactic as one byte: 700 and 701 with tactic 4
// give 0, 0, 2, 188, 0, 0, 2, 189, 4.
Bytes studyPayload(unsigned target, unsigned material, unsigned tactic) {
    Bytes b;
    for (unsigned v : {target, material})
        for (int shift : {24, 16, 8, 0}) b.push_back(uint8_t(v >> shift));
    b.push_back(uint8_t(tactic));
    return b;
}

class StudyTest : public TacticsTest {
public:
    // Learning opened for trainer `target` with material `material` chosen.
    void openStudy(int target, int material) {
        openOn(target);
        pressTab(TrainerSkillLayer::kTagLearn);
        ASSERT_NE(study(), nullptr);
        // A negative place leaves the layer open with no material chosen.
        if (material < 0) return;
        pressStudy(TrainerStudyLayer::kTagMaterialButton);
        pick(study(), TrainerStudyLayer::kTagPicker, material);
    }
    engine::Node* offer(int k) const {
        // Null both when no layer is open and when the material has no offer k, so a test can
        // check that an offer is absent.
        return study() ? find<engine::Node>(study(), {TrainerStudyLayer::kTagMaterialNode, TrainerStudyLayer::kTagMenu,
                                                      TrainerStudyLayer::kTagOffer + k})
                       : nullptr;
    }
    void choose(int k) {
        ASSERT_NE(offer(k), nullptr) << k;
        tapNode(offer(k));
        settleAll();
    }
    engine::Node* preview() const {
        engine::Node* right = study() ? study()->getChildByTag(TrainerStudyLayer::kTagRightCard) : nullptr;
        return right ? right->getChildByTag(TrainerStudyLayer::kTagPreview) : nullptr;
    }
};

TEST_F(StudyTest, TheTacticByteCountsTheListAndSkipsTheMissingThirdKey) {
    struct Row {
        const char* name;
        int model;
        std::vector<unsigned> bytes;  // for offered tactics 0, 1, 2
    };
    // Both materials list Run, Wall, Team, then learned Zone.
    const Row rows[] = {{"quality 2", 501, {1, 2, 4}}, {"quality 4", 506, {1, 2, 3}}};
    // Both models have the same three tactic keys in the table and differ in quality, so quality
    // alone moves the third byte: at quality 2 the third offer is sent as 4, at quality 4 as 3.
    // Bytes count from 1, offers from 0.
    for (const Row& row : rows) {
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(std::string(row.name) + " tactic " + std::to_string(k));
            cards = {{505, 7, 50}, {row.model, 3, 20, {1, 1, 1}, {{kZone, 1}}}};
            const size_t before = sent(23007).size();
            openStudy(0, 1);
            choose(k);
            pressStudy(TrainerStudyLayer::kTagConfirm);
            ASSERT_EQ(sent(23007).size(), before + 1);
            EXPECT_EQ(moretest::payloadOf(sent(23007).back()), studyPayload(700, 701, row.bytes[size_t(k)]));
        }
    }
}

TEST_F(StudyTest, PurpleMaterialsAndHigherTacticsAskFirst) {
    struct Row {
        const char* name;
        int colour;
        int tacticLevel;
        std::string dialog;  // empty: sent at once
    };
    const Row rows[] = {
        {"blue, at the target's level", 3, 30, ""},
        {"blue, above it", 3, 45, "您的教练等级小于该战术等级，学习此战术会将等级降低到30级，是否继续"},
        {"purple", 4, 30, "将有蓝色以上教练卡被吞噬，是否继续？"},
        {"purple, above it", 4, 45, "将有蓝色以上教练卡被吞噬，且教练等级小于该战术等级，学习此战术会将等级降低到30级，继续？"},
    };
    // The target stands at level 30, so a tactic at 30 passes unasked and one at 45 asks. Colour 3
    // goes without a question and colour 4 needs one; when both reasons hold, a single dialog
    // joins them.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        cards = {{505, 7, 30}, {503, row.colour, 50, {row.tacticLevel, 1, 1}}};
        const size_t before = sent(23007).size();
        openStudy(0, 1);
        // No offer is tapped, so the material's first tactic counts as chosen from the start.
        pressStudy(TrainerStudyLayer::kTagConfirm);
        if (row.dialog.empty()) {
            EXPECT_TRUE(dialogs().empty());
            EXPECT_EQ(sent(23007).size(), before + 1);
            continue;
        }
        EXPECT_EQ(dialogs(), std::vector<std::string>{row.dialog});
        EXPECT_EQ(sent(23007).size(), before);
        tapDialogOk();
        settleAll();
        EXPECT_EQ(sent(23007).size(), before + 1);
    }
}

TEST_F(StudyTest, ConfirmChecksTheMaterialThenTheGold) {
    cards = {{505, 7, 30}, {503, 3, 20, {10, 1, 1}}};
    openStudy(0, -1);
    pressStudy(TrainerStudyLayer::kTagConfirm);
    EXPECT_TRUE(has(running(), "请选择学习对象！"));
    pressStudy(TrainerStudyLayer::kTagMaterialButton);
    pick(study(), TrainerStudyLayer::kTagPicker, 1);
    // Quality 1 at level 10: 8000 + 4000 + 11600.
    EXPECT_TRUE(has(study(), "23600"));
    // One coin under the price. It is set this late because openOn writes the fixture's gold into
    // iMoney, and changing it after the pick shows that the check reads the gold when confirm is
    // pressed.
    GameApp::getInstance()->roleInfo->iMoney = 23599;
    pressStudy(TrainerStudyLayer::kTagConfirm);
    EXPECT_TRUE(has(running(), "金币不足!"));
    EXPECT_TRUE(sent(23007).empty());
}

TEST_F(StudyTest, ALearnedTacticTakesTheLowerLevelAndTheFirstFreeSlot) {
    // Slot 1 is free, slot 2 taken: the tactic goes into slot 1 at level 30.
    cards = {{505, 7, 30, {1, 1, 1}, {{0, 0}, {kPress, 3}}}, {504, 3, 50, {45, 1, 1}}};
    openStudy(0, 1);
    EXPECT_NE(preview(), nullptr);
    EXPECT_TRUE(has(preview(), "30"));
    const int before = GameApp::getInstance()->getMoney();
    const size_t lists = sent(23000).size();
    pressStudy(TrainerStudyLayer::kTagConfirm);
    tapDialogOk();
    settleAll();
    ASSERT_EQ(sent(23007).size(), 1u);
    const MSG_CARDINFO_RESPONSE* target = tab()->chosen();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->arrTacticId[0], kZone);
    EXPECT_EQ(target->arrTacticLv[0], 30);
    EXPECT_EQ(target->arrTacticId[1], kPress);
    // The price follows the material's level 45, not the 30 that is learned: 8000 + 18000 + 11600
    // = 37600, which leaves 62400 of the fixture's 100000.
    EXPECT_EQ(GameApp::getInstance()->getMoney(), before - (8000 + 45 * 400 + 11600));
    // Model 505 has no tactics of its own, so learned slot 1 falls on tile 0.
    EXPECT_TRUE(has(tile(0), "Zone")) << "the tab already shows it";
    // No further material on this layer; the list came back and nothing waits.
    EXPECT_EQ(find<engine::Node>(study(), {TrainerStudyLayer::kTagMenu, TrainerStudyLayer::kTagMaterialButton}), nullptr);
    EXPECT_EQ(study()->material(), nullptr);
    EXPECT_EQ(sent(23000).size(), lists + 1);
    EXPECT_NE(GameApp::getInstance()->trainerList, nullptr);
    EXPECT_EQ(allWaitLayers(), 0);
}

TEST_F(StudyTest, AMaterialTheTargetFullyKnowsOffersNothing) {
    cards = {{501, 7, 30}, {502, 3, 20}};
    openStudy(0, -1);
    // The picker leaves such a card out; its delegate call is what it would make.
    study()->doChosePlay(1);
    settleAll();
    EXPECT_EQ(offer(0), nullptr);
    EXPECT_EQ(preview(), nullptr);
    EXPECT_TRUE(has(study(), "Wall")) << "the material's first tactic is still named";
}

TEST_F(StudyTest, ARefusalKeepsTheScreenAndALaterLearningIsSent) {
    struct Row {
        unsigned code;
        const char* text;
        bool home;
    };
    const Row rows[] = {{6, "已经掌握该战术", false}, {2, "目标教练不是自己的", true}, {12, "数据验证错误12", false}};
    // Code 2 leads back to the hub, while 6 and 12 stay on the layer; 12 shows a general text with
    // its number. All three drop the trainer list.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        result[23007] = row.code;
        cards = {{505, 7, 30}, {503, 4, 20, {10, 1, 1}}};
        const size_t before = sent(23007).size();
        openStudy(0, 1);
        pressStudy(TrainerStudyLayer::kTagConfirm);
        // The material is purple, so this OK answers the question and sends the request; the next
        // one closes the refusal.
        tapDialogOk();
        settleAll();
        EXPECT_EQ(dialogs(), std::vector<std::string>{row.text});
        tapDialogOk();
        settleAll();
        EXPECT_EQ(GameApp::getInstance()->trainerList, nullptr);
        if (row.home) {
            EXPECT_NE(findInScene<engine::Node>({moretest::kHubMarker}), nullptr);
            continue;
        }
        ASSERT_NE(study(), nullptr);
        result[23007] = 0;
        pressStudy(TrainerStudyLayer::kTagConfirm);
        tapDialogOk();
        settleAll();
        // Two more than before the row: the refused request and the accepted one, sent without
        // picking the material again.
        EXPECT_EQ(sent(23007).size(), before + 2);
        EXPECT_EQ(tab()->chosen()->arrTacticId[0], kPress);
    }
}

TEST_F(StudyTest, BackSlidesTheTabHomeAndANewLayerStartsFresh) {
    cards = {{505, 7, 30}, {503, 3, 20, {10, 1, 1}}};
    openStudy(0, 1);
    pressStudy(TrainerStudyLayer::kTagConfirm);
    // A blue material with a tactic at level 10 raises no question, so no OK is tapped here.
    settleAll();
    pressStudy(TrainerStudyLayer::kTagBack);
    frames(30);
    EXPECT_EQ(study(), nullptr);
    EXPECT_FLOAT_EQ(tab()->getPosition().x, 0);
    pressTab(TrainerSkillLayer::kTagLearn);
    ASSERT_NE(study(), nullptr);
    // The learning took this button off the old layer, so finding it shows that the layer is a new
    // one.
    EXPECT_NE(find<engine::Node>(study(), {TrainerStudyLayer::kTagMenu, TrainerStudyLayer::kTagMaterialButton}), nullptr);
}

}  // namespace
}  // namespace tacticstest
