/*
 * Drives the recipes panel of the synthesis screen through taps and drags, and checks what it
 * shows and what it hands back. A test sets the owned cards and the day's recipes in the fixture,
 * opens the panel with openRecipes and then finds nodes by tag inside the scroll view's container.
 * The data must be set before the panel opens, because opening it is what requests them. Later
 * tests follow the chosen cards back to the synthesis tab and count the requests sent.
 */
#include "SynthesisFixture.h"

#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "widgets/ScrollView.h"

namespace synthesistest {
namespace {

const engine::Rgb kWhite{255, 255, 255};
const engine::Rgb kOrange{255, 126, 0};
const engine::Rgb kPurple{194, 39, 255};

class RecipesTest : public SynthesisTest {
public:
    // A failed ASSERT leaves just this helper, not the calling test, so the tests check their
    // nodes again.
    void openRecipes() {
        openSynthesis();
        press(PlayerSyntLayer::kTagRecipes);
        settle();
        settleTab();
        ASSERT_NE(recipes(), nullptr);
    }
    // Null when the panel or its scroll view is missing; pageMenu and labelIn pass that null on
    // instead of crashing.
    engine::Node* container() const {
        auto* view = recipes() ? dynamic_cast<engine::ScrollView*>(recipes()->getChildByTag(PlayerRecipesLayer::kTagScroll)) : nullptr;
        return view ? view->getContainer() : nullptr;
    }
    // A page holds two recipes, so callers pass recipe / 2.
    engine::Node* pageMenu(int page) const {
        return container() ? container()->getChildByTag(PlayerRecipesLayer::kTagPageMenu + page) : nullptr;
    }
    engine::TextLabel* labelIn(int tag) const {
        return container() ? dynamic_cast<engine::TextLabel*>(container()->getChildByTag(tag)) : nullptr;
    }
    // Settles the scene after the tap, so the caller sees its outcome at once.
    void pressIn(engine::Node* menu, int tag) {
        ASSERT_NE(menu, nullptr);
        engine::Node* b = menu->getChildByTag(tag);
        ASSERT_NE(b, nullptr) << tag;
        tapNode(b);
        settle();
        settleTab();
    }
};

const std::vector<int> kOrangeFour = {301, 302, 303, 304};

TEST_F(RecipesTest, WhatEachRecipePlayerShows) {
    // One case: the cards owned, the day's recipes, the recipe and player to look at, and what
    // should be shown there. found is the index in cards of the card that would be used, or -1.
    struct Row {
        const char* name;
        std::vector<Owned> cards;
        std::vector<Recipe> day;
        int recipe, player;
        std::string status;  // "" for no labels
        engine::Rgb statusColour;
        std::string colour;
        engine::Rgb colourColour;
        int found;
        bool button;
    };
    // In the second case index 0 is an unrelated card and 1 and 2 are equal, so 1 shows that the
    // first match wins. The third skips the purple card at 0. The fourth leaves two recipes empty
    // to reach recipe 2. The last owns all its players but has just three, so there is no button.
    const Row rows[] = {
        {"only purple and in the line-up", {{301, 4, 1}}, {{kOrangeFour, 110}}, 0, 0, "阵容中:", kWhite, "紫色", kPurple, -1,
         false},
        {"two free orange cards: the first is handed over",
         {{101, 1}, {301, 5}, {301, 5}, {302, 5}, {303, 5}, {304, 5}},
         {{kOrangeFour, 110}}, 0, 0, "已有:", kOrange, "橙色", kOrange, 1, true},
        {"a free orange after a purple", {{301, 4}, {301, 5}}, {{kOrangeFour, 110}}, 0, 0, "已有:", kOrange, "橙色", kOrange,
         1, false},
        {"a blue recipe's player owned only in orange", {{302, 5}}, {{}, {}, {{302, 303}, 110}}, 2, 0, "", kWhite, "", kWhite,
         -1, false},
        {"a recipe of three players, all owned", {{301, 5}, {302, 5}, {303, 5}}, {{{301, 302, 303}, 110}}, 0, 2, "已有:",
         kOrange, "橙色", kOrange, 2, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        owned = row.cards;
        day = row.day;
        // A cached card list would hide the new row's cards; without it the next opening asks for
        // them.
        GameApp::getInstance()->cleanCardList();
        openRecipes();
        // Tags run in tens per page and fives per recipe: recipe 2, player 0 is slot 10, and
        // recipe 0, player 2 is slot 2.
        const int slot = 10 * (row.recipe / 2) + 5 * (row.recipe % 2) + row.player;
        engine::TextLabel* status = labelIn(PlayerRecipesLayer::kTagStatus + slot);
        engine::TextLabel* colour = labelIn(PlayerRecipesLayer::kTagColourName + slot);
        if (row.status.empty()) {
            EXPECT_EQ(status, nullptr);
            EXPECT_EQ(colour, nullptr);
        } else {
            ASSERT_NE(status, nullptr);
            ASSERT_NE(colour, nullptr);
            EXPECT_EQ(status->getString(), row.status);
            EXPECT_EQ(status->getColor(), row.statusColour);
            EXPECT_EQ(colour->getString(), row.colour);
            EXPECT_EQ(colour->getColor(), row.colourColour);
        }
        EXPECT_EQ(recipes()->found(row.recipe, row.player), row.found);
        engine::Node* menu = pageMenu(row.recipe / 2);
        ASSERT_NE(menu, nullptr);
        // The button's tag counts recipes, not slots.
        EXPECT_EQ(menu->getChildByTag(PlayerRecipesLayer::kTagRowButton + row.recipe) != nullptr, row.button);
        // The recipe card shows on its frame whether owned or not.
        EXPECT_NE(menu->getChildByTag(PlayerRecipesLayer::kTagCard + slot), nullptr);
    }
}

TEST_F(RecipesTest, ARecipeOfThreeLeavesTwoFramesEmpty) {
    owned = {{301, 5}, {302, 5}, {303, 5}};
    day = {{{301, 302, 303}, 110}};
    openRecipes();
    engine::Node* menu = pageMenu(0);
    ASSERT_NE(menu, nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_NE(menu->getChildByTag(PlayerRecipesLayer::kTagCard + i), nullptr) << i;
    // Slots 0 to 2 hold the players; 3 and 4 are the two left over.
    EXPECT_EQ(menu->getChildByTag(PlayerRecipesLayer::kTagCard + 3), nullptr);
    EXPECT_EQ(menu->getChildByTag(PlayerRecipesLayer::kTagCard + 4), nullptr);
    EXPECT_EQ(menu->getChildByTag(PlayerRecipesLayer::kTagRowButton), nullptr);
    // The result: the orange recipe's carries tag 1.
    PlayerCardItem* result = nullptr;
    int cards = 0;
    for (engine::Node* child : menu->getChildren()) {
        auto* item = dynamic_cast<engine::SpriteMenuItem*>(child);
        // A card is the normal image of a menu item, so children of other kinds are skipped.
        auto* face = item ? dynamic_cast<PlayerCardItem*>(item->getNormalImage()) : nullptr;
        if (!face) continue;
        ++cards;
        if (face->getCard().modelId == 110) result = face;
    }
    EXPECT_EQ(cards, 4 + 1);  // three players, recipe 0's result and recipe 1's result
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getCard().color, 5);
    EXPECT_EQ(result->getCard().tag, 1);
    EXPECT_EQ(result->getCard().tagId[0], 1);
    EXPECT_EQ(result->getCard().iLevel, 1);
    EXPECT_EQ(result->getCard().iBuffAdd, 0);
}

TEST_F(RecipesTest, OnlyTheShownPageReacts) {
    // The empty second recipe pushes the third to page 1, so both pages have something to press.
    day = {{kOrangeFour, 110}, {}, {{301}, 111}};
    openRecipes();
    auto* first = dynamic_cast<engine::Menu*>(pageMenu(0));
    auto* second = dynamic_cast<engine::Menu*>(pageMenu(1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->isEnabled());
    EXPECT_FALSE(second->isEnabled());
    engine::Node* view = recipes()->getChildByTag(PlayerRecipesLayer::kTagScroll);
    // The drag runs 400 to the left inside the view, which turns to the next page.
    const engine::Vec2 from = view->convertToWorldSpace(engine::Vec2(600, 190));
    touch(from, from - engine::Vec2(400, 0));
    settle();
    settle();
    EXPECT_EQ(recipes()->iCurPage, 1);
    EXPECT_FALSE(first->isEnabled());
    EXPECT_TRUE(second->isEnabled());
    // A card of page 1 opens its detail view.
    pressIn(second, PlayerRecipesLayer::kTagCard + 10);
    PlayerCardDetailListLayerNew* detail = childOf<PlayerCardDetailListLayerNew>(recipes());
    ASSERT_NE(detail, nullptr);
}

TEST_F(RecipesTest, TheRowButtonFillsFourSlotsAndLeavesTheFifth) {
    // Card 101 sits at index 0 and belongs to no recipe, so the chosen indexes must be 1 to 4. It
    // also leaves a card for the fifth slot.
    owned = {{101, 1}, {301, 5}, {302, 5}, {303, 5}, {304, 5}};
    day = {{kOrangeFour, 110}};
    openRecipes();
    pressIn(pageMenu(0), PlayerRecipesLayer::kTagRowButton);
    settle();
    // The button closes the panel and returns to the synthesis tab with the cards placed.
    EXPECT_EQ(recipes(), nullptr);
    EXPECT_FALSE(synt()->recipesOpen());
    EXPECT_EQ(synt()->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(synt()->iChosenNum, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(synt()->arrChosenIndex[i], i + 1);
        engine::Node* face = synt()->getChildByTag(PlayerSyntLayer::kTagFirstFace + i);
        ASSERT_NE(face, nullptr);
        // The slot buttons count downwards: face 0 lies on 2006 and face 3 on 2003.
        EXPECT_EQ(face->getPosition(), button(2006 - i)->getPosition());
    }
    EXPECT_EQ(synt()->getChildByTag(PlayerSyntLayer::kTagFirstFace + 4), nullptr);
    // The picker starts from the four: one more tap makes five.
    press(PlayerSyntLayer::kTagFirstSlot);
    auto* picker = dynamic_cast<PlayerExpLayer*>(synt()->getChildByTag(PlayerSyntLayer::kTagPanel));
    ASSERT_NE(picker, nullptr);
    settle();
    tapCell(picker, 0);
    tapNode(picker->getChildByTag(PlayerExpLayer::kTagMenu)->getChildByTag(PlayerExpLayer::kTagConfirm));
    settle();
    settleTab();
    EXPECT_EQ(synt()->placedCount(), 5);
    EXPECT_NE(synt()->getChildByTag(PlayerSyntLayer::kTagFirstFace + 4), nullptr);
}

TEST_F(RecipesTest, TheCardListWhileTheRecipesAreOpenIsTheirs) {
    // Without a cached list the opening has to request it, which the first count below relies on.
    GameApp::getInstance()->cleanCardList();
    openRecipes();
    // 20000 asks for the card list and 20007 for the recipes. After reopening, the first count
    // stays at 1 and the second rises to 2.
    EXPECT_EQ(count(20000), 1u);
    EXPECT_EQ(count(20007), 1u);
    EXPECT_NE(GameApp::getInstance()->allCardList, nullptr);
    // The tab did not open its picker over the recipes.
    EXPECT_NE(recipes(), nullptr);
    // With the list cached the next opening asks for the recipes only.
    pressIn(recipes()->getChildByTag(PlayerRecipesLayer::kTagMenu), PlayerRecipesLayer::kTagBack);
    settle();
    EXPECT_EQ(recipes(), nullptr);
    press(PlayerSyntLayer::kTagRecipes);
    settle();
    settleTab();
    EXPECT_EQ(count(20000), 1u);
    EXPECT_EQ(count(20007), 2u);
}

TEST_F(RecipesTest, AShortRecipeReplyShowsThePagesWithoutRecipes) {
    shortRecipes = true;
    // The cards and the recipe would fill a row in a full reply, so the empty pages come from the
    // short one.
    owned = {{301, 5}, {302, 5}, {303, 5}, {304, 5}};
    day = {{kOrangeFour, 110}};
    openRecipes();
    for (int p = 0; p < 2; ++p) {
        ASSERT_NE(pageMenu(p), nullptr);
        EXPECT_TRUE(pageMenu(p)->getChildren().empty()) << p;
    }
    // The frames are still drawn, with a question mark in place of a player.
    engine::Node* frame = container()->getChildByTag(PlayerRecipesLayer::kTagPlayerFrame);
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->getChildByTag(PlayerRecipesLayer::kTagQuestion), nullptr);
}

}  // namespace
}  // namespace synthesistest
