/*
 * Checks the league's status page: what it shows in each state, and what its sign-up button, claim
 * button and tap areas do. Most tests follow one path: fill a LeagueState, open the league, queue
 * the answer to the next request, touch, wait, then compare the request sent, the toast and
 * legInfo(). Tests with a table rebuild the whole fixture after each row, so no screen or request
 * count carries over. The last one checks when the guide makes its own request as the league
 * opens.
 */
#include "LeagueFixture.h"
#include "net/records/ReplyDecoder.h"
#include "public/toolkit/CCLegbuyDialog.h"
#include "public/toolkit/CCMessageDialog.h"
#include "widgets/ScrollView.h"

namespace {

using namespace modetest;

TEST_F(LeagueTest, TheStatusPageFollowsTheState) {
    struct Row {
        const char* name;
        unsigned season, stage, joined, signedUp;
        bool signUpButton, stamp, grouping;
        const char* phase;  // null: the tier picture instead
        int signUpSeason;   // what the button sends; 0 without one
    };
    // The button sends the season being signed up for: season 1 during its own sign-up stage, but
    // 4 + 1 = 5 once the rounds of season 4 are on. A club that is already signed shows the stamp
    // in place of the button.
    const Row rows[] = {
        {"the first season's sign-up", 1, 1, 0, 0, true, false, false, "报名期", 1},
        {"a later season in its sign-up", 4, 1, 0, 0, false, false, false, "报名期", 0},
        {"grouping", 4, 2, 1, 0, false, false, true, "分组期", 0},
        {"not signed during the rounds", 4, 3, 0, 0, true, false, false, "未报名", 5},
        {"playing and signed for the next", 4, 3, 1, 1, false, true, false, nullptr, 0},
        {"playing, not signed yet", 4, 3, 1, 0, true, false, false, nullptr, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LeagueState state;
        state.season = row.season;
        state.stage = row.stage;
        state.joined = row.joined;
        state.signedUp = row.signedUp;
        // Set in every row, though the date shows with the stamp alone. kNow in UTC reads as 27
        // December, 12 o'clock.
        state.signTime = unsigned(kNow);
        openLeague(state);
        engine::Node* status = pageNode(LegGameScene::kPageStatus);
        ASSERT_NE(status, nullptr) << dump();
        EXPECT_TRUE(shows("(第 " + std::to_string(row.season) + " 赛季)"));
        EXPECT_EQ(shows("我要报名"), row.signUpButton);
        EXPECT_EQ(shows("12月27日12时"), row.stamp);
        EXPECT_EQ(shows("分组中请稍后报名"), row.grouping);
        if (row.phase) {
            // Searched below the status page, so the same word elsewhere on the screen cannot
            // satisfy the check.
            EXPECT_NE(labelWith(status, row.phase), nullptr) << dump();
        } else {
            EXPECT_EQ(labelWith(status, "报名期"), nullptr);
            EXPECT_TRUE(shows("大学联赛")) << "the tier in the top bar";
            EXPECT_TRUE(shows("第3组"));
        }
        if (row.signUpSeason) {
            // Success is code 0 followed by a text, unlike the one-byte refusals.
            reply(44001, FrameBuilder(44001).u8(0).text16("[]").frame());
            // The sign-up button sits in the status picture's menu.
            touch(statusButton(LegGameScene::kTagSignUp));
            untilAnswered();
            EXPECT_EQ(lastOf(44001), request(44001, u16(unsigned(row.signUpSeason))));
            EXPECT_EQ(toastText(), "报名成功");
            EXPECT_EQ(league()->legInfo()->bSigned, 1);
            EXPECT_FALSE(shows("我要报名")) << "the page is built again with the stamp";
        }
        TearDown();
        SetUp();
    }
}

TEST_F(LeagueTest, ATierOutsideTheTableShowsNoName) {
    LeagueState state;
    state.season = 2;
    state.stage = 3;
    state.joined = 1;
    // Tier 9 has no name, so none of the four may appear, while the group still does.
    state.tier = 9;
    openLeague(state);
    for (const char* tier : {"业余联赛", "大学联赛", "发展联盟", "职业联盟"}) EXPECT_FALSE(shows(tier)) << tier;
    EXPECT_TRUE(shows("第3组"));
}

TEST_F(LeagueTest, SignUpRefusalsShowTheirText) {
    // Codes 1 to 4 have texts of their own; 9 stands for an unknown code and ends up in the
    // general error text.
    const std::pair<unsigned, const char*> rows[] = {
        {1, "等级不够"}, {2, "已报名"}, {3, "不在报名期"}, {4, "阵容验证错误,请修改阵容"}, {9, "数据验证错误9"}};
    for (const auto& [code, text] : rows) {
        SCOPED_TRACE(text);
        // The default state is the first season's sign-up, so the button is there to touch.
        openLeague(LeagueState{});
        reply(44001, shortReply(44001, code));
        touch(statusButton(LegGameScene::kTagSignUp));
        untilAnswered();
        EXPECT_EQ(toastText(), text);
        EXPECT_EQ(league()->legInfo()->bSigned, 0);
        TearDown();
        SetUp();
    }
}

TEST_F(LeagueTest, TheRewardClaimKeepsTheBalanceOfAShortAnswer) {
    struct Row {
        const char* name;
        Bytes answer;
        const char* toast;
        unsigned prestige;
    };
    // Each of the three answers leaves bReward at 2, refusals included, so the button goes away.
    // The balance changes only when the answer carries one: 650 and 640 are taken over, while the
    // short refusal keeps 500.
    const Row rows[] = {
        {"claimed", FrameBuilder(44002).u8(0).u32(650).frame(), "领取成功", 650},
        {"expired, with a balance", FrameBuilder(44002).u8(3).u32(640).frame(), "奖励已过期", 640},
        {"refused short", shortReply(44002, 2), "奖励已领取", 500},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LeagueState state;
        state.reward = 1;
        state.rewardId = 77;
        state.rewardSeason = 3;
        state.rewardTier = 2;
        state.rewardRank = 1;
        state.rewardPrestige = 150;
        state.prestige = 500;
        openLeague(state);
        reply(44002, row.answer);
        touch(statusButton(LegGameScene::kTagClaim));
        untilAnswered();
        // The claim names the reward by its id, 77, not by season or tier.
        EXPECT_EQ(lastOf(44002), request(44002, u32(77)));
        EXPECT_EQ(toastText(), row.toast);
        EXPECT_EQ(league()->legInfo()->bReward, 2);
        EXPECT_EQ(league()->legInfo()->iPrestige, row.prestige);
        EXPECT_FALSE(shows("领取威望")) << "the claimed mark instead of the button";
        TearDown();
        SetUp();
    }
}

TEST_F(LeagueTest, TheLastMatchIsAskedForOnceAndHandedOverOnce) {
    LeagueState state;
    state.season = 2;
    state.stage = 3;
    state.joined = 1;
    state.round = 5;
    state.hasLast = 1;
    state.lastMatch = 8123;
    openLeague(state);
    LegTapArea* last = areaFor(pageNode(0), LegTapArea::Kind::Match, 8123);
    ASSERT_NE(last, nullptr) << dump();
    // A match area's tag is its id plus 1000000.
    EXPECT_EQ(last->getTag(), 8123 + 1000000);

    // Not played yet: the short answer.
    reply(44006, shortReply(44006, 1));
    // A point in the area's own coordinates, turned into screen coordinates for the script.
    const engine::Vec2 at = last->convertToWorldSpace(engine::Vec2(160, 57));
    const std::string where = std::to_string(int(at.x)) + " " + std::to_string(int(at.y));
    // Both taps go into one script. Two touch() calls with a wait between them would let the first
    // answer arrive and the wait layer go before the second tap.
    ASSERT_TRUE(play("down " + where + "\nframes 1\nup " + where + "\ndown " + where + "\nframes 1\nup " + where + "\n"));
    untilAnswered();
    EXPECT_EQ(sentOf(44006), 1u) << "the second tap met the wait layer";
    EXPECT_EQ(lastOf(44006), request(44006, u32(8123)));
    EXPECT_EQ(toastText(), "比赛延时进行");
    EXPECT_EQ(intro(), nullptr);
    letToastFade();

    // Played: the report goes to the intro; a second report, even with a
    // wait layer up, is left on the queue for the match scene.
    reply(44006, report(44006));
    touch(last);
    untilAnswered();
    ASSERT_NE(intro(), nullptr) << dump() << err.str();
    const Bytes second = report(44006);
    // Pushed straight onto the queue, since no request of the screen would bring a second report.
    for (auto& record : decodeReplyFrame(second.data(), second.size())) CCQueue::shareCCQueue()->pushMsg(std::move(record));
    league()->addChild(engine::Node::create(), 3, 21000);
    frames(3);
    EXPECT_EQ(CCQueue::shareCCQueue()->size(), 1u);
    size_t intros = 0;
    for (engine::Node* child : league()->getChildren()) intros += dynamic_cast<VsLayer*>(child) != nullptr;
    EXPECT_EQ(intros, 1u);
}

TEST_F(LeagueTest, AClubWhoseIdPassesForAMatchOpensItsProfile) {
    LeagueState state;
    state.season = 2;
    state.stage = 3;
    state.joined = 1;
    state.round = 3;
    // Added up, 960001 + 40000 = 1000001, which is also the tag of match 1. The tap therefore has
    // to go by the area's kind, or it would ask for a replay.
    state.nextTeam1 = 960001;  // + 40000 reads as match 1
    state.nextTeam2 = 12;
    openLeague(state);
    LegTapArea* club = areaFor(pageNode(0), LegTapArea::Kind::Club, 960001);
    ASSERT_NE(club, nullptr) << dump();
    touch(club);
    frames(2);
    EXPECT_EQ(profiles, std::vector<uint32_t>{960001});
    EXPECT_EQ(sentOf(44006), 0u);
    touch(areaFor(pageNode(0), LegTapArea::Kind::Club, 12));
    EXPECT_EQ(profiles, (std::vector<uint32_t>{960001, 12}));
}

TEST_F(LeagueTest, WithoutAProfileScreenAClubTapOnlyLogs) {
    // Replaces the factory from SetUp, so the tap has nothing to create; an unchanged child count
    // shows that nothing was added.
    ModeClubProfile::setClubProfileFactory(nullptr);
    LeagueState state;
    state.season = 2;
    state.stage = 3;
    state.joined = 1;
    state.nextTeam1 = 31;
    openLeague(state);
    const size_t children = league()->getChildrenCount();
    touch(areaFor(pageNode(0), LegTapArea::Kind::Club, 31));
    EXPECT_EQ(league()->getChildrenCount(), children);
}

TEST_F(LeagueTest, TheGuideRunsAtItsStepFromLevel25) {
    struct Row {
        int step, level;
        bool asked;
    };
    // Both conditions are needed: step 8 at level 24 fails on the level, step 7 at level 30 on the
    // step. Level 25 itself is enough.
    for (const Row& row : {Row{8, 25, true}, Row{8, 24, false}, Row{7, 30, false}}) {
        SCOPED_TRACE(row.step * 100 + row.level);
        // Step and level are set before the league opens, because SetUp leaves them at 20 and 30
        // and the request is made on opening.
        GameApp::getInstance()->guideStep = row.step;
        role()->iLevel = uint8_t(row.level);
        reply(12006, FrameBuilder(12006).u8(9).frame());
        openLeague(LeagueState{});
        // openLeague waited for the first answer; this wait covers the guide's request as well.
        untilAnswered();
        EXPECT_EQ(sentOf(12006), row.asked ? 1u : 0u);
        if (row.asked) {
            EXPECT_EQ(GameApp::getInstance()->guideStep, 9);
            EXPECT_NE(dump().find("欢迎来到联赛"), std::string::npos);
        }
        TearDown();
        SetUp();
    }
}

}  // namespace
