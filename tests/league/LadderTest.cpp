/*
 * Drives the ladder screen with queued replies and a movable clock, covering challenges,
 * cooldowns, box claims, match history, the guide and club profiles. SetUp() queues a default
 * ladder, and a test replaces replies or role fields before openLadder() so that the screen starts
 * from them. Time passes through secondsPass(), which keeps the clock and the screen's timers
 * together. Requests are read back after untilAnswered(), and table tests rebuild the fixture
 * after each row.
 */
#include "ModeFixture.h"
#include "modes/PvpGameScene.h"
#include "net/records/MatchRecords.h"
#include "net/records/StoreRecords.h"
#include "widgets/ScrollView.h"

namespace {

using namespace modetest;

// The box fields default to 0, so a rival without a box needs only rank, club and name. boxTime is
// in seconds and is sent as 16 bits.
struct Entry {
    unsigned rank, club;
    std::string name;
    unsigned box = 0, boxTime = 0;
};

// 43000: the own entry first.
Bytes ladderFrame(const std::vector<Entry>& entries) {
    // Fields must be written in exactly this order. What the tests do not vary is a constant,
    // apart from 1000 plus the rank, which differs from entry to entry.
    FrameBuilder b(43000);
    b.u8(unsigned(entries.size()));
    for (const Entry& e : entries) b.u32(e.rank).u32(e.club).u32(1000 + e.rank).u8(3).text16(e.name).u32(e.box).u8(0).u16(e.boxTime).u8(0);
    return b.frame();
}

// Four entries for three rivals, because the own club takes index 0. A rival's index is then also
// its tile number, and tile 1, rank 49, is the one selected at first.
const std::vector<Entry> kThreeRivals = {{50, 1, "本队", 7, 0}, {49, 2, "乙队"}, {48, 3, "丙队"}, {47, 4, "丁队"}};

class LadderTest : public ModeTest {
protected:
    void SetUp() override {
        ModeTest::SetUp();
        reply(43000, ladderFrame(kThreeRivals));
    }
    PvpGameScene* ladder() const { return dynamic_cast<PvpGameScene*>(screen()); }
    void openLadder() {
        open(PvpGameScene::scene());
        ASSERT_NE(ladder(), nullptr);
    }
    // Tile 0 is the own club and the rivals follow from 1; null means that no such tile was made.
    engine::Node* tile(int j) const { return ladder()->pScrollView->getContainer()->getChildByTag(PvpGameScene::kTagFirstTile + j); }
    void press(int tag) { ASSERT_TRUE(play("tap 10000/1005/" + std::to_string(tag) + "\nframes 2\n")) << dump(); }
    // A missing label gives "(none)", so the comparison fails with a readable value instead of a
    // crash.
    std::string label(int tag) const {
        auto* l = dynamic_cast<engine::TextLabel*>(ladder()->getChildByTag(tag));
        return l ? l->getString() : "(none)";
    }
    // The clock moves on, and the screen's one-second step with it.
    void secondsPass(int seconds) {
        // The clock moves first, so the timer steps run by the wait already see the new time. The
        // cast makes the multiplication 64-bit.
        nowMs += int64_t(seconds) * 1000;
        ASSERT_TRUE(play("wait " + std::to_string(seconds) + "\n"));
    }
};

TEST_F(LadderTest, AWonChallengeCoolsDownByTodaysCount) {
    struct Row {
        unsigned before;
        int cooldown;
        const char* shown;
    };
    // "before" is today's count ahead of this challenge. The rows sit on the steps: 4 is still
    // free, 5 costs 120 seconds, 8 costs 180, 10 costs 300, and from 12 on it stays at 600.
    const Row rows[] = {{0, 0, "00:00:00"},   {4, 0, "00:00:00"},   {5, 120, "00:02:00"}, {7, 120, "00:02:00"},
                        {8, 180, "00:03:00"}, {10, 300, "00:05:00"}, {12, 600, "00:10:00"}, {20, 600, "00:10:00"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.before);
        role()->iRoleValue7 = uint16_t(row.before);
        reply(43001, report(43001));
        openLadder();
        press(PvpGameScene::kTagChallenge);
        untilAnswered();
        // The challenge names the rival by rank, here that of the tile selected on opening.
        EXPECT_EQ(lastOf(43001), request(43001, u32(49)));
        ASSERT_NE(intro(), nullptr) << dump();
        EXPECT_EQ(intro()->report()->bPvp, 1);
        EXPECT_EQ(role()->iRoleValue7, row.before + 1);
        EXPECT_EQ(role()->iRoleValue8, row.cooldown);
        // The stamp says when the cooldown was last counted; on a later visit the time away is
        // measured from it.
        EXPECT_EQ(GameApp::getInstance()->ladderCdTime, int(kNow));
        // The ladder is still the current screen while the intro is up, so its label can be read.
        EXPECT_EQ(label(PvpGameScene::kTagCooldown), row.shown);
        TearDown();
        SetUp();
    }
}

TEST_F(LadderTest, TheCooldownCountsTheTimeSpentElsewhere) {
    struct Row {
        const char* name;
        int ladderStamp, roleStamp;  // seconds before entering; -1 for never
        int left;
    };
    // The later of the two stamps counts, and the first second takes one more: 120 - 50 - 1 = 69
    // and 120 - 20 - 1 = 99. With neither stamp there is nothing to measure from, and 120 still
    // stands after that second.
    const Row rows[] = {
        {"left 50 s before the return", 50, 300, 69},
        {"a role record since", 50, 20, 99},
        {"no countdown stamp yet", -1, 20, 99},
        {"neither stamp", -1, -1, 120},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameApp* app = GameApp::getInstance();
        role()->iRoleValue8 = 120;
        // 0 is how the app stores "never", so the -1 of the table is turned into it.
        app->ladderCdTime = row.ladderStamp < 0 ? 0 : int(kNow) - row.ladderStamp;
        app->roleInfoTime = row.roleStamp < 0 ? 0 : int(kNow) - row.roleStamp;
        openLadder();
        secondsPass(1);
        EXPECT_EQ(role()->iRoleValue8, row.left);
        EXPECT_EQ(label(PvpGameScene::kTagCooldown), PvpGameScene::getTimeBySec(row.left));
        TearDown();
        SetUp();
    }
}

TEST_F(LadderTest, TheLadderRefreshesEveryTenSecondsOnlyWhileItIsShown) {
    openLadder();
    EXPECT_EQ(sentOf(43000), 1u);
    secondsPass(5);
    EXPECT_EQ(sentOf(43000), 1u) << "not ten seconds yet";
    secondsPass(5);
    untilAnswered();
    EXPECT_EQ(sentOf(43000), 2u);
    // On the history page the timer leaves the ladder alone.
    reply(43003, FrameBuilder(43003).u8(0).frame());
    swipe(200, 700);
    untilAnswered();
    // Without this check, a swipe that did not change the page would make the unchanged count
    // below meaningless.
    ASSERT_EQ(ladder()->iCurPage, PvpGameScene::kPageHistory);
    secondsPass(10);
    untilAnswered();
    EXPECT_EQ(sentOf(43000), 2u);
    // Back on the ladder, the next tick fetches it whatever the time since.
    swipe(700, 200);
    secondsPass(10);
    untilAnswered();
    EXPECT_EQ(sentOf(43000), 3u);
}

TEST_F(LadderTest, ACoolingClubIsToldSoAndNothingIsSent) {
    role()->iRoleValue8 = 30;
    openLadder();
    press(PvpGameScene::kTagChallenge);
    // The message is there at once, since the refusal is decided on the client.
    EXPECT_EQ(messageText(), "您当前处于挑战冷却中中无法进行挑战");
    EXPECT_EQ(sentOf(43001), 0u);
}

TEST_F(LadderTest, TilesSkipRankZeroAndTheSelectionFollowsTheList) {
    // The two frames answer the first and second fetch in turn. In the first, the rank-0 entry is
    // skipped and the tiles close up, so tile 2 is rank 48 although that club is fourth in the
    // list.
    reply(43000, std::vector<Bytes>{ladderFrame({{50, 1, "本队"}, {0, 9, "无名"}, {49, 2, "乙队"}, {48, 3, "丙队"}}),
                                    ladderFrame({{50, 1, "本队"}, {49, 2, "乙队"}})});
    reply(43001, shortReply(43001, 2));
    openLadder();
    ASSERT_NE(tile(2), nullptr) << dump();
    EXPECT_EQ(tile(3), nullptr) << "the rank-0 entry has no tile";
    EXPECT_EQ(ladder()->selectedTile(), 1);
    touch(tile(2));
    EXPECT_EQ(ladder()->selectedTile(), 2);
    EXPECT_NE(tile(2)->getChildByTag(PvpGameScene::kTagMarker), nullptr);
    EXPECT_EQ(tile(1)->getChildByTag(PvpGameScene::kTagMarker), nullptr);
    touch(tile(0));
    EXPECT_EQ(ladder()->selectedTile(), 2) << "the own tile is no rival";

    // The ranks changed: the refreshed list is shorter than the selection.
    press(PvpGameScene::kTagChallenge);
    untilAnswered();
    // 48 proves that the tile leads to its own entry; using the tile number as a list index would
    // have sent 49.
    EXPECT_EQ(lastOf(43001), request(43001, u32(48)));
    EXPECT_EQ(messageText(), "您当前的排名已改变,无法挑战该球队");
    pressOk();
    untilAnswered();
    EXPECT_EQ(sentOf(43000), 2u);
    // The new list has only tiles 0 and 1, so the selection of 2 falls back to the first rival,
    // and the next challenge goes to rank 49.
    EXPECT_EQ(ladder()->selectedTile(), 1);
    press(PvpGameScene::kTagChallenge);
    untilAnswered();
    EXPECT_EQ(lastOf(43001), request(43001, u32(49)));
}

TEST_F(LadderTest, WithOnlyItsOwnEntryTheChallengeSendsNothing) {
    reply(43000, ladderFrame({{50, 1, "本队"}}));
    openLadder();
    press(PvpGameScene::kTagChallenge);
    // Gives a request, had one been made, the chance to go out before the count is checked.
    untilAnswered();
    EXPECT_EQ(sentOf(43001), 0u);
}

TEST_F(LadderTest, RefusalsThatGoHome) {
    struct Row {
        const char* name;
        unsigned challengeResult;  // 0: the ladder itself is empty
        const char* text;
    };
    const Row rows[] = {
        {"cooling on the server", 1, "挑战失败:玩家处于挑战冷却中"},
        {"below the ladder's level", 0, "数据验证错误，玩家尚未达到20级"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Replaces the default ladder; the empty list alone brings up the message, so nothing is
        // pressed in this row and the 43001 reply goes unused.
        if (row.challengeResult == 0) reply(43000, ladderFrame({}));
        reply(43001, shortReply(43001, row.challengeResult));
        openLadder();
        if (row.challengeResult != 0) {
            press(PvpGameScene::kTagChallenge);
            untilAnswered();
        }
        EXPECT_EQ(messageText(), row.text);
        pressOk();
        EXPECT_TRUE(atHub());
        EXPECT_EQ(role(), nullptr);
        TearDown();
        SetUp();
    }
}

TEST_F(LadderTest, ALostChallengeSaysTheMatchWasPlayed) {
    openLadder();
    press(PvpGameScene::kTagChallenge);  // no reply for 43001
    untilAnswered();
    EXPECT_EQ(messageText(), "获取比赛战报失败,比赛已完成.");
    pressOk();
    EXPECT_TRUE(atHub());
}

TEST_F(LadderTest, TheBoxClaimCountsAndRefreshes) {
    struct Row {
        unsigned result;
        const char* text;
        const char* claimsShown;
        bool itemsDropped;
    };
    // Success takes one claim off, 3 to 2. Result 1 means the server counts none left, so the
    // display drops to 0, and the other refusals leave 3.
    const Row rows[] = {
        {0, "领取成功", "2/10", true},
        {1, "今日领取次数已到", "0/10", false},
        {2, "尚未达到领取时间", "3/10", false},
        {6, "数据验证错误6", "3/10", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        role()->iRoleValue9 = 3;
        reply(43002, shortReply(43002, row.result));
        openLadder();
        // The item list has to exist beforehand, so that its removal after a successful claim can
        // be seen.
        GameApp::getInstance()->propsList = std::make_unique<MSG_TOOLINFO_LIST>();
        EXPECT_EQ(label(PvpGameScene::kTagClaimsLeft), "3/10");
        engine::Node* claim = nullptr;
        // The claim button lies inside one of the tile's children, so each child is asked for it
        // by tag.
        for (engine::Node* child : tile(0)->getChildren()) {
            if (engine::Node* item = child->getChildByTag(PvpGameScene::kTagClaim)) claim = item;
        }
        touch(claim);
        untilAnswered();
        // The claim carries the own rank and then the box id, both from the first ladder entry.
        EXPECT_EQ(lastOf(43002), request(43002, cat({u32(50), u32(7)})));
        EXPECT_EQ(messageText(), row.text);
        EXPECT_EQ(label(PvpGameScene::kTagClaimsLeft), row.claimsShown);
        EXPECT_EQ(GameApp::getInstance()->propsList == nullptr, row.itemsDropped);
        pressOk();
        untilAnswered();
        EXPECT_EQ(sentOf(43000), 2u) << "closing fetches the ladder again";
        TearDown();
        SetUp();
    }
}

TEST_F(LadderTest, ABoxCountdownEndsInItsClaimState) {
    // The own box and a rival's box both have 2 seconds left, so one wait ends both countdowns;
    // two different claim texts must then be showing.
    reply(43000, ladderFrame({{50, 1, "本队", 7, 2}, {49, 2, "乙队", 8, 2}}));
    openLadder();
    EXPECT_TRUE(shows("00:00:02"));
    secondsPass(2);
    EXPECT_FALSE(shows("00:00:02"));
    EXPECT_TRUE(shows("点击领取"));
    EXPECT_TRUE(shows("可领取"));
}

TEST_F(LadderTest, TheHistoryShowsTimesOfTodayAndDatesBefore) {
    // The fixed clock stands at noon UTC: three hours back and five minutes on is 09:05 the same
    // day, while 86400 seconds back falls on the day before and is shown as a date.
    const unsigned today = unsigned(kNow) - 3 * 3600 + 300;  // 09:05 UTC
    const unsigned yesterday = unsigned(kNow) - 86400;
    reply(43003, FrameBuilder(43003)
                     .u8(2)
                     .u32(901).text16("本队").u16(80).text16("乙队").u16(70).u32(today).u8(2)
                     .u32(902).text16("丙队").u16(60).text16("本队").u16(65).u32(yesterday).u8(0)
                     .frame());
    // The same replay is asked for twice: the first answer is a refusal, the second a full report.
    reply(43004, std::vector<Bytes>{shortReply(43004, 1), report(43004)});
    openLadder();
    swipe(200, 700);
    untilAnswered();
    ASSERT_EQ(ladder()->iCurPage, PvpGameScene::kPageHistory);
    EXPECT_EQ(sentOf(43003), 1u);
    EXPECT_TRUE(shows("09:05")) << dump();
    EXPECT_TRUE(shows("2026-12-26"));
    EXPECT_FALSE(ladder()->getChildByTag(PvpGameScene::kTagMenu)->getChildByTag(PvpGameScene::kTagChallenge)->isVisible());

    const engine::TextLabel* replay = labelWith(ladder()->pScrollView->getContainer(), "查看战报");
    ASSERT_NE(replay, nullptr);
    // The label is only the caption; its parent is the item that takes the touch.
    touch(replay->getParent());
    untilAnswered();
    EXPECT_EQ(lastOf(43004), request(43004, u32(901)));
    EXPECT_EQ(messageText(), "数据验证错误1") << "a short answer has no report";
    EXPECT_EQ(intro(), nullptr);
    pressOk();
    untilAnswered();
    // The pointer found earlier is used again, which works only as long as closing the message
    // does not rebuild the history list.
    touch(replay->getParent());
    untilAnswered();
    ASSERT_NE(intro(), nullptr) << dump();
    EXPECT_EQ(intro()->report()->bPvp, 1);
}

TEST_F(LadderTest, TheGuideRunsAtStep7FromLevel20) {
    struct Row {
        int step, level;
        bool asked;
    };
    // Level 20 is just enough and 19 is not; the last row has the level but is past step 7.
    for (const Row& row : {Row{7, 20, true}, Row{7, 19, false}, Row{8, 30, false}}) {
        SCOPED_TRACE(row.step * 100 + row.level);
        GameApp::getInstance()->guideStep = row.step;
        role()->iLevel = uint8_t(row.level);
        // The 8 in the answer is the step that the app must hold afterwards.
        reply(12006, FrameBuilder(12006).u8(8).frame());
        openLadder();
        untilAnswered();
        EXPECT_EQ(sentOf(12006), row.asked ? 1u : 0u);
        if (row.asked) {
            EXPECT_EQ(GameApp::getInstance()->guideStep, 8);
            EXPECT_NE(dump().find("欢迎来到排位赛"), std::string::npos);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(LadderTest, AClubLogoOpensTheClubKeptWithIt) {
    // The id lies just below the signed 32-bit limit, and a float could not hold it exactly, so a
    // lossy way of keeping it would show in the profile that opens.
    reply(43000, ladderFrame({{50, 1, "本队"}, {49, 2147480000, "大号队"}}));
    openLadder();
    const engine::Node* logo = nullptr;
    for (engine::Node* child : tile(1)->getChildren()) {
        for (engine::Node* item : child->getChildren()) {
            // The logo's tag is -1 and so carries no club id; it is recognised by its scale of
            // less than half.
            if (item->getTag() == -1 && item->getScale() < 0.5f) logo = item;
        }
    }
    ASSERT_NE(logo, nullptr) << dump();
    touch(logo);
    EXPECT_EQ(profiles, std::vector<uint32_t>{2147480000u});
}

}  // namespace
