// The career hub's load chain over the loopback server: which records it
// asks for, in which order, from which cache state and time stamps; the
// experience refresh's reply; a failure in the middle of the chain.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CareerHubFixture.h"
#include "game/results/CCLevelupLayer.h"
#include "label/TextLabel.h"
#include "public/toolkit/CCDialog.h"

namespace careerhubtest {
namespace {

// Each test puts the cached records and time stamps in a known state, opens the hub, lets it
// settle, and then compares the ids of the requests it sent, in order. Replies and failures are
// set before openHub(), because opening starts the load. seed() fills the cache from a Career, so
// what a test clears or makes due afterwards accounts for the requests that follow. Checks on the
// cache and the panel then show how far the chain ran and what it kept.
class CareerHubLoadTest : public CareerHubTest {};

TEST_F(CareerHubLoadTest, EnteringAsksForWhatIsMissingOrDueInOrder) {
    // One second past the refresh gate: a stamp with this value is due, while the stamps seed()
    // leaves are not.
    const int64_t old = kNow - HomeCareerScene::kRefreshGate - 1;
    struct Row {
        const char* what;
        std::function<void()> setUp;
        std::vector<unsigned> ids;
        bool stamped = false;
    };
    // Each id list is the complete sequence expected, so an extra request fails the row just as a
    // wrong order does. A row with stamped false leaves the stamps unchecked; it does not claim
    // that they stay as they were.
    const std::vector<Row> rows = {
        {"nothing cached, every gate open",
         [this, old] {
             app()->guideStep = 14;
             app()->careerExpTime = int(old);
             app()->mailCheckTime = int(old);
             signedToday();
         },
         {55030, 11000, 20018, 55015, 20000, 55036, 54000, 32000, 51048},
         true},
        {"every record cached, the gates just passed", [this] { seed(Career{}); }, {}},
        {"the server clock not set yet",
         [this] {
             seed(Career{});
             app()->syncLocalTime = -1;
         },
         {51048}},
        {"the experience refresh due",
         [this, old] {
             seed(Career{});
             app()->careerExpTime = int(old);
         },
         {55015}},
        {"the refresh due while the player is back with the club",
         [this, old] {
             Career c;
             // The same old stamp sends 55015 in the row above; being out of career mode is what
             // holds it back here.
             c.inCareer = false;
             seed(c);
             app()->careerExpTime = int(old);
         },
         {}},
        {"refresh and mail due during the first lessons",
         [this, old] {
             seed(Career{});
             app()->guideStep = 5;
             // seed() has to run first, since roleInfo is dereferenced here. Both stamps are due
             // and nothing is sent in this state, yet both still move to kNow.
             app()->roleInfo->iRoleValue3 = 5;
             app()->careerExpTime = int(old);
             app()->mailCheckTime = int(old);
         },
         {},
         true},
        {"the mail check due",
         [this, old] {
             seed(Career{});
             app()->mailCheckTime = int(old);
         },
         {32000}},
        {"only the career cards and the training teams missing",
         [this] {
             seed(Career{});
             // The two lists are cleared after seed(), which would otherwise fill them again.
             app()->cleanCareerCardList();
             app()->cleanBuffList();
         },
         {55036, 54000}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The ids are compared as a whole, so requests of the row before must not remain in the
        // log.
        forgetRequests();
        fresh();
        row.setUp();
        openHub();
        settle();
        EXPECT_EQ(requestIds(), row.ids);
        // A gate that was open is stamped, whether or not it sent.
        if (row.stamped) {
            EXPECT_EQ(app()->careerExpTime, int(kNow));
            EXPECT_EQ(app()->mailCheckTime, int(kNow));
        }
        // The chain always ends with the panel built from the cache.
        ASSERT_TRUE(hub());
        auto* name = dynamic_cast<engine::TextLabel*>(hub()->getChildByTag(HomeCareerScene::kTagName));
        ASSERT_TRUE(name);
        EXPECT_EQ(name->getString(), "小飞侠");
        EXPECT_FALSE(hub()->getChildByTag(LoadingLayer::kTag));
    }
}

TEST_F(CareerHubLoadTest, TheRequestsCarryTheirPayloadsAndTheRepliesAreKept) {
    app()->guideStep = 14;
    signedToday();
    Career c;
    c.recharge = 100000;
    reply(roleFrame(c));
    openHub();
    settle();
    const std::vector<unsigned> ids = requestIds();
    // Guards ids[6] below. payloadOf() takes the same index as the id list, so 2 and 6 pair each
    // payload with the id checked just before it.
    ASSERT_GE(ids.size(), 7u);
    EXPECT_EQ(ids[2], 20018u);
    EXPECT_EQ(payloadOf(2), (Bytes{0, 0, 0, 0}));  // the club's own career player
    EXPECT_EQ(ids[6], 54000u);
    EXPECT_EQ(payloadOf(6), (Bytes{0, 0, 0, 0}));
    ASSERT_TRUE(app()->roleInfo);
    EXPECT_EQ(app()->roleInfo->iVip, PlayerAttributeUtils::getVipNum(100000));
    EXPECT_EQ(app()->roleInfo->iCareerHelpStep, 10);
    ASSERT_TRUE(app()->careerPlayerInfo);
    EXPECT_EQ(app()->careerPlayerInfo->modelId, 3002);
    EXPECT_TRUE(app()->allCardList);
    EXPECT_TRUE(app()->allCareerCardList);
    EXPECT_TRUE(app()->buffTeamList);
    EXPECT_TRUE(app()->unreadInfo);
    EXPECT_EQ(app()->serverTimeSync, int(kNow));
    EXPECT_EQ(app()->syncLocalTime, int(kNow));
    EXPECT_EQ(app()->careerModeFlag, 1);
}

// 55015: the notices are read off the frame whatever their count; at most
// the eleven notice slots keep them; a level-up lights them.
TEST_F(CareerHubLoadTest, TheExperienceRefreshIsReadWholeAndKeptWithinItsSlots) {
    std::vector<uint8_t> notices;
    // Ones at 0, 3, 6, 9 and so on, zeros between, so a copy shifted by one slot shows up.
    for (int j = 0; j < 20; ++j) notices.push_back(uint8_t(j % 3 == 0 ? 1 : 0));
    // Builds a reply in wire order: status, notice count, the notices, the experience as text, a
    // byte, the level and a 32-bit value. A non-zero status ends the frame there. count may be at
    // most 20, the size of notices.
    const auto refresh = [&](int status, int count, int level, const std::string& exp) {
        FrameBuilder f(55015);
        f.u8(uint32_t(status));
        if (status == 0) {
            f.u8(uint32_t(count));
            for (int j = 0; j < count; ++j) f.u8(notices[size_t(j)]);
            f.text8(exp).u8(7).u8(uint32_t(level)).u32(99);
        }
        return f.frame();
    };
    struct Row {
        const char* what;
        Bytes frame;
        int level;
        double exp;
        bool popUp;
    };
    // The last frame announces 200 notices and carries two. Reading runs out, so the level and
    // experience must stay at the seeded 9 and 3700, just as after a refusal.
    const std::vector<Row> rows = {
        {"level 9 to 10 with twenty notices", refresh(0, 20, 10, "4600"), 10, 4600, true},
        {"the same level", refresh(0, 3, 9, "4000"), 9, 4000, false},
        {"a refusal", refresh(1, 0, 0, ""), 9, 3700, false},
        {"a frame that ends inside the notices", FrameBuilder(55015).u8(0).u8(200).u8(1).u8(1).frame(), 9, 3700, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        forgetRequests();
        fresh();
        Career c;
        c.level = 9;
        c.exp = 3700;
        seed(c);
        app()->careerExpTime = 0;
        // No notice has the value 5, so a slot still holding it was not written.
        app()->freeInts.fill(5);
        reply(row.frame);
        openHub();
        settle();
        // A refused or cut reply brings no further request, and the panel check below shows that
        // it does not stop the chain either.
        EXPECT_EQ(requestIds(), std::vector<unsigned>{55015});
        EXPECT_EQ(app()->careerPlayerInfo->iLevel, row.level);
        EXPECT_DOUBLE_EQ(app()->careerPlayerInfo->exp, row.exp);
        bool popUp = false;
        for (engine::Node* child : hub()->getChildren()) popUp = popUp || dynamic_cast<CCLevelupLayer*>(child);
        EXPECT_EQ(popUp, row.popUp);
        const MSG_ROLEINFO_RESPONSE& role = *app()->roleInfo;
        if (row.level == 10) {
            EXPECT_EQ(role.iLen3, MSG_ROLEINFO_RESPONSE::kRedSlots);
            for (int j = 0; j < 10; ++j) EXPECT_EQ(app()->freeInts[size_t(j)], notices[size_t(j)]) << j;
            // Slot 10 cannot come from the frame: 10 % 3 is 1, so notices[10] is 0. The level-up
            // itself sets it to 1, which is why the loop above stops at slot 9.
            EXPECT_EQ(app()->freeInts[10], 1);
            EXPECT_EQ(role.iCareerExpByte, 7);
            EXPECT_EQ(role.iCareerExpWord, 99u);
        } else {
            // Without a level-up the slots are left alone, even in the row whose reply brought
            // three notices; that count reaches iLen3 only.
            for (int v : app()->freeInts) EXPECT_EQ(v, 5);
        }
        if (row.level == 9 && row.exp == 4000) {
            EXPECT_EQ(role.iLen3, 3);
        }
        // The chain went on to the panel.
        auto* level = dynamic_cast<engine::TextLabel*>(hub()->getChildByTag(HomeCareerScene::kTagLevel));
        ASSERT_TRUE(level);
        EXPECT_EQ(level->getString(), std::to_string(row.level));
    }
}

TEST_F(CareerHubLoadTest, AFailureStopsTheChainAndTheNextTapAsksAgain) {
    seed(Career{});
    // Two lists are missing, but the request for the first one fails, so 55036 must not be sent
    // until the retry.
    app()->cleanCardList();
    app()->cleanCareerCardList();
    failId = 20000;
    openHub();
    settle();
    EXPECT_EQ(requestIds(), std::vector<unsigned>{20000});
    auto* dialog = dynamic_cast<CCDialog*>(hub()->getChildByTag(CCDialog::TAG_DIALOG));
    ASSERT_TRUE(dialog) << dump();
    EXPECT_TRUE(shows("请检查网络环境"));
    ASSERT_TRUE(play("tap 9999999/1234567/4/1000/1001\nframes 2\n")) << err.str();  // its OK

    failId = 0;
    forgetRequests();
    // With records still missing, the tap restarts the load at the failed request instead of
    // routing to the mode, hence routed() stays 0.
    ASSERT_TRUE(press(menu(HomeCareerScene::kNormalMode)));
    settle();
    EXPECT_EQ(routed(), 0);
    const std::vector<unsigned> ids = requestIds();
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids[0], 20000u);
    EXPECT_EQ(ids, (std::vector<unsigned>{20000, 55036}));
    EXPECT_TRUE(app()->allCareerCardList);
}

}  // namespace
}  // namespace careerhubtest
