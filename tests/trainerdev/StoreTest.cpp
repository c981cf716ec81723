/*
 * Checks the trainer bank, tab 5: its paged card wall, sort order, colour filter, locking, selling
 * and card detail. The helpers find cards by their index in the trainer list, while
 * `listedIndices` gives the order in which they are displayed, so the two together show what
 * stands where. Locking (21003) and selling (23004) both go through the material picker opened
 * from a bank button. `result` and `newGold` script the replies, and a sale is followed by a new
 * list request (23000).
 */
#include "TrainerDevFixture.h"

#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/toolkit/MyMenuItem.h"

namespace trainerdevtest {
namespace {

using T = TrainerStoreLayer;
constexpr int kWild = 10001;

class TrainerStoreTest : public TrainerDevTest {
public:
    T* bank() const { return tab<T>(); }
    engine::Node* wall() const {
        // Cards are children of the scroll view's container and not of the bank. Null while the
        // bank or its wall isn't there, and `card` passes that null on.
        auto* view = bank() ? dynamic_cast<engine::ScrollView*>(bank()->getChildByTag(T::kTagWall)) : nullptr;
        return view ? view->getContainer() : nullptr;
    }
    // `index` is the place in the trainer list, not the place on the wall; a card the filter hides
    // gives null.
    engine::Node* card(int index) const { return wall() ? wall()->getChildByTag(T::kTagCard + index) : nullptr; }
    std::string buttonText(int tag) const {
        engine::Node* button = bank() ? find<engine::Node>(bank(), {T::kTagMenu, tag}) : nullptr;
        std::string text;
        // Walks the whole button because its label may sit at any depth; with several labels the
        // last one visited wins. An absent button gives an empty text.
        std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
            if (auto* l = dynamic_cast<engine::TextLabel*>(n)) text = l->getString();
            for (engine::Node* c : n->getChildren()) walk(c);
        };
        if (button) walk(button);
        return text;
    }
    // Toggles the filter chooser's toggles and confirms.
    void filter(std::initializer_list<int> toggles) {
        press(T::kTagMenu, T::kTagSort);
        engine::Node* chooser = bank()->getChildByTag(T::kTagSortChooser);
        ASSERT_NE(chooser, nullptr);
        // These are toggles, and the chooser remembers them: sending the same number a second time
        // switches the filter off again.
        for (int t : toggles) tapNode(find<engine::Node>(chooser, {CCSortLayer::kTagMenu, CCSortLayer::kTagFirstButton + t}));
        tapNode(find<engine::Node>(chooser, {CCSortLayer::kTagMenu, CCSortLayer::kTagConfirm}));
        settle();
    }
    // Confirms the open material picker after ticking (or unticking) cards.
    void pickInBank(int button, const std::vector<int>& toggles) {
        // For locking, the picker opens with the locked cards already ticked, so a toggle unlocks
        // a locked card and locks an unlocked one.
        press(T::kTagMenu, button);
        chooseMaterials(toggles);
    }
};

TEST_F(TrainerStoreTest, FourteenCardsAPageOnTwoRows) {
    // 14 is exactly one full page and shows no page text; 15 is the first count that needs a
    // second page.
    for (int n : {14, 15}) {
        SCOPED_TRACE(n);
        coaches = std::vector<Coach>(size_t(n), Coach{501, 2});
        openTab(5);
        EXPECT_EQ(label(T::kTagCount), std::to_string(n));
        EXPECT_EQ(label(T::kTagPageText), n == 14 ? "(none)" : "1/2");
        const std::vector<int> listed = bank()->listedIndices();
        ASSERT_EQ(int(listed.size()), n);
        // Equal cards keep their list order from the end.
        const engine::Vec2 seventh = card(listed[6])->getPosition(), eighth = card(listed[7])->getPosition();
        // Seven cards stand in a row, 115 apart from 55, so the seventh is at x 745 and the eighth
        // begins the lower row.
        EXPECT_EQ(seventh, engine::Vec2(6 * 115 + 55, 260));
        EXPECT_EQ(eighth, engine::Vec2(55, 90));
        // The second page starts 800 to the right, again at the top left place.
        if (n == 15) EXPECT_EQ(card(listed[14])->getPosition(), engine::Vec2(800 + 55, 260));
    }
}

TEST_F(TrainerStoreTest, TheHeadCoachFirstThenAssistantsThenByColourLevelAndModelWildcardsLast) {
    // Each neighbour in the expected order tests one rule: the green head coach 1 beats the orange
    // assistant 0, colour 4 (5) beats 3, level 6 (6) beats 5, and model 502 (3) beats 501 (2). The
    // wildcard 4 ties with those two on colour and level and has the highest model number, yet
    // comes last.
    coaches = {Coach{501, 5, 1, 0, 2}, Coach{501, 2, 1, 0, 1}, Coach{501, 3, 5}, Coach{502, 3, 5},
               Coach{kWild, 3, 5},    Coach{501, 4},          Coach{502, 3, 6}};
    openTab(5);
    EXPECT_EQ(bank()->listedIndices(), (std::vector<int>{1, 0, 5, 6, 3, 2, 4}));
    // Badges: the head coach's and the assistant's.
    EXPECT_EQ(card(1)->getChildren().size(), card(2)->getChildren().size() + 1);
}

TEST_F(TrainerStoreTest, ARedOnlyFilterAndBack) {
    coaches = {Coach{501, 7}, Coach{501, 2}, Coach{502, 7}, Coach{501, 4}};
    openTab(5);
    ASSERT_EQ(buttonText(T::kTagSort), "排序:默认");
    filter({9});  // the last colour toggle: red
    EXPECT_EQ(buttonText(T::kTagSort), "排序");
    // Both cards are red and equal in level, so the higher model comes first; the count label
    // shows the cards listed, not the four owned.
    EXPECT_EQ(bank()->listedIndices(), (std::vector<int>{2, 0}));
    EXPECT_EQ(label(T::kTagCount), "2");
    filter({9});
    EXPECT_EQ(buttonText(T::kTagSort), "排序:默认");
    EXPECT_EQ(bank()->listedIndices().size(), 4u);
}

TEST_F(TrainerStoreTest, LockingSendsOnlyAChangedSet) {
    coaches = {Coach{501, 2}, Coach{501, 2, 1, 0, 0, 1}, Coach{501, 2, 1, 0, 0, 1}};
    openTab(5);
    pickInBank(T::kTagLock, {});
    // Confirming without a change leaves the set as it was, so no request may go out.
    EXPECT_EQ(bank()->lockedBefore(), (std::vector<int>{1, 2}));
    EXPECT_EQ(count(21003), 0u);

    pickInBank(T::kTagLock, {2});  // unticks card 2
    ASSERT_EQ(count(21003), 1u);
    // The count takes two bytes, high byte first. The payload is the full set that remains locked,
    // here card 1, and not the card that was unticked.
    Bytes want = {0, 1};
    const Bytes id = u32s({kFirstId + 1});
    want.insert(want.end(), id.begin(), id.end());
    EXPECT_EQ(payloadOf(sent(21003).back()), want);
    EXPECT_TRUE(showsText("锁定成功"));
    // This pointer is used until the end of the test, so it depends on locking changing the list
    // in place; a reload would leave it dangling.
    const MSG_TRAINER_LIST* list = GameApp::getInstance()->trainerList.get();
    EXPECT_EQ(list->arrCard[1].bLock, 1);
    EXPECT_EQ(list->arrCard[2].bLock, 0);
    EXPECT_NE(card(1)->getChildByTag(T::kTagLockMark), nullptr);
    EXPECT_EQ(card(2)->getChildByTag(T::kTagLockMark), nullptr);

    // A refusal changes no lock.
    result[21003] = 1;
    pickInBank(T::kTagLock, {0});
    EXPECT_TRUE(showsText("验证失败,没有此球员卡"));
    EXPECT_EQ(list->arrCard[0].bLock, 0);
    EXPECT_EQ(card(0)->getChildByTag(T::kTagLockMark), nullptr);
}

// A sale asks even for a plain card. Level 30 is still plain and 31 is not, and the level 40 blue
// gets the colour text, so colour is checked before level.
TEST_F(TrainerStoreTest, SellingAsksTakesTheRepliedGoldAndReloads) {
    struct Row {
        const char* name;
        Coach coach;
        std::string text;
    };
    const Row rows[] = {
        {"a plain card", Coach{501, 1, 30}, "确定要售出这些球员"},
        {"a level-31 green", Coach{501, 2, 31}, "将有超过三十级的教练卡被出售,是否继续?"},
        {"a blue", Coach{501, 3, 40}, "将有蓝色以上的教练卡被出售,是否继续?"},
        {"grade A", Coach{503, 1}, "将有档次A以上的教练卡被出售,是否继续?"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        coaches = {Coach{501, 1, 1, 0, 1}, row.coach};
        // A figure no local sum would give, so the balance can only come from the reply.
        newGold = 5555;
        const size_t sales = count(23004), lists = count(23000);
        openTab(5);
        pickInBank(T::kTagSell, {1});
        EXPECT_TRUE(showsText(row.text));
        tapDialogOk();
        settleTab();
        ASSERT_EQ(count(23004), sales + 1);
        EXPECT_EQ(payloadOf(sent(23004).back()), u32s({kFirstId + 1}));
        EXPECT_EQ(GameApp::getInstance()->getMoney(), 5555);
        EXPECT_EQ(count(23000), lists + 2);  // the hub's, then the bank's reload
        EXPECT_NE(GameApp::getInstance()->trainerList, nullptr);
    }
}

// Code 1 has its own text and code 3 falls back to the numbered one, but both must drop all three
// card lists.
TEST_F(TrainerStoreTest, ASellRefusalDropsTheTrainerListToo) {
    for (int code : {1, 3}) {
        SCOPED_TRACE(code);
        GameApp* app = GameApp::getInstance();
        // The lists are filled first, as finding them null later would otherwise prove nothing.
        app->allCardList = std::make_unique<MSG_CARDINFO_LIST>();
        app->lineList = std::make_unique<MSG_CARDINFO_LIST>();
        result[23004] = code;
        coaches = {Coach{501}, Coach{501}};
        openTab(5);
        pickInBank(T::kTagSell, {1});
        // This confirms the sale; the second OK below closes the refusal and leads to the hub.
        tapDialogOk();
        settleTab();
        EXPECT_TRUE(showsText(code == 1 ? "验证失败:没有此球员卡" : "数据验证错误3"));
        tapDialogOk();
        settle();
        EXPECT_TRUE(onHub());
        EXPECT_EQ(app->trainerList, nullptr);
        EXPECT_EQ(app->allCardList, nullptr);
        EXPECT_EQ(app->lineList, nullptr);
    }
}

TEST_F(TrainerStoreTest, ATapOpensTheDetailAndADragOnlyScrolls) {
    coaches = std::vector<Coach>(15, Coach{501, 2});
    openTab(5);
    engine::Node* first = card(bank()->listedIndices()[0]);
    const engine::Vec2 at = first->convertToWorldSpace(engine::Vec2(first->getContentSize().width / 2, first->getContentSize().height / 2));
    // A move of 25 counts as a drag and one of 10 still as a tap. The drag comes first because the
    // detail layer, once open, would hide a wrong result.
    touch(at, at + engine::Vec2(25, 0));
    settle();
    EXPECT_EQ(childOf<PlayerCardDetailListLayerNew>(bank()), nullptr);
    touch(at, at + engine::Vec2(10, 0));
    settle();
    EXPECT_NE(childOf<PlayerCardDetailListLayerNew>(bank()), nullptr);
}

}  // namespace
}  // namespace trainerdevtest
