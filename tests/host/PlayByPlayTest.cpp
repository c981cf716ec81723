#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../game/ReplayFixtures.h"
#include "HostRunner.h"
#include "PlayByPlay.h"
#include "Singletons.h"
#include "TempDir.h"

namespace {

using replaytest::possession;

// One quarter that meets every result and kind, a substitution, and a
// second quarter that starts with the player who came on and ends with a
// record the replay cannot index. The cards are named "P0".."P9" (away,
// the first team) and "P50".."P59" (home); side 1 is the away team.
std::vector<std::vector<WirePossession>> fixture() {
    WirePossession second = possession(2, 0, 6, 0, 0, 22, 0, 2);
    second.home.push_back({1, 6, 0});
    return {
        {
            possession(1, 2, 6, 0, 0, 29, 1),     // a three, assisted
            possession(2, 0, 7, 1, 7, 0, 0),      // a miss the defence rebounds
            possession(3, 3, 8, 2, 0, 20, 1),     // blocked
            possession(1, 4, 6, 3, 0, 10, 0),     // the pass to the passer stolen
            possession(2, 0, 9, 1, 3, 1, 1, 1),   // a fast break missed: its defender rebounds
            possession(5, 0, 10, 1, 2, 11, 0),    // an offensive rebound
            second,                               // the second chance scores; a substitution
        },
        {
            possession(1, 0, 6, 0, 0, 5, 0),      // the new man scores
            possession(9, 0, 6, 0, 0, 5, 1),      // an attacker the court does not have
        },
    };
}

const std::vector<std::string> kExpected = {
    "Q1 12 : 00  Away  P0 three-pointer, made, 3 points, assist P1  [3 : 0]",
    "Q1 11 : 36  Home  P51 jump shot, missed, rebound P1 (Away)  [3 : 0]",
    "Q1 11 : 12  Away  P2 tomahawk dunk, blocked by P52  [3 : 0]",
    "Q1 10 : 48  Home  the pass to P53 stolen by P3  [3 : 0]",
    "Q1 10 : 24  Away  fast break: P1 fadeaway, missed, rebound P53 (Home)  [3 : 0]",
    "Q1 10 : 00  Home  P54 euro-step lay-up, missed, offensive rebound P51 (Home)  [3 : 0]",
    "Q1 09 : 36  Home  second chance: P51 windmill dunk, made, 2 points  [3 : 2]",
    "Q1 09 : 12  Home  substitution: P55 on for P50  [3 : 2]",
    "Q2 12 : 00  Home  P55 shot, made, 2 points  [3 : 4]",
    "Q2 11 : 36  Away  a possession the replay cannot show (its players are out of range): no score  [3 : 4]",
};

TEST(PlayByPlay, EachPossessionIsToldAsItsRecordSays) {
    auto report = replaytest::report(43001, 10, fixture());
    ASSERT_TRUE(report);
    const std::vector<host::PlayLine> lines = host::playByPlay(*report);
    std::vector<std::string> texts;
    for (const host::PlayLine& line : lines) texts.push_back(line.text);
    EXPECT_EQ(texts, kExpected);
    ASSERT_EQ(lines.size(), kExpected.size());
    EXPECT_EQ(lines[7].quarter, 0);
    EXPECT_EQ(lines[7].index, 6);  // the substitution goes with its possession
    EXPECT_EQ(lines[8].quarter, 1);
    // The scene reads the same records after it: a second reading tells
    // the same.
    std::vector<std::string> again;
    for (const host::PlayLine& line : host::playByPlay(*report)) again.push_back(line.text);
    EXPECT_EQ(again, kExpected);
}

// The replay mode tells the same lines as it plays, each quarter's before
// its score line, and the last running score is the final score.
TEST(PlayByPlay, TheReplayTellsItAsItPlays) {
    testutil::resetSingletons();
    testutil::TempDir dir;
    FrameBuilder b(43001);
    writeTeams(b, 43001, 10, 10);
    const std::vector<std::vector<WirePossession>> quarters = fixture();
    for (std::size_t q = 0; q < 4; ++q) {
        const std::vector<WirePossession> none;
        const std::vector<WirePossession>& list = q < quarters.size() ? quarters[q] : none;
        b.u8(uint32_t(list.size()));
        for (const WirePossession& p : list) writePossession(b, p);
    }
    b.u32(1).u32(2).u32(3).u32(4).u32(5);
    const std::vector<unsigned char> frame = b.frame();
    const std::string file = dir.write("report.bin", std::string(frame.begin(), frame.end()));

    std::istringstream in;
    std::ostringstream out, err;
    ASSERT_EQ(host::runHost({"--replay", file, "--writable", dir.path() + "w"}, in, out, err), 0) << err.str();
    std::vector<std::string> told;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Q", 0) == 0 || line.rfind("quarter ", 0) == 0 || line.rfind("final ", 0) == 0) told.push_back(line);
    }
    std::vector<std::string> expected(kExpected.begin(), kExpected.begin() + 8);
    expected.push_back("quarter 1  Away 3 : 2 Home");
    expected.insert(expected.end(), kExpected.begin() + 8, kExpected.end());
    expected.push_back("quarter 2  Away 3 : 4 Home");
    expected.push_back("quarter 3  Away 3 : 4 Home");
    expected.push_back("quarter 4  Away 3 : 4 Home");
    expected.push_back("final      Away 3 : 4 Home");
    EXPECT_EQ(told, expected) << out.str();
    testutil::resetSingletons();
}

}  // namespace
