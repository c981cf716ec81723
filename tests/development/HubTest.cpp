/*
 * Checks which tabs and buttons of the hub react, by club level and by guide step, and the ways
 * into and out of it. The tables of rows open a new hub for each row after setting the level or
 * step in GameApp, press one button and compare the tab, the step or the absence of the hub. Tab 0
 * is the level-up tab, where the hub starts.
 */
#include "DevelopmentFixture.h"

#include "public/toolkit/DetailFactories.h"

namespace developmenttest {
namespace {

using HubTest = DevelopmentTest;

TEST_F(HubTest, TabGatesByClubLevel) {
    const std::string none;
    struct Row {
        int level;
        int tab;
        bool shown;
        bool opens;
        std::string toast;
    };
    // A gated tab goes through three states. Tab 5 has no button at level 45, has one at 50 that
    // only shows the toast naming level 60, and opens at 60.
    const Row rows[] = {
        {39, 4, false, false, none}, {39, 5, false, false, none},
        {45, 4, true, false, "合成功能50级开放！"}, {45, 5, false, false, none},
        {50, 4, true, true, none}, {50, 5, true, false, "强化功能60级开放！"},
        {55, 4, true, true, none}, {55, 5, true, false, "强化功能60级开放！"},
        {60, 4, true, true, none}, {60, 5, true, true, none},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level) + " tab " + std::to_string(row.tab));
        GameApp::getInstance()->roleInfo->iLevel = uint8_t(row.level);
        openHub();
        ASSERT_NE(hub(), nullptr);
        EXPECT_EQ(hub()->currentTab(), 0);
        EXPECT_EQ(hubButton(row.tab) != nullptr, row.shown);
        // pressHub fails on a missing button, so rows without one end here.
        if (!row.shown) continue;
        pressHub(row.tab);
        EXPECT_EQ(hub()->currentTab(), row.opens ? row.tab : 0);
        const std::vector<std::string> texts = dialogTexts();
        EXPECT_EQ(std::find(texts.begin(), texts.end(), row.toast) != texts.end(), !row.toast.empty());
    }
}

TEST_F(HubTest, PressingTheCurrentTabRebuildsIt) {
    openHub();
    pressUp(DevelopmentTab::kTagTargetSlot);
    // The chosen target serves as a marker: it is gone afterwards only if the press built a new
    // tab.
    chooseTarget(0);
    ASSERT_NE(upTab()->target(), nullptr);
    pressHub(0);
    ASSERT_NE(upTab(), nullptr);
    EXPECT_EQ(upTab()->target(), nullptr);
}

TEST_F(HubTest, GuideLetsOnlyItsButtonsThrough) {
    constexpr int kClose = PlayerFosterLayer::kTagClose;
    // Negative, so that neither can be mistaken for a tab number.
    constexpr int kStays = -1, kLeaves = -2;
    struct Row {
        int step;
        int level;
        int mark;
        int button;
        int expect;  // the tab shown after, or kStays / kLeaves
        int stepAfter;
    };
    // The mark tells how far the tab's part of a step is. At step 1 mark 0 blocks both buttons,
    // mark 1 lets only close through, which leaves and makes step 2, and mark 2 lets tab 3 open.
    // Step 3 holds nothing back.
    const Row rows[] = {
        {1, 60, 0, kClose, kStays, 1}, {1, 60, 0, 3, kStays, 1},
        {1, 60, 1, 3, kStays, 1},      {1, 60, 1, kClose, kLeaves, 2},
        {1, 60, 2, 3, 3, 2},
        {5, 60, 0, 1, 1, 5},           {5, 60, 0, 2, kStays, 5},     {5, 60, 0, kClose, kStays, 5},
        {5, 60, 1, 1, kStays, 5},      {5, 60, 1, kClose, kStays, 5},
        {5, 60, 2, 1, kStays, 5},      {5, 60, 2, kClose, kLeaves, 6},
        // The synthesis and strengthening tabs run their guide steps: 12006,
        // answered with the step after.
        {11, 60, 0, 3, kStays, 11},    {11, 60, 0, 4, 4, 12},
        {12, 60, 0, 4, kStays, 12},    {12, 60, 0, 5, 5, 13},
        {3, 60, 0, 3, 3, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("step " + std::to_string(row.step) + " mark " + std::to_string(row.mark) + " button " +
                     std::to_string(row.button));
        GameApp* app = GameApp::getInstance();
        app->roleInfo->iLevel = uint8_t(row.level);
        app->guideStep = row.step;
        openHub();
        ASSERT_NE(hub(), nullptr);
        if (row.step == 11 || row.step == 12) EXPECT_NE(hub()->getChildByTag(PlayerFosterLayer::kTagArrow), nullptr);
        // Set after openHub because the mark belongs to the hub just built; in play the tab raises
        // it, as the guided level-up does.
        hub()->setGuideMark(row.mark);
        pressHub(row.button);
        EXPECT_EQ(app->guideStep, row.stepAfter);
        if (row.expect == kLeaves) {
            EXPECT_EQ(hub(), nullptr);
            continue;
        }
        ASSERT_NE(hub(), nullptr);
        EXPECT_EQ(hub()->currentTab(), row.expect == kStays ? 0 : row.expect);
        // Opening the tab the arrow pointed at removes the arrow.
        if (row.expect == 4 || row.expect == 5) EXPECT_EQ(hub()->getChildByTag(PlayerFosterLayer::kTagArrow), nullptr);
    }
}

TEST_F(HubTest, CloseLeavesThroughTheReturnCode) {
    openHub();
    pressHub(PlayerFosterLayer::kTagClose);
    EXPECT_EQ(hub(), nullptr);
}

TEST_F(HubTest, DetailFactoryCopiesTheCardItsCallerFrees) {
    auto card = std::make_unique<MSG_CARDINFO_RESPONSE>();
    card->cardId = kFirstId + 2;
    card->modelId = 103;
    card->color = 1;
    card->iLevel = 5;
    card->exp = 5000;
    DetailFactories::Args args;
    args.a = 0;
    args.card = card.get();
    engine::Node* scene = DetailFactories::create(DetailFactories::kPlayerFoster, args);
    ASSERT_NE(scene, nullptr);
    // Freed before the scene runs, so the checks below hold only if the factory copied the card
    // and did not keep the pointer.
    card.reset();
    openHub([scene] { return static_cast<engine::Scene*>(scene); });
    ASSERT_NE(upTab(), nullptr);
    ASSERT_NE(upTab()->target(), nullptr);
    EXPECT_EQ(upTab()->target()->cardId, kFirstId + 2);
    EXPECT_EQ(label(PlayerUpLayer::kTagLevel), "5");
}

TEST_F(HubTest, RouterCodeOpensTheHub) {
    openHub([] { return JumpLayer::scene(1001); });
    ASSERT_NE(hub(), nullptr);
    EXPECT_NE(upTab(), nullptr);
}

}  // namespace
}  // namespace developmenttest
