// The career lineup slot picker: which cards it offers for a slot and in
// what order, its pages and flip, the save (55014) with its results, and the
// wizard's form that only hands the pick over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CareerCardsFixture.h"
#include "career/CareerChooseLineLayer.h"
#include "career/CareerChooseLineTab.h"
#include "public/toolkit/LoadingLayer.h"

namespace {

using namespace careercardstest;
using moretest::payloadOf;

constexpr int kOwnerTag = 100;
constexpr int kPickerTag = 200;

// openPicker has to run before the other helpers. Each of them walks the scene again from the two
// tags instead of keeping a pointer, so after the overlay has gone a lookup gives null and not a
// dead node.
class SlotPickerTest : public CareerCardsTest {
public:
    // The picker over a screen that takes its reports (or over a plain
    // layer that does not).
    void openPicker(int slot, int mode, bool reportingOwner = true) {
        open([slot, mode, reportingOwner] {
            engine::Scene* scene = engine::Scene::create();
            engine::Layer* owner = reportingOwner ? PickOwner::create() : engine::Layer::create();
            scene->addChild(owner, 0, kOwnerTag);
            // createWithPos gives null for a slot it does not accept; the owner then stays in the
            // scene without a picker, and picker() is null.
            if (CareerChooseLineTab* picker = CareerChooseLineTab::createWithPos(slot, mode)) owner->addChild(picker, 10, kPickerTag);
            return scene;
        });
        // If the picker had to ask for the card list, the reply is taken in here, so tests see the
        // finished pages and not the loading state.
        settleReplies();
    }
    PickOwner* owner() const { return findInScene<PickOwner>({kOwnerTag}); }
    CareerChooseLineLayer* picker() const {
        return findInScene<CareerChooseLineLayer>({kOwnerTag, kPickerTag, CareerChooseLineTab::kTagContent});
    }
    engine::ScrollView* view() const {
        return picker() ? dynamic_cast<engine::ScrollView*>(picker()->getChildByTag(CareerChooseLineLayer::kTagScroll)) : nullptr;
    }
    // A tag is one of the kTagFace, kTagBack or kTagArrow bases plus the card's index in the
    // cached list, not its place on the page. Null is an ordinary answer: cells far from the
    // current page are not kept, and an arrow exists only for some cards.
    engine::Node* cell(int tag) const { return view() ? view()->getContainer()->getChildByTag(tag) : nullptr; }
    // Needs an open picker: unlike cell(), this follows the tags without a null check.
    void press(int tag) { tapNode(picker()->getChildByTag(CareerChooseLineLayer::kTagMenu)->getChildByTag(tag)); }
    // The index counts in the cached list, and the card must be on a page whose cells are kept. A
    // failed ASSERT leaves only this helper, so the calling test goes on.
    void pick(int index) {
        tapNode(cell(CareerChooseLineLayer::kTagFace + index));
        ASSERT_EQ(picker()->chosenIndex(), index);
    }
    std::string pageLabel() const {
        // A missing label reads "(none)", so a test can tell an absent label from an empty one.
        auto* label = picker() ? dynamic_cast<engine::TextLabel*>(picker()->getChildByTag(CareerChooseLineLayer::kTagPageLabel)) : nullptr;
        return label ? label->getString() : "(none)";
    }
};

TEST_F(SlotPickerTest, ACardIsOfferedForTheSlotOrItsSubstitutePlaceOnlyWhenFree) {
    // Models of the fixture table: 201 plays 1 and 2, 206 plays 1 and 7.
    struct Row {
        const char* name;
        MSG_CARDINFO_RESPONSE card;
        int slot;
        bool offered;
    };
    // The next three cards each differ in one field from the card of the first row, which is
    // offered for slot 1. That field alone must therefore cause the refusal.
    MSG_CARDINFO_RESPONSE donated = card(1, 201, 3, 5);
    donated.iDivisionUse = 1;
    MSG_CARDINFO_RESPONSE onTheBench = card(1, 201, 3, 5);
    onTheBench.bUsed = 7;
    MSG_CARDINFO_RESPONSE inTheCareerLineup = card(1, 201, 3, 5);
    // Slot 2 here, while the row asks for slot 1: a card that holds another career slot is not
    // offered either.
    inTheCareerLineup.iCareerUsed = 2;
    // In the substitute row, model 206 plays 1 and 7 and is still offered for slot 2, because
    // place 7 counts as the substitute place of slot 2.
    const Row rows[] = {
        {"its first position", card(1, 201, 3, 5), 1, true},
        {"its second position", card(1, 201, 3, 5), 2, true},
        {"neither position", card(1, 201, 3, 5), 3, false},
        {"the slot's substitute place", card(1, 206, 3, 5), 2, true},
        {"donated to the club dungeon", donated, 1, false},
        {"a team wildcard", card(1, 12000, 3, 5), 1, false},
        {"in a lineup of the club", onTheBench, 1, false},
        {"already in the career lineup", inTheCareerLineup, 1, false},
    };
    // canPlaySlot needs no picker, but it looks up the positions of the card's model, so a bare
    // scene is opened first.
    open([] { return engine::Scene::create(); });  // the tables
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CareerChooseLineLayer::canPlaySlot(row.card, row.slot), row.offered);
    }
}

