#include "RoadFixture.h"

#include <algorithm>

namespace {

using namespace roadtest;

bool clubProgressCached() { return GameApp::getInstance()->teamInfo != nullptr; }

// The server dies while a request is out: the connection closes with no
// answer. The screen that waited says so, and once the server answers again
// the same press succeeds. A lost match request may have been played, so the
// map sends the club home to fetch its record again.
TEST_F(RoadTest, ARequestTheServerDroppedRaisesTheNetworkErrorAndTheNextPressSucceeds) {
    struct Case {
        int dropped;
        std::vector<std::string> before;  // presses that lead to the screen
        std::string press;                // the press whose request is dropped
        std::string text;
        std::string afterOk;              // where the dialog's button leads
        std::vector<std::string> again;   // the presses that try again
        std::string lands;
        int matches;                      // matches the server played
    };
    const Case cases[] = {
        {StandInServer::kChallengeList, {}, kHubToMap, "请检查网络环境", "MainGameScene", {kMapBack, kHubToMap},
         "MainGameScene", 0},
        {StandInServer::kChallengeMatch, {kHubToMap}, kMapFirstClub, "获取比赛战报失败,比赛已完成.", "HomePageScene",
         {kHubToMap, kMapFirstClub}, "GameScene", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropped);
        stopAll();
        startServer(scenario());
        startClient();
        toHub();
        for (const std::string& path : c.before) tap(path);
        const StandInServer::ClubState before = club();

        standIn->dropNext(c.dropped);
        tap(c.press);
        EXPECT_EQ(dialogText(), c.text) << dump();
        EXPECT_EQ(club().matches, before.matches);
        pressDialog();
        settle();
        EXPECT_EQ(screen(), c.afterOk) << dump();
        EXPECT_EQ(dialog(), nullptr);
        // Home again, the role record is the server's once more.
        if (c.afterOk == "HomePageScene") {
            ASSERT_NE(role(), nullptr);
            EXPECT_EQ(role()->iEnergy, int(club().club.role.energy));
        }

        for (const std::string& path : c.again) tap(path);
        EXPECT_TRUE(play("wait 3\n"));  // a match's intro gives way to the match
        EXPECT_EQ(screen(), c.lands) << dump();
        EXPECT_EQ(dialog(), nullptr) << dump();
        EXPECT_TRUE(clubProgressCached());
        EXPECT_EQ(club().matches, before.matches + uint32_t(c.matches));
    }
}

// The server is killed between two requests and a new one starts on the same
// ports, resuming the clubs from its snapshot but knowing no session: the
// press meanwhile shows the network error; afterwards the old key is refused,
// the client goes back to the login and logs in to the club it had.
TEST_F(RoadTest, AServerKilledAndStartedAgainOnItsPortsTakesTheClientBackThroughTheLogin) {
    StandInServer::Options options;
    options.snapshotPath = folder.path() + "snapshot.txt";
    startServer(scenario(), options);
    startClient();
    toHub();
    const int gate = standIn->gatePort();

    standIn.reset();
    tap(kHubToMap);
    EXPECT_EQ(screen(), "MainGameScene");
    EXPECT_EQ(dialogText(), "请检查网络环境") << dump();
    EXPECT_FALSE(clubProgressCached());

    restartServer(scenario(), options.snapshotPath);
    EXPECT_EQ(standIn->gatePort(), gate);
    pressDialog();
    settle();
    tap(kMapBack);  // the hub asks again, with the key the new server never gave
    EXPECT_EQ(screen(), "HomePageScene");
    EXPECT_EQ(dialogText(), "您的登录已过期,请重新登录") << dump();
    pressDialog();
    settle();
    EXPECT_EQ(screen(), "LoginScene") << dump();

    logIn();
    const std::vector<std::string> entered = scenesEntered();
    EXPECT_EQ(std::count(entered.begin(), entered.end(), "CCCreateTeam"), 1) << "the team came back with the snapshot";
    tap(kHubToMap);
    EXPECT_EQ(dialog(), nullptr) << dump();
    EXPECT_TRUE(clubProgressCached());
}

}  // namespace
