/*
 * These tests drive the home page as a player would. A test seeds a role and the app's server
 * data, opens the hub, plays a short script of taps and waits, then reads the node tree, the app
 * state or the requests sent. The hub takes its state when it is built, so role, unread flags,
 * news and tip file are set before it opens. Waits are in scripted seconds, and the checks between
 * them depend on how long each animation or ticker line lasts. The news rows are also tested
 * directly, without a hub.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "HomeFixture.h"
#include "app/GameConstants.h"
#include "menu/Menu.h"
#include "public/toolkit/AddEnergyLayer.h"
#include "public/toolkit/CCDialog.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/GameUtil.h"
#include "widgets/ScrollView.h"

namespace hometest {
namespace {

class HomeWheelTest : public HomeTest {
protected:
    // Seeds just enough experience for the level. The cross-server flag is entry 3 of the unread
    // array and goes in after the role but before the hub is built, since the hub decides then
    // which modes the wheel holds.
    void openAt(int level, bool cross = false) {
        Role role;
        role.exp = expForLevel(level);
        seed(role);
        if (cross) {
            app()->unreadInfo = std::make_unique<MSG_UNREADMAIL_RESPONSE>();
            app()->unreadInfo->arrUnread[3] = 1;
        }
        openHub();
    }
    // Returns as soon as the tap is played, with the button still turning, so callers wait before
    // they look at the wheel.
    bool pressMatch() { return play("tap 9999999/9999/1013\n"); }
    engine::Node* match() const { return hub()->topMenu()->getChildByTag(HomePageScene::kMatch); }
    // The text of the ticker's current line.
    std::string tickerLine() const {
        auto* ticker = dynamic_cast<engine::ScrollView*>(hub()->getChildByTag(HomePageScene::kTagTicker));
        engine::Node* line = ticker ? ticker->getContainer()->getChildByTag(HomePageScene::kTagTickerLine) : nullptr;
        std::string text;
        // A missing ticker or line reads "(none)", which keeps it apart from a line that exists
        // but has no labels and so reads as an empty string.
        if (!line) return "(none)";
        for (engine::Node* child : line->getChildren()) {
            if (auto* label = dynamic_cast<engine::TextLabel*>(child)) text += label->getString();
        }
        return text;
    }
    // Taps the middle of a node by turning its local centre into world coordinates, cut to whole
    // numbers for the script. The frame after the press and the one after the release let each
    // touch be handled before the test goes on. A failed ASSERT here leaves only this helper, not
    // the test that called it.
    void tapNode(engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        const engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        const std::string xy = std::to_string(int(at.x)) + " " + std::to_string(int(at.y));
        ASSERT_TRUE(play("down " + xy + "\nframes 1\nup " + xy + "\nframes 1\n"));
    }
};

// Which modes the wheel holds, where each rolls to, and how long the match
// button turns, by club level and the cross-server flag.
TEST_F(HomeWheelTest, TheWheelRollsThePresentModesOut) {
    struct Row {
        int level;
        bool cross;
        std::map<int, int> slots;  // mode button -> slots from the right end
    };
    // Slot 1 is nearest the start point, and a mode that appears pushes those beyond it outward.
    // From level 19 to 20, 1015 takes slot 1 and 1024 moves from 5 to 6; at 25, 1022 enters
    // between 1021 and 1024. With the flag set, 1020 takes the far end whatever the level.
    const std::vector<Row> rows = {
        {19, false, {{1024, 5}, {1021, 4}, {1017, 3}, {1014, 2}, {1006, 1}}},
        {20, false, {{1024, 6}, {1021, 5}, {1017, 4}, {1014, 3}, {1006, 2}, {1015, 1}}},
        {25, false, {{1024, 7}, {1022, 6}, {1021, 5}, {1017, 4}, {1014, 3}, {1006, 2}, {1015, 1}}},
        {25, true, {{1020, 8}, {1024, 7}, {1022, 6}, {1021, 5}, {1017, 4}, {1014, 3}, {1006, 2}, {1015, 1}}},
        {19, true, {{1020, 6}, {1024, 5}, {1021, 4}, {1017, 3}, {1014, 2}, {1006, 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.level) + (row.cross ? " cross" : ""));
        openAt(row.level, row.cross);
        int present = 0;
        // This list has to name every mode used in the rows, because the count taken here sets the
        // waits below. A tag left out would make them too short.
        for (int tag : {1015, 1006, 1014, 1022, 1017, 1021, 1024, 1020}) {
            engine::Node* button = inWheel(tag);
            EXPECT_EQ(button != nullptr, row.slots.count(tag) == 1) << tag;
            if (button) {
                ++present;
                EXPECT_FALSE(button->isVisible());
            }
        }
        // The turn is expected to take about 0.125 s for each mode present. With five modes that
        // is 0.625 s: the first wait ends at 0.525 s, while the button still turns, and the next
        // 0.15 s carries it past the end.
        const int n = present;
        ASSERT_TRUE(pressMatch());
        ASSERT_TRUE(match()->getActionByTag(HomePageScene::kTagTurnAction));
        // A press while the button turns changes nothing.
        ASSERT_TRUE(play("wait " + std::to_string(n * 0.125 - 0.1) + "\n"));
        ASSERT_TRUE(match()->getActionByTag(HomePageScene::kTagTurnAction));
        ASSERT_TRUE(pressMatch());
        ASSERT_TRUE(play("wait 0.15\n"));
        EXPECT_FALSE(match()->getActionByTag(HomePageScene::kTagTurnAction));
        EXPECT_FLOAT_EQ(match()->getRotation(), -180);
        // The buttons may still be rolling when the turn ends, so they get another half second to
        // come to rest before their positions are read.
        ASSERT_TRUE(play("wait 0.5\n"));
        EXPECT_TRUE(hub()->wheelOpen());
        for (auto [tag, k] : row.slots) {
            engine::Node* button = inWheel(tag);
            ASSERT_TRUE(button);
            EXPECT_TRUE(button->isVisible());
            // The target is counted in button widths to the left of the start point, so slot 3
            // lies three widths away. Half a unit of slack allows for rounding in the movement.
            EXPECT_NEAR(button->getPositionX(), hub()->wheelStart.x - k * button->getContentSize().width, 0.5) << tag;
        }
        EXPECT_FALSE(inBar(1000)->isVisible());

        // Closing brings everything back.
        ASSERT_TRUE(pressMatch());
        // One wait serves all rows, so it has to outlast the longest: eight modes at 0.125 s each
        // make 1 s.
        ASSERT_TRUE(play("wait 1.3\n"));
        EXPECT_FALSE(hub()->wheelOpen());
        EXPECT_FLOAT_EQ(match()->getRotation(), 0);
        EXPECT_TRUE(match()->getChildByTag(HomePageScene::kMatchCaption));
        EXPECT_TRUE(inBar(1000)->isVisible());
        // Closing leaves the buttons in the wheel, stacked on the start point, ready to roll out
        // again.
        for (auto [tag, k] : row.slots) EXPECT_FLOAT_EQ(inWheel(tag)->getPositionX(), hub()->wheelStart.x) << tag;
    }
}

// Two nodes share the remind tag. The hub's own is hidden while the wheel is open and shown again
// afterwards, whereas the one in the wheel exists only while it is open.
TEST_F(HomeWheelTest, TheCrossServerRemindFollowsItsButtonUntilSeen) {
    openAt(25, true);
    ASSERT_TRUE(hub()->getChildByTag(HomePageScene::kTagCrossRemind));
    ASSERT_TRUE(pressMatch());
    ASSERT_TRUE(play("wait 1.2\n"));
    EXPECT_FALSE(hub()->getChildByTag(HomePageScene::kTagCrossRemind)->isVisible());
    ASSERT_TRUE(inWheel(HomePageScene::kTagCrossRemind));
    ASSERT_TRUE(pressMatch());
    ASSERT_TRUE(play("wait 1.3\n"));
    EXPECT_FALSE(inWheel(HomePageScene::kTagCrossRemind));
    EXPECT_TRUE(hub()->getChildByTag(HomePageScene::kTagCrossRemind)->isVisible());

    // The unread flag is set again here, so only the seen mark can remove the reminder. The mode
    // button itself depends on the flag alone and stays.
    app()->crossSeen = true;
    openAt(25, true);
    EXPECT_FALSE(hub()->getChildByTag(HomePageScene::kTagCrossRemind));
    EXPECT_TRUE(inWheel(1020));
}

// The ticker: the notices each visit, the news once each across visits, then tips.
TEST_F(HomeWheelTest, TheTickerShowsNoticesNewsThenTips) {
    resources.write("Tips.plist",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>subtitle</key><array>"
                    "<dict><key>notice</key><array><string>N1</string><string>N2</string></array></dict>"
                    "<dict><key>tips</key><array><string>T1</string></array></dict></array></dict></plist>");
    seed(Role{});
    auto news = std::make_unique<MSG_HOMEINFO_LIST>();
    MSG_HOMEINFO_INFO first;
    first.iKind = 3;
    first.sClubName = "A";
    first.sPlayerName = "P";
    MSG_HOMEINFO_INFO second = first;
    second.sClubName = "B";
    news->arrInfo = {first, second};
    // The count is a separate field and is set by hand to match the two entries.
    news->iNum = 2;
    app()->homeInfoList = std::move(news);
    openHub();
    EXPECT_EQ(tickerLine(), "N1");
    // A line stays for 5 s, so N1 gives way to N2 here and the first news follows at 10 s.
    ASSERT_TRUE(play("wait 5\n"));
    EXPECT_EQ(tickerLine(), "N2");
    ASSERT_TRUE(play("wait 5\n"));
    EXPECT_EQ(tickerLine(), "A进化了球员P");

    // A second hub: the notices again, then the news where the first stopped.
    openHub();
    EXPECT_EQ(tickerLine(), "N1");
    // Ten seconds pass both notices. The first hub closed after showing only A, so B is next.
    ASSERT_TRUE(play("wait 10\n"));
    EXPECT_EQ(tickerLine(), "B进化了球员P");
    // With both news items shown, the single tip follows itself each time.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(play("wait 5\n"));
        EXPECT_EQ(tickerLine(), "T1");
    }

    // Without tips the last line stays.
    resources.write("Tips.plist",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>subtitle</key><array>"
                    "<dict><key>notice</key><array/></dict><dict><key>tips</key><array/></dict></array></dict></plist>");
    // The tables read for the earlier hubs have to be dropped, or the next hub would still show N1
    // from the old file.
    PlayerAttributeUtils::destoryPlist();
    openHub();
    // The news list still holds two entries, but both were shown in the earlier hubs, and the
    // rewritten file has neither notices nor tips, so no line is made.
    EXPECT_EQ(tickerLine(), "(none)");
    ASSERT_TRUE(play("wait 5\n"));
    EXPECT_EQ(tickerLine(), "(none)");
}

TEST_F(HomeWheelTest, NewsRowsByKind) {
    struct Row {
        int kind, value, color;
        std::string text;
        int storedValue;
    };
    // For kind 1 the value picks the source of the player and is rewritten: 4 becomes 0, 6 becomes
    // 1 and 10 becomes 4, while 9 has no source name and stays 9. For kind 5 it picks the stage,
    // and 11 lies past the last named one, so the name is empty. Kind 7 gives the club name alone.
    const std::vector<Row> rows = {
        {1, 4, 5, "C通过活动获得了球员: P", 0},     {1, 6, 5, "C通过商城抽卡获得了球员: P", 1},
        {1, 7, 5, "C通过碎片合成获得了球员: P", 2}, {1, 8, 5, "C通过球员合成获得了球员: P", 3},
        {1, 10, 5, "C通过球员副本获得了球员: P", 4}, {1, 2, 5, "C通过碎片合成获得了球员: P", 2},
        {1, 9, 5, "C通过获得了球员: P", 9},           {2, 30, 5, "C的球员P达到30级", 30},
        {3, 0, 5, "C进化了球员P", 0},                 {4, 12, 5, "C的P升级技能到12级", 12},
        {5, 1, 5, "C通关了挑战赛: 表演赛", 1},        {5, 10, 5, "C通关了挑战赛: 神话赛", 10},
        {5, 11, 5, "C通关了挑战赛: ", 11},            {7, 3, 5, "C", 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // A fresh item for each row, because newsRow writes the changed value back into the one it
        // is given.
        MSG_HOMEINFO_INFO item;
        item.iKind = static_cast<uint8_t>(row.kind);
        item.iValue2 = static_cast<uint16_t>(row.value);
        item.iColor = static_cast<uint8_t>(row.color);
        item.sClubName = "C";
        item.sPlayerName = "P";
        item.sText = "技能";
        std::string text;
        for (const HomePageScene::Piece& piece : HomePageScene::newsRow(item)) text += piece.text;
        EXPECT_EQ(text, row.text);
        EXPECT_EQ(item.iValue2, row.storedValue);
    }
    // Colours: the club in grade 3, the player by grade with the ends held,
    // a stage in grade value + 1.
    MSG_HOMEINFO_INFO item;
    item.iKind = 3;
    // The index is the grade less one, held between 0 and 6: grade 0 would give -1 and is raised
    // to 0, and grade 200 is lowered to 6.
    for (auto [grade, index] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {7, 6}, {200, 6}}) {
        item.iColor = static_cast<uint8_t>(grade);
        const auto row = HomePageScene::newsRow(item);
        EXPECT_EQ(row[0].color, arrQualityRGB[2]);
        EXPECT_EQ(row[2].color, arrQualityRGB[index]) << grade;
    }
    item.iKind = 5;
    item.iValue2 = 3;
    // Value 3 means grade 4, which sits at index 3.
    EXPECT_EQ(HomePageScene::newsRow(item)[2].color, arrQualityRGB[3]);
}

TEST_F(HomeWheelTest, MailAndEventBadges) {
    struct Row {
        int count, reward;
        const char* caption;
    };
    // Three unread mails show as a number until a reward is waiting; then the reward caption takes
    // its place.
    for (const Row& row : std::vector<Row>{{3, 0, "3"}, {3, 1, "奖"}}) {
        SCOPED_TRACE(row.caption);
        seed(Role{});
        app()->unreadInfo = std::make_unique<MSG_UNREADMAIL_RESPONSE>();
        app()->unreadInfo->arrUnread[0] = static_cast<uint8_t>(row.count);
        app()->unreadInfo->arrUnread[1] = static_cast<uint8_t>(row.reward);
        openHub();
        engine::Node* badge = hub()->topMenu()->getChildByTag(1008)->getChildByTag(HomePageScene::kTagBadge);
        ASSERT_TRUE(badge);
        auto* caption = dynamic_cast<engine::TextLabel*>(badge->getChildren().front());
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->getString(), row.caption);
    }

    // Reward and new club: the event badge alternates between the two.
    seed(Role{});
    app()->elapsedSync = 100;
    app()->unreadInfo = std::make_unique<MSG_UNREADMAIL_RESPONSE>();
    app()->unreadInfo->arrUnread[5] = 1;
    openHub();
    // The label is looked up anew on each call, because the badge changes between samples and an
    // old pointer might no longer be the one shown.
    auto captionNow = [this] {
        auto* c = dynamic_cast<engine::TextLabel*>(inBar(1004)->getChildByTag(HomePageScene::kTagBadgeCaption));
        return c ? c->getString() : std::string("(none)");
    };
    std::vector<std::string> seen;
    // Each round lasts 2.95 s, so the samples fall at about 0.5, 3.45, 6.4 and 9.35 s, and each
    // has to find the other caption from the one before.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(play("wait 0.5\n"));
        seen.push_back(captionNow());
        ASSERT_TRUE(play("wait 2.45\n"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"奖", "新", "奖", "新"}));
    // Still three children after the changes shows that a new badge replaces the old one and does
    // not pile up on it.
    EXPECT_EQ(inBar(1004)->getChildrenCount(), 3u);  // caption label, badge, badge caption
}

// The diamond refill, by refills bought, diamonds and energy, then by the
// server's answer.
TEST_F(HomeWheelTest, TheDiamondRefill) {
    struct Row {
        int refills, diamonds, energy;
        int result;         // the server's, when asked
        const char* shown;  // toast or message
        bool asked;
    };
    // A refill costs 50 diamonds for each one already bought, so the first is free and the third
    // costs 100. With 40 diamonds the second is refused at once, and so is a refill at 120 energy,
    // though 200 diamonds would pay for it. The other rows pass both checks and reach the server.
    const std::vector<Row> rows = {
        {1, 40, 50, 0, "钻石不足!", false},
        {2, 200, 120, 0, "您的体力已满!", false},
        {0, 0, 50, 0, "购买成功！", true},
        {2, 150, 50, 0, "购买成功！", true},
        {2, 150, 50, 1, "验证失败:钻石不足", true},
        {2, 150, 50, 2, "行动力已满", true},
        {2, 150, 50, 7, "数据验证错误7", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shown + std::to_string(row.refills));
        // The answer is in place before the tap that may ask for it. Rows refused on the client
        // never use it.
        reply(FrameBuilder(50004).u8(static_cast<uint32_t>(row.result)).text16("[]").frame());
        Role role;
        role.refills = static_cast<uint16_t>(row.refills);
        role.diamonds = static_cast<uint32_t>(row.diamonds);
        role.energy = static_cast<uint8_t>(row.energy);
        seed(role);
        openHub();
        // Opening the hub sends requests of its own. Counting them here lets the check below drop
        // them and look only at what the taps caused.
        const size_t before = server->requests().size();
        ASSERT_TRUE(play("tap 9999999/9999/99999993\n"));
        settle();
        AddEnergyLayer* refill = nullptr;
        for (engine::Node* child : hub()->getChildren()) {
            if (auto* r = dynamic_cast<AddEnergyLayer*>(child)) refill = r;
        }
        ASSERT_TRUE(refill);
        tapNode(refill->getChildByTag(AddEnergyLayer::kTagBackground)
                    ->getChildByTag(AddEnergyLayer::kTagMenu)
                    ->getChildByTag(AddEnergyLayer::kTagDiamondRefill));
        settle();
        std::vector<unsigned> ids = requestIds();
        ids.erase(ids.begin(), ids.begin() + static_cast<long>(before));
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 50004u), row.asked ? 1 : 0);
        EXPECT_TRUE(shows(row.shown));
        if (!row.asked) continue;
        if (row.result == 0) {
            // With 150 diamonds and two refills bought, 50 * 2 = 100 is taken and 50 remain. The
            // label on the open hub has to show the same figure without the page being rebuilt.
            EXPECT_EQ(app()->getDiamond(), row.diamonds - 50 * row.refills);
            EXPECT_EQ(app()->roleInfo->iEnergy, GameUtil::getMaxEnergy());
            EXPECT_EQ(app()->roleInfo->iEnergyBuyCount, row.refills + 1);
            auto* label = dynamic_cast<engine::TextLabel*>(
                hub()->getChildByTag(HomePageScene::kTagRolePanel)->getChildByTag(HomePageScene::kTagDiamonds));
            ASSERT_TRUE(label);
            EXPECT_EQ(label->getString(), std::to_string(row.diamonds - 50 * row.refills));
        } else {
            EXPECT_EQ(hub()->buyEnergyError, row.result);
            // Its OK drops the role record and builds a new hub, which asks again.
            CCDialog* dialog = nullptr;
            for (engine::Node* child : hub()->getChildren()) {
                if (auto* d = dynamic_cast<CCDialog*>(child)) {
                    // The hub may hold dialogs of other kinds, so the message is picked by its
                    // mode as well as its type.
                    if (d->iShowMode == CCDialog::DIALOG_SHOWMODE_WARN) dialog = d;
                }
            }
            ASSERT_TRUE(dialog);
            tapNode(dialog->getChildByTag(CCDialog::kTagBackground)
                        ->getChildByTag(CCDialog::kTagMenu)
                        ->getChildByTag(CCDialog::kTagOk));
            // The tap replaces the hub, so the refill and dialog pointers found above must not be
            // used from here on. The frames let the new hub come up before its requests are
            // awaited.
            frames(2);
            settle();
            const std::vector<unsigned> after = requestIds();
            // Only the last two ids are compared, and their order counts; the refill's own request
            // comes earlier in the list.
            EXPECT_EQ(after[after.size() - 2], 55030u);
            EXPECT_EQ(after.back(), 11000u);
        }
    }
}

}  // namespace
}  // namespace hometest
