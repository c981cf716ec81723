/*
 * Drives the home hub by touch and checks what a press leads to: a routed screen, a toast, a
 * request, an opened panel or nothing. Tests seed a role with a level and guide step, open the
 * hub, close the lesson's message and tap a button by its tag path. The outcome is then read from
 * the running scene, the app's state and the ids the loopback server received. Seeding has to come
 * before opening, because the hub is built from the seeded state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HomeFixture.h"
#include "public/toolkit/AddEnergyLayer.h"
#include "menu/Menu.h"
#include "public/toolkit/CCMessageDialog.h"
#include "public/toolkit/GameUtil.h"

namespace hometest {
namespace {

// The menu a button sits in; it selects the chain of parent tags used to reach it.
enum class Where { Top, Bar, Wheel, Panel };

class HomeButtonsTest : public HomeTest {
protected:
    void openAt(int level, int step) {
        Role role;
        // Level 20 becomes 1900 exp, which the seeding turns back into level 20.
        role.exp = expForLevel(level);
        role.guide = static_cast<uint8_t>(step);
        seed(role);
        openHub();
        dismissMessage();
    }
    // The lesson's message takes every touch until a touch closes it.
    void dismissMessage() { ASSERT_TRUE(play("wait 1\ndown 5 5\nup 5 5\nframes 1\n")); }
    // Builds the tags from the hub down to the button, joined by slashes: Bar with 1001 gives
    // 9999999/8989/1/1001.
    static std::string path(Where where, int tag) {
        const std::string t = std::to_string(tag);
        switch (where) {
        case Where::Top: return "9999999/9999/" + t;
        case Where::Bar: return "9999999/8989/1/" + t;
        case Where::Wheel: return "9999999/8988/1/" + t;
        case Where::Panel: return "9999999/2099/1/" + t;
        }
        return t;
    }
    // A press, and the frame in which a replaced scene comes on stage.
    bool press(Where where, int tag) { return play("tap " + path(where, tag) + "\nframes 1\n"); }
    // The wait lets the wheel finish opening before anything inside it is tapped. A failed
    // assertion here leaves just this helper, and the calling test goes on.
    void openWheel() {
        ASSERT_TRUE(press(Where::Top, HomePageScene::kMatch));
        ASSERT_TRUE(play("wait 1.2\n"));
        ASSERT_TRUE(hub()->wheelOpen()) << dump();
    }
};

// One press on a fresh hub: what comes of it, by button, guide step, club
// level and guide phase.
TEST_F(HomeButtonsTest, PressesAreFilteredGatedAndDispatched) {
    struct Row {
        int step, level;
        bool wheelFirst;  // open the wheel (guide phase 1 where a lesson runs)
        Where where;
        int tag;
        int code;           // router code, 0 none
        const char* toast;  // or null
    };
    // Neighbouring rows pin the limits. At step 7, button 1000 still routes at level 19 but is
    // swallowed at 20, where the lesson begins. At step 14 no lesson filters the press and the
    // level decides: 1022 gives a toast at 29 and routes at 30. Button 1024 gives its toast even
    // at level 30.
    const std::vector<Row> rows = {
        {0, 5, false, Where::Bar, 1001, 0, nullptr},
        {0, 5, false, Where::Top, 1013, 0, nullptr},
        {0, 5, false, Where::Top, 1007, 1007, nullptr},
        {1, 5, false, Where::Bar, 1001, 1001, nullptr},
        {3, 5, false, Where::Bar, 1003, 0, nullptr},
        {3, 5, false, Where::Bar, 1002, 1002, nullptr},
        {4, 5, false, Where::Bar, 1003, 1003, nullptr},
        {7, 19, false, Where::Bar, 1000, 1000, nullptr},
        {7, 20, false, Where::Bar, 1000, 0, nullptr},
        {7, 20, true, Where::Wheel, 1017, 0, nullptr},
        {7, 20, true, Where::Wheel, 1014, 1014, nullptr},
        {8, 25, true, Where::Wheel, 1015, 1015, nullptr},
        {10, 39, false, Where::Bar, 1018, 0, "教练40级开放!"},
        {10, 40, false, Where::Bar, 1005, 0, nullptr},
        {13, 69, false, Where::Bar, 1019, 0, "球会70级开放!"},
        {14, 15, true, Where::Wheel, 1014, 0, "排位赛20级开放!"},
        {14, 22, true, Where::Wheel, 1015, 0, "联赛25级开放!"},
        {14, 29, true, Where::Wheel, 1022, 0, "抢夺赛30级开放!"},
        {14, 30, true, Where::Wheel, 1022, 1022, nullptr},
        {14, 30, true, Where::Wheel, 1024, 0, "敬请期待!"},
        {14, 30, true, Where::Wheel, 1006, 1006, nullptr},
        {14, 30, true, Where::Wheel, 1017, 1017, nullptr},
        {14, 30, true, Where::Wheel, 1021, 1021, nullptr},
        {14, 30, false, Where::Bar, 1000, 1000, nullptr},
        {14, 40, false, Where::Bar, 1018, 1018, nullptr},
        {14, 70, false, Where::Bar, 1019, 1019, nullptr},
        {14, 30, false, Where::Top, 1010, 1010, nullptr},
        {14, 30, false, Where::Top, 2310, 2310, nullptr},
        {14, 30, false, Where::Top, 2330, 2330, nullptr},
        {14, 30, false, Where::Top, 1008, 1008, nullptr},
        {14, 30, false, Where::Bar, 1004, 1004, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("step " + std::to_string(row.step) + " level " + std::to_string(row.level) + " tag " +
                     std::to_string(row.tag));
        // A new hub for every row, since a routed press has replaced the previous one.
        openAt(row.level, row.step);
        if (row.wheelFirst) openWheel();
        ASSERT_TRUE(press(row.where, row.tag));
        EXPECT_EQ(routed(), row.code);
        if (row.toast) {
            EXPECT_TRUE(shows(row.toast));
        } else if (routed() == 0) {
            // A swallowed press must be silent: neither a route nor a dialog.
            EXPECT_EQ(dump().find("CCDialog"), std::string::npos);
        }
        // With every record cached by the seeding, neither entering nor pressing may reach the
        // server.
        EXPECT_TRUE(requestIds().empty());
    }
}

TEST_F(HomeButtonsTest, TheLastLessonStepsAreStoredByThePress) {
    openAt(5, 6);
    ASSERT_TRUE(press(Where::Top, 1007));
    EXPECT_EQ(routed(), 1007);
    // Read right after the press, without settling, so the step cannot depend on a reply.
    EXPECT_EQ(app()->guideStep, 7);
}

TEST_F(HomeButtonsTest, AMissingRecordTurnsThePressIntoItsRequest) {
    openAt(30, 14);
    // Takes away the record the button's screen needs, after the hub has opened without sending
    // anything.
    app()->cleanTrainerCard();
    ASSERT_TRUE(press(Where::Bar, 1000));
    settle();
    EXPECT_EQ(routed(), 0);
    // Exactly one request, and the arrived reply does not resume the press: the player stays on
    // the hub.
    EXPECT_EQ(requestIds(), std::vector<unsigned>{23000});
}

TEST_F(HomeButtonsTest, EventAndMailButtonsClearTheirBadges) {
    Role role;
    role.exp = expForLevel(30);
    seed(role);
    auto unread = std::make_unique<MSG_UNREADMAIL_RESPONSE>();
    unread->arrUnread[0] = 4;
    unread->arrUnread[2] = 1;
    unread->arrUnread[5] = 1;
    // Set before the hub opens, so that its badges are built from these counts.
    app()->unreadInfo = std::move(unread);
    openHub();
    ASSERT_TRUE(inBar(1004)->getChildByTag(HomePageScene::kTagBadge));
    ASSERT_TRUE(press(Where::Bar, 1004));
    EXPECT_EQ(app()->unreadInfo->arrUnread[2], 0);
    // The event button clears slot 2 and leaves slot 5; the mail button further down clears slot
    // 0.
    EXPECT_EQ(app()->unreadInfo->arrUnread[5], 1);
    EXPECT_TRUE(app()->actNewSeen);

    // The event press routed away, so the mail button needs a new hub.
    openHub();
    ASSERT_TRUE(press(Where::Top, 1008));
    EXPECT_EQ(routed(), 1008);
    EXPECT_EQ(app()->unreadInfo->arrUnread[0], 0);
}

TEST_F(HomeButtonsTest, PanelButtonsOpenTheirHooksAndTheRefill) {
    RechargeOpener* opener = nullptr;
    // The hook is static and outlives the hub; the fixture's TearDown removes it.
    HomePageScene::setRechargePanel([&](RechargeOpener* o) {
        opener = o;
        return engine::Layer::create();
    });
    std::vector<int> tabs;
    HomePageScene::setProfileScene([&](int tab) {
        tabs.push_back(tab);
        return engine::Scene::create();
    });
    openAt(30, 14);
    ASSERT_TRUE(press(Where::Panel, HomePageScene::kDiamondButton));
    ASSERT_TRUE(hub()->getChildByTag(HomePageScene::kTagRechargePanel));
    EXPECT_EQ(hub()->getChildByTag(HomePageScene::kTagRechargePanel)->getZOrder(), 5);
    // The cast makes both sides the same base pointer, which may differ in address from the hub
    // itself.
    EXPECT_EQ(opener, static_cast<RechargeOpener*>(hub()));

    ASSERT_TRUE(press(Where::Top, GameUtil::kTagEnergyDrink));
    AddEnergyLayer* refill = nullptr;
    // The refill layer is searched by type among the hub's direct children. Its order of 10 puts
    // it above the recharge panel at 5.
    for (engine::Node* child : hub()->getChildren()) {
        if (auto* r = dynamic_cast<AddEnergyLayer*>(child)) refill = r;
    }
    ASSERT_TRUE(refill);
    EXPECT_EQ(refill->getZOrder(), 10);
    EXPECT_EQ(refill->pDelegate, static_cast<CCDialogDelegate*>(hub()));
    settle();

    openAt(30, 14);
    ASSERT_TRUE(press(Where::Panel, HomePageScene::kTitleButton));
    // The title button calls the hook once, with tab 2.
    EXPECT_EQ(tabs, std::vector<int>{2});
}

// The lesson each guide step shows: its message and the button the arrow
// points at.
TEST_F(HomeButtonsTest, EachStepShowsItsLesson) {
    struct Row {
        int step, level;
        bool wheel;  // phase 1: the arrow inside the open wheel
        const char* text;
        int button;
        Where where;
    };
    // A null text means the message is not checked. Steps 7 and 9 appear twice: with the wheel
    // closed the arrow points at 1013, which opens it, and inside the wheel at the lesson's own
    // button.
    const std::vector<Row> rows = {
        {0, 1, false, "欢迎来到Dunkvale的世界,来场挑战赛检验一下您的阵容吧!", 1007, Where::Top},
        {1, 1, false, nullptr, 1001, Where::Bar},
        {2, 1, false, "您的招牌球员已经提升了等级，现在去挑战下一个对手吧!", 1007, Where::Top},
        {3, 1, false, nullptr, 1002, Where::Bar},
        {4, 1, false, "恭喜你获得100钻石,如何获得更多好球员呢,现在去商城试一下!", 1003, Where::Bar},
        {5, 1, false, "恭喜您获得球星卡,现在可以进化球员了！", 1001, Where::Bar},
        {6, 1, false, "现在踏上王朝之路吧!", 1007, Where::Top},
        {7, 20, false, "亲爱的Hawks经理，恭喜您的俱乐部等级到达20级，排位赛已经开放。", 1013, Where::Top},
        {7, 20, true, nullptr, 1014, Where::Wheel},
        {8, 25, true, nullptr, 1015, Where::Wheel},
        {9, 30, false,
         "亲爱的Hawks经理，恭喜你的俱乐部等级到达30级，抢夺赛已经开放。进行抢夺赛可以获得额外的碎片哦，快去试试看吧!", 1013,
         Where::Top},
        {9, 30, true, nullptr, 1022, Where::Wheel},
        {12, 60, false, "亲爱的Hawks经理，恭喜你的俱乐部等级到达60级，球员强化已经开放。", 1001, Where::Bar},
        {13, 70, false, "亲爱的Hawks经理，恭喜你的俱乐部等级到达70级，球会系统已经开放，选择一只您喜欢的球队加入吧。", 1019,
         Where::Bar},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        Role role;
        // Appears inside the messages from step 7 on, so the expected texts depend on it.
        role.name = "Hawks";
        role.exp = expForLevel(row.level);
        role.guide = static_cast<uint8_t>(row.step);
        seed(role);
        openHub();
        if (row.text) {
            EXPECT_TRUE(shows(row.text)) << dump();
            if (row.step <= 6) {
                EXPECT_TRUE(hub()->getChildByTag(HomePageScene::kTagGuideMessage));
            }
        }
        if (row.wheel) {
            dismissMessage();
            openWheel();
        }
        // The arrow is a child of the wheel's content in phase 1 and of the hub otherwise, with a
        // different z-order in each.
        engine::Node* arrow = row.wheel ? hub()->wheelContent()->getChildByTag(HomePageScene::kTagArrow)
                                        : hub()->getChildByTag(HomePageScene::kTagArrow);
        ASSERT_TRUE(arrow);
        EXPECT_EQ(row.wheel ? 1 : 2, arrow->getZOrder());
        engine::Node* button = row.where == Where::Top ? hub()->topMenu()->getChildByTag(row.button)
                               : row.where == Where::Bar ? inBar(row.button)
                                                         : inWheel(row.button);
        ASSERT_TRUE(button);
        // Inside the wheel, arrow and button share a parent and compare directly. Elsewhere the
        // button's position goes through world space into the hub's, where the arrow lives.
        const engine::Vec2 at = row.wheel ? button->getPosition()
                                          : hub()->convertToNodeSpace(
                                                button->getParent()->convertToWorldSpace(button->getPosition()));
        EXPECT_NEAR(arrow->getPositionX(), at.x, 1);
        // The tolerance covers the bobbing: outside the wheel the arrow may be 39 to 61 above the
        // button.
        EXPECT_NEAR(arrow->getPositionY(), at.y + (row.wheel ? 48 : 50), 11);  // it bobs
        if (!row.wheel) {
            EXPECT_EQ(hub()->helpPhase, 0);
        }
    }
    // A lesson whose level is not reached shows nothing.
    Role early;
    // Step 7 needs level 20, so at 19 there is no arrow and the phase is -1, not 0.
    early.exp = expForLevel(19);
    early.guide = 7;
    seed(early);
    openHub();
    EXPECT_FALSE(hub()->getChildByTag(HomePageScene::kTagArrow));
    EXPECT_EQ(hub()->helpPhase, -1);
    EXPECT_FALSE(HomePageScene::showHelping(app()));
}

// The guide advance: the press asks, and the reply's step picks the screen.
TEST_F(HomeButtonsTest, TheGuideAdvanceReplyOpensTheNextLesson) {
    // Pairs of the step in the reply and the screen it must open. Step 12 opens none, so the hub
    // stays.
    const std::vector<std::pair<int, int>> rows = {{8, 1014}, {9, 1015}, {10, 1022}, {11, 1018}, {14, 1019}, {12, 0}};
    for (auto [step, code] : rows) {
        SCOPED_TRACE(step);
        reply(FrameBuilder(12006).u8(static_cast<uint32_t>(step)).frame());
        openAt(40, 10);
        ASSERT_TRUE(hub()->getChildByTag(HomePageScene::kTagArrow));
        // Holds the server's answer back, so the step stored by the press can be read before the
        // reply overwrites it.
        gate.shut();
        ASSERT_TRUE(press(Where::Bar, 1018));
        EXPECT_EQ(app()->guideStep, 11);  // stored before the request
        gate.open();
        // Ends on a route or when the loading layer is gone; the second case is needed for step
        // 12. The hub is tested first because it is null once another scene runs.
        testutil::waitFor("the advance", [&] {
            frames(1);
            return routed() != 0 || (hub() && !hub()->getChildByTag(LoadingLayer::kTag));
        });
        frames(1);
        EXPECT_EQ(app()->guideStep, step);
        EXPECT_EQ(routed(), code);
        // Ids pile up over the rows, so the last one is compared.
        EXPECT_EQ(requestIds().back(), 12006u);
        settle();
    }
}

}  // namespace
}  // namespace hometest
