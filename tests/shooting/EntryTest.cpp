// The shooting training's entry: today's tries and best, the two buttons,
// and what each answer of the server leads to.
#include "ShootingFixture.h"
#include "game/results/TitleGetLayer.h"
#include "modes/SignPlayerSprite.h"
#include "public/cards/PlayerCardItem.h"

namespace {

using namespace shootingtest;

TEST_F(ShootingTest, TheEntryShowsTodaysTriesAndBest) {
    openEntry(3, 250);
    EXPECT_EQ(label(TrainGameScene::kTagTries), "3/10");
    EXPECT_EQ(label(TrainGameScene::kTagBest), "250");
    EXPECT_EQ(sentOf(40003).size(), 1u);
}

// Out of tries, or refused by the server: the same words, and the entry stays.
TEST_F(ShootingTest, NoTriesLeftIsSaidWithoutAskingAndARefusedTableIsSaidTheSame) {
    const struct {
        const char* what;
        int tries;
        int button;
        Bytes table;  // the 40000 answer, when one is asked for
        size_t tableRequests;
        size_t autoRequests;
    } rows[] = {
        {"0 tries, train", 0, TrainGameScene::kTagTrain, {}, 0, 0},
        {"0 tries, auto-train", 0, TrainGameScene::kTagAuto, {}, 0, 0},
        {"the server refuses the table", 4, TrainGameScene::kTagTrain, FrameBuilder(40000).u8(1).frame(), 1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (!row.table.empty()) reply(40000, row.table);
        const size_t tablesBefore = sentOf(40000).size();
        openEntry(row.tries, 70);
        press(row.button);
        settle();
        ASSERT_NE(entry(), nullptr) << dump();
        EXPECT_EQ(dialogText(entry()), TrainGameScene::kNoTriesText);
        EXPECT_EQ(label(TrainGameScene::kTagTries), std::to_string(row.tries) + "/10");
        EXPECT_EQ(sentOf(40000).size() - tablesBefore, row.tableRequests);
        EXPECT_EQ(sentOf(40002).size(), row.autoRequests);
    }
}

TEST_F(ShootingTest, AWholeTableStartsTheGameOnIt) {
    openGame(kindsAll(2, {{40, 20}}));
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->getSecondsLeft(), 60);
    // The first wave came at once: target 0 in row 0, target 40 in row 1.
    ASSERT_NE(basket(0), nullptr);
    ASSERT_NE(basket(40), nullptr);
    EXPECT_EQ(basket(0)->getKind(), 2);
    EXPECT_EQ(basket(40)->getKind(), 20);
    EXPECT_EQ(CCQueue::shareCCQueue()->size(), 0u);
}

// Auto-training: coins lead to the result over an idle game, credited once;
// no coins is said as such, with any titles the answer brought.
TEST_F(ShootingTest, AutoTrainingCreditsItsCoinsOnceOrSaysThereWereNone) {
    const struct {
        const char* what;
        unsigned coins;
        const char* titles;
        bool result;
        bool titleBanner;
    } rows[] = {
        {"coins", 120, "[]", true, false},
        {"coins and a title", 80, "[7]", true, true},
        {"no coins, a title", 0, "[7]", false, true},
        {"no coins", 0, "", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        role()->iMoney = 1000;
        reply(40002, FrameBuilder(40002).u16(row.coins).text16(row.titles).frame());
        openEntry(5, 0);
        press(TrainGameScene::kTagAuto);
        settle();
        frames(30);
        EXPECT_EQ(role()->iMoney, int32_t(1000 + row.coins));
        if (row.result) {
            ASSERT_NE(game(), nullptr) << dump();
            EXPECT_FALSE(game()->getChildByTag(SignleGameScene::kTagResult) == nullptr);
            EXPECT_EQ(scoreText(), SignleGameScene::scoreText(int(row.coins)));
            EXPECT_EQ(childrenOf<TitleGetLayer>(running()).empty(), !row.titleBanner);
            // The result's button (once the titles are gone) leads back to the
            // entry, which credits nothing.
            frames(300);
            pressResultButton();
            settle();
            EXPECT_NE(entry(), nullptr) << dump();
            EXPECT_EQ(role()->iMoney, int32_t(1000 + row.coins));
        } else {
            ASSERT_NE(entry(), nullptr);
            EXPECT_EQ(dialogText(entry()), TrainGameScene::kNoRewardText);
            EXPECT_EQ(childrenOf<TitleGetLayer>(entry()).empty(), !row.titleBanner);
        }
    }
}

// The tries never came: the buttons ask for them again instead of guessing.
TEST_F(ShootingTest, WithoutTheTriesTheButtonsAskForThemAgain) {
    engine::Director::getInstance()->replaceScene(TrainGameScene::scene());
    frames(2);
    settle();
    ASSERT_NE(entry(), nullptr);
    EXPECT_EQ(dialogText(entry()), "请检查网络环境");
    EXPECT_EQ(entry()->trainInfo(), nullptr);
    pressOk(entry());
    reply(40003, FrameBuilder(40003).u8(6).u16(90).u32(0).frame());
    for (int button : {TrainGameScene::kTagTrain, TrainGameScene::kTagAuto}) {
        press(button);
        settle();
    }
    EXPECT_EQ(sentOf(40003).size(), 2u);  // the first answer came after the first press
    EXPECT_TRUE(sentOf(40000).empty());
    EXPECT_EQ(sentOf(40002).size(), 1u);
    EXPECT_EQ(label(TrainGameScene::kTagTries), "6/10");
}

// The featured player, on the entry and as the shooter: the line-up card of
// the highest attack, the first of equals.
TEST_F(ShootingTest, TheBestAttackerIsFeaturedAndShoots) {
    addTable("PlayerModel.plist", {{"101", "<key>attack_r</key><integer>50</integer><key>quality</key><integer>1</integer>"},
                                   {"102", "<key>attack_r</key><integer>80</integer><key>quality</key><integer>1</integer>"},
                                   {"103", "<key>attack_r</key><integer>80</integer><key>quality</key><integer>1</integer>"}});
    addTable("PlayerColorProperty.plist", {{"1", "<key>attack_Max</key><integer>1000</integer>"}});
    auto lineup = std::make_unique<MSG_CARDINFO_LIST>();
    for (uint16_t model : {101, 103, 102}) {
        MSG_CARDINFO_RESPONSE card;
        card.cardId = model * 10u;
        card.modelId = model;
        card.color = 1;
        card.iLevel = 1;
        lineup->arrCard.push_back(card);
    }
    lineup->iNum = 3;
    GameApp::getInstance()->lineList = std::move(lineup);
    openGame(kindsAll(1));
    auto* shooter = game()->getChildByTag(SignleGameScene::kTagShooter);
    ASSERT_NE(shooter, nullptr);
    auto* face = dynamic_cast<PlayerCardItem*>(shooter->getChildByTag(SignPlayerSprite::kTagCard));
    ASSERT_NE(face, nullptr) << dump();
    EXPECT_EQ(face->getCard().cardId, 1030u);
    EXPECT_LT(face->getScaleX(), 0);  // mirrored
    openEntry(1, 0);
    auto* featured = dynamic_cast<PlayerCardItem*>(entry()->getChildByTag(TrainGameScene::kTagCard));
    ASSERT_NE(featured, nullptr);
    EXPECT_EQ(featured->getCard().cardId, 1030u);
}

TEST_F(ShootingTest, BackLeadsToTheHub) {
    openEntry(2, 0);
    press(TrainGameScene::kTagBack);
    frames(3);
    EXPECT_TRUE(atHub());
}

}  // namespace
