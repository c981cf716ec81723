/*
 * Checks the league's ranking, results and exchange pages, the history panel and the refresh.
 * LeaguePagesTest queues one canned frame for each of 44003, 44004 and 44005, and a test then
 * picks the round through playing() and swipes to the page it is about. ExchangeTest adds a
 * two-entry price list and a balance of 250, and opens the exchange page in its SetUp, so its
 * tests start there. Expected ids and counts come straight from the frame builders, so the two
 * have to change together.
 */
#include "LeagueFixture.h"
#include "net/records/StoreRecords.h"
#include "public/toolkit/CCLegbuyDialog.h"
#include "widgets/ScrollView.h"

namespace {

using namespace modetest;

// Eight clubs, sent with their places from 8 down to 1.
Bytes rankFrame() {
    // The club id is 100 plus the place, so ids tell the order of the rows: sent order starts with
    // 108, sorted order with 101.
    FrameBuilder b(44003);
    for (unsigned i = 0; i < 8; ++i) {
        const unsigned place = 8 - i;
        b.u8(place).u32(100 + place).text16("第" + std::to_string(place) + "名队").u8(place).u8(8 - place).u8(0);
        // Places 1 and 2 carry values on both sides of the signed reading: 65535 has to show as
        // -1, while 60000 stays 60000.
        b.u16(place == 1 ? 65535 : (place == 2 ? 60000 : 5));
    }
    return b.frame();
}

Bytes resultsFrame() {
    // Four played matches (500 to 503) come first, then four pairings of clubs 21 to 24 against 31
    // to 34. That gives the 4 match areas and 8 club areas the results test counts.
    FrameBuilder b(44004);
    for (unsigned i = 0; i < 4; ++i) result(b, 500 + i, 11, "本队", 80, 12, "客队", 70);
    for (unsigned i = 0; i < 4; ++i) b.u32(21 + i).text16("主").u8(1).u32(31 + i).text16("客").u8(2);
    return b.frame();
}

Bytes historyFrame(unsigned count) {
    // Unlike the results frame, this one starts with a count. Ids run from 700, so nine matches
    // end at 708.
    FrameBuilder b(44005);
    b.u8(count);
    for (unsigned i = 0; i < count; ++i) result(b, 700 + i, 11, "本队", 60 + i, 12, "客队", 50);
    return b.frame();
}

LeagueState playing(unsigned round) {
    LeagueState state;
    state.season = 2;
    state.stage = 3;
    state.joined = 1;
    state.round = round;
    return state;
}

class LeaguePagesTest : public LeagueTest {
protected:
    void SetUp() override {
        LeagueTest::SetUp();
        reply(44003, rankFrame());
        reply(44004, resultsFrame());
        reply(44005, historyFrame(9));
    }
};

TEST_F(LeaguePagesTest, TheRankingOrdersByPlaceOnceARoundIsPlayed) {
    struct Row {
        unsigned round;
        uint32_t firstRowClub;
    };
    // Round 0 keeps the order of the frame, and a played round sorts by place. The frame arrives
    // in descending places, so the two cases cannot give the same first row.
    for (const Row& row : {Row{0, 108}, Row{3, 101}}) {
        SCOPED_TRACE(row.round);
        openLeague(playing(row.round));
        toPage(LegGameScene::kPageRank);
        EXPECT_EQ(sentOf(44003), 1u);
        const std::vector<LegTapArea*> rows = areas(pageNode(LegGameScene::kPageRank));
        ASSERT_EQ(rows.size(), 8u) << dump();
        EXPECT_EQ(rows.front()->id, row.firstRowClub);
        EXPECT_TRUE(shows("-1")) << "65535 is -1";
        EXPECT_TRUE(shows("60000"));
        // Each row gets a fresh server and screen, so sentOf counts from zero again. The last
        // SetUp is paired with the TearDown that the test framework runs itself.
        TearDown();
        SetUp();
    }
}

TEST_F(LeaguePagesTest, AClubNotPlayingSeesTheHeadRowOnly) {
    openLeague(LeagueState{});
    toPage(LegGameScene::kPageRank);
    EXPECT_TRUE(areas(pageNode(LegGameScene::kPageRank)).empty());
    EXPECT_TRUE(shows("净胜分"));
}

TEST_F(LeaguePagesTest, TheResultsPageShowsWhatTheRoundHas) {
    struct Row {
        unsigned round;
        size_t matches, clubs;
    };
    // Round 0 has pairings but no results yet, round 3 has both, and round 14 has results but no
    // further pairings, although the server sends the same frame each time.
    for (const Row& row : {Row{0, 0, 8}, Row{3, 4, 8}, Row{14, 4, 0}}) {
        SCOPED_TRACE(row.round);
        openLeague(playing(row.round));
        toPage(LegGameScene::kPageResults);
        size_t matches = 0, clubs = 0;
        for (LegTapArea* area : areas(pageNode(LegGameScene::kPageResults))) {
            (area->kind == LegTapArea::Kind::Match ? matches : clubs) += 1;
        }
        EXPECT_EQ(matches, row.matches);
        EXPECT_EQ(clubs, row.clubs);
        TearDown();
        SetUp();
    }
}

TEST_F(LeaguePagesTest, NineHistoryMatchesFillTwoColumnsAndReplayFromThePanel) {
    openLeague(playing(9));
    toPage(LegGameScene::kPageResults);
    // On the results page the right button opens the history, which is when 44005 is asked for.
    press(LegGameScene::kTagRight);
    untilAnswered();
    ASSERT_TRUE(play("wait 1\n"));
    ASSERT_TRUE(league()->historyShown());
    EXPECT_EQ(sentOf(44005), 1u);
    EXPECT_TRUE(shows("历史"));
    const engine::Node* panel = league()->getChildByTag(LegGameScene::kTagHistory);
    const std::vector<LegTapArea*> rows = areas(panel);
    ASSERT_EQ(rows.size(), 9u) << dump();
    // Row 6 lies 360 below row 0, which is 60 a row, and closes the first column. Row 7 starts the
    // second one at the height of row 0.
    EXPECT_FLOAT_EQ(rows[7]->getPositionX() - rows[0]->getPositionX(), 495);
    EXPECT_FLOAT_EQ(rows[7]->getPositionY(), rows[0]->getPositionY());
    EXPECT_FLOAT_EQ(rows[6]->getPositionY(), rows[0]->getPositionY() - 360);

    reply(44006, shortReply(44006, 1));
    touch(rows[8]);
    untilAnswered();
    EXPECT_EQ(lastOf(44006), request(44006, u32(708)));
    letToastFade();

    // Back closes the panel first, then leaves.
    press(LegGameScene::kTagBack);
    ASSERT_TRUE(play("wait 1\n"));
    EXPECT_FALSE(league()->historyShown());
    EXPECT_FALSE(atHub());
    press(LegGameScene::kTagBack);
    frames(3);
    EXPECT_TRUE(atHub());
}

TEST_F(LeaguePagesTest, RefreshDropsEveryRecord) {
    // The right button depends on the page: it opens the history on the results page and asks for
    // the state again on the status page. All three page records are loaded once first, so a
    // second request for each proves that the refresh dropped them.
    openLeague(playing(4));
    toPage(LegGameScene::kPageResults);
    press(LegGameScene::kTagRight);
    untilAnswered();
    ASSERT_TRUE(play("wait 1\n"));
    press(LegGameScene::kTagBack);
    ASSERT_TRUE(play("wait 1\n"));
    // Swiping the other way, twice, leads from the results page back to the status page; the
    // assertion guards the press that follows.
    swipe(300, 800);
    swipe(300, 800);
    untilAnswered();
    ASSERT_EQ(league()->iCurPage, LegGameScene::kPageStatus);
    press(LegGameScene::kTagRight);
    untilAnswered();
    EXPECT_EQ(sentOf(44000), 2u);
    toPage(LegGameScene::kPageResults);
    press(LegGameScene::kTagRight);
    untilAnswered();
    for (unsigned id : {44003u, 44004u, 44005u}) EXPECT_EQ(sentOf(id), 2u) << id;
}

class ExchangeTest : public LeaguePagesTest {
protected:
    void SetUp() override {
        LeaguePagesTest::SetUp();
        addPicture("ET1.png", 60, 60);
        addPicture("ET2.png", 60, 60);
        addPicture("game_win_btn.png", 60, 40);
        resources.write("LegExchange.plist",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>prestige</key><array>"
                        "<dict><key>item_id</key><integer>10001</integer><key>cost</key><integer>100</integer></dict>"
                        "<dict><key>item_id</key><integer>10002</integer><key>cost</key><integer>300</integer></dict>"
                        "</array></dict></plist>");
        LeagueState state;
        // 250 covers two pieces of entry 0 (2 x 100 = 200) but not one piece of entry 1 (300).
        state.prestige = 250;
        openLeague(state);
        toPage(LegGameScene::kPageExchange);
        // An empty but non-null list, so that a purchase which drops it can be told from one that
        // leaves it.
        GameApp::getInstance()->propsList = std::make_unique<MSG_TOOLINFO_LIST>();
    }
    engine::Node* exchangeButton(int i) const {
        engine::Node* page = pageNode(LegGameScene::kPageExchange);
        engine::Node* menu = page ? page->getChildByTag(LegGameScene::kTagExchangeMenu) : nullptr;
        return menu ? menu->getChildByTag(LegGameScene::kTagExchangeFirst + i) : nullptr;
    }
    CCLegbuyDialog* buyDialog() const {
        for (engine::Node* child : league()->getChildren()) {
            if (auto* d = dynamic_cast<CCLegbuyDialog*>(child)) return d;
        }
        return nullptr;
    }
    // Two pieces of entry 0, confirmed in the quantity dialog.
    void buyTwo() {
        touch(exchangeButton(0));
        CCLegbuyDialog* dialog = buyDialog();
        ASSERT_NE(dialog, nullptr) << dump();
        engine::Node* menu = dialog->getChildByTag(CCLegbuyDialog::kTagBackground)->getChildByTag(CCLegbuyDialog::kTagMenu);
        // One press of plus brings the quantity to 2, the number the request is checked for.
        touch(menu->getChildByTag(CCLegbuyDialog::kTagPlus));
        touch(menu->getChildByTag(CCLegbuyDialog::kTagOk));
        untilAnswered();
    }
};

TEST_F(ExchangeTest, TheListShowsItsEntriesAndLeavesTheRestEmpty) {
    EXPECT_NE(exchangeButton(0), nullptr);
    EXPECT_NE(exchangeButton(1), nullptr);
    EXPECT_EQ(exchangeButton(2), nullptr);
    EXPECT_TRUE(shows("300威望"));
    EXPECT_TRUE(shows("250")) << "the balance in the top bar";
}

TEST_F(ExchangeTest, TooLittlePrestigeIsRefusedHere) {
    touch(exchangeButton(1));
    EXPECT_EQ(toastText(), "威望不足");
    EXPECT_EQ(buyDialog(), nullptr);
    // The refusal comes from the screen itself, so no request may reach the server.
    EXPECT_EQ(sentOf(44007), 0u);
}

TEST_F(ExchangeTest, ThePurchaseTakesTheBalanceOfTheFullAnswerOnly) {
    struct Row {
        const char* name;
        Bytes answer;
        const char* toast;
        unsigned prestige;
        bool itemsDropped;
    };
    // An answer with a balance sets it whatever its code: 50 after buying, 240 on a refusal. The
    // one-byte answers leave the 250 alone. The item list is dropped on success alone, and an
    // unknown code is appended to the general error text.
    const Row rows[] = {
        {"bought", FrameBuilder(44007).u8(0).u32(50).frame(), "购买成功", 50, true},
        {"refused with a balance", FrameBuilder(44007).u8(2).u32(240).frame(), "无效的数据", 240, false},
        {"refused short", shortReply(44007, 1), "威望不足", 250, false},
        {"an unknown code", shortReply(44007, 7), "数据验证错误7", 250, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        reply(44007, row.answer);
        buyTwo();
        // Entry 0 goes out as 1, followed by the quantity.
        EXPECT_EQ(lastOf(44007), request(44007, cat({u16(1), u8(2)})));
        EXPECT_EQ(toastText(), row.toast);
        EXPECT_EQ(league()->legInfo()->iPrestige, row.prestige);
        EXPECT_EQ(GameApp::getInstance()->propsList == nullptr, row.itemsDropped);
        EXPECT_TRUE(shows(std::to_string(row.prestige))) << "the top bar shows the balance";
        letToastFade();
        TearDown();
        SetUp();
    }
}

}  // namespace
