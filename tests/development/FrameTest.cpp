/*
 * Checks what the level-up tab does from frame to frame with the queue's failure flag, how its
 * target picker gets the card list, and which text a refusal code gives. The failure tests set the
 * flag on the shared CCQueue by hand and add the wait layer themselves, then run two frames for
 * the tab to react.
 */
#include "DevelopmentFixture.h"

#include "net/CCQueue.h"
#include "public/toolkit/LoadingLayer.h"

namespace developmenttest {
namespace {

using FrameTest = DevelopmentTest;

constexpr int kTagNetworkDialog = 1234567;

// Walks the whole tree, so a dialog counts wherever it was attached, and a second one would show
// as 2.
int networkDialogs(engine::Node* node) {
    if (!node) return 0;
    int n = node->getTag() == kTagNetworkDialog ? 1 : 0;
    for (engine::Node* child : node->getChildren()) n += networkDialogs(child);
    return n;
}

TEST_F(FrameTest, ALostConnectionIsTheTabsOnlyWhileItsWaitLayerIsUp) {
    openHub();
    ASSERT_NE(upTab(), nullptr);
    CCQueue* queue = CCQueue::shareCCQueue();
    // Nothing of the tab's own is out: the flag stays for whoever waits.
    queue->setBeFailed(true);
    frames(2);
    EXPECT_TRUE(queue->getBeFailed());
    EXPECT_EQ(networkDialogs(running()), 0);
    // With its wait layer up the tab takes it and shows the dialog once.
    upTab()->addChild(LoadingLayer::createLoading(), 6, LoadingLayer::kTag);
    frames(2);
    EXPECT_FALSE(queue->getBeFailed());
    EXPECT_EQ(upTab()->getChildByTag(LoadingLayer::kTag), nullptr);
    EXPECT_EQ(networkDialogs(running()), 1);
    upTab()->addChild(LoadingLayer::createLoading(), 6, LoadingLayer::kTag);
    // The first dialog is still up: this failure is taken from the queue too, but adds no second
    // dialog.
    queue->setBeFailed(true);
    frames(2);
    EXPECT_FALSE(queue->getBeFailed());
    EXPECT_EQ(networkDialogs(running()), 1);
}

TEST_F(FrameTest, AFailureDuringTheAnimationIsShownAndOutlivesIt) {
    // Model 335 gives 21000 experience. At no more than 100 a tick that takes at least 210 ticks,
    // so the failure below falls inside the animation.
    cards = {Card{1, 1, 0}, Card{1, 1, 0, 0, 335}};
    openHub([this] {
        MSG_CARDINFO_RESPONSE card;
        card.cardId = kFirstId;
        card.modelId = 101;
        card.color = 1;
        card.iLevel = 1;
        return PlayerFosterLayer::sceneWithTab(0, &card);
    });
    pressMaterialSlot();
    chooseMaterials({1});
    EXPECT_EQ(label(PlayerUpLayer::kTagGain), "21000");
    // Tapped directly, since pressUp would run further frames in settleHub before the test looks
    // for busy().
    tapNode(find<engine::Node>(upTab(), {PlayerUpLayer::kTagMenu, DevelopmentTab::kTagSubmit}));
    until("the reply", [this] { return upTab()->busy(); });
    upTab()->addChild(LoadingLayer::createLoading(), 6, LoadingLayer::kTag);
    CCQueue::shareCCQueue()->setBeFailed(true);
    frames(2);
    EXPECT_EQ(networkDialogs(running()), 1);
    until("the animation", [this] { return !upTab()->busy(); });
    EXPECT_EQ(upTab()->getChildByTag(DevelopmentTab::kTagParticle), nullptr);
    EXPECT_EQ(networkDialogs(running()), 1);
}

TEST_F(FrameTest, TheTargetPickerWaitsForTheList) {
    openHub();
    // Taken after the hub has opened, so only requests made by the picker are counted.
    const size_t before = count(20000);
    pressUp(DevelopmentTab::kTagTargetSlot);
    EXPECT_EQ(count(20000) - before, 1u);
    EXPECT_NE(dynamic_cast<PlayerSelectLayer*>(picker()), nullptr);
    // Cached now: a new tab opens it without asking.
    openHub();
    EXPECT_EQ(picker(), nullptr);
    pressUp(DevelopmentTab::kTagTargetSlot);
    EXPECT_EQ(count(20000) - before, 1u);
    EXPECT_NE(picker(), nullptr);
}

TEST_F(FrameTest, RefusalTextsByCode) {
    const auto& table = PlayerUpLayer::errorTable();
    ASSERT_EQ(table.size(), 13u);
    EXPECT_EQ(DevelopmentTab::refusalText(table, 1), "升级失败,金币不足");
    EXPECT_EQ(DevelopmentTab::refusalText(table, 13), "材料不能在生涯特训中");
    // Codes the table lacks, 14 and 0 here, get the general text with the number appended.
    EXPECT_EQ(DevelopmentTab::refusalText(table, 14), "数据验证错误14");
    EXPECT_EQ(DevelopmentTab::refusalText(table, 0), "数据验证错误0");
}

}  // namespace
}  // namespace developmenttest
