/*
 * Runs the login scene against loopback gate and game servers and checks how it chooses a server
 * and a club, when it refuses to start, and when it asks for the server list again. Tests set the
 * servers' answers under the fixture's lock, start the scene, close the announcement where it
 * would be in the way, and then tap by tag path. Results are read from the scene's getters, the
 * node tree, the saved settings and the requests received. Refreshes depend on two separate times,
 * the frames played and a wall clock that the test can hold.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "LoginFixture.h"
#include "login/CCServerLayer.h"
#include "login/LoginClubList.h"
#include "net/records/LoginRecords.h"
#include "net/SocketClient.h"

namespace {

using namespace logintest;

// Tag path from the scene through the login layer and the list holder to the dialog. The
// announcement hangs directly under the login layer, so its path has no 20001.
const char* const kServerDialog = "10000/20001/20000";

class LoginDialogsTest : public LoginTest {
protected:
    // The announcement must be up when this runs, because a tap on a missing path fails the test.
    void startClosed() {
        startLogin();
        tap("10000/20000/2000/2001/1000");  // the announcement
    }
    // Null means that no list dialog is open, since the holder leaves together with the dialog.
    engine::Node* serverDialog() const {
        engine::Node* holder = login()->getChildByTag(LoginScene::kTagListHolder);
        return holder ? holder->getChildByTag(LoginScene::kTagDialog) : nullptr;
    }
    // Nothing on the way down is checked for null, so the server dialog must be open.
    engine::Node* serverButtons() const {
        engine::Node* view = serverDialog()->getChildByTag(CCServerLayer::kTagPanel)->getChildByTag(CCServerLayer::kTagScrollView);
        return view->getChildByTag(CCServerLayer::kTagContainer)->getChildByTag(CCServerLayer::kTagServerMenu);
    }
    std::string serverName() const {
        auto* label = dynamic_cast<engine::TextLabel*>(login()->getChildByTag(LoginScene::kTagServerName));
        return label ? label->getString() : "(none)";
    }
    // The wall clock the refresh gate reads, moved by the test.
    void holdClock() {
        // The variable counts seconds and the source returns a thousand times that. Call this
        // before the scene starts, so that the first list is timed by the held clock too. TearDown
        // resets the source, which drops the captured fixture pointer.
        engine::Clock::setSource([this] { return now.load() * 1000; });
    }
    // Playing 60.1 seconds moves the frame time but not the held wall clock, so a test that
    // expects a refresh must also advance now.
    void refreshPeriod() { EXPECT_TRUE(play("wait 60.1\n")); settle(); }

    std::atomic<int64_t> now{1800000000};
};

TEST_F(LoginDialogsTest, TheServerChoiceFollowsTheSavedIndexElseTheFirstOpenServer) {
    struct Case {
        const char* name;
        int saved;
        std::vector<unsigned> states;
        int chosen;
    };
    // State 4 is open. States 5, 4, 4 with nothing saved give index 1, the first open one. A saved
    // 2 is kept although that server is in state 6. A saved 7 exceeds a list of three and falls
    // back to the first open one, index 2. With none open the result is 0.
    const Case cases[] = {
        {"nothing saved", -1, {5, 4, 4}, 1},
        {"saved inside the list", 2, {5, 4, 6}, 2},
        {"saved beyond the list", 7, {6, 5, 4}, 2},
        {"no open server", -1, {5, 6, 6}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        configure([&] {
            servers.clear();
            for (size_t i = 0; i < c.states.size(); ++i) {
                servers.push_back({unsigned(i + 1), "S" + std::to_string(i), c.states[i], unsigned(10 + i)});
            }
        });
        settings()->setBoolForKey("bNotFirst", true);
        settings()->setIntegerForKey("server_id", c.saved);
        startLogin();
        EXPECT_EQ(login()->serverIndex(), c.chosen);
        EXPECT_EQ(serverName(), "S" + std::to_string(c.chosen));
    }
}

TEST_F(LoginDialogsTest, AServerNotOpenRefusesTheStartWithItsOpeningTime) {
    const char* zone = std::getenv("TZ");
    // The text is copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = zone ? zone : "";
    // The expected texts hold a local time: 1700000000 is the 14th, 22:13:20 in UTC. Another zone
    // would show a different hour and perhaps another day.
    setenv("TZ", "UTC", 1);
    tzset();
    struct Case {
        unsigned state;
        const char* text;  // null: the start goes on to the partner login
    };
    const Case cases[] = {
        {4, nullptr},
        {5, "服务器正在维护中,预计开放时间14日22:13"},
        {6, "服务器尚未开放,预计开放时间14日22:13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        TearDown();
        SetUp();
        configure([&] { servers = {{1, "一区", c.state, 31, 1700000000}}; });
        startClosed();
        tap("10000/1004/1000");
        bool asked = false;
        // The recording host is new for each case, so a login call found here belongs to this
        // start.
        for (const auto& call : host->calls()) asked = asked || call.method == "login";
        EXPECT_EQ(asked, c.text == nullptr);
        if (c.text) { EXPECT_TRUE(shows(c.text)) << dump(); }
    }
    // A variable that was unset is removed again instead of being left empty. The checks in the
    // loop are of the kind that continue after a failure, so a failed case still gets here.
    if (zone) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
    tzset();
}

TEST_F(LoginDialogsTest, NineServersMakeOnePageAndTenMakeTwoWithDots) {
    for (int count : {9, 10}) {
        SCOPED_TRACE(count);
        TearDown();
        SetUp();
        configure([&] {
            servers.clear();
            for (int i = 0; i < count; ++i) servers.push_back({unsigned(i + 1), "S" + std::to_string(i), unsigned(i % 7), 5});
        });
        settings()->setBoolForKey("bNotFirst", true);
        // Index 8 exists in both lists, so the same entry is expected as the last one used whether
        // there are nine servers or ten.
        settings()->setIntegerForKey("server_id", 8);
        startClosed();
        tap("10000/1004/1001");
        ASSERT_NE(serverDialog(), nullptr);
        EXPECT_EQ(serverDialog()->getChildByTag(4000) != nullptr, count == 10);
        EXPECT_EQ(serverDialog()->getChildByTag(4001) != nullptr, count == 10);
        // Nine a page, three rows of three; the tenth opens page two.
        engine::Node* buttons = serverButtons();
        // Columns are 190 apart from x 90 and rows 75 apart down from y 195. Index 4 is row 1,
        // column 1: 90 + 190 = 280 and 195 - 75 = 120. Index 9 starts the second page, 570 further
        // right: 90 + 570 = 660, back at y 195.
        EXPECT_EQ(buttons->getChildByTag(10004)->getPosition(), engine::Vec2(280, 120));
        EXPECT_EQ(buttons->getChildByTag(10008)->getPosition(), engine::Vec2(470, 45));
        if (count == 10) { EXPECT_EQ(buttons->getChildByTag(10009)->getPosition(), engine::Vec2(660, 195)); }
        // Badges above state 3 only (server i has state i mod 7).
        for (int i = 0; i < count; ++i) {
            const std::string badge = "ser_states_" + std::to_string(i % 7) + ".png";
            const bool shown = dump().find(badge) != std::string::npos;
            if (i % 7 > 3) { EXPECT_TRUE(shown) << badge; }
        }
        EXPECT_EQ(dump().find("ser_states_3.png"), std::string::npos);
        // The last server used, with its entry's tag.
        engine::Node* menu = serverDialog()->getChildByTag(CCServerLayer::kTagPanel)->getChildByTag(CCServerLayer::kTagMenu);
        ASSERT_NE(menu->getChildByTag(10008), nullptr);
        EXPECT_EQ(menu->getChildByTag(10008)->getPosition(), engine::Vec2(125, 370));
    }
}

TEST_F(LoginDialogsTest, ASwipeNeverPicksAServerAndATapDoes) {
    configure([&] { servers = {{1, "一区", 4, 11}, {2, "二区", 4, 22}, {3, "三区", 4, 33}}; });
    startClosed();
    tap("10000/1004/1001");
    engine::Node* button = serverButtons()->getChildByTag(10002);
    // The script's touches are given in screen coordinates, so the point inside the button is
    // converted to world space first.
    const engine::Vec2 at = button->convertToWorldSpace(engine::Vec2(button->getContentSize().width / 2, 30));
    // The finger goes down on the third server, moves 30 to the left and lifts there. The dialog
    // must stay open and the choice must stay at index 0.
    EXPECT_TRUE(play("down " + std::to_string(int(at.x)) + " " + std::to_string(int(at.y)) + "\n" +
                     "move " + std::to_string(int(at.x) - 30) + " " + std::to_string(int(at.y)) + "\n" +
                     "up " + std::to_string(int(at.x) - 30) + " " + std::to_string(int(at.y)) + "\nwait 1\n"));
    ASSERT_NE(serverDialog(), nullptr);
    EXPECT_EQ(login()->serverIndex(), 0);

    tap(std::string(kServerDialog) + "/2000/3001/3002/1001/10002");
    EXPECT_EQ(serverDialog(), nullptr);
    EXPECT_EQ(login()->getChildByTag(LoginScene::kTagListHolder), nullptr);
    EXPECT_EQ(login()->serverIndex(), 2);
    EXPECT_EQ(settings()->getIntegerForKey("server_id"), 2);
    EXPECT_EQ(serverName(), "三区");
}

TEST_F(LoginDialogsTest, TheRefreshWaitsForTheTimeTheAnnouncementAndTheRequestInFlight) {
    holdClock();
    answerLogins();
    // This start leaves the announcement open, because it is the first of the conditions that hold
    // the refresh back.
    startLogin();
    const auto lists = [this] { return sentTo(*gate, 60005).size(); };
    ASSERT_EQ(lists(), 1u);

    now += 61;
    refreshPeriod();
    EXPECT_EQ(lists(), 1u) << "the announcement is open";

    tap("10000/20000/2000/2001/1000");
    configure([&] { holdClubList = true; });
    // The script is played directly because tap() would settle, and settling waits for the very
    // request that the server is holding.
    EXPECT_TRUE(play("tap 10000/1004/1000\n"));  // the partner login; its club list is held
    testutil::waitFor("the club list request", [this] { host->waitForAnswers(); frames(1); return SocketClient::sockClient() != nullptr; });
    now += 61;
    EXPECT_TRUE(play("wait 60.1\n"));
    EXPECT_EQ(lists(), 1u) << "a request is in flight";

    // The held request fails with its server; a new one takes its place.
    configure([&] {
        // The swap is made under the lock because the gate's thread reads the game server's port
        // while it builds a list. Assigning the new server destroys the old one, which ends the
        // held request.
        holdClubList = false;
        game = std::make_unique<LoopbackServer>([this](const Bytes& req) { return answer(req); });
    });
    settle();
    tap("10000/1234567/4/1000/1001");
    // The clock is now 122 seconds past the first list, so this period brings the second one.
    refreshPeriod();
    EXPECT_EQ(lists(), 2u) << "nothing holds it back any more";
    now += 30;
    refreshPeriod();
    EXPECT_EQ(lists(), 2u) << "the last list is not a minute old";
    // 30 + 31 makes 61 seconds since the second list, just past the minute.
    now += 31;
    refreshPeriod();
    EXPECT_EQ(lists(), 3u);
    EXPECT_EQ(login()->getChildByTag(LoginScene::kTagDialog), nullptr) << "a later list opens no announcement";
}

TEST_F(LoginDialogsTest, AShorterListMakesTheChoiceAgain) {
    holdClock();
    // The first open server is index 1, so index 2 below can come only from the tap.
    configure([&] { servers = {{1, "一区", 6, 11}, {2, "二区", 4, 22}, {3, "三区", 4, 33}}; });
    startClosed();
    tap("10000/1004/1001");
    tap(std::string(kServerDialog) + "/2000/3001/3002/1001/10002");
    ASSERT_EQ(login()->serverIndex(), 2);

    // Two entries leave index 2 outside the list, so the choice is made anew and lands on index 1.
    // When the third server returns later, the earlier choice of 2 is not restored.
    configure([&] { servers = {{1, "一区", 6, 11}, {2, "二区", 4, 22}}; });
    now += 61;
    refreshPeriod();
    ASSERT_EQ(sentTo(*gate, 60005).size(), 2u);
    EXPECT_EQ(login()->serverList()->arrServer.size(), 2u);
    EXPECT_EQ(login()->serverIndex(), 1);  // the first open one
    EXPECT_EQ(serverName(), "二区");

    configure([&] { servers = {{1, "一区", 6, 11}, {2, "二区", 4, 22}, {3, "三区", 4, 33}}; });
    now += 61;
    refreshPeriod();
    EXPECT_EQ(login()->serverIndex(), 1) << "a list that still holds the choice keeps it";
}

TEST_F(LoginDialogsTest, ClubsAreChosenByCountAndTheRememberedClub) {
    struct Case {
        const char* name;
        std::vector<Club> clubs;
        int remembered;        // under the club key before the login; -1 none
        uint32_t chosen;
        bool panel;
        int rememberedAfter;   // -1: the key stays unset
    };
    // With no club or a single one, no panel appears and the key is not written. With several, a
    // remembered club that is still present wins; if it is gone, as 999 is, the first club is
    // taken and its id replaces the remembered one.
    const Case cases[] = {
        {"none", {}, -1, 0, false, -1},
        {"one", {{5001, "A", 1}}, -1, 5001, false, -1},
        {"several, one remembered", {{5001, "A", 1}, {5002, "B", 2}}, 5002, 5002, true, 5002},
        {"several, the remembered one gone", {{5001, "A", 1}, {5002, "B", 2}}, 999, 5001, true, 5001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        configure([&] { clubs = c.clubs; });
        const std::string key = LoginScene::clubKey(1, kAccount);
        EXPECT_EQ(key, "bMirlopChoose_1_777001");
        if (c.remembered >= 0) settings()->setIntegerForKey(key, c.remembered);
        // SetUp has just made a new host, so the partner login's answer must be given again for
        // each case.
        answerLogins();
        startClosed();
        tap("10000/1004/1000");
        EXPECT_EQ(login()->chosenClubId(), c.chosen);
        EXPECT_EQ(login()->getChildByTag(LoginScene::kTagClubPanel) != nullptr, c.panel);
        EXPECT_EQ(settings()->getIntegerForKey(key, -1), c.rememberedAfter);
        // The first tap logged in and fetched the clubs; this second tap on the same button sends
        // the session request.
        tap("10000/1004/1000");
        ASSERT_EQ(sentTo(*game, 10000).size(), 1u);
        const Bytes req = sentTo(*game, 10000)[0];
        // The club id is the four bytes after the 4-byte head and a further 32 + 8 + 1, so it
        // starts at offset 45.
        EXPECT_EQ(Bytes(req.begin() + 4 + 32 + 8 + 1, req.begin() + 4 + 32 + 8 + 1 + 4), u32(c.chosen));
    }
}

TEST_F(LoginDialogsTest, TheClubDialogListsByUnsignedOrderAndKeepsLargeIdsWhole) {
    const uint32_t large = 2147483649u;  // 2^31 + 1
    // The order 0x80000000 is negative as a signed int and would put D at the top; compared
    // unsigned it comes last. B and C share order 3 and stay in the order the server sent them.
    configure([&] { clubs = {{101, "A", 7}, {large, "B", 3}, {103, "C", 3}, {104, "D", 0x80000000u}}; });
    answerLogins();
    startClosed();
    tap("10000/1004/1000");
    tap("10000/1004/1012");
    engine::Node* holder = login()->getChildByTag(LoginScene::kTagListHolder);
    ASSERT_NE(holder, nullptr);
    engine::Node* dialog = holder->getChildByTag(LoginScene::kTagDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->describe(), std::string("LoginClubList"));
    engine::Node* menu = dialog->getChildByTag(LoginClubList::kTagPanel)->getChildByTag(LoginClubList::kTagMenu);
    const auto rowY = [&](uint32_t id) { return menu->getChildByTag(LoginClubList::clubTag(id))->getPositionY(); };
    // A larger y is higher on the screen, so these comparisons read from the top row down.
    EXPECT_GT(rowY(large), rowY(103));  // B, C, A, D from the top
    EXPECT_GT(rowY(103), rowY(101));
    EXPECT_GT(rowY(101), rowY(104));
    EXPECT_FLOAT_EQ(rowY(large) - rowY(103), 60);
    EXPECT_TRUE(shows("选  择"));

    tap("10000/20001/20000/2000/2001/" + std::to_string(LoginClubList::clubTag(large)));
    EXPECT_EQ(login()->getChildByTag(LoginScene::kTagListHolder), nullptr);
    EXPECT_EQ(login()->chosenClubId(), large);
    // The settings hold a signed int, where 2147483649 becomes -2147483647. Casting back to
    // unsigned restores the id.
    EXPECT_EQ(uint32_t(settings()->getIntegerForKey(LoginScene::clubKey(1, kAccount))), large);
    tap("10000/1004/1000");
    ASSERT_EQ(sentTo(*game, 10000).size(), 1u);
    const Bytes req = sentTo(*game, 10000)[0];
    EXPECT_EQ(Bytes(req.begin() + 45, req.begin() + 49), u32(large));
    EXPECT_EQ(GameApp::getInstance()->loginClubId, int(large));
}

}  // namespace
