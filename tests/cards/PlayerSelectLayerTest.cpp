/*
 * Opens the single-card picker in its various modes and checks the offer, the hints under the
 * cards, paging, turning and what a touch hands back. A test fills list, calls open(), prepares
 * the owner or the game state and then calls openPicker, which attaches the picker to the owner.
 * The mode number selects the card filter, and in the lineup range its last digit names the slot.
 * A touch on a card ends the choice without a confirm button: the index goes to owner->chosen and
 * the picker slides out. Indices refer to list, not to display order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CardsFixture.h"
#include "menu/Menu.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/PlayerSelectLayer.h"

namespace {

using cardstest::CardSpec;
using cardstest::makeList;

// Players: index 0 starter, 2 on the bench, 5 the career player's card, 3 and
// 4 the wildcards, 6 given to the club dungeon, 7 locked.
const std::vector<CardSpec> kPlayers = {
    {100, 3, 1, 1},        // 0 starter, positions 1 and 2
    {101, 4, 1, 0},        // 1 free, position 3, quality 4
    {102, 2, 40, 6},       // 2 bench, position 3, at its top level (2 x 10 + 20)
    {10001, 3},            // 3 wildcard
    {11010, 3},            // 4 team-training wildcard
    {3001, 4, 1, 0, 0, 0, 0, 1},  // 5 career player
    {100, 3, 1, 0, 0, 0, 1},      // 6 given to the club dungeon
    {100, 3, 1, 0, 1},            // 7 locked
};

// Trainers: 0 the active one, 4 fully strengthened.
const std::vector<CardSpec> kTrainers = {
    {500, 5, 1, 1},          // 0 active
    {501, 3},                // 1
    {10001, 3},              // 2 wildcard
    {20000, 5},              // 3 special trainer
    {502, 6, 1, 0, 0, 10},   // 4 strengthened to 10
};

// Adds the evolution and trainer tables to what CardsTest sets up. As in any looping test here, a
// row calls TearDown() and SetUp() itself, so tables that belong to one test are added after that
// SetUp() and before open().
class PickerTest : public cardstest::CardsTest {
protected:
    void SetUp() override {
        CardsTest::SetUp();
        // Colour 3 needs a same-name material to evolve; the others nothing.
        addTable("PlayerColorProperty.plist",
                 {{"3", "<key>etneed</key><array><integer>1</integer><integer>0</integer><integer>0</integer></array>"}});
        addTable("Trainer.plist", {{"500", "<key>quality</key><integer>4</integer>"},
                                   {"501", "<key>quality</key><integer>2</integer>"},
                                   {"502", "<key>quality</key><integer>4</integer>"},
                                   {"20000", "<key>quality</key><integer>1</integer>"}});
    }

    // withOwner decides whether the owner is passed at creation; selectDelegate is set to it in
    // both cases, so a choice is reported either way. ASSERT_NE cannot be used in a function that
    // returns a value, so a failed creation is recorded and null is returned, which callers check
    // before going on.
    PlayerSelectLayer* openPicker(int mode, const MSG_CARDINFO_RESPONSE* ref, bool withOwner = true) {
        PlayerSelectLayer* picker =
            PlayerSelectLayer::createWithInfo(list.get(), mode, withOwner ? owner : nullptr, ref, 1);
        EXPECT_NE(picker, nullptr);
        if (!picker) return nullptr;
        picker->setPosition(960, 0);
        picker->selectDelegate = owner;
        owner->addChild(picker, 1, kTagPicker);
        play("wait 0.5\n");
        return picker;
    }
    // Collects the card indices in display order and the hint text of each from the nodes that
    // exist, so pages not yet built are missing from the result.
    Shown shown(PlayerSelectLayer* picker) {
        return shownCards(picker, PlayerSelectLayer::kTagScroll, PlayerSelectLayer::kTagHint);
    }
};

// Runs a mode per row and compares indices and hints. No offer has more than five cards, which
// fits in the two pages built at opening.
TEST_F(PickerTest, EachModeOffersItsCardsInDisplayOrderWithItsHints) {
    struct Row {
        const char* name;
        bool trainers;
        int mode;
        int refIndex;  // -1: none
        std::vector<int> materials;
        std::vector<int> offered;
        std::vector<std::string> hints;
    };
    // Mode 2000 shows the hints at work: cards 2 and 1 have colours 2 and 4, which need no
    // material, so they can evolve and lead. Cards 0 and 7 have colour 3 and need a same-name card
    // that the owner does not report, so they follow without a hint. Slot 3 in mode 5003 leaves
    // out starter 0, who plays positions 1 and 2, and takes bench card 2 before the free ones.
    const Row rows[] = {
        {"1000 level-up target: not the wildcards, the career card, a dungeon card or a chosen material", false, 1000,
         -1, {7}, {0, 2, 1}, {"", "已升至满级", ""}},
        {"2000 evolution: cards that can evolve now first", false, 2000, -1, {}, {2, 1, 0, 7}, {"可进化", "可进化", "", ""}},
        {"3001 evolution material of card 0: the free wildcard of its colour", false, 3001, 0, {}, {3}, {""}},
        {"4000 skills: not grey, no wildcard, no career card", false, 4000, -1, {}, {0, 2, 1, 7}, {"", "", "", ""}},
        {"5003 starter slot 3: bench cards before free ones", false, 5003, -1, {}, {2, 5, 1}, {"", "", ""}},
        {"5007 bench slot: only cards outside the lineup", false, 5007, -1, {}, {5, 1, 4, 3, 7}, {"", "", "", "", ""}},
        {"7000 strengthen: below the model's maximum", false, 7000, -1, {}, {0, 2, 1, 7}, {"", "", "", ""}},
        {"6000 trainer level-up: all but the wildcard", true, 6000, -1, {}, {0, 4, 3, 1}, {"", "", "", ""}},
        {"6001 trainer choice: no special trainers", true, 6001, -1, {}, {0, 4, 1}, {"", "", ""}},
        {"8000 tactics: as the trainer choice", true, 8000, -1, {}, {0, 4, 1}, {"", "", ""}},
        {"6003 trainer evolution: below the quality's top colour", true, 6003, -1, {}, {0, 4, 1}, {"可进化", "可进化", ""}},
        {"6004 trainer evolution material of trainer 1", true, 6004, 1, {}, {2}, {""}},
        {"6005 trainer strengthen: the orange special trainer is a material", true, 6005, -1, {}, {0, 1}, {"可强化", "可强化"}},
        {"6002 tactic study: nothing to learn from anyone", true, 6002, 0, {}, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        list = makeList(row.trainers ? kTrainers : kPlayers, row.trainers);
        open();
        // Materials already chosen are put on the owner before the picker opens; in the first row
        // that is what removes card 7.
        owner->materials.iChosenNum = int(row.materials.size());
        for (size_t k = 0; k < row.materials.size(); ++k) owner->materials.arrChosenIndex[k] = row.materials[k];
        const MSG_CARDINFO_RESPONSE* ref = row.refIndex >= 0 ? &list->arrCard[size_t(row.refIndex)] : nullptr;
        // Tactic study gets its trainer from the owner, so ref is passed as null in that mode.
        if (row.mode == 6002) owner->ownerTarget = ref;
        PlayerSelectLayer* picker = openPicker(row.mode, row.mode == 6002 ? nullptr : ref);
        ASSERT_NE(picker, nullptr);
        const Shown s = shown(picker);
        EXPECT_EQ(s.indices, row.offered);
        // Hints are skipped for the lineup modes; LineupFramesShowTheSalaryAgainstTheCap checks
        // what their frames show.
        if (row.mode >= 5001 && row.mode <= 5999) continue;  // the lineup's frames carry the salary instead
        EXPECT_EQ(s.hints, row.hints);
    }
}

// To learn how many materials a card would find, the picker sets that card as the owner's target,
// asks, and clears it again. A target left behind would make the owner act on a card nobody chose.
TEST_F(PickerTest, EvolutionCountsLeaveTheOwnerWithoutTarget) {
    list = makeList(kPlayers);
    open();
    // One material of model 100 is now reported, so card 0 moves from third place in the plain
    // mode 2000 offer to the front.
    owner->materialModels[100] = 1;  // card 0 finds a material now
    PlayerSelectLayer* picker = openPicker(2000, nullptr);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(owner->target, nullptr);
    EXPECT_GT(owner->targetCalls, 0);
    // A set and its clearing are two calls, so an odd count would mean one of them is missing.
    EXPECT_EQ(owner->targetCalls % 2, 0);  // every target set was cleared again
    const Shown s = shown(picker);
    ASSERT_FALSE(s.hints.empty());
    EXPECT_EQ(s.indices.front(), 0);  // the starter can evolve now and leads
    EXPECT_EQ(s.hints.front(), "可进化");
}

// The slot is split off the mode number: 5003 becomes mode 5000 with slot 3. Slots 1 and 3 are
// named by position in the caption, while 5007 gives the general text for the bench.
TEST_F(PickerTest, LineupSlotCaptions) {
    const struct {
        int mode;
        const char* caption;
    } rows[] = {{5003, "请选择主力小前"}, {5001, "请选择主力控卫"}, {5007, "请选择替补"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        TearDown();
        SetUp();
        list = makeList(kPlayers);
        open();
        PlayerSelectLayer* picker = openPicker(row.mode, nullptr);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->getMode(), 5000);
        auto* caption = dynamic_cast<engine::TextLabel*>(picker->getChildByTag(PlayerSelectLayer::kTagSlotCaption));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->getString(), row.caption);
    }
}

// Follows one choice from opening to closing. The owner has moved out to x = -960 while the picker
// is in view and must be back at 0 once the picker is removed.
TEST_F(PickerTest, ATouchedCardIsHandedBackAndThePickerSlidesAway) {
    list = makeList(kPlayers);
    open();
    PlayerSelectLayer* picker = openPicker(4000, nullptr, false);
    ASSERT_NE(picker, nullptr);
    EXPECT_FLOAT_EQ(owner->getPositionX(), -960);
    engine::Node* content = static_cast<engine::ScrollView*>(picker->getChildByTag(PlayerSelectLayer::kTagScroll))->getContainer();
    // The tag is built from list index 2, which is the second card on display in this mode.
    tapNode(content->getChildByTag(PlayerSelectLayer::kTagCard + 2));
    EXPECT_EQ(owner->chosen, std::vector<int>({2}));
    play("wait 0.5\n");
    EXPECT_EQ(owner->getChildByTag(kTagPicker), nullptr);
    EXPECT_FLOAT_EQ(owner->getPositionX(), 0);
}

// Leaving by the back button removes the picker as a choice does, but the owner must not be
// called.
TEST_F(PickerTest, TheBackButtonClosesWithoutAChoice) {
    list = makeList(kPlayers);
    open();
    PlayerSelectLayer* picker = openPicker(4000, nullptr, false);
    ASSERT_NE(picker, nullptr);
    tapNode(picker->getChildByTag(PlayerSelectLayer::kTagMenu)->getChildByTag(PlayerSelectLayer::kTagBack));
    play("wait 0.6\n");
    EXPECT_TRUE(owner->chosen.empty());
    EXPECT_EQ(owner->getChildByTag(kTagPicker), nullptr);
}

// Mode 4000 shows cards 0, 2, 1 and 7 in that order. "First" means first on display: the tap on
// card 2 is ignored, the one on card 0 goes through.
TEST_F(PickerTest, InTheFirstLessonOnlyTheFirstCardResponds) {
    list = makeList(kPlayers);
    open();
    // The lesson step is set before the picker is opened.
    GameApp::getInstance()->guideStep = 1;
    PlayerSelectLayer* picker = openPicker(4000, nullptr, false);
    ASSERT_NE(picker, nullptr);
    engine::Node* content = static_cast<engine::ScrollView*>(picker->getChildByTag(PlayerSelectLayer::kTagScroll))->getContainer();
    tapNode(content->getChildByTag(PlayerSelectLayer::kTagCard + 2));  // the second card shown
    EXPECT_TRUE(owner->chosen.empty());
    tapNode(content->getChildByTag(PlayerSelectLayer::kTagCard + 0));
    EXPECT_EQ(owner->chosen, std::vector<int>({0}));
}

// Nine cards make three pages of 4 + 4 + 1, hence "1/3", and eight nodes exist at the start.
// Turning affects the page in view: its fronts are hidden and back nodes appear under
// kTagCardBack.
TEST_F(PickerTest, TurningShowsTheBacksOfThePageAndTurnsBackOnAPageChange) {
    std::vector<CardSpec> many(9, CardSpec{100, 2});
    list = makeList(many);
    open();
    PlayerSelectLayer* picker = openPicker(4000, nullptr, false);
    ASSERT_NE(picker, nullptr);
    auto* view = static_cast<engine::ScrollView*>(picker->getChildByTag(PlayerSelectLayer::kTagScroll));
    engine::Node* content = view->getContainer();
    auto* label = dynamic_cast<engine::TextLabel*>(picker->getChildByTag(PlayerSelectLayer::kTagPageLabel));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "1/3");
    EXPECT_EQ(shown(picker).indices.size(), 8u);  // pages 0 and 1 only

    tapNode(picker->getChildByTag(PlayerSelectLayer::kTagMenu)->getChildByTag(PlayerSelectLayer::kTagTurn));
    play("wait 1\n");
    const std::vector<int> built = shown(picker).indices;
    ASSERT_GE(built.size(), 4u);
    // Kept as a copy before the drag, since the nodes that exist change with the page.
    const std::vector<int> firstPage(built.begin(), built.begin() + 4);
    for (int index : firstPage) {
        engine::Node* back = content->getChildByTag(PlayerSelectLayer::kTagCardBack + index);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->isVisible());
        EXPECT_FALSE(content->getChildByTag(PlayerSelectLayer::kTagCard + index)->isVisible());
    }
    // A drag to the next page turns the first one back at once.
    play("down 700 250\nmove 500 250\nmove 300 250\nup 300 250\nwait 1\n");
    EXPECT_EQ(label->getString(), "2/3");
    // The backs are removed and not just hidden, so a lookup by tag must give null.
    for (int index : firstPage) EXPECT_EQ(content->getChildByTag(PlayerSelectLayer::kTagCardBack + index), nullptr);
}

// The index tables hold 1000 cards: a longer list shows its first 1000, and
// what comes back is an index of the owner's list.
TEST_F(PickerTest, AListBeyondAThousandCardsShowsItsFirstThousand) {
    // Card 1002 tells the two possible orders of work apart: if the list were sorted before being
    // cut to 1000, this card would come first and its index 1002 would be handed back.
    std::vector<CardSpec> many(1003, CardSpec{100, 2});
    many[1002] = CardSpec{100, 7};  // the strongest card lies beyond the bound
    list = makeList(many);
    open();
    PlayerSelectLayer* picker = openPicker(4000, nullptr, false);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->offeredIndices().size(), 1000u);
    auto* label = dynamic_cast<engine::TextLabel*>(picker->getChildByTag(PlayerSelectLayer::kTagPageLabel));
    ASSERT_NE(label, nullptr);
    // 1000 cards at four a page make 250 pages.
    EXPECT_EQ(label->getString(), "1/250");
    const Shown s = shown(picker);
    ASSERT_FALSE(s.indices.empty());
    engine::Node* content = static_cast<engine::ScrollView*>(picker->getChildByTag(PlayerSelectLayer::kTagScroll))->getContainer();
    tapNode(content->getChildByTag(PlayerSelectLayer::kTagCard + s.indices.front()));
    ASSERT_EQ(owner->chosen.size(), 1u);
    EXPECT_LT(owner->chosen.front(), 1000);
    // Cards 0 to 999 are all alike, so the highest index among them leads.
    EXPECT_EQ(owner->chosen.front(), 999);  // equal cards: the later one first
}

}  // namespace

namespace {

// A quality-4 skill rises to 19 (one more per three strengthen levels): at
// 16 or 18 it can still be raised with the skill card it needs, at 19 it
// cannot until the card is strengthened.
TEST_F(PickerTest, SkillsOfQualityFourRiseToNineteen) {
    // The limit is 19 + strengthen / 3. At strengthen 3 it is 20, so level 19 shows the hint again
    // and level 20 does not. Below the limit the hint also needs the skill card, which is in stock
    // in every row, so the level alone decides.
    const struct {
        int level;
        int strengthen;
        const char* hint;
    } rows[] = {{16, 0, "可升级"}, {18, 0, "可升级"}, {19, 0, ""}, {19, 3, "可升级"}, {20, 3, ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        TearDown();
        SetUp();
        // Skill 7 has quality 4 and lists four skill cards, all of which are put in stock further
        // down.
        addTable("Skill.plist", {{"7", "<key>quality</key><integer>4</integer><key>tools</key>"
                                       "<string>{9001,9002,9003,9004}</string>"}});
        addTable("QualityProperty.plist",
                 {{"4", "<key>skill_potentiality</key><array><integer>40</integer><integer>40</integer>"
                        "<integer>40</integer><integer>40</integer></array>"}});
        // A single card with a single skill, so the picker shows exactly one hint to compare.
        list = makeList({{101, 4, 1, 0, 0, row.strengthen}});
        list->arrCard[0].iSkNum = 1;
        list->arrCard[0].skId[0] = 7;
        list->arrCard[0].sk[0] = uint8_t(row.level);
        open();
        auto skillCards = std::make_unique<MSG_TOOLINFO_LIST>();
        // One of each card the skill can ask for, so the test need not know which of them a given
        // level uses.
        for (uint32_t id : {9001u, 9002u, 9003u, 9004u}) {
            MSG_TOOLINFO_RESPONSE tool;
            tool.toolId = id;
            tool.toolNum = 1;
            skillCards->arrTool.push_back(tool);
        }
        GameApp::getInstance()->skillList = std::move(skillCards);
        PlayerSelectLayer* picker = openPicker(4000, nullptr, false);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(shown(picker).hints, std::vector<std::string>({row.hint}));
    }
}

}  // namespace

namespace {

// Salaries: 300 for colour 3, 1800 for colour 4; the club's level-1 cap is
// 2000. The starter (300) and the bench card (colour 2, no salary) are
// counted; a colour-4 card would take the lineup past the cap.
TEST_F(PickerTest, LineupFramesShowTheSalaryAgainstTheCap) {
    addTable("PlayerColorProperty.plist", {{"3", "<key>salary</key><integer>300</integer>"},
                                           {"4", "<key>salary</key><integer>1800</integer>"}});
    list = makeList(kPlayers);
    open();
    // The club's level decides the salary cap, so the role is filled in before the picker builds
    // its frames.
    GameApp::getInstance()->roleInfo = std::make_unique<MSG_ROLEINFO_RESPONSE>();
    GameApp::getInstance()->roleInfo->iLevel = 1;
    PlayerSelectLayer* picker = openPicker(5007, nullptr);
    ASSERT_NE(picker, nullptr);
    engine::Node* content = static_cast<engine::ScrollView*>(picker->getChildByTag(PlayerSelectLayer::kTagScroll))->getContainer();
    // The lineup already costs 300. Card 1 would bring it to 300 + 1800 = 2100, above 2000, and is
    // marked red. Cards 3 and 7 bring it to 600 and stay unmarked.
    const struct {
        int index;
        const char* salary;
        bool red;
    } rows[] = {{1, "1800万", true}, {3, "300万", false}, {7, "300万", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        // In the lineup modes the node under kTagHint is a frame with several children, not a
        // plain text label.
        engine::Node* frame = content->getChildByTag(PlayerSelectLayer::kTagHint + row.index);
        ASSERT_NE(frame, nullptr);
        std::vector<std::string> texts;
        // Stays false if the caption is missing, but the comparison of texts below would then
        // fail. The colour is read from the caption "工资", not from the amount beside it.
        bool red = false;
        for (engine::Node* child : frame->getChildren()) {
            auto* label = dynamic_cast<engine::TextLabel*>(child);
            if (!label) continue;
            texts.push_back(label->getString());
            if (label->getString() == "工资") red = label->getColor() == engine::Rgb(255, 0, 0);
        }
        EXPECT_EQ(texts, std::vector<std::string>({"工资", row.salary}));
        EXPECT_EQ(red, row.red);
        auto* view = dynamic_cast<PlayerCardItem*>(content->getChildByTag(PlayerSelectLayer::kTagCard + row.index));
        ASSERT_NE(view, nullptr);
        // For a lineup slot the cards must also be built in the picker item's SELECTMAIN form.
        EXPECT_EQ(view->getType(), PlayerCardItem::PLAYERITEM_MODEL_SELECTMAIN);
    }
}

}  // namespace
