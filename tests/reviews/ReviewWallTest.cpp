/*
 * Checks the review wall from its first reply to its closing: pages, counters, cooldown, praising,
 * posting, the length limit of the input dialog, and the way in from the card detail screen. The
 * tests set the fixture's server fields, open the wall, act through taps and typed text, and
 * compare both what is shown and the exact bytes sent. Tables of rows reopen the wall or reset the
 * text field, so one row's state does not carry into the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReviewFixture.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "player/DevelopmentScreens.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/toolkit/DetailFactories.h"
#include "public/toolkit/MyMenuItem.h"

namespace {

using reviewtest::Bytes;
using reviewtest::Review;
using reviewtest::ReviewTest;

// Makes `n` reviews with consecutive ids from `first` and default contents; 0 gives an empty wall.
std::vector<Review> numbered(uint32_t first, int n) {
    std::vector<Review> out;
    for (int i = 0; i < n; ++i) out.push_back({first + uint32_t(i)});
    return out;
}

// Lists the ids of the row nodes that exist in the scroll container, which can be fewer than the
// reviews on the wall. Other children are dropped by the cast. The wall must be open.
std::vector<uint32_t> builtRows(PlayerEvaluationLayer* wall) {
    std::vector<uint32_t> ids;
    auto* view = dynamic_cast<engine::ScrollView*>(wall->getChildByTag(PlayerEvaluationLayer::kTagScroll));
    for (engine::Node* child : view->getContainer()->getChildren()) {
        if (auto* row = dynamic_cast<PlayerEvaluationItem*>(child)) ids.push_back(row->reviewId());
    }
    return ids;
}

// Three reviews fill a page: with three there is no page label, and a fourth brings "1/2". The
// counters show what is left, so 2 posts and 3 praises used give 3 - 2 = 1 and 5 - 3 = 2, and a
// counter at 0 turns red.
TEST_F(ReviewTest, TheWallShowsItsPagesCountersAndRows) {
    struct Row {
        const char* name;
        int reviews;
        unsigned posts, praises;
        const char* pageLabel;
        const char* reviewsLeft;
        const char* praisesLeft;
        bool reviewsRed, praisesRed;
    };
    for (const Row& row : {Row{"Empty", 0, 2, 3, "(none)", "1", "2", false, false},
                           Row{"ThreeOnOnePage", 3, 3, 5, "(none)", "0", "0", true, true},
                           Row{"FourOnTwoPages", 4, 0, 0, "1/2", "3", "5", false, false}}) {
        SCOPED_TRACE(row.name);
        wall = numbered(1, row.reviews);
        posts = row.posts;
        praises = row.praises;
        // Comes after the fields are set, since the reply is built from them. It also makes a new
        // layer, so the pointer is fetched again for each row.
        openWall();
        PlayerEvaluationLayer* w = wallLayer();
        ASSERT_NE(w, nullptr);
        auto* page = dynamic_cast<engine::TextLabel*>(w->getChildByTag(PlayerEvaluationLayer::kTagPageLabel));
        EXPECT_EQ(page ? page->getString() : "(none)", row.pageLabel);
        EXPECT_EQ(label(PlayerEvaluationLayer::kTagReviewsLeft), row.reviewsLeft);
        EXPECT_EQ(label(PlayerEvaluationLayer::kTagPraisesLeft), row.praisesLeft);
        EXPECT_EQ(isRed(PlayerEvaluationLayer::kTagReviewsLeft), row.reviewsRed);
        EXPECT_EQ(isRed(PlayerEvaluationLayer::kTagPraisesLeft), row.praisesRed);
        EXPECT_EQ(shows("暂无评论"), row.reviews == 0);
        auto* view = dynamic_cast<engine::ScrollView*>(w->getChildByTag(PlayerEvaluationLayer::kTagScroll));
        EXPECT_EQ(view->isTouchEnabled(), row.reviews > 0);
    }
}

// Twelve reviews make four pages, and rows are built for the page shown and its neighbours. The
// first id is above the signed range, which tests how ids turn into tags.
TEST_F(ReviewTest, RowsAreBuiltAroundThePageShownAndFoundByUnsignedTags) {
    wall = numbered(1, 12);
    wall[0].id = 0xFFFFFFF0u;
    wall[0].author = "远方的球迷";
    openWall();
    // Page 0: reviews 0-5 (pages 0 and 1).
    EXPECT_EQ(builtRows(wallLayer()).size(), 6u);
    ASSERT_NE(wallLayer()->reviewView(0xFFFFFFF0u), nullptr);
    // The sum wraps at 32 bits: 0xFFFFFFF0 is 16 below 2^32, so adding 10000 gives tag 9984.
    EXPECT_EQ(wallLayer()->reviewView(0xFFFFFFF0u)->getTag(), int32_t(uint32_t(0xFFFFFFF0u + 10000u)));
    EXPECT_TRUE(shows("远方的球迷"));
    // The date of 1700000000 in UTC.
    EXPECT_TRUE(shows("11月14日"));
    // Two pages on: rows of pages 1-3 are there too.
    touch(engine::Vec2(800, 300), engine::Vec2(300, 300));
    settle();
    touch(engine::Vec2(800, 300), engine::Vec2(300, 300));
    settle();
    EXPECT_EQ(builtRows(wallLayer()).size(), 12u);
    auto* page = dynamic_cast<engine::TextLabel*>(wallLayer()->getChildByTag(PlayerEvaluationLayer::kTagPageLabel));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getString(), "3/4");
}

// 65 seconds show as "01:05" and one second later as "01:04". Waiting 65 more makes 66 in total,
// past zero, so the time label is gone and the button has its usual caption back.
TEST_F(ReviewTest, TheCooldownCountsDownEverySecondThenTheButtonReturns) {
    cooldown = 65;
    openWall();
    // Looks the label up anew on each call, because it is a child of the post button that
    // disappears when the cooldown ends.
    const auto time = [this] {
        auto* post = find<MyMenuItem>(wallLayer(), {PlayerEvaluationLayer::kTagBackdrop, PlayerEvaluationLayer::kTagMenu,
                                                    PlayerEvaluationLayer::kTagPost});
        auto* label = post ? dynamic_cast<engine::TextLabel*>(post->getChildByTag(PlayerEvaluationLayer::kTagCooling))
                           : nullptr;
        return label ? label->getString() : "(none)";
    };
    EXPECT_EQ(time(), "01:05");
    EXPECT_TRUE(shows("冷却"));
    ASSERT_TRUE(play("wait 1.0\n"));
    EXPECT_EQ(time(), "01:04");
    ASSERT_TRUE(play("wait 65\n"));
    EXPECT_EQ(time(), "(none)");
    EXPECT_TRUE(shows("发布评价"));
}

// With 4 of 5 praises used, one more is allowed. The server answers that 5 are used, so 5 - 5 = 0
// are left, and the next tap is refused by the client without a request.
TEST_F(ReviewTest, PraisingCountsAndIsRefusedPastFive) {
    wall = {{7, 3}};
    praises = 4;
    result[59002] = 0;
    counter[59002] = 5;
    openWall();
    PlayerEvaluationItem* row = wallLayer()->reviewView(7);
    ASSERT_NE(row, nullptr);
    tapNode(find<engine::Node>(row, {PlayerEvaluationItem::kTagMenu, PlayerEvaluationItem::kTagHeart}));
    settleReplies();
    ASSERT_EQ(sent(59002).size(), 1u);
    EXPECT_EQ(moretest::payloadOf(sent(59002)[0]), FrameBuilder(0).u32(7).payload());
    // The server's wall still says 3, so the 4 is the client's own addition after the successful
    // reply.
    EXPECT_EQ(row->praiseCount(), 4);
    EXPECT_EQ(label(PlayerEvaluationLayer::kTagPraisesLeft), "0");
    EXPECT_EQ(notices(), std::vector<std::string>{"点赞成功!"});
    // Five used: nothing is sent.
    tapNode(find<engine::Node>(row, {PlayerEvaluationItem::kTagMenu, PlayerEvaluationItem::kTagHeart}));
    settleReplies();
    EXPECT_EQ(sent(59002).size(), 1u);
    EXPECT_EQ(notices(), std::vector<std::string>{"您每天只能点赞5次。"});
}

// Up to two earlier posts the next one is free; from three on the client first asks for 50
// diamonds. Diamonds are taken when a paid post succeeds (100 becomes 50) and stay as they were
// after a refusal.
TEST_F(ReviewTest, PostingFreeThenPaidAndEachRefusal) {
    struct Row {
        const char* name;
        unsigned postsBefore;
        int diamonds;
        unsigned result, counter;
        bool asksCost;
        bool sends;
        const char* notice;
        bool dialogStays;
        int diamondsAfter;
    };
    // The result codes of the reply choose the notice: 0 success, 1 too soon, 2 too long, 3 too
    // few diamonds, 4 banned words. The 9 stands for a code without a notice of its own, which
    // gives the general error.
    const Row rows[] = {
        {"FreeThird", 2, 100, 0, 3, false, true, "评论成功!", false, 100},
        {"PaidFourth", 3, 100, 0, 4, true, true, "评论成功!", false, 50},
        {"PaidWithout50", 3, 49, 0, 4, true, false, "钻石不足!", false, 49},
        {"Cooling", 0, 100, 1, 0, false, true, "评论间隔时间为30分钟!", false, 100},
        {"TooLongKeepsTheText", 0, 100, 2, 0, false, true, "评论内容超长!", true, 100},
        {"Diamonds", 0, 100, 3, 0, false, true, "钻石不足!", false, 100},
        {"Banned", 0, 100, 4, 0, false, true, "评论失败,评论中含有敏感字。", false, 100},
        {"Other", 0, 100, 9, 0, false, true, "系统错误请重试!", false, 100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        posts = row.postsBefore;
        GameApp::getInstance()->roleInfo->iDiamond = row.diamonds;
        result[59001] = row.result;
        counter[59001] = row.counter;
        // Requests pile up over the rows, so both counts are taken before the wall opens and later
        // checks look at the difference.
        const size_t posted = sent(59001).size();
        const size_t listed = sent(59000).size();
        openWall();
        post();
        // Confirming the cost leads to the input dialog if there are 50 diamonds; with 49 the
        // client shows the notice instead and no dialog opens.
        if (row.asksCost) {
            ASSERT_EQ(notices(), std::vector<std::string>{"免费评价次数已用完，本次评价需要消耗50钻石，您确认吗？"});
            CCDialog* ask = dynamic_cast<CCDialog*>(wallLayer()->getChildByTag(PlayerEvaluationLayer::kTagCostDialog));
            ASSERT_NE(ask, nullptr);
            tapNode(find<engine::Node>(ask, {CCDialog::kTagBackground, CCDialog::kTagMenu, CCDialog::kTagOk}));
            settleReplies();
        }
        if (!row.sends) {
            EXPECT_EQ(input(), nullptr);
            EXPECT_EQ(notices(), std::vector<std::string>{row.notice});
            continue;
        }
        ASSERT_NE(input(), nullptr);
        typeText("好abc");
        submit();
        ASSERT_EQ(sent(59001).size(), posted + 1);
        const std::string text = "好abc";
        FrameBuilder expected(0);
        // The length is in bytes, not characters: "好abc" is 3 + 3 = 6 in UTF-8.
        expected.u32(kModel).u16(unsigned(text.size()));
        for (char c : text) expected.u8(uint8_t(c));
        EXPECT_EQ(moretest::payloadOf(sent(59001).back()), expected.payload());
        EXPECT_EQ(notices(), std::vector<std::string>{row.notice});
        // A text that is too long leaves the dialog open with its contents, so the user can
        // shorten it; the other outcomes close it.
        EXPECT_EQ(input() != nullptr, row.dialogStays);
        if (row.dialogStays) {
            EXPECT_EQ(input()->text(), text);
        }
        EXPECT_EQ(GameApp::getInstance()->getDiamond(), row.diamondsAfter);
        // A success asks for the wall again.
        EXPECT_EQ(sent(59000).size() - listed, row.result == 0 ? 2u : 1u);
    }
}

// The limit is 140 units, where a GB2312 ideograph takes 2 and an ASCII letter 1. So 70 ideographs
// or 140 letters just fit. After 138 letters, "好b" would make 138 + 3 = 141 and is refused as a
// whole, without keeping the part that fits. The four-byte character fits after 136 letters but
// not after 137.
TEST_F(ReviewTest, TheInputDialogHoldsSeventyCharactersAsTheServersCountThem) {
    openWall();
    post();
    ASSERT_NE(input(), nullptr);
    std::string seventy;
    for (int i = 0; i < 70; ++i) seventy += "好";
    struct Row {
        const char* name;
        std::string before;
        std::string typed;
        bool taken;
    };
    const std::vector<Row> rows = {
        {"SeventyIdeographs", "", seventy, true},
        {"ASeventyFirst", seventy, "好", false},
        {"OneHundredFortyLetters", "", std::string(140, 'a'), true},
        {"APastePastTheLimitWhole", std::string(138, 'a'), "好b", false},
        // Not in GB2312: measured in its four UTF-8 bytes.
        {"OutsideGb2312", std::string(137, 'a'), "\xF0\x9F\x98\x80", false},
        {"OutsideGb2312Fits", std::string(136, 'a'), "\xF0\x9F\x98\x80", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Node* field = find<engine::Node>(input(), {EvaluationInputLayer::kTagPanel, EvaluationInputLayer::kTagField});
        auto* text = dynamic_cast<engine::TextField*>(field);
        ASSERT_NE(text, nullptr);
        // The starting text is set directly, so that just `typed` goes through the input under
        // test.
        text->setString(row.before);
        // Clears a toast left by an earlier row before typing; otherwise notices() would still
        // report it for a row that expects none.
        input()->removeChildByTag(EvaluationInputLayer::kTagToast, true);
        typeText(row.typed);
        EXPECT_EQ(input()->text(), row.taken ? row.before + row.typed : row.before);
        EXPECT_EQ(notices(), row.taken ? std::vector<std::string>{} : std::vector<std::string>{"最多输入70个字！"});
    }
    // An empty text is not sent.
    dynamic_cast<engine::TextField*>(find<engine::Node>(input(), {EvaluationInputLayer::kTagPanel, EvaluationInputLayer::kTagField}))
        ->setString("");
    input()->removeChildByTag(EvaluationInputLayer::kTagToast, true);
    submit();
    EXPECT_TRUE(sent(59001).empty());
    EXPECT_EQ(notices(), std::vector<std::string>{"请输入您的评价内容!"});
}

// Here the overlay comes from the factory and hangs under the card detail layer, which is also its
// delegate. Closing it must remove it from that parent and enable the parent's menu again.
TEST_F(ReviewTest, TheDetailScreensRowOpensTheOverlayAndItsCloseHandsTheMenuBack) {
    registerDevelopmentScreens();
    MSG_CARDINFO_RESPONSE card;
    card.modelId = kModel;
    card.color = 2;
    card.iLevel = 1;
    card.iBuffAdd = 0;
    PlayerCardDetailListLayerNew* detail = nullptr;
    open([&] {
        engine::Scene* scene = engine::Scene::create();
        detail = PlayerCardDetailListLayerNew::createWithList(&card, true, false);
        scene->addChild(detail);
        return scene;
    });
    ASSERT_NE(detail, nullptr);
    DetailFactories::Args args;
    args.a = kModel;
    args.delegate = detail;
    engine::Node* overlay = DetailFactories::create(DetailFactories::kPlayerEvaluation, args);
    ASSERT_NE(dynamic_cast<PlayerEvaluationScene*>(overlay), nullptr);
    auto* menu = dynamic_cast<engine::Menu*>(detail->getChildByTag(PlayerCardDetailListLayerNew::kTagMenu));
    // Turned off beforehand so that finding it enabled at the end shows that the close did it.
    if (menu) menu->setEnabled(false);
    detail->addChild(overlay, 10, 777);
    settle();
    // settleReplies() would not do here: it looks for the overlay under the scene with
    // kTagOverlay, while this one is a child of `detail` with tag 777.
    until("the wall", [this] { return idle(); });
    EXPECT_EQ(sent(59000).size(), 1u);
    EXPECT_EQ(moretest::payloadOf(sent(59000)[0]), FrameBuilder(0).u32(kModel).payload());
    tapNode(find<engine::Node>(overlay, {PlayerEvaluationScene::kTagFrame, PlayerEvaluationScene::kTagMenu,
                                         PlayerEvaluationScene::kTagClose}));
    frames(2);
    EXPECT_EQ(detail->getChildByTag(777), nullptr);
    if (menu) {
        EXPECT_TRUE(menu->isEnabled());
    }
}

}  // namespace
