/*
 * Opens the achievement page on a made-up table and a made-up server record, then checks which
 * rows can be claimed, what the badges say and what a claim changes. A test writes the table with
 * achievements(), stores the 52000 reply with record() and only then opens the page, whose rows
 * and buttons come from both. claim() taps a row's button and lets the 52001 reply arrive.
 * claimRows(), badge() and waiting() then read the outcome back from the node tree and from the
 * shared GameApp.
 */
#include "TrainingFixture.h"

#include "label/TextLabel.h"
#include "net/records/HomeRecords.h"
#include "team/AchievementLayer.h"

namespace trainingtest {
namespace {

// Bits of one item of the activity record: reached and claimed.
struct Bits {
    // Bit n is row n of the item's category, except in item 7, where it is row 10 + n of category
    // one. A row gets a claim button when its bit is set here and clear in claimed.
    uint32_t reached = 0;
    uint32_t claimed = 0;
};

class AchievementLayerTest : public TrainingTest {
public:
    void SetUp() override {
        TrainingTest::SetUp();
        addPicture("dialog_bg1.png", 880, 520);
        // The waiting count is stored in unreadInfo, so it has to exist before setWaiting() writes
        // to it.
        GameApp::getInstance()->unreadInfo = std::make_unique<MSG_UNREADMAIL_RESPONSE>();
    }
    // Category c gets rows[c - 1] rows, ids 100 x c + row.
    void achievements(const std::vector<int>& rows) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>type</key><array>";
        // Seven category arrays are written even if rows is shorter. {12} gives category 1 the ids
        // 100 to 111 and leaves the other six empty.
        for (int c = 1; c <= 7; ++c) {
            xml += "<array>";
            for (int r = 0; r < (c <= int(rows.size()) ? rows[size_t(c - 1)] : 0); ++r) {
                xml += "<dict><key>id</key><integer>" + std::to_string(100 * c + r) +
                       "</integer><key>reward</key><integer>10144</integer><key>requirement</key><string>成就" +
                       std::to_string(100 * c + r) + "</string></dict>";
            }
            xml += "</array>";
        }
        resources.write("Achievement.plist", xml + "</array></dict></plist>");
        // Comes after the write, so that tables loaded earlier do not stand in for the new file.
        DesignTables::clear();
    }
    void record(const std::vector<Bits>& items) {
        // The reply is a count byte, two 32-bit masks an item with reached first, and three empty
        // texts. The count follows the items given, so a test can send seven or eight of them.
        FrameBuilder f(52000);
        f.u8(unsigned(items.size()));
        for (const Bits& b : items) f.u32(b.reached).u32(b.claimed);
        frames_[52000] = f.text16("").text16("").text16("").frame();
    }
    void openAchievements(int clubId = -1, bool badge = true) {
        openPage([clubId] { return AchievementLayer::createWithId(clubId); });
        if (badge) {
            auto* mark = engine::Node::create();
            container()->addChild(mark, 2, AchievementLayer::kTagContainerBadge);
        }
    }
    AchievementLayer* tab() const { return page<AchievementLayer>(); }
    // Null while no page is open, which claimRows() turns into an empty list.
    engine::Node* rowMenu() const {
        return tab() ? tab()->list()->getContainer()->getChildByTag(AchievementLayer::kTagRowMenu) : nullptr;
    }
    std::vector<int> claimRows() const {
        std::vector<int> rows;
        if (!rowMenu()) return rows;
        // The tag carries the row: tag minus kTagClaim gives it back. Sorting afterwards frees the
        // comparison from the order of the menu's children.
        for (engine::Node* b : rowMenu()->getChildren()) rows.push_back(b->getTag() - AchievementLayer::kTagClaim);
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    void claim(int row) {
        tapNode(rowMenu()->getChildByTag(AchievementLayer::kTagClaim + row));
        settleReplies();
    }
    engine::Node* categoryTab(int i) const {
        auto* bar = static_cast<engine::ScrollView*>(tab()->getChildByTag(AchievementLayer::kTagBar));
        return bar->getContainer()->getChildByTag(AchievementLayer::kTagCategory + i);
    }
    // Gives 0 without a badge and the label's number with one. A badge that holds no label gives
    // -1, so it cannot pass for an absent badge.
    int badge(int i) const {
        engine::Node* b = categoryTab(i)->getChildByTag(AchievementLayer::kTagBadge);
        if (!b) return 0;
        for (engine::Node* child : b->getChildren())
            if (auto* l = dynamic_cast<engine::TextLabel*>(child)) return std::atoi(l->getString().c_str());
        return -1;
    }
    // getInt(5) gives back the count that setWaiting() puts at index 4; the two numbers differ by
    // one.
    int waiting() { return GameApp::getInstance()->getInt(5); }
    void setWaiting(int n) { GameApp::getInstance()->unreadInfo->arrUnread[4] = uint8_t(n); }
};

TEST_F(AchievementLayerTest, CategoryOneGoesOnInItemSeven) {
    achievements({12});
    // Rows 0 and 3 in item 0; row 11 is bit 1 of item 7, row 10 its bit 0 (claimed).
    record({{0x9, 0x1}, {}, {}, {}, {}, {}, {}, {0x3, 0x1}});
    setWaiting(2);
    openAchievements();
    ASSERT_NE(tab(), nullptr);
    // Without a club the id goes out as four zero bytes, although openAchievements() passes -1.
    EXPECT_EQ(moretest::payloadOf(sent(52000).back()), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(claimRows(), (std::vector<int>{3, 11}));
    EXPECT_EQ(badge(0), 2);
    claim(11);
    // A claim sends the achievement's id in two bytes, 100 x 1 + 11 = 111, and not its row.
    EXPECT_EQ(moretest::payloadOf(sent(52001).back()), (Bytes{0, 111}));
    EXPECT_TRUE(showsText("领取成功！"));
    EXPECT_EQ(claimRows(), (std::vector<int>{3}));
    EXPECT_EQ(badge(0), 1);
    EXPECT_EQ(waiting(), 1);
    EXPECT_TRUE(container()->getChildByTag(AchievementLayer::kTagContainerBadge)->isVisible());
}

TEST_F(AchievementLayerTest, ASevenItemReplyReadsItemSevenAsClear) {
    achievements({12});
    // 0xFFF sets bits 0 to 11, but rows 10 and 11 are looked up in item 7, which this reply lacks.
    // Bits 10 and 11 of item 0 count for nothing, so ten rows stay claimable.
    record({{0xFFF, 0}, {}, {}, {}, {}, {}, {}});
    openAchievements();
    EXPECT_EQ(claimRows(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(badge(0), 10);
}

TEST_F(AchievementLayerTest, BadgesCountTheClaimButtons) {
    achievements({12, 3, 5, 0, 2, 0, 1});
    // Bits beyond a category's rows count for nothing.
    record({{0x3F, 0x2}, {0xFFFF, 0x1}, {0x14, 0x4}, {0xFF, 0}, {0x2, 0x2}, {}, {0x1, 0}, {0x2, 0}});
    openAchievements();
    // Category 1 has rows 0, 2, 3, 4 and 5 from item 0 and row 11 from item 7. Category 2 keeps
    // rows 1 and 2 of its three, category 3 only row 4, and category 7 its single row. Category 4
    // has bits but no rows.
    const int expected[7] = {5 + 1, 2, 1, 0, 0, 0, 1};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        tapNode(categoryTab(i));
        settle();
        EXPECT_EQ(tab()->getCategory(), i + 1);
        EXPECT_EQ(int(claimRows().size()), expected[i]);
        EXPECT_EQ(badge(i), expected[i]);
    }
}

TEST_F(AchievementLayerTest, TheLastClaimHidesTheContainersBadge) {
    achievements({3});
    record({{0x4, 0}, {}, {}, {}, {}, {}, {}, {}});
    setWaiting(1);
    openAchievements();
    ASSERT_TRUE(container()->getChildByTag(AchievementLayer::kTagContainerBadge)->isVisible());
    claim(2);
    EXPECT_TRUE(claimRows().empty());
    EXPECT_EQ(waiting(), 0);
    // The container's badge depends on the waiting count: it stays while one is left, as in the
    // first test, and goes at 0.
    EXPECT_FALSE(container()->getChildByTag(AchievementLayer::kTagContainerBadge)->isVisible());
    EXPECT_NE(dump().find("activity_get.png"), std::string::npos);
}

TEST_F(AchievementLayerTest, TheWaitingCountNeverGoesBelowZero) {
    achievements({3});
    record({{0x7, 0}, {}, {}, {}, {}, {}, {}, {}});
    setWaiting(0);
    openAchievements();
    claim(0);
    // The claim itself succeeds and takes its button away, but the count stops at 0 instead of
    // becoming -1.
    EXPECT_EQ(waiting(), 0);
    EXPECT_EQ(claimRows(), (std::vector<int>{1, 2}));
}

TEST_F(AchievementLayerTest, RefusedClaims) {
    struct Row {
        int category, row, code;
        std::string text;
    };
    // Codes 1 and 2 have their own texts, while 7 stands for a code without one and must leave the
    // screen free of dialogs.
    const Row rows[] = {{1, 0, 1, "成就已经领取！"}, {1, 1, 2, "不符合领取条件！"}, {1, 2, 7, ""}};
    achievements({3});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        record({{0x7, 0}, {}, {}, {}, {}, {}, {}, {}});
        frames_[52001] = FrameBuilder(52001).u8(unsigned(row.code)).frame();
        openAchievements();
        claim(row.row);
        if (row.text.empty()) {
            EXPECT_TRUE(dialogTexts().empty()) << testing::PrintToString(dialogTexts());
        } else {
            EXPECT_TRUE(showsText(row.text)) << testing::PrintToString(dialogTexts());
        }
        // A refusal leaves all three buttons in place, so the row can be claimed again.
        EXPECT_EQ(int(claimRows().size()), 3);
    }
}

TEST_F(AchievementLayerTest, OnlyAchievementThirtyFiveHasABadCode) {
    // Achievement 35 in the first row, 36 in the second.
    resources.write("Achievement.plist",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>type</key><array><array>"
                    "<dict><key>id</key><integer>35</integer><key>reward</key><integer>10144</integer>"
                    "<key>requirement</key><string>激活码</string></dict>"
                    "<dict><key>id</key><integer>36</integer><key>reward</key><integer>10144</integer>"
                    "<key>requirement</key><string>其他</string></dict>"
                    "</array><array/><array/><array/><array/><array/><array/></array></dict></plist>");
    DesignTables::clear();
    record({{0x3, 0}, {}, {}, {}, {}, {}, {}, {}});
    // Both claims get the same code 2, so the differing texts can come only from the achievement's
    // id.
    frames_[52001] = FrameBuilder(52001).u8(2).frame();
    openAchievements();
    claim(0);
    EXPECT_EQ(moretest::payloadOf(sent(52001).back()), (Bytes{0, 35}));
    EXPECT_TRUE(showsText("激活码无效！"));
    claim(1);
    EXPECT_TRUE(showsText("不符合领取条件！"));
}

TEST_F(AchievementLayerTest, AnotherClubShowsNoButtonsNorBadges) {
    achievements({3});
    // Rows 1 and 2 would be claimable in the own club. Here just the mark of row 0, already
    // claimed, may show.
    record({{0x7, 0x1}, {}, {}, {}, {}, {}, {}, {}});
    openAchievements(31);
    EXPECT_EQ(moretest::payloadOf(sent(52000).back()), (Bytes{0, 0, 0, 31}));
    EXPECT_TRUE(claimRows().empty());
    EXPECT_EQ(badge(0), 0);
    EXPECT_NE(dump().find("activity_get.png"), std::string::npos);
}

TEST_F(AchievementLayerTest, AClaimKeepsTheScrollPosition) {
    achievements({12});
    record({{0xC00, 0}, {}, {}, {}, {}, {}, {}, {0x3, 0}});
    openAchievements();
    // The first claimable row (10) at the top of the view.
    EXPECT_FLOAT_EQ(tab()->list()->getContentOffset().y, 337 - (12 - 10) * 100);
    claim(11);
    EXPECT_FLOAT_EQ(tab()->list()->getContentOffset().y, 337 - (12 - 10) * 100);
    EXPECT_EQ(claimRows(), (std::vector<int>{10}));
}

}  // namespace
}  // namespace trainingtest
