/*
 * Opens hubs against the fixture's server and checks which requests go out, in which order, and
 * what the replies leave in the shared records of app(). A test first prepares replies and cached
 * records, then calls openHub() and lets the exchange run out, mostly with settle(). Those records
 * outlive a hub, so a later hub in the same test starts from what the earlier one loaded, and the
 * loops drop records by hand. The request log also runs on through a test, which is why later
 * visits are compared from an offset or by count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HomeFixture.h"
#include "login/LoginScene.h"
#include "net/PollingUi.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"

namespace hometest {
namespace {

class HomeLoadTest : public HomeTest {};

// Which records are cached and which refresh gates are due decide the
// requests of one visit, in order.
TEST_F(HomeLoadTest, RequestOrderFollowsTheCacheAndTheStamps) {
    struct Row {
        const char* name;
        // True keeps the seeded record in the cache; false drops it before the hub opens.
        bool role, career, lineup, trainers;
        bool gatesDue;
        bool timeKnown;
        int guideByte;  // the role record's, when the server sends it
        std::vector<unsigned> expected;
    };
    // A missing role costs 55030 and 11000, a missing career player 20018, a missing line-up 11001
    // and missing trainers 23000. Due gates add 32000 and 33000, though not at guide 3, and an
    // unknown time adds 51048, which on a first visit falls between those two. So "no line-up"
    // gives 11001, 23000, as its trainers are missing too.
    const std::vector<Row> rows = {
        {"first visit", false, false, false, false, true, false, 14,
         {55030, 11000, 20018, 11001, 23000, 32000, 51048, 33000}},
        {"first visit in the guide", false, false, false, false, true, false, 3,
         {55030, 11000, 20018, 11001, 23000, 51048}},
        {"all cached, gates due", true, true, true, true, true, true, 14, {32000, 33000}},
        {"all cached, nothing due", true, true, true, true, false, true, 14, {}},
        {"all cached, time unknown", true, true, true, true, false, false, 14, {51048}},
        {"role only", true, false, false, false, false, true, 14, {20018, 11001, 23000}},
        {"no line-up", true, true, false, false, false, true, 14, {11001, 23000}},
        {"no trainers", true, true, true, false, false, true, 14, {23000}},
        {"no role", false, true, true, true, false, true, 14, {55030, 11000}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Role role;
        role.guide = static_cast<uint8_t>(row.guideByte);
        // The served role carries the same guide byte as the seeded one, so a row means the same
        // whether the role is cached or fetched.
        reply(roleFrame(role));
        // seed() fills the records, so it has to run before the resets below take some of them
        // away.
        seed(role);
        if (!row.role) app()->roleInfo.reset();
        if (!row.career) app()->careerPlayerInfo.reset();
        if (!row.lineup) app()->lineList.reset();
        if (!row.trainers) app()->trainerList.reset();
        // Dropped in every row, even the one that expects no request: their absence alone asks for
        // nothing, only the stamps do.
        app()->unreadInfo.reset();
        app()->homeInfoList.reset();
        if (row.gatesDue) {
            app()->mailCheckTime = 0;
            app()->homeInfoTime = 0;
        }
        if (!row.timeKnown) app()->serverTimeSync = app()->elapsedSync = app()->syncLocalTime = -1;
        // The log holds the earlier rows' requests as well; its length now marks where this visit
        // begins.
        const size_t before = server->requests().size();
        openHub();
        settle();
        std::vector<unsigned> ids = requestIds();
        ids.erase(ids.begin(), ids.begin() + static_cast<long>(before));
        EXPECT_EQ(ids, row.expected);
        EXPECT_FALSE(hub()->getChildByTag(LoadingLayer::kTag));
        // Whatever the row dropped has been loaded again, and what it kept is still there.
        EXPECT_TRUE(app()->roleInfo && app()->careerPlayerInfo && app()->lineList && app()->trainerList);
    }
}

TEST_F(HomeLoadTest, TheCareerPlayerRequestAsksForTheClubsOwn) {
    seed(Role{});
    // The career player is the one record taken out after seeding, so the only request is the one
    // compared byte for byte, with a zero after the key.
    app()->careerPlayerInfo.reset();
    openHub();
    settle();
    ASSERT_EQ(requestIds().size(), 1u);
    Bytes expected = FrameBuilder(20018).fixed(kKey).u32(0).frame();
    EXPECT_EQ(server->requests()[0], expected);
}

TEST_F(HomeLoadTest, AFailureMidChainIsReportedOnceAndTheNextHubResumes) {
    // Nothing is seeded, so the chain starts at the top and breaks at its fourth request: 23000
    // and the later ones are not sent, while the two records already received stay.
    failId = 11001;
    openHub();
    settle();
    EXPECT_EQ(requestIds(), (std::vector<unsigned>{55030, 11000, 20018, 11001}));
    EXPECT_TRUE(app()->roleInfo && app()->careerPlayerInfo);
    EXPECT_FALSE(app()->lineList);
    ASSERT_TRUE(hub()->getChildByTag(PollingUi::kTagNetworkDialog)) << dump();
    EXPECT_EQ(hub()->getChildByTag(PollingUi::kTagNetworkDialog)->getZOrder(), 99);
    EXPECT_FALSE(hub()->getChildByTag(LoadingLayer::kTag));
    // The queue's failed flag is down again by the time the dialog shows, so the failure does not
    // carry over to the next hub.
    EXPECT_FALSE(CCQueue::shareCCQueue()->getBeFailed());

    failId = 0;
    // Keeps 32000 and 33000 out of the second visit, leaving just the resumed chain and the server
    // time.
    passGates();
    openHub();
    settle();
    const std::vector<unsigned> ids = requestIds();
    // The first four ids belong to the failed visit. The new hub repeats 11001, which got no
    // record, but not the role or career requests.
    EXPECT_EQ(std::vector<unsigned>(ids.begin() + 4, ids.end()), (std::vector<unsigned>{11001, 23000, 51048}));
    EXPECT_TRUE(app()->lineList && app()->trainerList);
}

TEST_F(HomeLoadTest, TheRoleReplySetsGuideVipEnergyAndScriptInts) {
    struct Row {
        int guideByte;
        int expectedStep;
        bool blankUnread;  // the event badge's reward flag made for the guide
    };
    // Guide byte 6 is taken as step 7, while 3 and 14 stay as sent; only 3 gets the blank unread
    // record.
    for (const Row& row : std::vector<Row>{{6, 7, false}, {3, 3, true}, {14, 14, false}}) {
        SCOPED_TRACE(row.guideByte);
        Role role;
        role.guide = static_cast<uint8_t>(row.guideByte);
        role.recharge = 1500;  // VIP 2
        role.nextPoint = 120;
        role.red = {9, 200, 3};
        reply(roleFrame(role));
        // Both must be empty: without a role the hub asks for one, and an unread record found
        // later was made during this visit.
        app()->roleInfo.reset();
        app()->unreadInfo.reset();
        app()->freeInts.fill(0);
        // A marker past the three integers of the role reply, to show that the reply overwrites
        // only the entries it brings.
        app()->freeInts[5] = 77;
        passGates();
        openHub();
        settle();
        ASSERT_TRUE(app()->roleInfo);
        EXPECT_EQ(app()->guideStep, row.expectedStep);
        EXPECT_EQ(app()->roleInfo->iVip, 2);
        EXPECT_EQ(app()->energyTime, kNow);
        EXPECT_EQ(app()->roleInfoTime, kNow);
        // A point of energy takes 300 s, as the 600 s for two points in the energy test show; with
        // 120 s left to the next, 180 s have run.
        EXPECT_EQ(app()->energyRemain, 180);
        EXPECT_EQ(app()->freeInts[0], 9);
        EXPECT_EQ(app()->freeInts[1], 200);
        EXPECT_EQ(app()->freeInts[2], 3);
        EXPECT_EQ(app()->freeInts[5], 77);  // beyond the list: kept
        EXPECT_EQ(app()->unreadInfo != nullptr, row.blankUnread);
        if (row.blankUnread) {
            EXPECT_EQ(app()->unreadInfo->arrUnread[2], 1);
        }
    }
}

TEST_F(HomeLoadTest, TheHostHearsOfTheSessionBeforeAndAfterTheServerTime) {
    auto clubs = std::make_unique<MSG_LOGINCLUBLIST>();
    clubs->iUserId = 4321;
    app()->loginClubList = std::move(clubs);
    app()->partnerLoginId = 17;
    Role role;
    role.name = "Hawks";
    role.level = 12;
    role.exp = expForLevel(12);
    role.diamonds = 88;
    role.recharge = 1500;
    reply(roleFrame(role));
    openHub();
    settle();
    const std::vector<LocalHostServices::Call> calls = startCalls();
    ASSERT_EQ(calls.size(), 2u);
    const std::string nowText = std::to_string(kNow);
    // Before the server time is known, the start argument is "0" and the clock is the local one.
    // The second call repeats the first six arguments and puts server values in the last two.
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"4321", "Hawks", "12", "17", "2", "88", "0", nowText}));
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"4321", "Hawks", "12", "17", "2", "88",
                                                       std::to_string(kServerTime - kElapsed),
                                                       std::to_string(kServerTime)}));
    EXPECT_EQ(app()->serverTimeSync, static_cast<int>(kServerTime));
    EXPECT_EQ(app()->elapsedSync, static_cast<int>(kElapsed));
    EXPECT_EQ(app()->syncLocalTime, kNow);

    // Known once, never asked again in the process.
    now += 1000;
    // Dropping the role data makes the second hub load again, so it had an occasion to ask for the
    // time; the count of 1 covers both visits.
    app()->cleanRoleInfo();
    openHub();
    settle();
    const std::vector<unsigned> ids = requestIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 51048u), 1);
}

TEST_F(HomeLoadTest, AStartBeforeTheElapsedTimeTakesTheServerClock) {
    // The reply gives time 100 and elapsed 500. Subtracting would put the start at -400, so the
    // server time itself, 100, is passed as the start.
    reply(FrameBuilder(51048).u32(100).u32(500).u8(0).frame());
    openHub();
    settle();
    const std::vector<LocalHostServices::Call> calls = startCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].args[6], "100");
    EXPECT_EQ(calls[1].args[7], "100");
}

TEST_F(HomeLoadTest, SpecialReplies) {
    // Whatever the 55030 reply holds, the role record follows.
    reply(FrameBuilder(55030).u8(9).u32(123456).frame());
    openHub();
    settle();
    EXPECT_EQ(requestIds()[1], 11000u);

    // A pending account goes straight to the login scene.
    const size_t before = server->requests().size();
    app()->cleanRoleInfo();
    app()->accountPending = true;
    openHub();
    // Two frames are enough for the change of scene; the unchanged request count shows that the
    // hub sent nothing before it gave way.
    frames(2);
    EXPECT_TRUE(running()->getChildByTag(LoginScene::kTag));
    EXPECT_EQ(server->requests().size(), before);
}

TEST_F(HomeLoadTest, AnInvalidSessionOpensTheSessionDialog) {
    reply(FrameBuilder(10100).u8(2).frame());
    Bytes session = FrameBuilder(10100).u8(2).frame();
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The table is keyed by the request, so 55030 is answered with a frame of another id,
        // 10100. The lock is needed because the server reads the same table.
        replies[55030] = session;
    }
    openHub();
    settle();
    EXPECT_TRUE(shows(GameUtil::tokenWrongText(2))) << dump();
    // The chain ends at the session reply, so no role was fetched behind the dialog.
    EXPECT_FALSE(app()->roleInfo);
}

TEST_F(HomeLoadTest, ARouterCodeOfTheHubOpensANewHub) {
    for (int code : {-123, 1026, 1027}) {
        SCOPED_TRACE(code);
        seed(Role{});
        app()->careerModeFlag = 0;
        engine::Director::getInstance()->replaceScene(JumpLayer::scene(code));
        // The router scene needs a few frames to put the hub in its place; hub() is looked up only
        // after that.
        frames(3);
        ASSERT_TRUE(hub());
        EXPECT_EQ(app()->careerModeFlag, 0);
    }
}

}  // namespace
}  // namespace hometest
