#include "RoadFixture.h"

#include <algorithm>

namespace {

using namespace roadtest;

// The server no longer knows the session (it restarted, or the key was
// taken over): the first keyed request after that is answered with 10100,
// the client says the login has expired, and its button leads back to the
// login screen, from which the same account logs in again.
TEST_F(RoadTest, AForgottenSessionKeySendsTheClientBackToTheLogin) {
    startServer(scenario());
    startClient();
    toHub();
    standIn->forgetSessions();

    tap(kHubToMap);  // the map asks for the clubs' progress with the old key
    EXPECT_EQ(screen(), "MainGameScene");
    EXPECT_EQ(dialogText(), "您的登录已过期,请重新登录") << dump();
    pressDialog();
    settle();
    EXPECT_EQ(screen(), "LoginScene") << dump();
    EXPECT_EQ(dialog(), nullptr);

    // A new session, and the hub with the club's records again.
    logIn();
    // The club kept its team: no second team creation.
    const std::vector<std::string> entered = scenesEntered();
    EXPECT_EQ(std::count(entered.begin(), entered.end(), "CCCreateTeam"), 1) << out.str();
    tap(kHubToMap);
    EXPECT_EQ(screen(), "MainGameScene");
    EXPECT_EQ(dialog(), nullptr) << dump();
}

}  // namespace
