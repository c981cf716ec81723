/*
 * Drives the trainer hub through loading, tab switching, preset cards and entry animations against
 * the loopback server. Replies to 23000 go through listGate, so a test can look at the hub while
 * the trainer list is outstanding and then let the list in. Tabs from 1 up are built by test
 * factories that write the received card id into handed, while tab 0 is the real choice layer. A
 * test that shuts the gate has to open it before settleHub, which would otherwise wait for a reply
 * that is being held.
 */
#include <map>
#include <memory>

#include "TrainerFixture.h"
#include "net/CCQueue.h"
#include "net/SocketClient.h"
#include "net/records/DevelopmentRecords.h"
#include "public/toolkit/DetailFactories.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"

namespace trainertest {
namespace {

// The hub with the later tabs stood in by layers that note the trainer they
// were handed, and a second gate that holds only the trainer list.
class TrainerHubTest : public TrainerTest {
public:
    void SetUp() override {
        TrainerTest::SetUp();
        // Ids follow the place in the list: 700 is a 501 of colour 3 as head coach, 701 a 503 of
        // colour 2 as assistant. The checks on roles() count on the marks 1 and 2 in this order.
        trainers = {{501, 3, 1}, {503, 2, 2}};
        for (int tab = 1; tab < PlayerTrainerFoster::kTabs; ++tab) {
            // The factories are static and capture this, so they outlive the test object unless
            // TearDown clears them.
            PlayerTrainerFoster::setTabFactory(tab, [this, tab](DevelopmentHub*, std::unique_ptr<MSG_CARDINFO_RESPONSE> preset) {
                // The factory owns the preset, which is freed when it returns, so the id is copied
                // out here. A tab built without a card still leaves an entry of 0, which sets it
                // apart from a tab that was not built.
                handed[tab] = preset ? int(preset->cardId) : 0;
                return engine::Layer::create();
            });
        }
    }
    void TearDown() override {
        // Opened first, so that a list reply still held when a test stopped early is released
        // before the base class tears down.
        listGate.open();
        for (int tab = 1; tab < PlayerTrainerFoster::kTabs; ++tab) PlayerTrainerFoster::setTabFactory(tab, nullptr);
        TrainerTest::TearDown();
    }
    Bytes answer(unsigned id, const Bytes& request) override {
        // The wait comes before the frame is built, so the reply lists the trainers as they are
        // when the gate opens, not when the request arrived.
        if (id == 23000) listGate.pass();
        return TrainerTest::answer(id, request);
    }
    // Loads both lists the way the game does, by opening the hub and waiting for the replies. It
    // leaves a running scene behind, so later scenes in the same test replace that one. A failed
    // ASSERT here leaves this helper but not the calling test.
    void cacheLists() {
        openHub();
        ASSERT_NE(GameApp::getInstance()->trainerList, nullptr);
        ASSERT_NE(GameApp::getInstance()->buffTeamList, nullptr);
    }

    // An empty list is enough: the hub then has just the trainer list left to ask for.
    void cacheBuffs() { GameApp::getInstance()->buffTeamList = std::make_unique<MSG_BUFFTEAM_LIST>(); }