TEST_F(SlotPickerTest, OffersTheSlotsCardsStrongestFirstAndKeepsThreePagesOfCells) {
    // Ten cards that play slot 1: levels 1-10, so card i + 1 is stronger
    // than card i; one card for another slot, one in the lineup.
    std::vector<MSG_CARDINFO_RESPONSE> cards;
    for (int i = 0; i < 10; ++i) cards.push_back(card(100 + i, 201, 3, uint16_t(1 + i)));
    // This card and the next have levels 50 and 60, above all ten candidates. If either slipped
    // through the filter it would head the order and not hide at its end.
    cards.push_back(card(200, 203, 3, 50));
    cards.push_back(card(201, 201, 3, 60, 1));
    cache(cards);
    openPicker(1, CareerChooseLineTab::kModeHub);
    ASSERT_NE(picker(), nullptr) << dump();
    // A cached list is enough: opening the picker asks the server for nothing.
    EXPECT_TRUE(sent().empty());
    // Candidates are indices into the cached list, so 9 stands for the level-10 card with id 109.
    // Indices 10 and 11, the two cards that do not qualify, are absent.
    EXPECT_EQ(picker()->candidates(), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    // Four cards to a page: ten candidates make pages of 4, 4 and 2.
    EXPECT_EQ(picker()->pageCount(), 3);
    EXPECT_EQ(pageLabel(), "1/3");
    // Page 0 keeps pages 0 and 1: the eight strongest.
    auto alive = [this] {
        std::vector<int> out;
        // Runs to 11 so that a cell built for one of the two excluded cards would show up as well.
        for (int i = 0; i < 12; ++i) {
            if (cell(CareerChooseLineLayer::kTagFace + i)) out.push_back(i);
        }
        return out;
    };
    EXPECT_EQ(alive(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    // The strongest card sits first on the first page.
    EXPECT_EQ(cell(CareerChooseLineLayer::kTagFace + 9)->getPositionX(), 100);
    // Index 5 is fifth in the order and so opens the second page: 900 is the first card's 100 plus
    // one page of 800.
    EXPECT_EQ(cell(CareerChooseLineLayer::kTagFace + 5)->getPositionX(), 900);
    // Each drag turns one page, so two of them go from 1/3 to 3/3.
    drag(view(), -400);
    drag(view(), -400);
    EXPECT_EQ(pageLabel(), "3/3");
    // Page 2 keeps pages 1 and 2: the first page's four are gone.
    EXPECT_EQ(alive(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// Card 0 (level 5) holds the slot, card 1 (level 9) is stronger and card 2 (level 2) weaker. Only
// card 1 can get an arrow, and only once the guide step is past 6; the current card is found at
// either step.
TEST_F(SlotPickerTest, TheSlotsCurrentCardMarksTheStrongerOnes) {
    std::vector<MSG_CARDINFO_RESPONSE> cards = {card(1, 201, 3, 5, 1), card(2, 201, 3, 9), card(3, 201, 3, 2)};
    for (int step : {7, 6}) {
        SCOPED_TRACE(step);
        cache(cards);
        GameApp::getInstance()->guideStep = step;
        openPicker(1, CareerChooseLineTab::kModeHub);
        EXPECT_EQ(picker()->currentIndex(), 0);
        EXPECT_EQ(cell(CareerChooseLineLayer::kTagArrow + 1) != nullptr, step > 6);
        EXPECT_EQ(cell(CareerChooseLineLayer::kTagArrow + 2), nullptr);
        TearDown();
        // Each round starts from a fresh fixture, which is why the list and the guide step are set
        // again at the top. SetUp runs after the last round too, because gtest calls TearDown once
        // more when the test ends.
        SetUp();
    }
}

TEST_F(SlotPickerTest, TheFlipTurnsThePageAndBlocksTheButtonsUntilItEnds) {
    // Strongest first puts indices 4, 3, 2 and 1 on the first page and leaves index 0 alone on the
    // second.
    cache({card(1, 201, 3, 5), card(2, 201, 3, 6), card(3, 201, 3, 7), card(4, 201, 3, 8), card(5, 201, 3, 9)});
    openPicker(1, CareerChooseLineTab::kModeHub);
    // With a card chosen, the confirm button would have something to send, so the silence below
    // comes from the running flip and not from a missing choice.
    pick(4);
    press(CareerChooseLineLayer::kTagTurn);
    EXPECT_TRUE(picker()->flipRunning());
    // The state changes as soon as the turn starts, while flipRunning() stays true until the
    // animation ends; the two answer different questions.
    EXPECT_EQ(picker()->flipState(), 1);
    // "确定" while the cards turn does nothing.
    press(CareerChooseLineLayer::kTagConfirm);
    EXPECT_TRUE(sent().empty());
    ASSERT_TRUE(play("wait 0.5\n"));
    EXPECT_FALSE(picker()->flipRunning());
    for (int i : {1, 2, 3, 4}) {
        SCOPED_TRACE(i);
        ASSERT_NE(cell(CareerChooseLineLayer::kTagBack + i), nullptr);
        EXPECT_TRUE(cell(CareerChooseLineLayer::kTagBack + i)->isVisible());
        EXPECT_FALSE(cell(CareerChooseLineLayer::kTagFace + i)->isVisible());
    }
    // The fifth card is on the next page: a scroll there turns the faces
    // back at once.
    drag(view(), -400);
    // Read before any further waiting: the state is back at faces before the cards have finished
    // turning.
    EXPECT_EQ(picker()->flipState(), 0);
    ASSERT_TRUE(play("wait 0.2\n"));
    EXPECT_TRUE(cell(CareerChooseLineLayer::kTagFace + 0)->isVisible());
    // Passes whether the back has been removed or only hidden; what matters is that it no longer
    // shows.
    EXPECT_FALSE(cell(CareerChooseLineLayer::kTagBack + 1) && cell(CareerChooseLineLayer::kTagBack + 1)->isVisible());

    // An empty page has nothing to turn: the buttons stay usable.
    TearDown();
    SetUp();
    cache({});
    openPicker(3, CareerChooseLineTab::kModeHub);
    // Without candidates there is no page label at all, not one that reads "1/1" or similar.
    EXPECT_EQ(pageLabel(), "(none)");
    press(CareerChooseLineLayer::kTagTurn);
    EXPECT_FALSE(picker()->flipRunning());
    press(CareerChooseLineLayer::kTagConfirm);
    // The confirm button answers with its request to choose a player first, which shows that the
    // turn on an empty page has not left the buttons blocked.
    EXPECT_EQ(dialogTexts(), std::vector<std::string>{"请选择您要更换的球员！"});
}

TEST_F(SlotPickerTest, TheSaveSendsTheSlotAndTheCardAndActsOnItsResult) {
    struct Row {
        int result;
        const char* text;       // "" none
        bool leaves;            // the overlay goes
        int scene;              // 0 stays, 1 career hub, 2 home hub after the message
    };
    // Success is the one result that closes the overlay without a message. Results 1, 12 and 13
    // keep the picker so another card can be tried; 6, 8 and 9 lead to another scene, but only
    // once the message's OK is pressed.
    const Row rows[] = {
        {0, "", true, 0},
        {1, "您选择的球员位置不匹配！", false, 0},
        {6, "数据错误，你选择的不是自己的卡！", false, 1},
        {8, "生涯球员位置不能替换！", false, 1},
        {9, "您还没有创建生涯模式！", false, 2},
        {12, "上场球员等级不能大于生涯球员等级，无法保存！", false, 0},
        {13, "保存失败！", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.result);
        // Card 7 holds slot 1 and card 8 is the free replacement at index 1; card 9 is of another
        // model.
        cache({card(7, 201, 3, 5, 1), card(8, 201, 3, 9), card(9, 202, 3, 9)});
        // The answer has to be registered before the save goes out. Its body is a single byte, the
        // result.
        answerWith(55014, FrameBuilder(55014).u8(unsigned(row.result)).frame());
        openPicker(1, CareerChooseLineTab::kModeHub);
        pick(1);
        press(CareerChooseLineLayer::kTagConfirm);
        settleReplies();
        ASSERT_EQ(sentIds(), std::vector<unsigned>{55014});
        // One byte for the slot, then the card id in four bytes with the highest first: slot 1 and
        // card 8 give 1, 0, 0, 0, 8.
        EXPECT_EQ(payloadOf(sent()[0]), (Bytes{1, 0, 0, 0, 8}));
        ASSERT_TRUE(play("wait 0.5\n"));
        EXPECT_EQ(findInScene<CareerChooseLineTab>({kOwnerTag, kPickerTag}) == nullptr, row.leaves);
        if (row.result == 0) {
            // The opener hears the id of the new card and then the slot.
            EXPECT_EQ(owner()->calls, std::vector<std::string>{"changeLineBack 8 1"});
            // The client updates its cached list by itself after a success: the former card loses
            // the slot in both fields and the new one takes it in both, so no second request for
            // the list is needed.
            EXPECT_EQ(cached()->arrCard[0].iCareerUsed, 0);
            EXPECT_EQ(cached()->arrCard[0].bUsed, 0);
            EXPECT_EQ(cached()->arrCard[1].iCareerUsed, 1);
            EXPECT_EQ(cached()->arrCard[1].bUsed, 1);
        } else {
            // A refusal leaves the opener and the cached list untouched; only the message appears.
            EXPECT_TRUE(owner()->calls.empty());
            EXPECT_EQ(cached()->arrCard[1].iCareerUsed, 0);
            EXPECT_EQ(dialogTexts(), std::vector<std::string>{row.text});
        }
        if (row.scene != 0) {
            CCDialog* message = nullptr;
            // The message has no fixed tag to look for, so the picker's children are searched by
            // type.
            for (engine::Node* child : picker()->getChildren()) {
                if (auto* d = dynamic_cast<CCDialog*>(child)) message = d;
            }
            ASSERT_NE(message, nullptr);
            tapNode(message->getChildByTag(CCDialog::kTagBackground)->getChildByTag(CCDialog::kTagMenu)->getChildByTag(CCDialog::kTagOk));
            // The scene change takes effect in a later frame, so a few have to run before asking
            // which scene is shown.
            frames(3);
            EXPECT_EQ(onCareerHub(), row.scene == 1);
            EXPECT_EQ(onHub(), row.scene == 2);
        }
        TearDown();
        SetUp();
    }
}

// The wizard's opener gets the card id alone through setValue, without a slot, whereas the hub's
// form reports both after a save. The overlay closes without any reply to wait for.
TEST_F(SlotPickerTest, TheWizardsFormHandsThePickOverAndSendsNothing) {
    cache({card(7, 201, 3, 5), card(8, 201, 3, 9)});
    openPicker(1, CareerChooseLineTab::kModeWizard);
    pick(1);
    press(CareerChooseLineLayer::kTagConfirm);
    ASSERT_TRUE(play("wait 0.5\n"));
    EXPECT_EQ(owner()->calls, std::vector<std::string>{"setValue 8"});
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(findInScene<CareerChooseLineTab>({kOwnerTag, kPickerTag}), nullptr);
}

TEST_F(SlotPickerTest, ClosingReportsOnlyInTheHubsForm) {
    struct Row {
        int mode;
        bool reportingOwner;
        std::vector<std::string> calls;
    };
    // "none" in the first row means that no card was chosen; the slot, 2, is reported all the
    // same.
    const Row rows[] = {
        {CareerChooseLineTab::kModeHub, true, {"changeLineBack none 2"}},
        {CareerChooseLineTab::kModeWizard, true, {}},
        {CareerChooseLineTab::kModeHub, false, {}},  // an opener that takes no report: nothing, no crash
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        cache({card(7, 202, 3, 5)});
        openPicker(2, row.mode, row.reportingOwner);
        auto* tab = findInScene<CareerChooseLineTab>({kOwnerTag, kPickerTag});
        ASSERT_NE(tab, nullptr);
        // The close button belongs to the tab's own menu, not to the menu of the content layer
        // that press() uses.
        tapNode(tab->getChildByTag(CareerChooseLineTab::kTagMenu)->getChildByTag(CareerChooseLineTab::kTagClose));
        ASSERT_TRUE(play("wait 0.5\n"));
        EXPECT_EQ(findInScene<CareerChooseLineTab>({kOwnerTag, kPickerTag}), nullptr);
        // A plain layer records no calls, and owner() finds no PickOwner there, so only the
        // reporting rows are compared.
        if (row.reportingOwner) {
            EXPECT_EQ(owner()->calls, row.calls);
        }
        TearDown();
        SetUp();
    }
    // Slots run from 1 to 5; 0 and 6 are the values just outside and give no picker.
    EXPECT_EQ(CareerChooseLineTab::createWithPos(0, 0), nullptr);
    EXPECT_EQ(CareerChooseLineTab::createWithPos(6, 0), nullptr);
}

TEST_F(SlotPickerTest, WithoutACachedListThePickerFetchesIt) {
    answerWith(55036, listFrame({card(7, 201, 3, 5), card(8, 203, 3, 9)}));
    openPicker(1, CareerChooseLineTab::kModeHub);
    EXPECT_EQ(sentIds(), std::vector<unsigned>{55036});
    ASSERT_NE(cached(), nullptr);
    EXPECT_EQ(cached()->arrCard.size(), 2u);
    // Only index 0 qualifies: the other card, model 203, does not play slot 1.
    EXPECT_EQ(picker()->candidates(), std::vector<int>{0});
    // The loading layer must go once the list has arrived, or it would stay over the finished
    // picker.
    EXPECT_EQ(picker()->getChildByTag(LoadingLayer::kTag), nullptr);
}

}  // namespace
