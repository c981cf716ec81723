// The career hub on the fixed-step director: the mode wheel's rolls, a
// press of the match button while it turns, and the touches on the lineup
// slots and the figure with the card detail screens they open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CareerHubFixture.h"
#include "menu/Menu.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"

namespace careerhubtest {
namespace {

class CareerHubWheelTest : public CareerHubTest {
protected:
    void openAt(int step, int level, std::vector<MSG_CARDINFO_RESPONSE> cards = {}) {
        Career c;
        c.step = step;
        c.level = level;
        seed(c, std::move(cards));
        openHub();
        settle();
        dismissMessage();
        forgetRequests();
    }
    engine::Node* inWheel(int tag) const { return hub()->wheelContent()->getChildByTag(tag); }
    engine::Node* matchButton() const { return hub()->mainMenu()->getChildByTag(HomeCareerScene::kMatch); }
    PlayerCardDetailListLayerNew* detail() const {
        for (engine::Node* child : hub()->getChildren()) {
            if (auto* d = dynamic_cast<PlayerCardDetailListLayerNew*>(child)) return d;
        }
        return nullptr;
    }
};

TEST_F(CareerHubWheelTest, TheWheelRollsOutAndBackAndIgnoresTheButtonWhileItTurns) {
    openAt(9, 20);
    EXPECT_EQ(hub()->helpSubStep, 0);
    const engine::Vec2 start = hub()->wheelStart;
    EXPECT_EQ(start, engine::Vec2(872, 60));  // the content's right end: wider than the view
    for (int tag : {2103, 2104, 2105}) EXPECT_FALSE(inWheel(tag)->isVisible());

    ASSERT_TRUE(press(menu(HomeCareerScene::kMatch)));
    EXPECT_TRUE(hub()->wheelOpen());
    EXPECT_TRUE(matchButton()->getActionByTag(HomeCareerScene::kTagTurnAction));
    // A second press while the button turns does nothing.
    ASSERT_TRUE(press(menu(HomeCareerScene::kMatch)));
    ASSERT_TRUE(play("wait 0.5\n"));
    EXPECT_TRUE(hub()->wheelOpen());
    const struct {
        int tag;
        int k;
    } rolled[] = {{2103, 1}, {2104, 2}, {2105, 3}};
    for (const auto& r : rolled) {
        SCOPED_TRACE(r.tag);
        engine::Node* button = inWheel(r.tag);
        EXPECT_TRUE(button->isVisible());
        EXPECT_FLOAT_EQ(button->getPositionX(), start.x - r.k * 100);
        EXPECT_FLOAT_EQ(button->getRotation(), -360.0f * r.k);
    }
    EXPECT_FLOAT_EQ(matchButton()->getRotation(), -180);
    EXPECT_EQ(picture(static_cast<MyMenuItem*>(matchButton())->getNormalImage()), "home_game_cancel.png");
    EXPECT_FALSE(matchButton()->getChildByTag(HomeCareerScene::kTagMatchCaption));
    for (engine::Node* button : hub()->barContent()->getChildren()) EXPECT_FALSE(button->isVisible());
    // The wheel has opened: the tutorial's second sub-step.
    EXPECT_EQ(hub()->helpSubStep, 1);

    // Step 9's second sub-step lets only the 1-on-1 act: another mode button does nothing.
    ASSERT_TRUE(press(wheel(HomeCareerScene::kTrainingMatch)));
    EXPECT_EQ(routed(), 0);
    hub()->helpSubStep = -1;  // as after the tutorial
    ASSERT_TRUE(press(menu(HomeCareerScene::kMatch)));
    ASSERT_TRUE(play("wait 0.5\n"));
    EXPECT_FALSE(hub()->wheelOpen());
    for (const auto& r : rolled) {
        EXPECT_FLOAT_EQ(inWheel(r.tag)->getPositionX(), start.x);
        EXPECT_FLOAT_EQ(inWheel(r.tag)->getRotation(), 360.0f * r.k);
        EXPECT_FALSE(inWheel(r.tag)->isVisible());
    }
    EXPECT_FLOAT_EQ(matchButton()->getRotation(), 0);
    EXPECT_EQ(picture(static_cast<MyMenuItem*>(matchButton())->getNormalImage()), "home_game.png");
    EXPECT_EQ(text(matchButton()->getChildByTag(HomeCareerScene::kTagMatchCaption)), "比赛");
    for (engine::Node* button : hub()->barContent()->getChildren()) EXPECT_TRUE(button->isVisible());
    // With the wheel closed a press on the bottom bar acts again.
    ASSERT_TRUE(press(bar(HomeCareerScene::kBag)));
    EXPECT_EQ(routed(), 2201);
}

TEST_F(CareerHubWheelTest, ASlotsReplaceOpensTheSlotPickerAndBlocksTheHubUntilItReports) {
    std::vector<std::pair<int, int>> opened;
    HomeCareerScene::setSlotPicker([&opened](int position, int mode) -> engine::Node* {
        opened.emplace_back(position, mode);
        return engine::Node::create();
    });
    openAt(10, 30, {careerCard(1, 101, 2, 1), careerCard(2, 201, 6, 0)});
    // An empty slot opens nothing.
    ASSERT_TRUE(press("9999999/" + std::to_string(HomeCareerScene::kTagSlotBase + 5)));
    EXPECT_FALSE(detail());
    ASSERT_TRUE(press("9999999/" + std::to_string(HomeCareerScene::kTagSlotBase + 1)));
    ASSERT_TRUE(detail()) << dump();
    EXPECT_EQ(hub()->selectedSlot, 1);
    ASSERT_TRUE(play("tap 换人\nwait 0.5\n")) << err.str() << dump();
    EXPECT_EQ(opened, (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_TRUE(hub()->blocked);
    // Every press is dropped while the picker is open.
    ASSERT_TRUE(press(menu(HomeCareerScene::kNormalMode)));
    ASSERT_TRUE(press("9999999/" + std::to_string(HomeCareerScene::kTagSlotBase + 1)));
    EXPECT_EQ(routed(), 0);
    EXPECT_EQ(opened.size(), 1u);

    // The picker reports the stronger card into slot 1: the lineup is redrawn.
    MSG_CARDINFO_LIST& list = *app()->allCareerCardList;
    list.arrCard[0].iCareerUsed = 0;
    list.arrCard[1].iCareerUsed = 1;
    hub()->changeLineBack(&list.arrCard[1], 1);
    EXPECT_FALSE(hub()->blocked);
    engine::Node* slot = hub()->getChildByTag(HomeCareerScene::kTagSlotBase + 1);
    EXPECT_EQ(text(slot->getChildByTag(HomeCareerScene::kTagSlotName)), "球员201");
    ASSERT_TRUE(press(menu(HomeCareerScene::kNormalMode)));
    EXPECT_EQ(routed(), 1026);
}

TEST_F(CareerHubWheelTest, TheFigureOpensTheCareerCardsDetailOutsideTheTutorialOnly) {
    openAt(3, 30);
    ASSERT_TRUE(press("9999999/" + std::to_string(HomeCareerScene::kTagFigure)));
    EXPECT_FALSE(detail());  // the tutorial runs

    openAt(10, 30);
    ASSERT_TRUE(press("9999999/" + std::to_string(HomeCareerScene::kTagFigure)));
    ASSERT_TRUE(detail()) << dump();
    EXPECT_EQ(detail()->getVariant(), PlayerCardDetailListLayerNew::kCareerDetail);

    // Without the career card in the card list nothing opens.
    openAt(10, 30);
    app()->allCardList->arrCard.pop_back();
    ASSERT_TRUE(press("9999999/" + std::to_string(HomeCareerScene::kTagFigure)));
    EXPECT_FALSE(detail());
}

}  // namespace
}  // namespace careerhubtest
