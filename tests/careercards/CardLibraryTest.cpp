// The career card library: its order and pages, the sale (55037) with its
// warnings and results, and the lock (55038) that sends the whole new set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CareerCardsFixture.h"
#include "career/CareerCardBagLayer.h"
#include "career/CareerCardBagTabLayer.h"
#include "public/cards/PlayerExpLayer.h"
#include "public/toolkit/CCSortLayer.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/LoadingLayer.h"

namespace {

using namespace careercardstest;
using moretest::payloadOf;

// Drives the library screen by touches and reads its state back from tagged nodes. The helpers
// look their nodes up afresh on each call, so they keep working after the screen rebuilds its
// cells. openLibrary has to run first, since view, press and label use library() without a null
// check.
class CardLibraryTest : public CareerCardsTest {
public:
    void SetUp() override {
        CareerCardsTest::SetUp();
        for (const char* p : {"sort_bg2.png", "sort_btn.png", "sort_normal_btn.png", "sort_chose_btn.png", "sort_normal_bg.png",
                              "sort_chose_bg.png", "select_bg.png", "game_sort_chose.png", "mid_card_lock.png"})
            addPicture(p, 100, 50);
    }
    // Waiting for the replies covers the case without a cached list, where opening the screen
    // itself sends a request.
    void openLibrary() {
        open([] { return CareerCardBagTabLayer::scene(); });
        settleReplies();
    }
    CareerCardBagLayer* library() const {
        return findInScene<CareerCardBagLayer>({CareerCardBagTabLayer::kTagLayer, CareerCardBagTabLayer::kTagContent});
    }
    engine::ScrollView* view() const {
        return dynamic_cast<engine::ScrollView*>(library()->getChildByTag(CareerCardBagLayer::kTagScroll));
    }
    // The index is the card's place in the cached list, not its place on screen: in the order test
    // cell(1) stands first in the upper row.
    engine::Node* cell(int index) const { return view()->getContainer()->getChildByTag(CareerCardBagLayer::kTagCell + index); }
    void press(int tag) { tapNode(library()->getChildByTag(CareerCardBagLayer::kTagMenu)->getChildByTag(tag)); }
    std::string label(int tag) const {
        auto* l = dynamic_cast<engine::TextLabel*>(library()->getChildByTag(tag));
        // A missing label gives "(none)", so a test can also expect that a label is absent.
        return l ? l->getString() : "(none)";
    }
    PlayerExpLayer* picker() const { return find<PlayerExpLayer>(library(), {CareerCardBagLayer::kTagPicker}); }
    // Toggles cards (list indices) in the open picker and confirms it.
    void choose(const std::vector<int>& indices) {
        // Tapping toggles, so a card that comes preselected is taken out by naming it, and an
        // empty list confirms the selection as it stands.
        PlayerExpLayer* p = picker();
        ASSERT_NE(p, nullptr);
        settle();
        auto* pager = static_cast<engine::ScrollView*>(p->getChildByTag(PlayerExpLayer::kTagScroll));
        for (int i : indices) {
            engine::Node* c = pager->getContainer()->getChildByTag(PlayerExpLayer::kTagCard + i);
            ASSERT_NE(c, nullptr) << i;
            tapNode(c);
        }
        tapNode(p->getChildByTag(PlayerExpLayer::kTagMenu)->getChildByTag(PlayerExpLayer::kTagConfirm));
        settle();
    }
    // Presses a button of the newest dialog over the library.
    void answerDialog(int button) {
        CCDialog* dialog = nullptr;
        for (engine::Node* child : library()->getChildren()) {
            // Each match overwrites the one before, which leaves the last dialog in child order.
            if (auto* d = dynamic_cast<CCDialog*>(child)) dialog = d;
        }
        ASSERT_NE(dialog, nullptr) << dump();
        tapNode(dialog->getChildByTag(CCDialog::kTagBackground)->getChildByTag(CCDialog::kTagMenu)->getChildByTag(button));
        frames(3);
    }
};

TEST_F(CardLibraryTest, LineupCardsComeFirstThenThePlayerThenColourPowerAndModel) {
    // Cached before opening, so the screen has no reason to ask the server and nothing may be
    // sent.
    cache({
        card(1, 201, 3, 5),          // free, blue
        card(2, 3002, 2, 5, 2),      // the career player in his slot
        card(3, 202, 3, 5, 1),       // in the lineup
        card(4, 201, 5, 5),          // free, orange
        card(5, 202, 3, 5),          // free, blue, a stronger model
        card(6, 201, 3, 9),          // free, blue, higher level: stronger
        card(7, 201, 3, 5),          // the same as card 1
    });
    openLibrary();
    ASSERT_NE(library(), nullptr) << dump();
    EXPECT_TRUE(sent().empty());
    // Within the lineup the career player's card first; the equal pair 1 / 7
    // shows the later one first (the sort is read from its end).
    EXPECT_EQ(library()->visibleIndices(), (std::vector<int>{1, 2, 3, 5, 4, 6, 0}));
    EXPECT_EQ(label(CareerCardBagLayer::kTagCount), "7/" + std::to_string(GameUtil::getCardMaxNumByVip(0)));
    EXPECT_EQ(label(CareerCardBagLayer::kTagPageLabel), "(none)");
    // Cells of the upper row, seven to a row.
    EXPECT_EQ(cell(1)->getPositionX(), 55);
    EXPECT_EQ(cell(1)->getPositionY(), 260);
}

TEST_F(CardLibraryTest, OnlyFourPagesOfCellsLiveAndTheFilterCountsWhatItShows) {
    std::vector<MSG_CARDINFO_RESPONSE> cards;
    // 1001 cards: more than the picker's table holds, all one kind but the
    // last, which is red.
    for (int i = 0; i < 1000; ++i) cards.push_back(card(uint32_t(i + 1), 201, 3, 5));
    cards.push_back(card(2000, 201, 7, 5));
    cache(cards);
    openLibrary();
    // A page holds two rows of seven: 1001 / 14 rounds up to 72 pages, the last with 7 cards.
    EXPECT_EQ(label(CareerCardBagLayer::kTagPageLabel), "1/72");
    auto alive = [this] {
        int n = 0;
        // Each comparison adds 0 or 1. The count is right only while other children of the
        // container have tags below kTagCell.
        for (engine::Node* child : view()->getContainer()->getChildren()) n += child->getTag() >= CareerCardBagLayer::kTagCell;
        return n;
    };
    // Page 0: places 0-27.
    EXPECT_EQ(alive(), 28);
    // Each drag moves one page on, so two lead from page 1 to page 3 on the label, which is page 2
    // counted from 0.
    drag(view(), -400);
    drag(view(), -400);
    EXPECT_EQ(label(CareerCardBagLayer::kTagPageLabel), "3/72");
    // Page 2: places 1-55.
    EXPECT_EQ(alive(), 55);

    // The filter: red cards only.
    press(CareerCardBagLayer::kTagSort);
    settle();
    // The tag path from the scene down to the chooser's menu; the button's own tag is appended for
    // each tap.
    const std::string menu = "tap " + std::to_string(CareerCardBagTabLayer::kTagLayer) + "/" +
                             std::to_string(CareerCardBagTabLayer::kTagContent) + "/" +
                             std::to_string(CareerCardBagLayer::kTagSortChooser) + "/" + std::to_string(CCSortLayer::kTagMenu) + "/";
    ASSERT_TRUE(play(menu + std::to_string(CCSortLayer::kTagFirstButton + 9) + "\n"));
    // The chosen filter is confirmed with a second tap before the list is checked.
    ASSERT_TRUE(play(menu + std::to_string(CCSortLayer::kTagConfirm) + "\n"));
    frames(2);
    // The filtered list still names cards by their index in the full list, so the last of the 1001
    // cards is 1000, not 0.
    EXPECT_EQ(library()->visibleIndices(), std::vector<int>{1000});
    EXPECT_EQ(label(CareerCardBagLayer::kTagCount), "1/" + std::to_string(GameUtil::getCardMaxNumByVip(0)));
    EXPECT_EQ(label(CareerCardBagLayer::kTagPageLabel), "(none)");
}

TEST(CardLibraryRules, TheSaleWarnsOfTheFirstValuableKindItFinds) {
    const MSG_CARDINFO_RESPONSE blue = card(1, 201, 3, 5), high = card(2, 201, 2, 35), plain = card(3, 201, 1, 5);
    struct Row {
        std::vector<const MSG_CARDINFO_RESPONSE*> chosen;
        const char* text;
    };
    // In the first row the level 35 card comes first in the choice, yet the colour warning wins.
    // The second row shows that colour 2 does not count as valuable by colour, so its level
    // decides.
    const Row rows[] = {
        {{&high, &blue}, "将有蓝色以上的球星卡被出售,是否继续?"},
        {{&plain, &high}, "将有超过三十级的球星卡被出售,是否继续?"},
        {{&plain}, "确定要售出这些球员"},
    };
    for (const Row& row : rows) EXPECT_EQ(CareerCardBagLayer::saleWarning(row.chosen), row.text);
}

TEST_F(CardLibraryTest, ASaleSendsTheChosenIdsAndFetchesTheListAgain) {
    cache({card(11, 201, 1, 5), card(12, 202, 1, 5), card(13, 203, 1, 5)});
    // Both answers are set before the screen opens, because the second request follows the sale's
    // reply without another tap. The sale reply holds the result 0, the money and an empty text.
    answerWith(55037, FrameBuilder(55037).u8(0).u32(4321).text16("").frame());
    answerWith(55036, listFrame({card(12, 202, 1, 5)}));
    openLibrary();
    press(CareerCardBagLayer::kTagSell);
    // Nothing chosen: no question, nothing sent.
    choose({});
    EXPECT_TRUE(dialogTexts().empty());
    press(CareerCardBagLayer::kTagSell);
    choose({0, 2});
    EXPECT_EQ(dialogTexts(), std::vector<std::string>{"确定要售出这些球员"});
    answerDialog(CCDialog::kTagOk);
    settleReplies();
    // The list request must come after the sale, otherwise it would bring back the cards just
    // sold. The assertion also guards the access to sent()[0].
    ASSERT_EQ(sentIds(), (std::vector<unsigned>{55037, 55036}));
    // The ids alone, no count, in the order the picker hands them over (its own).
    EXPECT_EQ(payloadOf(sent()[0]), (Bytes{0, 0, 0, 13, 0, 0, 0, 11}));
    // The reply carries the new total, not a gain: the fixture starts with 1000, and adding would
    // give 5321.
    EXPECT_EQ(GameApp::getInstance()->roleInfo->iMoney, 4321);
    ASSERT_NE(cached(), nullptr);
    ASSERT_EQ(cached()->arrCard.size(), 1u);
    // The remaining card was index 1 and is index 0 in the fetched list.
    EXPECT_EQ(library()->visibleIndices(), std::vector<int>{0});
}

TEST_F(CardLibraryTest, ASaleRefusalIsShownAndItsCloseLeavesForTheCareerHub) {
    struct Row {
        int result;
        const char* text;
        bool leaves;
    };
    const Row rows[] = {
        {1, "验证失败:没有此球员卡", true},
        {7, "不能出售生涯阵容中的球员", true},
        {8, "不能出售生涯特训中的球员。", false},  // a toast
        {9, "数据验证错误9", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.result);
        cache({card(11, 201, 1, 5)});
        // A refusal frame here is the result byte alone, without the money and text of a success.
        answerWith(55037, FrameBuilder(55037).u8(unsigned(row.result)).frame());
        openLibrary();
        press(CareerCardBagLayer::kTagSell);
        choose({0});
        answerDialog(CCDialog::kTagOk);
        settleReplies();
        EXPECT_EQ(dialogTexts(), std::vector<std::string>{row.text});
        // The list survives the refusal itself and is dropped only when closing the dialog leaves
        // the screen.
        EXPECT_NE(cached(), nullptr);
        if (row.leaves) {
            answerDialog(CCDialog::kTagOk);
            EXPECT_TRUE(onCareerHub());
            EXPECT_EQ(cached(), nullptr);
        }
        // Run by hand so that the next row starts with a new scene and server. SetUp comes last
        // because the framework calls TearDown once more after the test.
        TearDown();
        SetUp();
    }
}

TEST_F(CardLibraryTest, TheLockSendsTheWholeNewSetOrNothingWhenItIsUnchanged) {
    // The ids 21 to 23 stand at indices 0 to 2; the lock on 22 is the starting set.
    std::vector<MSG_CARDINFO_RESPONSE> cards = {card(21, 201, 1, 5), card(22, 202, 1, 5), card(23, 203, 1, 5)};
    cards[1].bLock = 1;
    cache(cards);
    answerWith(55038, FrameBuilder(55038).u8(0).frame());
    openLibrary();
    EXPECT_NE(cell(1)->getChildByTag(CareerCardBagLayer::kTagLockIcon), nullptr);
    // The locked card comes preselected: confirming it as it is sends nothing.
    press(CareerCardBagLayer::kTagLock);
    choose({});
    EXPECT_TRUE(sent().empty());
    // Unticking it and ticking another sends the new set.
    press(CareerCardBagLayer::kTagLock);
    // Index 1 is ticked already, so this tap removes 22 while index 2 adds 23: the new set is
    // {23}.
    choose({1, 2});
    settleReplies();
    ASSERT_EQ(sentIds(), std::vector<unsigned>{55038});
    EXPECT_EQ(payloadOf(sent()[0]), (Bytes{0, 0, 0, 23}));
    // The reply holds just a result byte and no list request was sent, so the cached flags are
    // updated from the chosen set.
    EXPECT_EQ(cached()->arrCard[1].bLock, 0);
    EXPECT_EQ(cached()->arrCard[2].bLock, 1);
    EXPECT_EQ(cell(1)->getChildByTag(CareerCardBagLayer::kTagLockIcon), nullptr);
    EXPECT_NE(cell(2)->getChildByTag(CareerCardBagLayer::kTagLockIcon), nullptr);
    EXPECT_EQ(dialogTexts(), std::vector<std::string>{"锁定成功!"});
    // Unlocking all sends the session key alone.
    press(CareerCardBagLayer::kTagLock);
    // Card 23 is the one left ticked, so toggling it empties the set. An empty set is still sent,
    // since it differs from the previous one.
    choose({2});
    settleReplies();
    // sent() keeps growing over the test, so this counts the earlier lock request as well.
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_TRUE(payloadOf(sent()[1]).empty());
    EXPECT_EQ(cached()->arrCard[2].bLock, 0);
}

TEST_F(CardLibraryTest, WithoutACachedListTheLibraryFetchesItAndCloseGoesToTheCareerHub) {
    // No list is cached in this test, so the answer has to be in place before opening triggers the
    // request.
    answerWith(55036, listFrame({card(31, 201, 1, 5)}));
    openLibrary();
    EXPECT_EQ(sentIds(), std::vector<unsigned>{55036});
    EXPECT_EQ(library()->visibleIndices(), std::vector<int>{0});
    auto* frame = findInScene<CareerCardBagTabLayer>({CareerCardBagTabLayer::kTagLayer});
    tapNode(frame->getChildByTag(CareerCardBagTabLayer::kTagMenu)->getChildByTag(CareerCardBagTabLayer::kTagClose));
    frames(3);
    EXPECT_TRUE(onCareerHub());
    // Closing keeps the fetched list, unlike leaving after a refused sale, which drops it.
    EXPECT_NE(cached(), nullptr);
}

}  // namespace
