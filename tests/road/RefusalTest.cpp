#include "RoadFixture.h"

namespace {

using namespace roadtest;

// A challenge the server refuses, on purpose (a scenario's fail line) or on
// its own (a line-up of four): the map shows the refusal's text and nothing
// was spent, on either side.
TEST_F(RoadTest, ARefusedChallengeShowsItsTextAndSpendsNothing) {
    const std::string kFourCards =
        "server 1 4 11 一区\n"
        "account player-1 partner-token-1 100001\n"
        "club 5001 1 1 四人队\n"
        "card 101 1\ncard 102 1\ncard 103 1\ncard 104 1\n";
    struct Case {
        std::string world;  // a whole scenario, or lines after run.sh's
        bool whole;
        std::string text;
    };
    const Case cases[] = {
        {"fail 41000 1\n", false, "验证失败:该球队尚未解锁"},
        {"fail 41000 2\n", false, "验证失败:行动力不足"},
        {"fail 41000 9\n", false, "数据验证错误9"},
        {kFourCards, true, "验证失败:比赛阵容验证错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        stopAll();
        Scenario world;
        if (c.whole) {
            std::string error;
            ASSERT_TRUE(Scenario::parse(c.world, world, error)) << error;
        } else {
            world = scenario(c.world);
        }
        startServer(std::move(world));
        startClient();
        toHub();
        tap(kHubToMap);
        const StandInServer::ClubState before = club();
        const int energy = role()->iEnergy;

        tap(kMapFirstClub);
        EXPECT_EQ(screen(), "MainGameScene") << dump();
        EXPECT_EQ(dialogText(), c.text) << dump();
        EXPECT_EQ(club().matches, before.matches);
        EXPECT_EQ(club().club.role.energy, before.club.role.energy);
        EXPECT_EQ(role()->iEnergy, energy);
    }
}

}  // namespace
