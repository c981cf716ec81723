// What runs beside the career hub's load chain and buttons, on the
// fixed-step director with the test's clock: the cool-down bars and their
// reports, the badges, the daily sign-in, the tutorial with its arrows, the
// red dots and the return-to-team guide.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "CareerHubFixture.h"
#include "career/CareerGuideLayer.h"
#include "game/results/CCLevelupLayer.h"
#include "menu/Menu.h"
#include "public/toolkit/CCMessageDialog.h"
#include "public/toolkit/MyMenuItem.h"

namespace careerhubtest {
namespace {

// Seeds the cached records, opens the hub, and then reads its node tree, the patched records, the
// settings store and the request ids the loopback server received. The working order is fresh,
// seed, overrides of seeded values, openHub, settle: fresh empties the cache, seed would overwrite
// an earlier override, and the hub acts on what it finds when it opens. Table tests go through
// that order again for each row, so one row's state does not reach the next. Scripted replies are
// set before the hub opens. The guide tests extend the same fixture with a button, taps and drags.
class CareerHubExtrasTest : public CareerHubTest {
protected:
    void SetUp() override {
        // Calendar days are the process's: pinned for the sign-in.
        setenv("TZ", "UTC", 1);
        // Makes the C library take up the new TZ before the base class starts the host, so local
        // dates are already UTC when a hub opens.
        tzset();
        CareerHubTest::SetUp();
    }
    // Forgets the requests last, after settle, so that requestIds and count see only what the hub
    // sends once it is open and idle.
    void openWith(const Career& c) {
        fresh();
        seed(c);
        openHub();
        settle();
        forgetRequests();
    }
    // One second of the test's clock and of frames.
    void second() {
        // The clock moves before the frames run, so those 60 frames already see the new second;
        // bar texts depend on the clock, not on the frame count alone.
        now += 1;
        frames(60);
    }
    // Counts from the last forgetRequests on, so a report sent twice shows as 2.
    int count(unsigned id) const {
        int n = 0;
        for (unsigned r : requestIds()) n += r == id ? 1 : 0;
        return n;
    }
    // The index is the cool-down's slot (0-2 the skill queues, 3 special training), not its place
    // on screen. A missing bar gives "(no bar)", which differs from the "(no label)" of a bar
    // without its text.
    std::string barText(int index) const {
        engine::Node* bar = hub()->getChildByTag(HomeCareerScene::kTagCooldownBase + index);
        return bar ? text(bar->getChildByTag(HomeCareerScene::kTagCooldownText)) : "(no bar)";
    }
    engine::Node* arrow() const { return hub()->getChildByTag(HomeCareerScene::kTagArrow); }
    std::string message() const {
        auto* dialog = hub()->getChildByTag(HomeCareerScene::kTagGuideMessage);
        return dialog ? dump().substr(0, 0) + "shown" : "";
    }
};

TEST_F(CareerHubExtrasTest, CooldownBarsCountDownShortestFirstAndReportOnceAtTheEnd) {
    Career c;
    // The later end sits in the lower slot, so an order by slot instead of by remaining time would
    // fail the position checks below.
    c.cooldownEnds[0] = uint32_t(kNow + 100);
    c.cooldownEnds[3] = uint32_t(kNow + 50);
    reply(FrameBuilder(55012).u8(0).frame());
    openWith(c);
    engine::Node* training = hub()->getChildByTag(HomeCareerScene::kTagCooldownBase + 3);
    engine::Node* skill = hub()->getChildByTag(HomeCareerScene::kTagCooldownBase + 0);
    ASSERT_TRUE(training && skill) << dump();
    // The bar that ends first takes the top row at 640 - 60 = 580, and the next one sits 40 lower
    // at 540.
    EXPECT_FLOAT_EQ(training->getPositionY(), 640 - 60);
    EXPECT_FLOAT_EQ(skill->getPositionY(), 640 - 100);
    EXPECT_EQ(barText(3), "特　　训：00:00:50");
    EXPECT_EQ(barText(0), "技能升级：00:01:40");
    second();
    EXPECT_EQ(barText(3), "特　　训：00:00:49");
    EXPECT_EQ(barText(0), "技能升级：00:01:39");
    // With the second above this makes 49 of the training's 50 seconds, so one is left and no
    // report may have gone out yet.
    for (int s = 0; s < 48; ++s) second();
    EXPECT_EQ(barText(3), "特　　训：00:00:01");
    EXPECT_TRUE(requestIds().empty());
    second();
    settle();
    // The training bar is gone, the skill bar moved up, one report went out.
    EXPECT_EQ(barText(3), "(no bar)");
    ASSERT_TRUE(hub()->getChildByTag(HomeCareerScene::kTagCooldownBase + 0));
    // The skill bar is looked up again instead of read through the earlier pointer, because the
    // hub may have rebuilt the bars. It has 100 - 50 = 50 seconds left and now holds the top row.
    EXPECT_FLOAT_EQ(hub()->getChildByTag(HomeCareerScene::kTagCooldownBase + 0)->getPositionY(), 640 - 60);
    EXPECT_EQ(barText(0), "技能升级：00:00:50");
    EXPECT_EQ(requestIds(), std::vector<unsigned>{55012});
    // The accepted report clears the end time in the role record and raises the strengthening
    // count from the seeded 0 to 1.
    EXPECT_EQ(app()->roleInfo->iStrengthTime, 0u);
    EXPECT_EQ(app()->careerPlayerInfo->iStrengthenNum, 1);
    // Three more seconds past the end must not send the report again.
    for (int s = 0; s < 3; ++s) second();
    EXPECT_EQ(count(55012), 1);
}

TEST_F(CareerHubExtrasTest, AnEndAlreadyPastShowsNoBarAndIsReportedNextFrameAfterTheChain) {
    Career c;
    c.cooldownEnds[1] = uint32_t(kNow - 5);
    // The first byte 0 accepts the report; the next three are flags for skill queues 0, 1 and 2,
    // so here queue 1 is the one that finished.
    reply(FrameBuilder(55009).u8(0).u8(0).u8(1).u8(0).frame());
    fresh();
    seed(c);
    // seed caches an empty career card list, which counts as loaded. Dropping it makes the hub ask
    // for the list with 55036, so there is a load chain to hold up.
    app()->cleanCareerCardList();
    // The server waits at the gate before it answers, so the chain stays unfinished while the test
    // looks at what was sent. It must be shut before the hub opens.
    gate.shut();
    openHub();
    testutil::waitFor("the career cards' request", [this] {
        frames(1);
        return !requestIds().empty();
    });
    // Leaves the overdue report 30 frames in which it could wrongly slip out ahead of the chain.
    frames(30);
    EXPECT_EQ(requestIds(), std::vector<unsigned>{55036});
    gate.open();
    settle();
    EXPECT_EQ(requestIds(), (std::vector<unsigned>{55036, 55009}));
    EXPECT_EQ(barText(1), "(no bar)");
}

// The reports' replies patch the player record, the career card and the role record.
TEST_F(CareerHubExtrasTest, ReportRepliesPatchOnlyWhatExists) {
    struct Row {
        const char* what;
        Bytes reply;
        bool training;
        bool withCard;
        std::array<int, 3> skills;
        int strength;
        std::array<uint32_t, 4> ends;
    };
    const uint32_t past = uint32_t(kNow - 5);
    // Skills start at 2, 3, 4. Flags 1, 0, 1 raise queues 0 and 2 to 3 and 5 and clear their ends,
    // while queue 1 keeps its skill and its past end. A refusal, first byte 1, changes nothing.
    // The strength column is read only for the training row.
    const std::vector<Row> rows = {
        {"skills 0 and 2", FrameBuilder(55009).u8(0).u8(1).u8(0).u8(1).frame(), false, true, {3, 3, 5}, 0,
         {0, past, 0, 0}},
        {"a refusal", FrameBuilder(55009).u8(1).frame(), false, true, {2, 3, 4}, 0, {past, past, past, 0}},
        {"no career card", FrameBuilder(55009).u8(0).u8(1).u8(1).u8(1).frame(), false, false, {3, 4, 5}, 0,
         {0, 0, 0, 0}},
        {"special training", FrameBuilder(55012).u8(0).frame(), true, true, {2, 3, 4}, 2, {0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Career c;
        c.skills[0] = 2;
        c.skills[1] = 3;
        c.skills[2] = 4;
        c.strength = 1;
        if (row.training) {
            c.cooldownEnds[3] = past;
        } else {
            c.cooldownEnds[0] = c.cooldownEnds[1] = c.cooldownEnds[2] = past;
        }
        reply(row.reply);
        fresh();
        seed(c);
        // seed puts the player's own career card last in the list, so this removes exactly that
        // card; the player and role records must still be patched without it.
        if (!row.withCard) app()->allCardList->arrCard.pop_back();
        app()->roleInfo->iSpecialTraining = 1;
        openHub();
        settle();
        const MSG_CAREERPLAYER_INFO& player = *app()->careerPlayerInfo;
        const MSG_ROLEINFO_RESPONSE& role = *app()->roleInfo;
        for (int q = 0; q < 3; ++q) EXPECT_EQ(player.sk[q], row.skills[size_t(q)]) << q;
        // Strength starts at 1: training raises it to 2, a skill report leaves it alone.
        EXPECT_EQ(player.iStrengthenNum, row.training ? row.strength : 1);
        const std::array<uint32_t, 4> ends = {role.iSkillUpTime1, role.iSkillUpTime2, role.iSkillUpTime3,
                                              role.iStrengthTime};
        EXPECT_EQ(ends, row.ends);
        EXPECT_EQ(role.iSpecialTraining, row.training ? 0 : 1);
        // When the card exists it must agree with the player record; the row without it skips this
        // block.
        if (const MSG_CARDINFO_RESPONSE* card = app()->allCardList->getCareerCard()) {
            for (int q = 0; q < 3; ++q) EXPECT_EQ(card->sk[q], row.skills[size_t(q)]) << q;
            EXPECT_EQ(card->iStrengthenNum, player.iStrengthenNum);
        }
    }
}

TEST_F(CareerHubExtrasTest, TheDailySignInOpensOnANewLocalDayOutsideTheTutorial) {
    // kNow is 08:00 UTC, 28800 seconds into its day. So dayStart - 60 is 23:59 the day before, and
    // dayStart + 10 is the same day as now.
    const int64_t dayStart = kNow - kNow % 86400;
    struct Row {
        const char* what;
        int64_t last;
        int step;
        bool opens;
    };
    const std::vector<Row> rows = {
        {"23:59 yesterday", dayStart - 60, 10, true},
        {"never signed", 0, 10, true},
        {"earlier today", dayStart + 10, 10, false},
        {"never signed, during the tutorial", 0, 3, false},
    };
    const std::string key = "bCareerSign" + std::to_string(kRoleId);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Career c;
        c.step = row.step;
        fresh();
        seed(c);
        // Written after seed, which marks the role as signed in today under this same key.
        engine::SettingsStore::getInstance()->setIntegerForKey(key, int(row.last));
        openHub();
        settle();
        frames(2);
        EXPECT_EQ(routed(), row.opens ? 1028 : 0);
        // Opening the sign-in stores the current time, so it will not open again that day; when it
        // stays shut the stored value is left as it was.
        EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey(key), row.opens ? int(kNow) : int(row.last));
    }
}

TEST_F(CareerHubExtrasTest, TheMailBadgeShowsTheCountOrTheRewardAndTheEventBadgeCyclesItsReasons) {
    // Takes the six unread bytes in slot order. elapsedSync is set after seed because seed gives
    // it 100000, which is beyond a day of 86400 seconds and so means no new events.
    const auto openWithUnread = [this](std::vector<uint8_t> bytes, bool newEvents) {
        fresh();
        seed(Career{});
        app()->unreadInfo = std::make_unique<MSG_UNREADMAIL_RESPONSE>();
        std::copy(bytes.begin(), bytes.end(), app()->unreadInfo->arrUnread);
        // New events while the event counter is within its day.
        app()->elapsedSync = newEvents ? 100 : 100000;
        openHub();
        settle();
    };
    // Falls back to "(no label)" when the event button or its badge word is missing, since text
    // accepts a null node.
    const auto word = [this]() {
        engine::Node* event = hub()->barContent()->getChildByTag(HomeCareerScene::kEvent);
        return text(event ? event->getChildByTag(HomeCareerScene::kTagBadgeWord) : nullptr);
    };
    openWithUnread({3, 0, 0, 0, 0, 0}, false);
    engine::Node* mail = hub()->mainMenu()->getChildByTag(HomeCareerScene::kMail);
    ASSERT_TRUE(mail->getChildByTag(HomeCareerScene::kTagBadgeDot));
    EXPECT_TRUE(shows("3"));
    EXPECT_EQ(word(), "(no label)");  // no event reason is set

    // With slot 1 also set, the reward word replaces the count of 3 instead of standing beside it.
    openWithUnread({3, 1, 0, 0, 0, 0}, false);
    EXPECT_TRUE(shows("奖"));
    EXPECT_FALSE(shows("3"));

    // A reward alone repeats; a reward and new events alternate.
    openWithUnread({0, 0, 1, 0, 0, 0}, false);
    EXPECT_EQ(word(), "奖");
    // Each wait of 3.1 seconds covers one change of the badge's word. With a single reason the
    // change leads back to the same word.
    ASSERT_TRUE(play("wait 3.1\n"));
    EXPECT_EQ(word(), "奖");
    openWithUnread({0, 0, 0, 0, 0, 1}, true);
    EXPECT_EQ(word(), "奖");
    ASSERT_TRUE(play("wait 3.1\n"));
    EXPECT_EQ(word(), "新");
    ASSERT_TRUE(play("wait 3.1\n"));
    EXPECT_EQ(word(), "奖");
}

TEST_F(CareerHubExtrasTest, TheTutorialShowsItsMessageAndArrowByStep) {
    struct Row {
        const char* what;
        int step, level;
        bool trigger;
        bool message;
        bool arrowOnHub;
        engine::Vec2 at;
    };
    // Step 9 needs level 20 for its arrow: level 20 shows it, level 19 shows nothing. With the
    // trigger set, level 10 gets the message but no arrow. Step 8 at level 30 ends up exactly like
    // step 9.
    const std::vector<Row> rows = {
        {"step 0", 0, 1, false, true, true, {960 - 74, 79 + 50}},
        {"step 1", 1, 1, false, false, true, {150 + 143, 65 + 50}},
        {"step 6", 6, 1, false, true, true, {480 + 420 - 10, 640 - 65 - 80}},
        {"step 9 from level 20", 9, 20, false, true, true, {960 - 184, 57 + 70}},
        {"step 9 with the trigger", 9, 10, true, true, false, {}},
        {"step 8, which the panel moves on to 9", 8, 30, false, true, true, {960 - 184, 57 + 70}},
        {"step 9 below level 20", 9, 19, false, false, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Career c;
        c.step = row.step;
        c.level = row.level;
        fresh();
        seed(c);
        app()->careerGuideTrigger = row.trigger ? 1 : 0;
        openHub();
        settle();
        EXPECT_EQ(hub()->getChildByTag(HomeCareerScene::kTagGuideMessage) != nullptr, row.message) << dump();
        engine::Node* a = arrow();
        EXPECT_EQ(a != nullptr, row.arrowOnHub);
        // The arrow bobs up to 10 units vertically, so y has a wide tolerance and x a tight one.
        // Only step 6, whose arrow is near the top of the screen at y 495, has it turned half
        // round.
        if (a && row.arrowOnHub) {
            // It bobs around its place.
            EXPECT_NEAR(a->getPositionX(), row.at.x, 0.01);
            EXPECT_NEAR(a->getPositionY(), row.at.y, 10.01);
            EXPECT_EQ(a->getRotation(), row.step == 6 ? 180 : 0);
        }
        // The trigger is used up on entry whatever the step, and helpSubStep is 0 when the
        // tutorial has something to show, -1 when it has not.
        EXPECT_EQ(app()->careerGuideTrigger, 0);
        EXPECT_EQ(hub()->helpSubStep, row.message || row.arrowOnHub || row.trigger ? 0 : -1);
    }
}

TEST_F(CareerHubExtrasTest, StepOnesBannerAndTheWheelsArrowLeaveTheRechargePanelAlone) {
    Career c;
    c.step = 1;
    fresh();
    seed(c);
    app()->careerGuideTrigger = 1;
    openHub();
    settle();
    bool banner = false;
    // The banner is found by its type among the hub's direct children.
    for (engine::Node* child : hub()->getChildren()) banner = banner || dynamic_cast<CCLevelupLayer*>(child);
    EXPECT_TRUE(banner);

    c.step = 9;
    c.level = 20;
    fresh();
    seed(c);
    openHub();
    settle();
    // The message takes every touch, so it has to go before the press on the match button can
    // reach the hub.
    dismissMessage();
    ASSERT_TRUE(arrow());
    // A panel under the same tag, as the recharge panel is.
    hub()->removeChildByTag(HomeCareerScene::kTagArrow, true);
    engine::Node* panel = engine::Node::create();
    hub()->addChild(panel, HomeCareerScene::kZOverlay, HomeCareerScene::kTagRechargePanel);
    ASSERT_TRUE(press(menu(HomeCareerScene::kMatch)));
    ASSERT_TRUE(play("wait 0.5\n"));
    EXPECT_EQ(hub()->helpSubStep, 1);
    // The arrow and the recharge panel share a tag, so clearing the hub's arrow by tag alone would
    // take the panel away too.
    EXPECT_EQ(hub()->getChildByTag(HomeCareerScene::kTagRechargePanel), panel);
    // Opening the wheel moves the tutorial to sub-step 1, whose arrow is a child of the wheel's
    // content and lines up with the one-on-one button.
    engine::Node* inWheel = hub()->wheelContent()->getChildByTag(HomeCareerScene::kTagArrow);
    ASSERT_TRUE(inWheel);
    engine::Node* first = hub()->wheelContent()->getChildByTag(HomeCareerScene::kOneOnOne);
    EXPECT_NEAR(inWheel->getPositionX(), first->getPositionX(), 0.01);
}

TEST_F(CareerHubExtrasTest, RedDotsFollowTheNoticeSlots) {
    struct Row {
        int slot;  // -1 none
        bool foster, match, careerMatch;
    };
    const Row rows[] = {{-1, false, false, false}, {3, true, false, false}, {7, false, true, false}, {10, false, false, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.slot);
        fresh();
        seed(Career{});
        // Set after fresh and seed, so a row has just its own slot raised; a slot left over from
        // the row before would light a second dot.
        if (row.slot >= 0) app()->freeInts[size_t(row.slot)] = 1;
        openHub();
        settle();
        const auto dotted = [](engine::Node* button) {
            return button && button->getChildByTag(HomeCareerScene::kTagRedPoint) != nullptr;
        };
        EXPECT_EQ(dotted(hub()->barContent()->getChildByTag(HomeCareerScene::kFoster)), row.foster);
        // The match button's dot hangs on the hub itself, unlike the others, which are children of
        // their buttons. Slot 7 lights both this one and the one-on-one button in the wheel.
        EXPECT_EQ(hub()->getChildByTag(HomeCareerScene::kTagMatchDot) != nullptr, row.match);
        EXPECT_EQ(dotted(hub()->wheelContent()->getChildByTag(HomeCareerScene::kOneOnOne)), row.match);
        EXPECT_EQ(dotted(hub()->mainMenu()->getChildByTag(HomeCareerScene::kCareerMatch)), row.careerMatch);
    }
}

// Inherits the helpers only; the parent's tests are not run again for this fixture.
class CareerGuideTest : public CareerHubExtrasTest {
protected:
    // The hub with the guide's button, which no code of the hub adds.
    void openWithGuideButton() {
        openWith(Career{});
        MyMenuItem* button = MyMenuItem::createWithFileName("btn_close.png", hub(), MENU_HANDLER(HomeCareerScene::doMenu));
        button->setPosition(480, 320);
        // The tag is what menu(kGuideButton) finds, and the doMenu handler makes the press go the
        // way of the hub's own buttons.
        hub()->mainMenu()->addChild(button, 0, HomeCareerScene::kGuideButton);
        ASSERT_TRUE(press(menu(HomeCareerScene::kGuideButton)));
        ASSERT_TRUE(guide()) << dump();
    }
    // Null when no guide is open. The helpers below that read the guide's children need it open.
    CareerGuideLayer* guide() const {
        for (engine::Node* child : hub()->getChildren()) {
            if (auto* g = dynamic_cast<CareerGuideLayer*>(child)) return g;
        }
        return nullptr;
    }
    std::string caption() const { return text(guide()->getChildByTag(CareerGuideLayer::kTagCaption)); }
    int setting() const { return engine::SettingsStore::getInstance()->getIntegerForKey(CareerGuideLayer::kGuideKey); }
    bool ticked() const {
        return guide()->getChildByTag(CareerGuideLayer::kTagBox)->getChildByTag(CareerGuideLayer::kTagTick)->isVisible();
    }
    // Down and up on the centre of a node.
    bool tap(engine::Node* node) {
        // A missing node gives false, so the caller's ASSERT_TRUE reports it.
        if (!node) return false;
        const engine::Size s = node->getContentSize();
        const engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
        const std::string x = std::to_string(int(at.x)), y = std::to_string(int(at.y));
        return play("down " + x + " " + y + "\nframes 1\nup " + x + " " + y + "\nframes 1\n");
    }
    engine::Node* inGuide(int tag) const { return guide()->getChildByTag(tag); }
    engine::Node* closeButton() const {
        return guide()->getChildByTag(CareerGuideLayer::kTagMenu)->getChildByTag(CareerGuideLayer::kTagClose);
    }
    // Starts at x 480 and moves by dx, negative for the next page, in a frame of its own between
    // press and release. The second of waiting lets the strip come to rest before the page is
    // read.
    void drag(float dx) {
        ASSERT_TRUE(play("down 480 340\nframes 1\nmove " + std::to_string(480 + dx) + " 340\nframes 1\nup " +
                         std::to_string(480 + dx) + " 340\nwait 1\n"));
    }
};

TEST_F(CareerGuideTest, TheBoxDecidesWhetherTheHubKeepsItsGuideButton) {
    openWithGuideButton();
    EXPECT_EQ(guide()->getZOrder(), 3);
    // The setting is 2 while the box is unticked and 3 once it is ticked; it follows each toggle
    // at once, not on closing.
    EXPECT_EQ(setting(), 2);
    ASSERT_TRUE(tap(inGuide(CareerGuideLayer::kTagBox)));
    EXPECT_TRUE(ticked());
    EXPECT_EQ(setting(), 3);
    // The label toggles as the box does.
    ASSERT_TRUE(tap(inGuide(CareerGuideLayer::kTagBoxLabel)));
    EXPECT_FALSE(ticked());
    EXPECT_EQ(setting(), 2);
    ASSERT_TRUE(tap(closeButton()));
    EXPECT_FALSE(guide());
    // Closed with the box unticked, the guide leaves its button in place, so it can be opened
    // again below.
    EXPECT_TRUE(hub()->mainMenu()->getChildByTag(HomeCareerScene::kGuideButton));

    ASSERT_TRUE(press(menu(HomeCareerScene::kGuideButton)));
    ASSERT_TRUE(guide());
    ASSERT_TRUE(tap(inGuide(CareerGuideLayer::kTagBox)));
    ASSERT_TRUE(tap(closeButton()));
    EXPECT_FALSE(guide());
    // Closing with the box ticked takes the button off the hub, and the setting stays at 3.
    EXPECT_FALSE(hub()->mainMenu()->getChildByTag(HomeCareerScene::kGuideButton));
    EXPECT_EQ(setting(), 3);
}

TEST_F(CareerGuideTest, TheStripPagesByDragsAndTheCaptionFollowsWhileTheHubGetsNoTouch) {
    openWithGuideButton();
    EXPECT_EQ(caption(), "点击自创球员");
    // A drag of 60 is too short to turn the page and springs back, while 200 turns exactly one.
    drag(-60);  // short: back to the first page
    EXPECT_EQ(guide()->iCurPage, 0);
    EXPECT_EQ(caption(), "点击自创球员");
    drag(-200);
    EXPECT_EQ(guide()->iCurPage, 1);
    EXPECT_EQ(caption(), "选择归队按钮");
    drag(-200);
    EXPECT_EQ(caption(), CareerGuideLayer::getGuideLab(2));
    drag(200);
    EXPECT_EQ(caption(), "选择归队按钮");
    // An index without a caption gives an empty string.
    EXPECT_EQ(CareerGuideLayer::getGuideLab(6), "");
    // The hub's buttons under the guide do nothing.
    ASSERT_TRUE(press(menu(HomeCareerScene::kNormalMode)));
    EXPECT_EQ(routed(), 0);
    EXPECT_TRUE(guide());
}

}  // namespace
}  // namespace careerhubtest
