/*
 * Checks the three-a-side result layer: the code it stores for the script, the task lines and
 * stars, and how rewards are spread over the frames. Each test gets a report from report3(), may
 * alter its fields, and passes it to openThree(), which builds the same scene and match
 * arrangement as the base fixture but with the other layer. The outcome is then read from the
 * board's nodes, from the stored integers and from the cached role and card records. Reports stay
 * owned by the fixture, so the raw pointers handed to the layer remain valid during the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ResultFixture.h"
#include "game/results/ThreeWinOrOverScene.h"
#include "public/cards/PlayerCardItem.h"

namespace {

using resulttest::kMatchTag;
using resulttest::kResultTag;

class ThreeResultTest : public resulttest::ResultTest {
protected:
    void SetUp() override {
        ResultTest::SetUp();
        for (const char* p : {"team_star_bg_2.png", "team_star_2.png", "home_gold.png", "ET9.png"}) addPicture(p, 40, 40);
        addPicture("train_rsbg_lose.png", 600, 560);
        // The row keys 11, 12 and 13 are the task ids that the task test stores in the integers 17
        // to 19.
        addTable("TaskDescription.plist", {{"11", "<key>des</key><string>投中3球</string>"},
                                           {"12", "<key>des</key><string>抢断2次</string>"},
                                           {"13", "<key>des</key><string>助攻4次</string>"}});
        app->roleInfo->iMoney = 1000;
    }
    // A three-a-side report of that kind: coins 300, items 10005 x 2 and 10009 x 4.
    MSG_GAMEINFO_RESPONSE_LIST* report3(int kind, int stars) {
        auto r = report(kind);
        // The stars are set by the report and not worked out from the score, unlike in
        // WinOrOverScene.
        r->iExtraFlag = uint8_t(stars);
        // Here the coins are a gain, not a total: a win takes the role from 1000 to 1300.
        r->iAward2 = 300;
        r->iAward3 = 10005;
        r->iAward6 = 10009;
        // The item counts sit in different fields by kind. Kind 100 has them in iExtraKind and
        // arrExtra[0], which leaves arrExtra[1] to arrExtra[3] for the task results; other kinds
        // use the first two entries of arrAwardNum.
        if (kind == 100) {
            r->iExtraKind = 2;
            r->arrExtra[0] = 4;
        } else {
            r->arrAwardNum[0] = 2;
            r->arrAwardNum[1] = 4;
        }
        // Later calls may move the unique_ptr inside the vector, but the report itself stays put,
        // so pointers returned earlier remain good.
        reports.push_back(std::move(r));
        return reports.back().get();
    }
    ThreeWinOrOverScene* openThree(int first, int second, MSG_GAMEINFO_RESPONSE_LIST* r) {
        engine::Scene* scene = engine::Scene::create();
        match = resulttest::StandInMatch::create();
        scene->addChild(match, 0, kMatchTag);
        engine::Director::getInstance()->pushScene(scene);
        frames(1);
        ThreeWinOrOverScene* layer = ThreeWinOrOverScene::createWinOrOver(first * 10000 + second, 1000, r);
        EXPECT_NE(layer, nullptr);
        if (layer) match->addChild(layer, 2000, kResultTag);
        frames(1);
        return layer;
    }
    // Looks under the current match, so after a second openThree() it gives the newer board.
    engine::Node* board() const { return match->getChildByTag(kResultTag)->getChildByTag(ThreeWinOrOverScene::kTagPanel); }
    engine::Node* frame(int k) const { return board()->getChildByTag(ThreeWinOrOverScene::kTagFirstFrame + k); }
    bool pressThree(int tag) {
        return play("tap " + std::to_string(kMatchTag) + "/" + std::to_string(kResultTag) + "/1000/" +
                    std::to_string(ThreeWinOrOverScene::kTagMenu) + "/" + std::to_string(tag) + "\n");
    }
    // What a reward frame shows: its picture and count.
    std::string shown(int k) const {
        engine::Node* f = frame(k);
        if (!f) return "(no frame)";
        std::string out;
        for (engine::Node* child : f->getChildren()) {
            // The card test comes first and the picture test is its else branch, so a card is
            // reported by its model and never also by a picture.
            if (auto* card = dynamic_cast<PlayerCardItem*>(child)) out += "card " + std::to_string(card->getCard().modelId);
            else if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) out += pictureOf(sprite);
            if (auto* text = dynamic_cast<engine::TextLabel*>(child)) out += " x" + text->getString();
        }
        return out;
    }
    std::vector<std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST>> reports;
};

TEST_F(ThreeResultTest, TheResultCodeGoesToTheScriptByKindAndOutcome) {
    struct Row {
        const char* name;
        int kind, first, second, stars;
        int code;  // stored int 9 after "确定"
        int starsShown;
        int money;
    };
    // A draw is treated like a defeat, without coins or stars. Kind 100 stores 1 for a win and 2
    // otherwise, and a lost match of kind 101 stores 100. Five reported stars are shown as three,
    // and kind 101 shows none.
    const Row rows[] = {
        {"kind 100 won", 100, 12, 10, 5, 1, 3, 1300},
        {"kind 100 won, one star", 100, 12, 10, 1, 1, 1, 1300},
        {"kind 100 lost", 100, 10, 12, 2, 2, 0, 1000},
        {"kind 100 drawn", 100, 10, 10, 2, 2, 0, 1000},
        {"kind 101 won", 101, 12, 10, 2, 2, 0, 1300},
        {"kind 101 lost", 101, 8, 12, 2, 100, 0, 1000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The role record and the stored integer outlive a row, so both are reset; otherwise the
        // coins would add up and an old code could pass for a new one.
        app->roleInfo->iMoney = 1000;
        app->setIntValue(9, 0);
        engine::Scene* below = running();
        openThree(row.first, row.second, report3(row.kind, row.stars));
        play("wait 2\n");
        EXPECT_EQ(countOf(board(), "train_star1.png"), row.starsShown);
        EXPECT_EQ(app->roleInfo->iMoney, row.money);
        const bool won = row.first > row.second;
        // The first reward frame exists only after a win.
        EXPECT_EQ(frame(0) != nullptr, won);
        if (!won && row.kind == 100) {
            EXPECT_NE(dump().find("text=\"比赛失败不扣除比赛次数，\""), std::string::npos);
        }
        if (!won && row.kind == 101) { EXPECT_NE(dump().find("text=\"调整战力，重新来过！\""), std::string::npos); }
        ASSERT_TRUE(pressThree(ThreeWinOrOverScene::kTagBoxScore));
        // Every row has a new match whose counter starts at zero, so one tap must give exactly 1.
        EXPECT_EQ(match->boxScores, 1);
        ASSERT_TRUE(pressThree(ThreeWinOrOverScene::kTagLeave));
        frames(2);
        EXPECT_EQ(app->getInt(9), row.code);
        // Leaving pops the pushed scene, so the one that ran before the row is back.
        EXPECT_EQ(running(), below);
    }
}

TEST_F(ThreeResultTest, TheTasksComeFromTheStoredIdsAndAreUsedOnce) {
    app->setIntValue(17, 11);
    app->setIntValue(18, 12);
    app->setIntValue(19, 13);
    MSG_GAMEINFO_RESPONSE_LIST* r = report3(100, 3);
    // A nonzero entry marks a task as done. With 1, 0 and 2 the middle task fails, so only its
    // text is grey and two task stars are counted.
    r->arrExtra[1] = 1;
    r->arrExtra[2] = 0;
    r->arrExtra[3] = 2;
    openThree(12, 10, r);
    const char* texts[3] = {"投中3球", "抢断2次", "助攻4次"};
    for (int i = 0; i < 3; ++i) {
        auto* text = dynamic_cast<engine::TextLabel*>(board()->getChildByTag(ThreeWinOrOverScene::kTagTaskText + i));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), texts[i]);
        EXPECT_EQ(text->getColor() == engine::Rgb(106, 106, 106), i == 1) << i;
        // The layer clears each stored id once it has used it, so the next match can't show old
        // tasks.
        EXPECT_EQ(app->storedInt(17 + i), 0);
    }
    EXPECT_EQ(countOf(board(), "team_star_2.png"), 2);

    // The next match without new ids shows empty task texts.
    openThree(12, 10, report3(100, 3));
    // The labels are still there with empty text; a missing label would read "(none)".
    for (int i = 0; i < 3; ++i) EXPECT_EQ(labelText(board(), ThreeWinOrOverScene::kTagTaskText + i), "");
}

TEST_F(ThreeResultTest, RewardsTakeTheFreeFramesInOrder) {
    // Coins, then the two items.
    openThree(12, 10, report3(100, 3));
    EXPECT_EQ(shown(0), "home_gold.png x300");
    EXPECT_EQ(shown(1), "ET5.png x2");
    EXPECT_EQ(shown(2), "ET9.png x4");

    // The same item twice is one frame with both counts.
    MSG_GAMEINFO_RESPONSE_LIST* same = report3(100, 3);
    same->iAward6 = 10005;
    // Both awards now name item 10005, so the counts 2 and 3 merge into x5 and the last frame
    // stays in place but empty.
    same->arrExtra[0] = 3;
    openThree(12, 10, same);
    EXPECT_EQ(shown(1), "ET5.png x5");
    EXPECT_EQ(shown(2), "");

    // Kind 101: a card of the report's colour when a frame is left ...
    app->allCardList = std::make_unique<MSG_CARDINFO_LIST>();
    MSG_GAMEINFO_RESPONSE_LIST* card = report3(101, 2);
    // Without the second item the coins and the first item take two frames, which leaves the third
    // for the card.
    card->iAward6 = 0;
    card->iAward4 = 101;
    // The expected colour 5 is the low byte of 0x0305.
    card->arrAwardNum[2] = 0x0305;
    openThree(12, 10, card);
    EXPECT_EQ(shown(2), "card 101");
    auto* face = dynamic_cast<PlayerCardItem*>(frame(2)->getChildren().back());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getCard().color, 5);
    EXPECT_EQ(app->allCardList, nullptr);

    // ... and none when coins and two items took them all; the card list still goes.
    app->allCardList = std::make_unique<MSG_CARDINFO_LIST>();
    // The second item is kept this time, so three rewards come before the card and use up all
    // three frames.
    MSG_GAMEINFO_RESPONSE_LIST* full = report3(101, 2);
    full->iAward4 = 101;
    openThree(12, 10, full);
    EXPECT_EQ(shown(2), "ET9.png x4");
    // Looks for any of the three registered card backgrounds on the whole board, so a card placed
    // outside the frames would be noticed too.
    EXPECT_EQ(countOf(board(), "scard_bg_1.png") + countOf(board(), "scard_bg_2.png") + countOf(board(), "scard_bg_3.png"),
              0);
    EXPECT_EQ(app->allCardList, nullptr);
}

}  // namespace
