/*
 * Opens the card picker over hand-built card lists and checks which cards a mode offers, how ticks
 * change the totals and what reaches the owner on confirmation. A test fills list, calls open(),
 * puts any presets on the owner and then calls openPicker, which sets the picker's fields before
 * initialising it. Touches are sent as nodes to tap or as scripted text for play(); results are
 * read from labels, the dumped scene text and owner->expCalls. Cards are addressed by their index
 * in list, not by their place on screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CardsFixture.h"
#include "node/Scene.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/CCSortLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/JumpTable.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/PlayerExpLayer.h"

namespace {

using cardstest::CardSpec;
using cardstest::makeCard;
using cardstest::makeList;

const std::vector<CardSpec> kPlayers = {
    {100, 3},                      // 0 free
    {101, 5},                      // 1 free, orange
    {333, 1},                      // 2 experience card
    {100, 3, 1, 1},                // 3 starter
    {100, 5, 1, 0, 1},             // 4 locked
    {3001, 4, 1, 0, 0, 0, 0, 1},   // 5 career player
    {10001, 5},                    // 6 wildcard
    {11010, 4},                    // 7 team-training wildcard of team 10
    {102, 2, 1, 0, 0, 0, 1},       // 8 given to the club dungeon
};

const std::vector<CardSpec> kTrainers = {
    {500, 5, 1, 1},         // 0 active
    {501, 3},               // 1
    {10001, 3},             // 2 wildcard
    {20000, 5},             // 3 experience trainer
    {502, 6, 1, 0, 0, 10},  // 4
};

// Searches depth first below node and returns the first match; node itself is not tested. A null
// node gives null, so the result of dialogOf can be passed in whether or not a dialog is up.
engine::Node* findTag(engine::Node* node, int tag) {
    if (!node) return nullptr;
    for (engine::Node* child : node->getChildren()) {
        if (child->getTag() == tag) return child;
        if (engine::Node* found = findTag(child, tag)) return found;
    }
    return nullptr;
}

// The dialog the picker shows, or none.
engine::Node* dialogOf(engine::Node* picker) {
    // Looks at direct children alone and recognises the dialog by its describe() text. With
    // several dialogs attached, the first child would win.
    for (engine::Node* child : picker->getChildren()) {
        if (std::string(child->describe()) == "CCDialog") return child;
    }
    return nullptr;
}

// Adds the picker's pictures and tables to what CardsTest sets up, plus helpers to open the picker
// and read it. Tests that loop over rows call TearDown() and SetUp() at the top of a row so that
// it starts from a fresh fixture; gtest's own SetUp before the body and TearDown after it keep the
// calls paired.
class MaterialTest : public cardstest::CardsTest {
protected:
    void SetUp() override {
        CardsTest::SetUp();
        addPicture("dialog_bg.png", 600, 400);
        addPicture("alert_bg.png", 500, 60);
        addPicture("sort_btn.png", 120, 50);
        // Trainers 10001 and 20000 of kTrainers get no entry here, yet modes 2 and 8 are expected
        // to list them.
        addTable("Trainer.plist", {{"500", "<key>quality</key><integer>4</integer>"},
                                   {"501", "<key>quality</key><integer>2</integer>"},
                                   {"502", "<key>quality</key><integer>4</integer>"}});
        // Colour 1 tops out at level 30: reaching it takes 2000 experience.
        addTable("Exp.plist", {{"29", "<key>totalexp</key><integer>2000</integer>"}});
        // The purse holds 1000000 gold. The strengthen test expects a total of 21000000, so a
        // total above the purse must still be computed and shown.
        GameApp::getInstance()->roleInfo = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        GameApp::getInstance()->roleInfo->iMoney = 1000000;
    }

    // create() takes no arguments, so the fields are filled by hand, and before initWithInfo.
    // target is null for modes without one; otherwise it usually points into list->arrCard, and
    // replacing or resizing the list would leave that pointer dangling. The half second of play()
    // gives the picker time to come in from x = 960 before a test taps it.
    PlayerExpLayer* openPicker(int mode, const MSG_CARDINFO_RESPONSE* target, int team = 0) {
        PlayerExpLayer* picker = PlayerExpLayer::create();
        picker->mode = mode;
        picker->expDelegate = owner;
        picker->upAnimOwner = owner;
        picker->showTurn = 0;
        picker->teamId = team;
        picker->setPosition(960, 0);
        picker->setTag(kTagPicker);
        // ASSERT_TRUE would not compile here, since it returns void from a function that returns a
        // pointer. A failed init is recorded and the test goes on.
        EXPECT_TRUE(picker->initWithInfo(list.get(), target));
        owner->addChild(picker, 1);
        play("wait 0.5\n");
        return picker;
    }
    // index counts cards in list. A card whose page is not built has no node, so the result can be
    // null.
    engine::Node* cell(PlayerExpLayer* picker, int index) {
        auto* view = static_cast<engine::ScrollView*>(picker->getChildByTag(PlayerExpLayer::kTagScroll));
        return view->getContainer()->getChildByTag(PlayerExpLayer::kTagCard + index);
    }
    // A missing label, or a node of another type under the tag, reads as "(none)", so the
    // comparison fails with a readable message instead of a null dereference.
    std::string value(PlayerExpLayer* picker, int tag) {
        auto* l = dynamic_cast<engine::TextLabel*>(picker->getChildByTag(tag));
        return l ? l->getString() : "(none)";
    }
    // Black stands for a missing label, which therefore counts as "not red"; the text check
    // through value() is what notices the absence.
    engine::Rgb colour(PlayerExpLayer* picker, int tag) {
        auto* l = dynamic_cast<engine::TextLabel*>(picker->getChildByTag(tag));
        return l ? l->getColor() : engine::Rgb::BLACK;
    }
    // Reaches buttons under the kTagMenu node. kTagSelectAll is a direct child of the picker, so
    // tests tap it without this helper.
    void tapButton(PlayerExpLayer* picker, int tag) {
        tapNode(picker->getChildByTag(PlayerExpLayer::kTagMenu)->getChildByTag(tag));
    }
};

// Compares a mode's offer, in display order, with list indices. Two pages of four cards are built
// at opening, so an offer has to stay within eight cards to be seen whole; the longest here has
// seven. Mode 7 shows the ordering: locked card 4 first, then the orange cards 6 and 1, card 7
// with colour 4, cards 3 and 0 with colour 3, and card 2 with colour 1.
TEST_F(MaterialTest, EachModeOffersItsCardsInDisplayOrder) {
    struct Row {
        const char* name;
        int mode;
        bool trainers;
        int target;  // list index of the target, -1 none
        std::vector<int> offered;
    };
    // Mode 9 shows how the conditions combine: wildcard 7 has colour 4 and is not orange, and
    // cards 3 and 4 share the target's model 100 but are in the lineup and locked, which leaves
    // card 6. In mode 11 the target is trainer 0 and no other trainer has model 500, so the offer
    // is empty and the picker must open all the same.
    const Row rows[] = {
        {"0 level-up: free, unlocked, no wildcards, experience cards first", 0, false, 0, {2, 1}},
        {"1 dismantle: quality A or S below red", 1, false, -1, {0, 1}},
        {"6 synthesis: strongest first", 6, false, -1, {1, 0, 2}},
        {"7 lock: lineup and locked cards too, locked first", 7, false, -1, {4, 6, 1, 7, 3, 0, 2}},
        {"9 strengthen: orange wildcards or the target's model", 9, false, 0, {6}},
        {"10 sale: no experience-wildcard models", 10, false, -1, {2, 0, 7, 1}},
        {"13 career sale: as the sale", 13, false, -1, {2, 0, 7, 1}},
        {"14 career lock: as the lock", 14, false, -1, {4, 6, 1, 7, 3, 0, 2}},
        {"2 head coach: the active trainer first, strongest first", 2, true, -1, {0, 4, 3, 2, 1}},
        {"4 trainer level-up: experience trainers first", 4, true, 0, {3, 1, 4}},
        {"5 trainer sale: unused trainers, weakest first", 5, true, -1, {1, 3, 4}},
        {"8 trainer lock: strongest first", 8, true, -1, {4, 3, 0, 2, 1}},
        {"11 trainer strengthen: nothing of the target's model", 11, true, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        list = makeList(row.trainers ? kTrainers : kPlayers, row.trainers);
        open();
        // The target is looked up in the new list, so list has to be assigned first.
        PlayerExpLayer* picker = openPicker(row.mode, row.target >= 0 ? &list->arrCard[size_t(row.target)] : nullptr);
        EXPECT_EQ(shownCards(picker, PlayerExpLayer::kTagScroll, -1).indices, row.offered);
    }
}

TEST_F(MaterialTest, TeamTrainingTakesTheTeamsWildcardOrTheMembersModel) {
    // Cards 3 and 4 have the member's model too, but one is in the lineup and the other locked, so
    // card 0 is the one copy offered. Wildcard 11010 belongs to team 10 and drops out for team 11.
    const struct {
        int team;
        std::vector<int> offered;
    } rows[] = {{10, {0, 7}}, {11, {0}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.team);
        TearDown();
        SetUp();
        list = makeList(kPlayers);
        open();
        // The member is a card of its own and not an entry of list, so card 0 of the same model
        // stays available as material.
        MSG_CARDINFO_RESPONSE member = makeCard(0, CardSpec{100, 3});
        PlayerExpLayer* picker = openPicker(12, &member, row.team);
        EXPECT_EQ(shownCards(picker, PlayerExpLayer::kTagScroll, -1).indices, row.offered);
    }
}

// Colour-3 materials give 3 x 200 + 800 = 1400 experience and cost
// 1 x 200 + 800 = 1000 gold each; the target can take 2000 more.
TEST_F(MaterialTest, LevelUpAcceptsTheCardThatCrossesTheCapAndRefusesTheNext) {
    list = makeList({{100, 1}, {100, 3}, {100, 3}, {100, 3}});
    open();
    PlayerExpLayer* picker = openPicker(0, &list->arrCard[0]);
    EXPECT_EQ(value(picker, PlayerExpLayer::kTagCap), "2000");
    // The refusal depends on the total before the tap. At 1400, still under 2000, the second card
    // is taken and brings 2800, shown in red. With 2800 the cap is already passed, so the third
    // tap leaves points and gold unchanged.
    const struct {
        int index;
        const char* points;
        bool red;
        const char* gold;
    } steps[] = {{1, "1400", false, "1000"}, {2, "2800", true, "2000"}, {3, "2800", true, "2000"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.index);
        tapNode(cell(picker, step.index));
        EXPECT_EQ(value(picker, PlayerExpLayer::kTagPoints), step.points);
        EXPECT_EQ(colour(picker, PlayerExpLayer::kTagPoints) == engine::Rgb(255, 0, 0), step.red);
        EXPECT_EQ(value(picker, PlayerExpLayer::kTagGold), step.gold);
    }
    EXPECT_NE(dump().find("升级所需经验已超上限!"), std::string::npos);
    play("wait 0.5\n");
    // The dialog gets time to appear and is closed with its OK button before a card is tapped
    // again.
    tapNode(findTag(dialogOf(picker), CCDialog::kTagOk));
    play("wait 0.5\n");
    // Deselecting is always allowed.
    tapNode(cell(picker, 2));
    EXPECT_EQ(value(picker, PlayerExpLayer::kTagPoints), "1400");
}

// The surcharge depends on how far the materials carry the target. From +19, one point adds
// nothing, while three points add 20000 + 40000 to the 600000 for the cards. Five red cards bring
// 5 x 4 = 20 points, one below the 21 the target can take, so none of them is refused.
TEST_F(MaterialTest, StrengthenGoldWithTheSurchargeAndItsCap) {
    const struct {
        const char* name;
        int colour;  // of the materials: orange 1 point, red 4
        int count;
        int gold;
    } rows[] = {
        {"+19 with three orange: 3 x 200000 + 20000 + 40000", 5, 3, 660000},
        {"+19 with one orange: no surcharge", 5, 1, 200000},
        {"+19 with five red: capped", 7, 5, 21000000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        // Model 103 goes up to +40 and is written out before open(). The target stands at +19, so
        // 40 - 19 = 21 steps remain, the number expected in the cap label.
        models.push_back({"103", "<key>name</key><string>丁</string><key>quality</key><integer>3</integer>"
                                 "<key>strengthenMax</key><integer>40</integer>"});
        writeModels();
        std::vector<CardSpec> specs = {{103, 5, 1, 0, 0, 19}};
        for (int k = 0; k < row.count; ++k) specs.push_back({103, row.colour});
        list = makeList(specs);
        open();
        PlayerExpLayer* picker = openPicker(9, &list->arrCard[0]);
        EXPECT_EQ(value(picker, PlayerExpLayer::kTagCap), "21");
        // Card 0 is the target, so the materials are cards 1 to row.count.
        for (int k = 1; k <= row.count; ++k) tapNode(cell(picker, k));
        EXPECT_EQ(picker->getGold(), row.gold);
        EXPECT_EQ(value(picker, PlayerExpLayer::kTagGold), std::to_string(row.gold));
    }
}

TEST_F(MaterialTest, DismantleRefusesASeventhCard) {
    list = makeList(std::vector<CardSpec>(7, CardSpec{101, 3}));
    open();
    PlayerExpLayer* picker = openPicker(1, nullptr);
    // Seven cards make two pages; the seventh lies on the second.
    for (int index : shownCards(picker, PlayerExpLayer::kTagScroll, -1).indices) {
        // Cards with x below kPageWidth lie on the first page. Four of the seven are ticked here,
        // which leaves two places for page two.
        if (cell(picker, index)->getPositionX() < PlayerExpLayer::kPageWidth) tapNode(cell(picker, index));
    }
    // Dragging 600 to the left turns the page, and the wait lets the strip come to rest before
    // positions are read.
    play("down 700 250\nmove 400 250\nmove 100 250\nup 100 250\nwait 1\n");
    const std::vector<int> shown = shownCards(picker, PlayerExpLayer::kTagScroll, -1).indices;
    ASSERT_EQ(shown.size(), 7u);
    // Page two holds cards 4-6 of the display order at 830 + 100 + 200 k.
    EXPECT_FLOAT_EQ(cell(picker, shown[4])->getPositionX(), 930);
    tapNode(cell(picker, shown[4]));
    tapNode(cell(picker, shown[5]));
    EXPECT_EQ(value(picker, PlayerExpLayer::kTagGold), "已选择6人");
    tapNode(cell(picker, shown[6]));
    EXPECT_EQ(value(picker, PlayerExpLayer::kTagGold), "已选择6人");
    EXPECT_NE(dump().find("每次最多分解6张卡牌!"), std::string::npos);
    // Giving one card back frees a place: 6 - 1 + 1 = 6, so the card refused a moment ago is taken
    // now. The notice about the limit has no button to press first, unlike the level-up refusal.
    tapNode(cell(picker, shown[5]));
    tapNode(cell(picker, shown[6]));
    EXPECT_EQ(value(picker, PlayerExpLayer::kTagGold), "已选择6人");
}

// In this mode a tick means "locked", and confirming hands back the whole new set rather than the
// changes. Card 4 comes in ticked and is unticked, so the set is empty, and that must still reach
// the owner as one call.
TEST_F(MaterialTest, LockModeOpensWithTheLockedCardsAndReportsTheNewSet) {
    list = makeList(kPlayers);
    open();
    // Preset ticks come from the owner's chosen table, so it is filled before the picker opens.
    owner->iChosenNum = 1;
    owner->arrChosenIndex[0] = 4;
    PlayerExpLayer* picker = openPicker(7, nullptr);
    auto* locked = dynamic_cast<PlayerCardItem*>(cell(picker, 4));
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->isSelected());
    tapNode(cell(picker, 4));  // unlocked again
    tapButton(picker, PlayerExpLayer::kTagConfirm);
    ASSERT_EQ(owner->expCalls.size(), 1u);
    EXPECT_TRUE(owner->expCalls[0].empty());
    EXPECT_EQ(owner->iChosenNum, 0);
    // The picker goes away by itself after a confirmation, but not at once.
    play("wait 0.5\n");
    EXPECT_EQ(owner->getChildByTag(kTagPicker), nullptr);
}

TEST_F(MaterialTest, SaleTotalsAndSelectAll) {
    list = makeList({{100, 3, 5}, {101, 4, 1}, {100, 2, 1, 1}});
    open();
    PlayerExpLayer* picker = openPicker(10, nullptr);
    // Sale price: quality x 400 + level x 20 - 20.
    tapNode(picker->getChildByTag(PlayerExpLayer::kTagSelectAll));
    // Card 0 has colour 3 and level 5: 1200 + 100 - 20 = 1280. Card 1 has colour 4 and level 1:
    // 1600 + 20 - 20 = 1600. The sum is 2880.
    EXPECT_EQ(value(picker, PlayerExpLayer::kTagGold), std::to_string((1200 + 80) + (1600)));
    tapButton(picker, PlayerExpLayer::kTagConfirm);
    ASSERT_EQ(owner->expCalls.size(), 1u);
    EXPECT_EQ(owner->expCalls[0].size(), 2u);  // the lineup card is not offered
}

// Opens mode 12 for team 10 with two cards of the member's model and the team's wildcard on offer.
// member is a field so that the pointer given to the picker outlives openTraining().
class TeamTrainingTest : public MaterialTest {
protected:
    PlayerExpLayer* openTraining() {
        list = makeList({{100, 3}, {100, 4}, {11010, 3}});
        open();
        member = makeCard(0, CardSpec{100, 3});
        // One material at most, and a level limit of 30 that turns up in the refusal text. Both
        // are on the owner before the picker opens.
        owner->iMaxChosen = 1;
        owner->iLevelLimit = 30;
        return openPicker(12, &member, 10);
    }
    MSG_CARDINFO_RESPONSE member;
};

// Team training takes two steps more than the other modes: a confirm dialog comes before the owner
// is called, and the picker then stays until delegateCallBack reports the outcome.
TEST_F(TeamTrainingTest, ChoosingAsksFirstAndStaysOpenUntilTheResult) {
    PlayerExpLayer* picker = openTraining();
    tapButton(picker, PlayerExpLayer::kTagUpgrade);
    EXPECT_NE(dump().find("请选择升级要消耗的球员卡。"), std::string::npos);
    tapNode(cell(picker, 0));
    // iMaxChosen is 1, so this second card is refused with the level-limit text and the count
    // stays at one.
    tapNode(cell(picker, 1));
    EXPECT_NE(dump().find("当前集训强度下只能升级到30级!"), std::string::npos);
    EXPECT_EQ(value(picker, PlayerExpLayer::kTagGold), "已选择1人");
    tapButton(picker, PlayerExpLayer::kTagUpgrade);
    engine::Node* confirm = picker->getChildByTag(PlayerExpLayer::kTagConfirmDialog);
    ASSERT_NE(confirm, nullptr);
    tapNode(findTag(confirm, CCDialog::kTagOk));
    ASSERT_EQ(owner->expCalls.size(), 1u);
    EXPECT_EQ(owner->expCalls[0], std::vector<int>({0}));
    // Half a second is enough for the lock mode's picker to be gone, so one still attached after
    // it is really waiting.
    play("wait 0.5\n");
    ASSERT_EQ(owner->getChildByTag(kTagPicker), picker);  // waits for the owner's report

    // Code 0 means success: it closes the picker and plays the owner's animation once.
    picker->delegateCallBack(0);
    play("wait 0.5\n");
    EXPECT_EQ(owner->getChildByTag(kTagPicker), nullptr);
    EXPECT_EQ(owner->upAnims, 1);
}

// Codes fall into two groups. For 2, 9, 10 and 11 the text is shown and the picker stays, so
// another card can be chosen. For 1, 8 and 12 the text comes in a dialog and carries the code; its
// OK button leads to the home scene.
TEST_F(TeamTrainingTest, ResultCodesShowTheirTexts) {
    const struct {
        int code;
        const char* text;
        bool reloadsHome;
    } rows[] = {
        {2, "您要升级的球员已达等级最大值。", false}, {9, "捐献球会副本的球员不能使用。", false},
        {10, "锁定的球员不能使用。", false},         {11, "阵容中的球员不能使用。", false},
        {1, "1球员卡不符合颜色", true},              {8, "8传入卡数量超出", true},
        {12, "数据验证错误12", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        TearDown();
        SetUp();
        bool homeBuilt = false;
        // The factory refers to this row's homeBuilt, so the scene change has to run before the
        // row ends. It is registered again in the next row with that row's variable.
        JumpTable::setScene(JumpTable::kHomeHub, [&homeBuilt] {
            homeBuilt = true;
            return engine::Scene::create();
        });
        PlayerExpLayer* picker = openTraining();
        picker->delegateCallBack(row.code);
        play("frames 1\n");
        EXPECT_NE(dump().find(row.text), std::string::npos);
        if (row.reloadsHome) {
            play("wait 0.5\n");
            tapNode(findTag(dialogOf(picker), CCDialog::kTagOk));
            // The scene is not expected to exist right after the tap; two frames are run before
            // the flag is read.
            play("frames 2\n");
            EXPECT_TRUE(homeBuilt);
        } else {
            EXPECT_EQ(owner->getChildByTag(kTagPicker), picker);
            EXPECT_EQ(owner->upAnims, 0);
        }
    }
}

}  // namespace

namespace {

// The chosen-index table holds 1000 entries: selecting all of a longer list
// hands back the first 1000 cards' indices, each valid in the owner's list.
TEST_F(MaterialTest, AListBeyondAThousandCardsHandsBackValidIndices) {
    list = makeList(std::vector<CardSpec>(1004, CardSpec{100, 3}));
    open();
    PlayerExpLayer* picker = openPicker(10, nullptr);
    EXPECT_EQ(picker->offeredIndices().size(), 1000u);
    // Ticks the whole offer, including cards on pages that have no nodes yet: 1000 come back
    // although two pages of four are built.
    tapNode(picker->getChildByTag(PlayerExpLayer::kTagSelectAll));
    tapButton(picker, PlayerExpLayer::kTagConfirm);
    ASSERT_EQ(owner->expCalls.size(), 1u);
    ASSERT_EQ(owner->expCalls[0].size(), 1000u);
    // The bound is 1000 and not the list's 1004, so the cut must happen in list order, before any
    // sorting.
    for (int index : owner->expCalls[0]) ASSERT_LT(index, 1000);
}

// A page's cards are made as it comes into view; what was ticked, on a page
// shown or on one never reached, stays ticked and is handed back.
TEST_F(MaterialTest, PagesAreBuiltAsTheyComeIntoViewAndKeepTheirTicks) {
    list = makeList(std::vector<CardSpec>(40, CardSpec{100, 3}));  // ten pages of four
    open();
    owner->iChosenNum = 1;
    // The preset card is never tapped in this test, so its tick can come back only from the
    // picker's own record.
    owner->arrChosenIndex[0] = 39;
    PlayerExpLayer* picker = openPicker(10, nullptr);
    // Expected windows are cut from the picker's own order, so the test does not depend on how
    // equal cards are sorted.
    const std::vector<int> offered = picker->offeredIndices();
    ASSERT_EQ(offered.size(), 40u);
    auto shown = [&] { return shownCards(picker, PlayerExpLayer::kTagScroll, -1).indices; };
    auto window = [&](int firstPage, int pages) {
        const auto from = offered.begin() + PlayerExpLayer::kCardsPerPage * firstPage;
        return std::vector<int>(from, from + PlayerExpLayer::kCardsPerPage * pages);
    };
    // The first page and the next.
    EXPECT_EQ(shown(), window(0, 2));
    tapNode(cell(picker, offered[1]));
    auto* view = static_cast<engine::ScrollView*>(picker->getChildByTag(PlayerExpLayer::kTagScroll));
    // The middle of the first page in world coordinates. It is taken from the view and not its
    // moving content, so it holds for all later swipes.
    const engine::Vec2 at = view->convertToWorldSpace(engine::Vec2(PlayerExpLayer::kPageWidth / 2.0f, 160));
    // A negative distance drags the strip to the left, to the next page. The single frames
    // separate press, move and release, and the last wait lets the page settle.
    auto swipe = [&](float by) {
        play(fmt("down %d %d\nframes 1\nmove %d %d\nframes 1\nup %d %d\nwait 1\n", int(at.x), int(at.y),
                 int(at.x + by), int(at.y), int(at.x + by), int(at.y)));
    };
    for (int page = 0; page < 5; ++page) swipe(-300);
    // Page 5 and those beside it, each card in its own place on the strip.
    ASSERT_EQ(shown(), window(4, 3));
    // The 12 cards of pages 4 to 6. Card 16 opens page 4 at 100 + 830 x 4 = 3420, and card 27
    // closes page 6 at 100 + 600 + 830 x 6 = 5680.
    for (int k = 16; k < 28; ++k) {
        const engine::Node* card = cell(picker, offered[size_t(k)]);
        EXPECT_EQ(card->getPositionX(), float(100 + 200 * (k % 4) + PlayerExpLayer::kPageWidth * (k / 4))) << k;
    }
    for (int page = 0; page < 5; ++page) swipe(300);
    EXPECT_EQ(shown(), window(0, 2));
    // This card's node was gone while page 5 was in view, so the one checked here was made anew
    // and got its tick from the stored selection.
    EXPECT_TRUE(static_cast<PlayerCardItem*>(cell(picker, offered[1]))->isSelected());
    tapButton(picker, PlayerExpLayer::kTagConfirm);
    ASSERT_EQ(owner->expCalls.size(), 1u);
    std::vector<int> handed = owner->expCalls[0];
    // Both sides are sorted because the order of the handed-back indices is not under test.
    std::sort(handed.begin(), handed.end());
    std::vector<int> expected = {offered[1], 39};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(handed, expected);
}

}  // namespace

namespace {

// The sort button opens the chooser; a colour toggle confirmed there narrows
// the list, and the sale's select-all box shows while the filter is on.
TEST_F(MaterialTest, TheChoosersFilterNarrowsTheList) {
    for (const char* p : {"sort_bg2.png", "sort_btn.png", "sort_normal_btn.png", "sort_chose_btn.png",
                          "sort_normal_bg.png", "sort_chose_bg.png", "select_bg.png", "game_sort_chose.png"})
        addPicture(p, 100, 50);
    list = makeList({{100, 3}, {100, 7}, {101, 7}, {101, 5}});
    open();
    PlayerExpLayer* picker = openPicker(10, nullptr);
    EXPECT_FALSE(picker->getChildByTag(PlayerExpLayer::kTagSelectAll)->isVisible());
    tapButton(picker, PlayerExpLayer::kTagSort);
    engine::Node* chooser = nullptr;
    // The chooser is found by its describe() text; the scripted taps below go through its tag
    // instead.
    for (engine::Node* child : picker->getChildren()) {
        if (std::string(child->describe()) == "CCSortLayer") chooser = child;
    }
    ASSERT_NE(chooser, nullptr);
    engine::Node* items = chooser->getChildByTag(CCSortLayer::kTagMenu);
    ASSERT_NE(items, nullptr);
    play("wait 0.5\n");
    // A tap path is a chain of tags from the outside in, ended by the button's own tag. play()
    // returning true is what the test takes as the path having been found.
    const std::string menuPath = "tap 500/9999/" + std::to_string(PlayerExpLayer::kTagSortChooser) + "/" +
                                 std::to_string(CCSortLayer::kTagMenu) + "/";
    EXPECT_TRUE(play(menuPath + std::to_string(CCSortLayer::kTagFirstButton + 9) + "\n"));  // 红
    // The toggle changes at once, but the list is narrowed after the chooser's confirm button, as
    // the next lines check. Cards 1 and 2 are the two of colour 7.
    EXPECT_EQ(static_cast<MyMenuItem*>(items->getChildByTag(CCSortLayer::kTagFirstButton + 9))->iNowStates, 1);
    EXPECT_TRUE(play(menuPath + std::to_string(CCSortLayer::kTagConfirm) + "\n"));
    play("frames 2\n");
    EXPECT_EQ(shownCards(picker, PlayerExpLayer::kTagScroll, -1).indices, std::vector<int>({1, 2}));
    EXPECT_TRUE(picker->getChildByTag(PlayerExpLayer::kTagSelectAll)->isVisible());
}

}  // namespace