    ReplyGate listGate;
    std::map<int, int> handed;  // tab -> card id it was handed (0 none)
};

TEST_F(TrainerHubTest, BothListsMissingShowTwoWaitLayersAndEachReplyTakesOne) {
    listGate.shut();
    open([] { return PlayerTrainerFoster::scene(); });
    // The 23000 reply is held, so the arrival of the bonus list marks the moment when one of the
    // two waits is over. The bar is already there by then, but no tab is built until the trainer
    // list comes.
    until("the bonus list", [this] { return GameApp::getInstance()->buffTeamList != nullptr; });
    EXPECT_EQ(waitLayers(), 1);
    EXPECT_NE(hub()->getChildByTag(GameUtil::kTagTopBar), nullptr);
    EXPECT_EQ(tabLayer(), nullptr);
    listGate.open();
    settleHub();
    EXPECT_EQ(waitLayers(), 0);
    EXPECT_NE(choice(), nullptr);
    EXPECT_EQ(sent(23000).size(), 1u);
    EXPECT_EQ(payloadOf(sent(54000).at(0)), (Bytes{0, 0, 0, 0}));

    // Both cached: no request, no wait layer, the bar at once.
    openHub();
    EXPECT_EQ(sent(23000).size(), 1u);
    EXPECT_EQ(sent(54000).size(), 1u);
    EXPECT_NE(hub()->getChildByTag(GameUtil::kTagTopBar), nullptr);
}

TEST_F(TrainerHubTest, ABonusListReplyWhileTheHubWaitsForNothingStaysQueued) {
    cacheLists();
    const MSG_BUFFTEAM_LIST* before = GameApp::getInstance()->buffTeamList.get();
    SocketClient::sendInfoById(54000);
    until("the reply", [this] { return idle(); });
    // A few more frames give the hub the chance to take the message, so finding it still in the
    // queue means that it was left alone.
    frames(3);
    EXPECT_NE(CCQueue::shareCCQueue()->getMsgById(54000), nullptr);
    EXPECT_EQ(GameApp::getInstance()->buffTeamList.get(), before);
}

TEST_F(TrainerHubTest, APresetTrainerReachesItsTabWithOrWithoutACachedList) {
    struct Row {
        int tab;
        bool cached;
        int expected;  // the card id the tab is handed; -1: the tab is not one that takes it
    };
    const Row rows[] = {
        {0, true, -1}, {1, true, 701}, {2, true, 701}, {3, true, 701}, {4, true, 701}, {5, true, 0},
        {0, false, -1}, {1, false, 701}, {2, false, 701}, {3, false, 701}, {4, false, 701}, {5, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("tab " + std::to_string(row.tab) + (row.cached ? " cached" : " loaded"));
        if (row.cached) {
            cacheLists();
        } else {
            // Without the cached list the hub has to send 23000, whose reply the shut gate holds
            // back.
            GameApp::getInstance()->cleanTrainerCard();
        }
        handed.clear();
        listGate.shut();
        auto make = [tab = row.tab] {
            MSG_CARDINFO_RESPONSE card;  // the caller's, gone when the scene is made
            card.cardId = 701;
            card.modelId = 503;
            card.color = 2;
            return PlayerTrainerFoster::sceneWithTab(tab, &card);
        };
        if (runner) {
            engine::Director::getInstance()->replaceScene(make());
        } else {
            open(make);
        }
        // Two frames instead of settleHub: in the rows without a cache the wait layer stays up
        // until the gate opens, so settling here could not finish.
        frames(2);
        ASSERT_NE(hub(), nullptr);
        EXPECT_EQ(hub()->currentTab(), row.tab);
        const bool takes = row.tab >= 1 && row.tab <= 4;
        // Waiting for the list, the hub keeps the copy for its tab only.
        if (!row.cached) {
            // With a cached list the tab is built at once and has already taken the card, so the
            // copy can be seen only in the rows that load. Tab 5 is built by a factory too, but
            // gets no card, so for it the hub keeps nothing.
            EXPECT_EQ(hub()->presetCard() != nullptr, takes);
        }
        listGate.open();
        settleHub();
        EXPECT_EQ(hub()->presetCard(), nullptr);
        if (row.tab == 0) {
            EXPECT_NE(choice(), nullptr);
        } else {
            // The count has to come before handed[row.tab], which would insert a 0 and make an
            // unbuilt tab 5 look like one built without a card.
            ASSERT_EQ(handed.count(row.tab), 1u);
            EXPECT_EQ(handed[row.tab], row.expected);
        }
    }
}

// The list request failed, the user went to another tab, and the list came:
// the preset was for the other tab.
TEST_F(TrainerHubTest, ThePresetIsDroppedWhenAnotherTabIsBuiltFirst) {
    GameApp::getInstance()->cleanTrainerCard();
    cacheBuffs();
    listGate.shut();
    open([] {
        MSG_CARDINFO_RESPONSE card;
        card.cardId = 701;
        return PlayerTrainerFoster::sceneWithTab(3, &card);
    });
    // The failure takes the wait layer away and shows the network dialog, but the preset stays for
    // a later build of its tab.
    CCQueue::shareCCQueue()->setBeFailed(true);
    frames(2);
    EXPECT_EQ(waitLayers(), 0);
    EXPECT_EQ(dialogs(), (std::vector<std::string>{"请检查网络环境"}));
    EXPECT_NE(hub()->presetCard(), nullptr);
    // The late reply is let in before the dialog is closed, so the list is there when tab 4 is
    // pressed. Tab 4 is then built without card 701, and the preset is gone as well.
    listGate.open();
    settleHub();
    tapDialogOk();
    pressHub(4);
    EXPECT_EQ(hub()->currentTab(), 4);
    ASSERT_EQ(handed.count(4), 1u);
    EXPECT_EQ(handed[4], 0);
    EXPECT_EQ(hub()->presetCard(), nullptr);
}

TEST_F(TrainerHubTest, TheDetailFactoryCopiesTheCardItsCallerFrees) {
    cacheLists();
    auto card = std::make_unique<MSG_CARDINFO_RESPONSE>();
    card->cardId = 701;
    card->modelId = 503;
    DetailFactories::Args args;
    // Here a is the tab to open.
    args.a = 3;
    args.card = card.get();
    engine::Node* scene = DetailFactories::create(DetailFactories::kTrainerFoster, args);
    ASSERT_NE(scene, nullptr);
    // The card is freed after the scene is made but before it runs, so 701 can reach tab 3 only
    // from a copy.
    card.reset();
    openHub([scene] { return static_cast<engine::Scene*>(scene); });
    ASSERT_NE(hub(), nullptr);
    EXPECT_EQ(hub()->currentTab(), 3);
    EXPECT_EQ(handed[3], 701);
}

TEST_F(TrainerHubTest, TheRouterSlidesTheHubInOverTheLogoAndACardOpensItInPlace) {
    cacheLists();
    engine::Director::getInstance()->replaceScene(JumpLayer::scene(1018));
    frames(2);
    ASSERT_NE(hub(), nullptr);
    EXPECT_NE(running()->getChildByTag(PlayerTrainerFoster::kTagLayer), nullptr);
    // From the router the hub starts below its place and slides up to 0, so this check has to come
    // before settle().
    EXPECT_LT(hub()->getPositionY(), 0);
    settle();
    EXPECT_EQ(hub()->getPositionY(), 0);
    EXPECT_EQ(hub()->currentTab(), 0);

    MSG_CARDINFO_RESPONSE card;
    card.cardId = 701;
    engine::Director::getInstance()->replaceScene(PlayerTrainerFoster::sceneWithTab(1, &card));
    frames(2);
    ASSERT_NE(hub(), nullptr);
    EXPECT_EQ(running()->getChildByTag(PlayerTrainerFoster::kTagLayer), nullptr);
    // Made with sceneWithTab, the hub is the scene's single child, without the router's tag and
    // without a slide.
    EXPECT_EQ(running()->getChildren().size(), 1u);
    EXPECT_EQ(hub()->getPositionY(), 0);
}

TEST_F(TrainerHubTest, ChoosingTheShownTabRebuildsItAndCloseGoesHome) {
    cacheLists();
    pressChoice(PlayerTrainerLayer::kTagTrainerButton);
    chooseTrainer(1);
    EXPECT_TRUE(choice()->changed());
    // Choosing the assistant at place 1 rewrites the marks in the cached list itself: {1, 2}
    // becomes {0, 1}. Building the tab anew puts the old marks back, so an unsaved choice does not
    // survive pressing the tab again.
    EXPECT_EQ(roles(), (std::vector<int>{0, 1}));
    pressHub(0);
    ASSERT_NE(choice(), nullptr);
    EXPECT_FALSE(choice()->changed());
    EXPECT_EQ(choice()->chosenTrainer(), 0);
    EXPECT_EQ(roles(), (std::vector<int>{1, 2}));
    pressHub(PlayerTrainerFoster::kTagClose);
    EXPECT_TRUE(onHub());
}

}  // namespace
}  // namespace trainertest
