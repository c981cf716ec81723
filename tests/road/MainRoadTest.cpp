#include "RoadFixture.h"

namespace {

using namespace roadtest;

// The road ./run.sh plays, command by command: login, first team creation,
// the hub, the challenge map, a match to its result, back to the hub. What
// the client keeps of the club at the end is what the server says it is.
TEST_F(RoadTest, TheScriptedRoadReachesTheResultAndReturnsToTheHubWithTheServersRecord) {
    startServer(scenario());
    const StandInServer::ClubState before = club();
    startClient();
    EXPECT_TRUE(playFile("server/road.txt")) << err.str();

    const std::vector<std::string> entered = scenesEntered();
    const std::vector<std::string> expected = {"WelcomeScene", "LoginScene", "CCCreateTeam", "HomePageScene",
                                               "JumpLayer", "MainGameScene", "GameScene", "JumpLayer",
                                               "MainGameScene", "JumpLayer", "HomePageScene"};
    EXPECT_EQ(entered, expected) << out.str();
    EXPECT_EQ(screen(), "HomePageScene");
    // The result was reached, and its box score printed after it.
    const std::string shown = out.str();
    const std::size_t result = shown.find("\nfinal ");
    ASSERT_NE(result, std::string::npos) << shown;
    EXPECT_NE(shown.find("  player        model   pts", result), std::string::npos);
    EXPECT_LT(result, shown.rfind("scene entered: HomePageScene"));
    // What ./run.sh prints: no tree, but each command of the script as it
    // ran, in order, among the scene lines.
    EXPECT_EQ(shown.find("--- scene at"), std::string::npos);
    std::vector<host::Command> commands;
    std::string error;
    ASSERT_TRUE(host::parseScript(readFile(std::string(ROAD_SOURCE_DIR) + "/server/road.txt"), commands, error));
    std::size_t at = 0;
    for (const host::Command& command : commands) {
        if (command.kind == host::Command::Kind::Dump) continue;
        at = shown.find("\n> " + command.source, at);
        ASSERT_NE(at, std::string::npos) << command.source << "\n" << shown;
    }
    EXPECT_EQ(shown.find("partner-token-1"), std::string::npos) << "the token is never shown";
    // The match was told possession by possession; its last running score
    // is the final score.
    const std::size_t last = shown.rfind("\nQ4 ", result);
    ASSERT_NE(last, std::string::npos) << shown;
    const std::size_t open = shown.find('[', last);
    const std::string told = shown.substr(open + 1, shown.find(']', open) - open - 1);
    const std::string finalLine = shown.substr(result + 1, shown.find('\n', result + 1) - result - 1);
    EXPECT_NE(finalLine.find(" " + told + " "), std::string::npos) << finalLine << " vs " << told;

    const StandInServer::ClubState after = club();
    EXPECT_TRUE(after.club.hasTeam);
    EXPECT_EQ(after.matches, before.matches + 1);
    EXPECT_GT(after.club.role.experience, before.club.role.experience);
    EXPECT_GT(after.club.role.coins, before.club.role.coins);
    const MSG_ROLEINFO_RESPONSE* cached = role();
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->iRoleValue1, after.club.role.experience);
    EXPECT_EQ(cached->iLevel, after.club.role.level);
    EXPECT_EQ(cached->iMoney, after.club.role.coins);
    EXPECT_EQ(cached->iDiamond, after.club.role.diamonds);
    EXPECT_EQ(cached->iEnergy, int(after.club.role.energy));
    EXPECT_EQ(int(after.club.role.energy), int(before.club.role.energy) - StandInServer::kChallengeEnergy);
}

}  // namespace
