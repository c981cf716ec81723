// The career hub's buttons through the dispatcher: the tutorial gate, the
// actions, a missing record and a request out, and the recharge panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CareerHubFixture.h"
#include "platform/SettingsStore.h"
#include "public/toolkit/GameUtil.h"

namespace careerhubtest {
namespace {

class CareerHubButtonsTest : public CareerHubTest {
protected:
    // Each call begins with a fresh app, so a test may call it repeatedly. The career is seeded
    // before the hub opens, because the hub is built from it. Messages and requests caused by the
    // opening are cleared last, so that whatever a test finds afterwards comes from its own press.
    void openAt(int step, int level, bool inCareer = true) {
        fresh();
        Career c;
        c.step = step;
        c.level = level;
        c.inCareer = inCareer;
        seed(c);
        openHub();
        settle();
        dismissMessage();
        forgetRequests();
    }
    // The wheel opens with an animation, and its buttons can be pressed only after the wait. A
    // failed ASSERT here ends this helper, not the test that called it.
    void openWheel() {
        ASSERT_TRUE(press(menu(HomeCareerScene::kMatch)));
        ASSERT_TRUE(play("wait 0.5\n"));
        ASSERT_TRUE(hub()->wheelOpen()) << dump();
    }
};

// One press on a fresh hub: what comes of it, by career guide step, career
// level, the wheel and the in-career flag.
TEST_F(CareerHubButtonsTest, PressesAreGatedByTheTutorialAndDispatched) {
    struct Row {
        int step, level;
        bool wheelFirst;  // open the wheel first (step 9's second sub-step)
        bool inCareer;
        std::string path;
        int code;           // router code, 0 none
        const char* toast;  // or null
    };
    // Steps 0 to 8 let through the button of the current step and refuse the others tried. Step 9
    // depends on the level: at 19 the buttons tried still work, while at 20 the two menu buttons
    // are refused and only 2103 on the wheel answers, not 2104. From step 10 the gate is open, and
    // the in-career flag decides instead: it stops 2101, 2102 and 2202 with a toast but leaves
    // 1026 alone.
    const std::vector<Row> rows = {
        {0, 1, false, true, menu(2101), 2101, nullptr},
        {0, 1, false, true, menu(1026), 0, nullptr},
        {0, 1, false, true, bar(2202), 0, nullptr},
        {1, 1, false, true, bar(2202), 2202, nullptr},
        {1, 1, false, true, menu(2101), 0, nullptr},
        {2, 1, false, true, menu(2101), 2101, nullptr},
        {5, 1, false, true, bar(2202), 2202, nullptr},
        {5, 1, false, true, bar(2201), 0, nullptr},
        {6, 1, false, true, menu(1028), 1028, nullptr},
        {6, 1, false, true, menu(2101), 0, nullptr},
        {7, 1, false, true, menu(2101), 2101, nullptr},
        {7, 1, false, true, menu(1028), 0, nullptr},
        {8, 1, false, true, menu(1026), 1026, nullptr},
        {9, 19, false, true, menu(1026), 1026, nullptr},
        {9, 19, false, true, bar(2202), 2202, nullptr},
        {9, 20, false, true, menu(2101), 0, nullptr},
        {9, 20, false, true, menu(1026), 0, nullptr},
        {9, 20, true, true, wheel(2103), 2103, nullptr},
        {9, 20, true, true, wheel(2104), 0, nullptr},
        {10, 30, true, true, wheel(2104), 2104, nullptr},
        {10, 30, true, true, wheel(2105), 2105, nullptr},
        {10, 30, false, true, menu(2001), 2001, nullptr},
        {10, 30, false, true, menu(1008), 1008, nullptr},
        {10, 30, false, true, bar(1005), 1005, nullptr},
        {10, 30, false, true, bar(1004), 1004, nullptr},
        {10, 30, false, true, bar(1003), 1003, nullptr},
        {10, 30, false, true, bar(2203), 2203, nullptr},
        {10, 30, false, true, bar(2201), 2201, nullptr},
        {10, 30, false, true, bar(2202), 2202, nullptr},
        {10, 30, false, false, menu(2101), 0, "球员已归队，不能进行生涯赛!"},
        {10, 30, false, false, menu(2102), 0, "球员已归队，不能进行比赛!"},
        {10, 30, false, false, bar(2202), 0, "球员已归队，不能进行培养!"},
        {10, 30, false, false, menu(1026), 1026, nullptr},
        // During the tutorial the foster button opens even for a player back with the club.
        {1, 1, false, false, bar(2202), 2202, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("step " + std::to_string(row.step) + " level " + std::to_string(row.level) + " " + row.path +
                     (row.inCareer ? "" : " back with the club"));
        openAt(row.step, row.level, row.inCareer);
        // A marker the hub does not write itself, so the check below can tell an untouched
        // parameter from one set to 0.
        app()->scriptParam = 77;
        if (row.wheelFirst) openWheel();
        // The press must land even in the gated rows: the button is there and takes the touch, and
        // only its action is withheld.
        ASSERT_TRUE(press(row.path)) << err.str();
        EXPECT_EQ(routed(), row.code) << dump();
        if (row.toast) {
            EXPECT_TRUE(shows(row.toast)) << dump();
        } else if (routed() == 0) {
            // A gated press without a toast is ignored in silence, with no dialog either.
            EXPECT_EQ(dump().find("CCDialog"), std::string::npos);
        }
        // The foster screen opens on its tutorial tab while the tutorial runs.
        if (row.code == 2202) {
            // At step 5 the press sets the parameter to 0; at step 9 with level 19 the same button
            // opens the screen and leaves 77.
            EXPECT_EQ(app()->scriptParam, row.step < 9 ? 0 : 77);
        }
        // The seeded career has every record these buttons need, so none of the presses turns into
        // a request.
        EXPECT_TRUE(requestIds().empty());
    }
}

TEST_F(CareerHubButtonsTest, SignInMailAndEventsWriteWhatTheyOpenWith) {
    openAt(10, 30);
    auto unread = std::make_unique<MSG_UNREADMAIL_RESPONSE>();
    // Two separate counters: the mail button clears index 0 and the event button, further down,
    // index 2.
    unread->arrUnread[0] = 4;
    unread->arrUnread[2] = 1;
    app()->unreadInfo = std::move(unread);
    ASSERT_TRUE(press(menu(HomeCareerScene::kMail)));
    EXPECT_EQ(app()->unreadInfo->arrUnread[0], 0);

    openAt(10, 30);
    app()->unreadInfo = std::make_unique<MSG_UNREADMAIL_RESPONSE>();
    app()->unreadInfo->arrUnread[2] = 1;
    // Set by hand after opening, so that the event button has a limited event to mark as seen.
    hub()->actLimited = true;
    ASSERT_TRUE(press(bar(HomeCareerScene::kEvent)));
    EXPECT_EQ(routed(), 1004);
    EXPECT_EQ(app()->unreadInfo->arrUnread[2], 0);
    EXPECT_TRUE(app()->actNewSeen);
    EXPECT_TRUE(app()->actLimitedSeen);

    // Step 6 is the tutorial step that lets the sign-in button through.
    openAt(6, 1);
    ASSERT_TRUE(press(menu(HomeCareerScene::kSignIn)));
    EXPECT_EQ(routed(), 1028);
    // The role id is part of the key, so each role on the device keeps its own sign-in time.
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("bCareerSign" + std::to_string(kRoleId)),
              GameUtil::getNowServerTime());
}

TEST_F(CareerHubButtonsTest, AMissingRecordTurnsThePressIntoItsRequestAndNothingElseGoesOut) {
    openAt(10, 30);
    // Removed only after the hub has opened, so it is the press and not the opening that finds the
    // list missing.
    app()->cleanCareerCardList();
    // Holds the reply back, which keeps the request under way during the next presses.
    gate.shut();
    ASSERT_TRUE(press(menu(HomeCareerScene::kNormalMode)));
    ASSERT_TRUE(play("frames 5\n"));
    EXPECT_EQ(routed(), 0);
    // While it is out, no press reaches the dispatcher or sends again.
    ASSERT_TRUE(press(menu(HomeCareerScene::kNormalMode)));
    ASSERT_TRUE(press(menu(HomeCareerScene::kPlayerInfo)));
    EXPECT_EQ(routed(), 0);
    gate.open();
    settle();
    // Three presses, one request: the two made while it was out sent nothing.
    EXPECT_EQ(requestIds(), std::vector<unsigned>{55036});
    // The reply does not carry out the press that caused it; the player has to press again, and
    // that press finds the list and is routed.
    EXPECT_EQ(routed(), 0);
    ASSERT_TRUE(press(menu(HomeCareerScene::kNormalMode)));
    EXPECT_EQ(routed(), 1026);
}

TEST_F(CareerHubButtonsTest, TheDiamondsOpenTheStoresRechargePanelAsTheCareerHub) {
    const std::string diamonds = "9999999/3000/6/1/1016";
    openAt(10, 30);
    ASSERT_TRUE(press(diamonds)) << err.str();
    // Must come before a panel is registered: without one the press still lands but adds nothing
    // to the hub.
    EXPECT_FALSE(hub()->getChildByTag(HomeCareerScene::kTagRechargePanel));

    RechargeOpener* opener = nullptr;
    // Stands in for the store: it notes which opener it was given and returns an empty node, which
    // the hub then holds under its panel tag.
    HomePageScene::setRechargePanel([&opener](RechargeOpener* o) -> engine::Node* {
        opener = o;
        return engine::Node::create();
    });
    ASSERT_TRUE(press(diamonds));
    ASSERT_TRUE(hub()->getChildByTag(HomeCareerScene::kTagRechargePanel));
    // The cast compares the hub through the same base type the panel receives, since the address
    // of a base part may differ from that of the whole object.
    ASSERT_EQ(opener, static_cast<RechargeOpener*>(hub()));
    EXPECT_EQ(opener->openerKind(), HomeCareerScene::kRechargeOpenerKind);
    // The panel tells its opener when it closes: the figures follow the role record.
    app()->roleInfo->iDiamond = 4321;
    app()->roleInfo->iMoney = 99;
    // Changing the role record alone does not redraw the figures; this call makes the hub read
    // both again.
    opener->updateMoney();
    EXPECT_TRUE(shows("4321"));
    EXPECT_TRUE(shows("99"));
}

}  // namespace
}  // namespace careerhubtest
