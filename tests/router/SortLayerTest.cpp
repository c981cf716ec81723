/*
 * Opens the sort panel on a running screen, taps its buttons by tag path and checks what reaches
 * the delegate. The panel has two uses here: a choice of one difficulty stage, reported as an
 * index, and a set of filter toggles, written into the delegate's flags and switches. Both report
 * only when the confirm button is pressed, which also closes the panel. The fixture's screen
 * object is the delegate in each test, and the panel is found again under tag 20000.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "app/GameApp.h"
#include "net/records/ModeRecords.h"
#include "public/toolkit/CCSortDelegate.h"
#include "public/toolkit/CCSortLayer.h"
#include "public/toolkit/MyMenuItem.h"

namespace {

// Stands in for the list behind the panel and records the two callbacks, so a test can tell a
// stage choice from a confirmed filter and see how often each came.
struct ListScreen : CCSortDelegate {
    void doChoseSort(int index) override { chosen.push_back(index); }
    void doChoseSortArr() override { ++confirmed; }
    std::vector<int> chosen;
    int confirmed = 0;
};

class SortLayerTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (int i = 1; i <= 10; ++i) addPicture("game_sort_" + std::to_string(i) + ".png", 150, 60);
        for (const char* p : {"sort_bg.png", "sort_bg2.png", "line.png", "sort_btn.png", "game_sort_lock.png",
                              "game_sort_chose.png", "sort_normal_bg.png", "sort_normal_btn.png", "sort_chose_bg.png",
                              "sort_chose_btn.png"}) {
            addPicture(p, 100, 50);
        }
        // The pictures are written before the screen starts, so they are there when a panel first
        // asks for them.
        start();
    }

    CCSortLayer* open(int current, int mode) {
        CCSortLayer* layer = CCSortLayer::createWithSort(current, mode);
        // The delegate goes in before chgBtnStates(), which can then show flags that were on
        // beforehand. The layer gets the address of the fixture's member, so a test that assigns a
        // new ListScreen to it changes the object in place and the address stays good.
        layer->pDelegate = &screen;
        layer->chgBtnStates();
        // Tag 20000 is how isOpen(), button() and press() find the panel, so it has to match in
        // all of them.
        running()->addChild(layer, 30, 20000);
        frames(1);
        return layer;
    }
    bool isOpen() const { return running()->getChildByTag(20000) != nullptr; }
    // Needs an open panel, since the lookups are chained without a check; a missing button or one
    // of another type comes back as null.
    MyMenuItem* button(int index) const {
        engine::Node* menu = running()->getChildByTag(20000)->getChildByTag(CCSortLayer::kTagMenu);
        return dynamic_cast<MyMenuItem*>(menu->getChildByTag(CCSortLayer::kTagFirstButton + index));
    }
    // The path spells the menu's tag as 1001, which must agree with kTagMenu. A failed assertion
    // here leaves only this helper, and the test carries on.
    void press(int tag) { ASSERT_TRUE(play("tap 20000/1001/" + std::to_string(tag) + "\n")); }
    void pressToggle(int index) { press(CCSortLayer::kTagFirstButton + index); }

    ListScreen screen;
};

TEST_F(SortLayerTest, DifficultyStagesLockByTheClubsProgress) {
    struct Row {
        int progress;  // -1: no progress record
        int unlocked;  // stages 0 .. unlocked - 1
    };
    // One more stage opens per 30 steps of progress: 31 gives (31 - 1) / 30 + 1 = 2 and 300 gives
    // 299 / 30 + 1 = 10, while 30 still gives 1. Progress 0 and a missing record both leave the
    // first stage open.
    const Row rows[] = {{31, 2}, {1, 1}, {30, 1}, {61, 3}, {300, 10}, {0, 1}, {-1, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.progress);
        // Cleared for each row, so that the -1 row really runs without a record.
        GameApp::getInstance()->cleanTeamInfo();
        if (row.progress >= 0) {
            GameApp::getInstance()->teamInfo = std::make_unique<MSG_TEAMLIST_RESPONSE>();
            GameApp::getInstance()->teamInfo->iNum = uint16_t(row.progress);
        }
        open(0, CCSortLayer::kModeDifficulty);
        for (int i = 0; i < CCSortLayer::kStages; ++i) {
            SCOPED_TRACE(i);
            const bool locked = i >= row.unlocked;
            EXPECT_EQ(button(i)->getOpacity(), locked ? 153 : 255);
            bool lockShown = false;
            // The lock picture has no tag to look for here; it is known by its z-order of 4 among
            // the button's children.
            for (engine::Node* child : button(i)->getChildren()) lockShown = lockShown || child->getZOrder() == 4;
            EXPECT_EQ(lockShown, locked);
        }
        // Without this the next row's panel would share tag 20000 with the old one, and the
        // lookups could return the old buttons.
        running()->removeChildByTag(20000);
    }
}

TEST_F(SortLayerTest, AStageIsChosenAndConfirmed) {
    open(2, CCSortLayer::kModeDifficulty);
    EXPECT_EQ(button(2)->iNowStates, 1);
    EXPECT_NE(button(2)->getChildByTag(MyMenuItem::kTagMarker), nullptr);
    // Locked stages still react.
    pressToggle(7);
    EXPECT_EQ(button(2)->iNowStates, 0);
    EXPECT_EQ(button(7)->iNowStates, 1);
    EXPECT_EQ(button(2)->getChildByTag(MyMenuItem::kTagMarker), nullptr);
    // A press only moves the mark from stage 2 to stage 7; the delegate hears nothing until the
    // confirm below.
    EXPECT_TRUE(screen.chosen.empty());
    press(CCSortLayer::kTagConfirm);
    EXPECT_EQ(screen.chosen, std::vector<int>{7});
    EXPECT_FALSE(isOpen());
}

TEST_F(SortLayerTest, FiltersWriteTheirFlagsAndSwitches) {
    struct Row {
        const char* name;
        int mode;
        // How many flags the delegate says it has. With 4, pressing toggles 2 and 8 writes flag 2
        // only, although 11 toggles are shown.
        int flagNum;
        std::vector<int> before;   // flags on before opening (shown switched on)
        std::vector<int> presses;  // toggles pressed
        size_t toggles;
        std::vector<int> after;    // flags on afterwards
        bool quality, colour, limit;
    };
    // A switch ends up on when a toggle of its group is on: flags 3 and 4 turn on quality and
    // colour. In the mode 0 row flags 6 and 10 survive, yet the colour and limit switches go off,
    // because only toggles 0 to 3 are shown.
    const Row rows[] = {
        {"nothing on clears every switch", 3, 11, {}, {}, 11, {}, false, false, false},
        {"only 限", 3, 11, {}, {10}, 11, {10}, false, false, true},
        {"绿 and S", 3, 11, {}, {4, 3}, 11, {3, 4}, true, true, false},
        {"a flag on before shows on; pressing it turns it off", 3, 11, {5, 1}, {5}, 11, {1}, true, false, false},
        {"mode 0 shows four and leaves flags 4-10", 0, 11, {6, 10}, {0}, 4, {0, 6, 10}, true, false, false},
        {"mode 2 shows ten", 2, 11, {}, {9}, 10, {9}, false, true, false},
        {"only the delegate's flags are walked", 3, 4, {}, {2, 8}, 11, {2}, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        screen = ListScreen();
        screen.iFlagNum = row.flagNum;
        // These switches start on, so a row that expects false proves that confirming clears them.
        screen.bColorOn = screen.bLimitOn = true;
        for (int f : row.before) screen.arrFlag[size_t(f)] = 1;
        open(0, row.mode);
        engine::Node* menu = running()->getChildByTag(20000)->getChildByTag(CCSortLayer::kTagMenu);
        // The extra child is the confirm button, which sits in the same menu as the toggles.
        EXPECT_EQ(menu->getChildrenCount(), row.toggles + 1);
        for (int f : row.before) {
            // A flag beyond the shown toggles has no button to ask; flags 6 and 10 in mode 0 are
            // such cases.
            if (f < int(row.toggles)) { EXPECT_EQ(button(f)->iNowStates, 1) << f; }
        }
        for (int p : row.presses) pressToggle(p);
        press(CCSortLayer::kTagConfirm);
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(screen.confirmed, 1);
        std::vector<int> on;
        for (int i = 0; i < CCSortDelegate::kFlagCount; ++i) {
            if (screen.arrFlag[size_t(i)] == 1) on.push_back(i);
        }
        EXPECT_EQ(on, row.after);
        EXPECT_EQ(screen.bQualityOn, row.quality);
        EXPECT_EQ(screen.bColorOn, row.colour);
        EXPECT_EQ(screen.bLimitOn, row.limit);
    }
}

TEST_F(SortLayerTest, TogglesSitOnTheDesignGrid) {
    open(0, 3);
    // Four columns 160 apart and rows 85 apart, counted downwards: index 10 is column 2 of row 2,
    // so x = 240 + 2 * 160 = 560 and y = 430 - 2 * 85 = 260.
    const std::vector<std::pair<int, engine::Vec2>> places = {
        {0, {240, 430}}, {3, {720, 430}}, {4, {240, 345}}, {10, {560, 260}}};
    for (const auto& [index, at] : places) EXPECT_EQ(button(index)->getPosition(), at) << index;
}

}  // namespace
