/*
 * Opens the buy dialog over an empty scene, taps its buttons by tag path and compares the count,
 * total and captions with worked figures. Every test goes through open(), which gives the dialog
 * tag 20000; press(), shown() and caption() find their nodes from that tag, so they need an open
 * dialog. The bought count is read from the dialog's own field and from its labels, and what OK
 * reports ends up in the fixture's opener.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ScreenFixture.h"
#include "label/TextLabel.h"
#include "net/records/ModeRecords.h"
#include "public/toolkit/CCDialogDelegate.h"
#include "public/toolkit/CCLegbuyDialog.h"
#include "public/toolkit/MyMenuItem.h"

namespace {

// Keeps every closeDialog call in order, so a test can check that a purchase was reported once, or
// not at all.
struct Opener : CCDialogDelegate {
    void closeDialog(int button, int source) override { calls.emplace_back(button, source); }
    std::vector<std::pair<int, int>> calls;
};

class LegbuyDialogTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (const char* p : {"dialog_bg.png", "minus.png", "plus.png", "game_win_btn.png", "sort_btn.png",
                              "bg_buynum.png", "leg_bug_smlbg.png", "leg_ww.png"}) {
            addPicture(p, 80, 40);
        }
        // Writes dialog_bg.png a second time, replacing the 80 by 40 picture from the loop with
        // one of the size the frame needs. All pictures are written before start() runs the first
        // frame.
        addPicture("dialog_bg.png", 600, 400);
        start();
    }

    // Returns a dialog that is already on the scene and past its opening animation, so taps can
    // follow at once. The league record is a local that ends with this call, so the dialog has to
    // have read the prestige by then. The opener is a fixture member and outlives the dialog.
    CCLegbuyDialog* open(int price, unsigned prestige) {
        MSG_LEGGAME_RESPONSE league;
        league.iPrestige = prestige;
        CCLegbuyDialog* dialog = CCLegbuyDialog::creatWithInfo(price, &league);
        dialog->pDelegate = &opener;
        running()->addChild(dialog, 20, 20000);
        EXPECT_TRUE(play("wait 0.2\n"));  // the opening animation
        return dialog;
    }
    bool isOpen() const { return running()->getChildByTag(20000) != nullptr; }
    void press(int tag) { ASSERT_TRUE(play("tap 20000/1007/2000/" + std::to_string(tag) + "\n")); }
    // Gives "(none)" when the tagged node is absent or is not a text label, so a wrong tag fails
    // the comparison with a readable value. The nodes above it are not checked, so the dialog must
    // still be open.
    std::string shown(int tag) const {
        auto* l = dynamic_cast<engine::TextLabel*>(running()->getChildByTag(20000)->getChildByTag(1007)->getChildByTag(tag));
        return l ? l->getString() : "(none)";
    }
    // A caption lies deeper than the labels shown() reads: it is a child of the menu item, inside
    // menu 2000.
    std::string caption(int tag) const {
        engine::Node* menu = running()->getChildByTag(20000)->getChildByTag(1007)->getChildByTag(2000);
        engine::Node* item = menu->getChildByTag(tag);
        auto* l = dynamic_cast<engine::TextLabel*>(item->getChildByTag(MyMenuItem::kTagCaption));
        return l ? l->getString() : "(none)";
    }

    Opener opener;
};

TEST_F(LegbuyDialogTest, TheMostIsPrestigeOverPriceUpTo250) {
    struct Row {
        int price;
        unsigned prestige;
        int most;
        int start;
    };
    // The most is the whole part of prestige / price, capped at 250: 10000 / 30 gives 333 and so
    // 250, while 45 / 30 gives 1. The row with 4294967295 is the largest 32-bit unsigned prestige,
    // which would turn negative if it were handled as a signed int.
    const Row rows[] = {
        {30, 10000, 250, 1},  // not 333
        {30, 45, 1, 1},
        {7, 4294967295u, 250, 1},
        {0, 1000, 0, 0},      // a price missing from the table buys nothing
        {-5, 1000, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.price);
        CCLegbuyDialog* dialog = open(row.price, row.prestige);
        EXPECT_EQ(dialog->iMaxNum, row.most);
        EXPECT_EQ(dialog->iBuyNum, row.start);
        EXPECT_EQ(shown(CCLegbuyDialog::kTagCount), std::to_string(row.start));
        EXPECT_EQ(shown(CCLegbuyDialog::kTagTotal), std::to_string(row.start * row.price));
        press(CCLegbuyDialog::kTagPlus);
        // One press of plus takes a count of 1 to 2 when the most is 250, but leaves it at 1 when
        // the most is 1 and at 0 when nothing can be bought.
        EXPECT_EQ(dialog->iBuyNum, std::min(row.start + 1, row.most));
        // Frees tag 20000, by which the next row's dialog is looked up.
        dialog->removeFromParent();
    }
}

TEST_F(LegbuyDialogTest, StepsGrowAndShrinkWithTheLargeButtons) {
    CCLegbuyDialog* dialog = open(30, 10000);
    EXPECT_EQ(caption(CCLegbuyDialog::kTagStepPlus), "+10");
    EXPECT_EQ(caption(CCLegbuyDialog::kTagStepMinus), "-10");
    struct Step {
        int tag;
        int count;
        const char* plusCaption;
        const char* minusCaption;
    };
    const int plus = CCLegbuyDialog::kTagStepPlus;
    const int minus = CCLegbuyDialog::kTagStepMinus;
    // The rows build on each other, starting from a count of 1. Two steps of 10 give 21 and raise
    // the step to 20, one of 20 gives 41 and raises it to 50, and 241 + 50 would pass 250. On the
    // way down 250 - 50 gives 200 with a step of 20. The step depends on the path taken and not on
    // the count alone: it is 50 at 191 going up, but 20 at 200 going down.
    const Step steps[] = {
        {plus, 11, "+10", "-10"},  {plus, 21, "+20", "-20"},  {plus, 41, "+50", "-50"},
        {plus, 91, "+50", "-50"},  {plus, 141, "+50", "-50"}, {plus, 191, "+50", "-50"},
        {plus, 241, "+50", "-50"}, {plus, 250, "+50", "-50"},  // passes the most: the most, step kept
        {plus, 250, "+50", "-50"},                              // at the most: nothing
        {minus, 200, "+20", "-20"}, {minus, 180, "+10", "-10"}, {minus, 170, "+10", "-10"},
        {CCLegbuyDialog::kTagMinus, 169, "+10", "-10"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.count);
        press(s.tag);
        EXPECT_EQ(dialog->iBuyNum, s.count);
        EXPECT_EQ(shown(CCLegbuyDialog::kTagCount), std::to_string(s.count));
        EXPECT_EQ(shown(CCLegbuyDialog::kTagTotal), std::to_string(s.count * 30));
        EXPECT_EQ(caption(plus), s.plusCaption);
        EXPECT_EQ(caption(minus), s.minusCaption);
    }
    press(CCLegbuyDialog::kTagOk);
    // OK passes the count as the first argument and 400 as the second, in a single call.
    EXPECT_EQ(opener.calls, (std::vector<std::pair<int, int>>{{169, 400}}));
    EXPECT_FALSE(isOpen());
}

TEST_F(LegbuyDialogTest, LargeMinusReachesZeroAndOkThenBuysNothing) {
    CCLegbuyDialog* dialog = open(30, 10000);
    for (int i = 0; i < 4; ++i) press(CCLegbuyDialog::kTagPlus);
    ASSERT_EQ(dialog->iBuyNum, 5);
    // 5 - 10 would be -5; the count stops at 0 instead, which the small minus cannot reach.
    press(CCLegbuyDialog::kTagStepMinus);
    EXPECT_EQ(dialog->iBuyNum, 0);
    EXPECT_EQ(dialog->iStepIndex, 0);
    EXPECT_EQ(caption(CCLegbuyDialog::kTagStepPlus), "+10");
    press(CCLegbuyDialog::kTagStepMinus);  // nothing below 0
    EXPECT_EQ(dialog->iBuyNum, 0);
    press(CCLegbuyDialog::kTagMinus);      // minus never goes below 1 and does not lift 0
    EXPECT_EQ(dialog->iBuyNum, 0);
    press(CCLegbuyDialog::kTagOk);
    EXPECT_TRUE(opener.calls.empty());
    EXPECT_FALSE(isOpen());

    open(30, 10000);
    press(CCLegbuyDialog::kTagMinus);
    EXPECT_EQ(dynamic_cast<CCLegbuyDialog*>(running()->getChildByTag(20000))->iBuyNum, 1);
    press(CCLegbuyDialog::kTagCancel);
    EXPECT_FALSE(isOpen());
    // Both dialogs share the one opener, so this covers the OK at 0 and the cancel at 1 together.
    EXPECT_TRUE(opener.calls.empty());
}

}  // namespace
