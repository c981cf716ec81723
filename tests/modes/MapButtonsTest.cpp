// The map's buttons on paths of their own: the tier chooser, and a press
// after the first fetch of the records failed.
#include <string>

#include "MapFixture.h"
#include "public/toolkit/CCSortLayer.h"

namespace {

using namespace maptest;

class MapButtonsTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        for (int i = 1; i <= CCSortLayer::kStages; ++i) addPicture("game_sort_" + std::to_string(i) + ".png", 170, 60);
        addPicture("game_sort_lock.png", 30, 30);
    }
    CCSortLayer* chooser() const {
        for (engine::Node* child : map()->getChildren()) {
            if (auto* found = dynamic_cast<CCSortLayer*>(child)) return found;
        }
        return nullptr;
    }
    void choose(int stage) {
        CCSortLayer* layer = chooser();
        ASSERT_NE(layer, nullptr) << dump();
        engine::Node* items = layer->getChildByTag(CCSortLayer::kTagMenu);
        touch(items->getChildByTag(CCSortLayer::kTagFirstButton + stage));
        touch(items->getChildByTag(CCSortLayer::kTagConfirm));
        frames(2);
    }
};

TEST_F(MapButtonsTest, TheTierChooserShowsTheChosenTier) {
    struct Row {
        const char* name;
        int stage;
        const char* caption;
        bool locked;  // the tier is beyond the progress
    };
    const Row rows[] = {
        {"an earlier tier", 0, "难度:表演赛", false},
        {"the newest tier", 2, "难度:季前赛", false},
        {"a tier not open yet shows locked cards", 5, "难度:总决赛", true},
        {"the ninth tier's caption has no prefix", 8, "传说赛 II", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        progress(61);  // tiers 0-2 open
        activity();
        openMap();
        ASSERT_EQ(map()->shown().difficulty, 2);
        press(MainGameScene::kTagDifficulty);
        choose(row.stage);
        EXPECT_EQ(chooser(), nullptr);
        EXPECT_EQ(map()->shown().difficulty, row.stage);
        EXPECT_TRUE(shows(row.caption)) << dump();
        // The strip holds the chosen tier's clubs and no other.
        const int first = row.stage * MainGameScene::kClubsPerTier + 1;
        ASSERT_NE(card(first), nullptr);
        EXPECT_NE(card(first + MainGameScene::kClubsPerTier - 1), nullptr);
        EXPECT_EQ(card(row.stage == 0 ? 31 : 1), nullptr);
        EXPECT_EQ(card(first)->bShow, false);
        EXPECT_EQ(GameApp::getInstance()->teamInfo->iNum, 61);
        EXPECT_TRUE(sent().empty());
        // A locked tier never leaves its first page.
        if (row.locked) {
            swipe(400);
            EXPECT_EQ(map()->iCurPage, 0);
        }
    }
}

TEST_F(MapButtonsTest, APressAfterAFailedFirstFetchFetchesAgain) {
    struct Row {
        const char* name;
        int button;
    };
    const Row rows[] = {
        {"the challenge button", MainGameScene::kTagChallenge},
        {"the difficulty button", MainGameScene::kTagDifficulty},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameApp::getInstance()->teamInfo.reset();
        GameApp::getInstance()->actInfo.reset();
        server->setResetOnAccept(true);
        openMap();
        ASSERT_TRUE(shows("请检查网络环境")) << dump();
        EXPECT_EQ(GameApp::getInstance()->teamInfo, nullptr);
        map()->removeChildByTag(DialogPollingUi::kTagNetworkDialog);
        // Every refused request has ended before the server comes back, so
        // none of them can reach it late and count as the press's.
        ASSERT_TRUE(testutil::waitFor("the refused requests to end", [] { return CCQueue::shareCCQueue()->requestsInFlight() == 0; }));
        // The server is back: the press asks for the club progress again,
        // then for the chests, and the strip is built.
        server->setResetOnAccept(false);
        reply(41001, FrameBuilder(41001).u16(3).bytes({3, 2, 0}).frame());
        reply(52000, FrameBuilder(52000).u8(8).append(Bytes(64, 0)).text16("").text16("").text16("").frame());
        const size_t before = sent().size();
        press(row.button);
        untilAnswered();
        untilAnswered();
        ASSERT_EQ(sent().size(), before + 2) << dump();
        EXPECT_EQ(sent()[before], request(41001));
        EXPECT_EQ(sent()[before + 1], request(52000, u32(0)));
        ASSERT_NE(GameApp::getInstance()->teamInfo, nullptr);
        EXPECT_EQ(GameApp::getInstance()->teamInfo->iNum, 3);
        EXPECT_NE(card(3), nullptr);
        // The press only fetched: no chooser, no match asked for.
        EXPECT_EQ(chooser(), nullptr);
    }
}

}  // namespace
