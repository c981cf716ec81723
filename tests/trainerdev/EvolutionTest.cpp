/*
 * Tests the evolution tab, where one trainer is raised a colour by spending gold and, where
 * needed, a second card. A test fills coaches, opens tab 2 with the first of them as the target,
 * and reads the labels and the material frame or presses Evolve. The request 23005 carries the
 * target's id and then the material's. Because ids count up from kFirstId in list order, the
 * target is kFirstId and the other cards follow it. The refusal tests also check which cached
 * lists are dropped.
 */
#include "TrainerDevFixture.h"

namespace trainerdevtest {
namespace {

constexpr int kMenu = TrainerEvolutionLayer::kTagMenu;
// The model id of a wildcard card, which can stand in for a card of the target's name.
constexpr int kWild = 10001;

class TrainerEvolutionTest : public TrainerDevTest {
public:
    TrainerEvolutionLayer* evo() const { return tab<TrainerEvolutionLayer>(); }
    engine::Node* materialLayer() const {
        engine::Node* frame = evo() ? evo()->getChildByTag(TrainerEvolutionLayer::kTagMaterialFrame) : nullptr;
        return frame ? frame->getChildByTag(TrainerEvolutionLayer::kTagMaterialLayer) : nullptr;
    }
    // The texts shown in the material frame, its layer's first.
    std::vector<std::string> frameTexts() const {
        std::vector<std::string> texts;
        engine::Node* frame = evo() ? evo()->getChildByTag(TrainerEvolutionLayer::kTagMaterialFrame) : nullptr;
        // Visits a node before its children. It is a std::function because a plain lambda cannot
        // call itself by name.
        std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
            if (auto* l = dynamic_cast<engine::TextLabel*>(n)) texts.push_back(l->getString());
            for (engine::Node* c : n->getChildren()) walk(c);
        };
        if (frame) walk(frame);
        return texts;
    }
    bool frameShows(const std::string& text) const {
        const std::vector<std::string> t = frameTexts();
        // The whole text has to match, so "0/1" is not found inside a longer label.
        return std::find(t.begin(), t.end(), text) != t.end();
    }
};

TEST_F(TrainerEvolutionTest, CostsSlotsAndGainsByColour) {
    struct Row {
        int colour;
        std::string cap, slots, slotGain, gold;
    };
    // Each colour step adds 10 to the cap, one slot and 20000 gold: colour 5 gives 60 + 10 = 70, 1
    // slot and 67000 + 20000 = 87000.
    const Row rows[] = {
        {4, "60", "0", "+1", "67000"},
        {5, "70", "1", "+1", "87000"},
        {6, "80", "2", "+1", "107000"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.colour);
        coaches = {Coach{504, row.colour}};
        openTab(2, 0);
        EXPECT_NE(evo()->getChildByTag(TrainerEvolutionLayer::kTagPreview), nullptr);
        EXPECT_EQ(label(TrainerEvolutionLayer::kTagCap), row.cap);
        EXPECT_EQ(label(TrainerEvolutionLayer::kTagTactic), row.cap);
        EXPECT_EQ(label(TrainerEvolutionLayer::kTagCapGain), "+10");
        EXPECT_EQ(label(TrainerEvolutionLayer::kTagSlots), row.slots);
        EXPECT_EQ(label(TrainerEvolutionLayer::kTagSlotsGain), row.slotGain);
        EXPECT_EQ(label(TrainerEvolutionLayer::kTagGold), row.gold);
    }
}

TEST_F(TrainerEvolutionTest, ATrainerAtItsGradesTopIsOnlyShown) {
    // Grade 3 tops at colour 6.
    coaches = {Coach{505, 6}, Coach{505, 6}};
    openTab(2, 0);
    EXPECT_NE(evo()->getChildByTag(DevelopmentTab::kTagTargetFace), nullptr);
    EXPECT_EQ(evo()->getChildByTag(TrainerEvolutionLayer::kTagPreview), nullptr);
    EXPECT_EQ(label(TrainerEvolutionLayer::kTagGold), "");
    press(kMenu, TrainerEvolutionLayer::kTagEvolve);
    EXPECT_TRUE(showsText("请选择要使用的同名卡或百搭卡!"));
    EXPECT_EQ(count(23005), 0u);
}

TEST_F(TrainerEvolutionTest, SameNameCandidates) {
    struct Row {
        const char* name;
        std::vector<Coach> others;
        bool ready;
        uint32_t material;  // 0 none chosen
        std::vector<std::string> texts;
    };
    // The first number in the frame's text is the usable cards owned, the second the cards needed:
    // two wildcards give "2/1". Wildcards alone are taken without asking, the first one in the
    // list. As soon as there is a choice that involves a same-name card, nothing is taken and the
    // player has to pick.
    const Row rows[] = {
        {"two same-name cards leave the choice", {Coach{504, 4}, Coach{504, 4}}, false, 0, {"点击选择"}},
        {"one wildcard is taken at once", {Coach{kWild, 4}}, true, kFirstId + 1, {"1/1"}},
        {"a wildcard and a same-name card leave the choice", {Coach{kWild, 4}, Coach{504, 4}}, false, 0, {"点击选择"}},
        {"two wildcards: the first is taken", {Coach{kWild, 4}, Coach{kWild, 4}}, true, kFirstId + 1, {"2/1"}},
        {"locked and coaching cards are out, a lower one is named",
         {Coach{504, 4, 1, 0, 0, 1}, Coach{504, 4, 1, 0, 2}, Coach{504, 3}, Coach{502, 4}},
         false,
         0,
         {"已有:蓝色", "0/1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The target goes in first, so the row's cards start at kFirstId + 1.
        coaches = {Coach{504, 4}};
        coaches.insert(coaches.end(), row.others.begin(), row.others.end());
        openTab(2, 0);
        EXPECT_EQ(evo()->ready(), row.ready);
        EXPECT_EQ(evo()->materialId(), row.material);
        for (const std::string& t : row.texts) EXPECT_TRUE(frameShows(t)) << t;
    }
    // The hint is in the blue grade's colour.
    auto find = [this](engine::Node* n, const std::string& text, auto&& self) -> engine::TextLabel* {
        if (auto* l = dynamic_cast<engine::TextLabel*>(n); l && l->getString() == text) return l;
        for (engine::Node* c : n->getChildren())
            if (engine::TextLabel* f = self(c, text, self)) return f;
        return nullptr;
    };
    // This looks at the screen left by the last row, so the row with the blue hint has to stay
    // last.
    engine::TextLabel* hint = find(evo(), "已有:蓝色", find);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getColor(), (engine::Rgb{78, 190, 255}));
}

TEST_F(TrainerEvolutionTest, PickingOneOfTwoThenEvolving) {
    coaches = {Coach{504, 4}, Coach{504, 4}, Coach{504, 4}};
    openTab(2, 0);
    ASSERT_FALSE(evo()->ready());
    engine::Node* add = nullptr;
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        // The button sits somewhere below the frame rather than at a fixed depth, so the whole
        // tree is searched for its tag.
        if (n->getTag() == TrainerEvolutionLayer::kTagMaterialButton) add = n;
        for (engine::Node* c : n->getChildren()) walk(c);
    };
    walk(evo()->getChildByTag(TrainerEvolutionLayer::kTagMaterialFrame));
    ASSERT_NE(add, nullptr);
    tapNode(add);
    settle();
    // Place 2 is the second of the two candidates, so the result cannot be mistaken for a default
    // to the first.
    chooseIn(TrainerEvolutionLayer::kTagPickerLayer, 2);
    EXPECT_TRUE(evo()->ready());
    EXPECT_EQ(evo()->materialId(), kFirstId + 2);
    EXPECT_TRUE(frameShows("2/1"));

    newGold = 0;
    const int money = GameApp::getInstance()->getMoney();
    // Opening the tab has already asked for the list, so the reload is checked as one request more
    // than this count.
    const size_t lists = count(23000);
    press(kMenu, TrainerEvolutionLayer::kTagEvolve);
    ASSERT_EQ(count(23005), 1u);
    EXPECT_EQ(payloadOf(sent(23005).back()), u32s({kFirstId, kFirstId + 2}));
    EXPECT_EQ(GameApp::getInstance()->getMoney(), money - 67000);
    // The tab forgets its target and reloads the list; the preview stays.
    EXPECT_EQ(evo()->target(), nullptr);
    EXPECT_EQ(label(TrainerEvolutionLayer::kTagGold), "");
    // Long enough for the animation to end; after that its blocking layer must be gone and the
    // list loaded again.
    frames(240);
    settleTab();
    EXPECT_EQ(count(23000), lists + 1);
    EXPECT_NE(GameApp::getInstance()->trainerList, nullptr);
    EXPECT_NE(evo()->getChildByTag(TrainerEvolutionLayer::kTagPreview), nullptr);
    EXPECT_EQ(evo()->getChildByTag(TrainerEvolutionLayer::kTagAnimBlock), nullptr);
}

TEST_F(TrainerEvolutionTest, AGradeThatNeedsNoMaterialSendsZero) {
    // Has to be in place before the tab opens. With a need of 0 the single coach is ready at once
    // without a material, and the request carries 0 in the material's place.
    addTable("PlayerColorProperty.plist", {{"4", "<key>etneed</key><array><integer>0</integer><integer>0</integer>"
                                                 "<integer>0</integer></array>"}});
    coaches = {Coach{504, 4}};
    openTab(2, 0);
    EXPECT_TRUE(evo()->ready());
    press(kMenu, TrainerEvolutionLayer::kTagEvolve);
    ASSERT_EQ(count(23005), 1u);
    EXPECT_EQ(payloadOf(sent(23005).back()), u32s({kFirstId, 0}));
}

TEST_F(TrainerEvolutionTest, TheTargetPickerOpenedAndClosedLeavesNoTarget) {
    coaches = {Coach{504, 4}, Coach{504, 4}};
    openTab(2, 0);
    ASSERT_NE(evo()->target(), nullptr);
    press(kMenu, TrainerEvolutionLayer::kTagTargetButton);
    auto* p = dynamic_cast<PlayerSelectLayer*>(tabPicker(TrainerEvolutionLayer::kTagPickerLayer));
    ASSERT_NE(p, nullptr);
    tapNode(find<engine::Node>(p, {PlayerSelectLayer::kTagMenu, PlayerSelectLayer::kTagBack}));
    settle();
    settleTab();
    // The marking run borrowed the slots; the faces stay.
    EXPECT_NE(evo()->getChildByTag(DevelopmentTab::kTagTargetFace), nullptr);
    // The face alone does not mean there is a target: after the picker closes without a choice,
    // Evolve asks for the card to evolve and sends nothing.
    press(kMenu, TrainerEvolutionLayer::kTagEvolve);
    EXPECT_TRUE(showsText("请选择进化卡片!"));
    EXPECT_EQ(count(23005), 0u);
}

TEST_F(TrainerEvolutionTest, ChecksAndRefusals) {
    coaches = {Coach{504, 4}, Coach{504, 4}};
    openTab(2, 0);
    // One less than the 67000 that colour 4 costs. The single other 504 is taken as the material
    // without a pick, so gold is all that is missing.
    GameApp::getInstance()->roleInfo->iMoney = 66999;
    press(kMenu, TrainerEvolutionLayer::kTagEvolve);
    EXPECT_TRUE(showsText("金币不足!"));
    EXPECT_EQ(count(23005), 0u);

    struct Row {
        int code;
        std::string text;
        bool itemsKept, lineupKept;
    };
    // A refusal drops the cached lists it puts in doubt. Code 1 drops the items and keeps the
    // lineup, 14 and 15 do the reverse, and the trainer list goes in all three. The text for 15
    // ends in the code itself.
    const Row rows[] = {
        {1, "进化失败:材料不符合要求", false, true},
        {14, "进化失败:红色教练不能进化", true, false},
        {15, "数据验证错误15", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        GameApp* app = GameApp::getInstance();
        // The money and both lists are set again for each row, so the gold check passes and a list
        // found null at the end was dropped by this refusal, not by an earlier one.
        app->roleInfo->iMoney = 1000000;
        app->propsList = std::make_unique<MSG_TOOLINFO_LIST>();
        app->lineList = std::make_unique<MSG_CARDINFO_LIST>();
        result[23005] = row.code;
        openTab(2, 0);
        press(kMenu, TrainerEvolutionLayer::kTagEvolve);
        EXPECT_TRUE(showsText(row.text));
        // Confirming the message leads back to the home screen, so the caches are looked at after
        // that change.
        tapDialogOk();
        settle();
        EXPECT_TRUE(onHub());
        EXPECT_EQ(app->trainerList, nullptr);
        EXPECT_EQ(app->propsList != nullptr, row.itemsKept);
        EXPECT_EQ(app->lineList != nullptr, row.lineupKept);
    }
}

}  // namespace
}  // namespace trainerdevtest
