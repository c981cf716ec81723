/*
 * Runs the desktop host's replay mode inside the test process and checks its exit code and printed
 * text. A test takes the shipped sample or writes a report frame to a temporary folder, hands it
 * to the host through the fixture's replay(), and compares the final line with the box score of
 * the same decoded report. The output streams belong to the fixture and keep their text between
 * runs, so a loop over several runs clears the stream it searches. Singletons are reset around
 * each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "FrameBuilder.h"
#include "HostRunner.h"
#include "MatchReplay.h"
#include "MatchSceneFixture.h"
#include "MatchSimulation.h"
#include "SampleReport.h"
#include "Singletons.h"
#include "TempDir.h"
#include "net/records/ReplyDecoder.h"

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so a comparison with real contents fails instead of throwing.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the file is complete before the host
// opens it. Empty `bytes` still create the file, which the empty.bin row needs.
void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class ReplayModeTest : public ::testing::Test {
protected:
    void SetUp() override { testutil::resetSingletons(); }
    void TearDown() override { testutil::resetSingletons(); }
    // Takes the arguments by value so that the writable folder can be appended without touching
    // the caller's list. The host gets an empty input stream, and its exit code is returned.
    // Nothing is cleared here: a second call adds to `out` and `err`.
    int replay(std::vector<std::string> args) {
        args.push_back("--writable");
        args.push_back(writable.path());
        std::istringstream in;
        return host::runHost(args, in, out, err);
    }
    testutil::TempDir writable;
    std::ostringstream out;
    std::ostringstream err;
};

// The shipped sample is what the frame builder makes of it (regenerate
// with `make_match_report tests/data/match`).
TEST_F(ReplayModeTest, TheShippedSampleIsTheBuildersReport) {
    const std::vector<unsigned char> frame = samplereport::report().frame();
    EXPECT_EQ(readAll(host::kSampleReport), std::string(frame.begin(), frame.end()));
    const std::string folder = std::string(host::kSampleFolder) + "/";
    EXPECT_EQ(readAll(folder + "Tactics7.plist"), samplereport::tacticXml());
    EXPECT_EQ(readAll(folder + "TacticsQuick1.plist"), samplereport::tacticXml());
}

TEST_F(ReplayModeTest, TheSamplePlaysToTheEndAndPrintsQuartersAndTheBoxScore) {
    const std::vector<unsigned char> frame = samplereport::report().frame();
    auto records = decodeReplyFrame(frame.data(), frame.size());
    ASSERT_EQ(records.size(), 1u);
    // A packed score is the first team's points times 10000 plus the second's, so 980102 is
    // printed as 98 : 102. The cast to a reference throws if the record is of another type, which
    // also fails the test.
    const int expected = matchtest::boxScore(dynamic_cast<MSG_GAMEINFO_RESPONSE_LIST&>(*records[0]));
    const std::string final = "final      Away " + std::to_string(expected / 10000) + " : " +
                              std::to_string(expected % 10000) + " Home\n";
    // The capture has to exist before the run, or the lines logged during it would be missed.
    testutil::LogCapture logs;
    // With no path the host plays its default sample, while the expected score comes from the
    // builder's frame; the two agree only as long as the shipped file matches the builder.
    ASSERT_EQ(replay({"--replay"}), 0) << err.str();
    const std::string text = out.str();
    for (int q = 1; q <= 4; ++q) EXPECT_NE(text.find("quarter " + std::to_string(q) + "  Away "), std::string::npos) << text;
    EXPECT_NE(text.find(final), std::string::npos) << text;
    EXPECT_LT(text.find("quarter 4"), text.find("final"));
    // The leading line break and the trailing space tie each label to a whole row start, so "P5"
    // something cannot pass for "P50".
    for (const char* row : {"\n  P0 ", "\n  P9 ", "\n  P50 ", "\n  P59 ", "\nAway\n", "\nHome\n"})
        EXPECT_NE(text.find(row), std::string::npos) << row;
    for (const std::string& line : logs.lines())
        EXPECT_EQ(line.find("watchdog"), std::string::npos) << "the sample plays every possession: " << line;
}

TEST_F(ReplayModeTest, FilesThatAreNoFiveASideReportAreRefused) {
    testutil::TempDir dir;
    const std::string base = dir.path();
    // A well-formed frame of another message: it passes the frame check and is refused one step
    // later, for what it holds.
    FrameBuilder validate(10003);
    validate.u8(0);
    const std::vector<unsigned char> plain = validate.frame();
    const std::vector<unsigned char> three = replaytest::reportFrame(41003);
    struct Row {
        const char* name;
        std::string bytes;  // empty name of file: not written
        bool write;
        const char* message;
    };
    const Row rows[] = {
        {"missing.bin", "", false, "cannot be read"},
        {"empty.bin", "", true, "is not one reply frame"},
        {"large.bin", std::string(12001, 'x'), true, "is not one reply frame"},
        {"plain.bin", std::string(plain.begin(), plain.end()), true, "holds no match report"},
        {"three.bin", std::string(three.begin(), three.end()), true, "three-a-side"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Two rows expect the same message, so text left from the row before could make a later
        // one pass.
        err.str("");
        const std::string path = base + row.name;
        if (row.write) writeAll(path, row.bytes);
        EXPECT_EQ(replay({"--replay", path}), 2);
        EXPECT_NE(err.str().find(row.message), std::string::npos) << err.str();
    }
    err.str("");
    // The report itself is good here, so the refusal comes from the extra argument after it.
    EXPECT_EQ(replay({"--replay", host::kSampleReport, "script.txt"}), 2);
    EXPECT_NE(err.str().find("not a script"), std::string::npos) << err.str();
}

}  // namespace

namespace {

// A valid challenge report of the stand-in's with no tactic file beside it:
// nothing is animated, and the final line is still the box score's.
TEST_F(ReplayModeTest, AReportWithoutItsTacticsFinishesWithItsBoxScore) {
    MatchSimulation::Team first;
    first.name = "一队";
    first.attackTactic = 3;
    // placeholder
    MatchSimulation::Team second = first;
    second.name = "二队";
    for (uint32_t p = 1; p <= 7; ++p) {
        first.cards.push_back({100 + p, uint16_t(100 + p), 1});
        second.cards.push_back({200 + p, uint16_t(100 + p), 2});
    }
    // Each seed gives another match, played by a host run of its own from a fresh folder.
    for (uint32_t seed : {5u, 19u}) {
        SCOPED_TRACE(seed);
        const MatchSimulation match(first, second, seed);
        FrameBuilder b(41000);
        match.write(b);
        b.u32(1).u32(2).u32(3).u32(4).u32(5).text16("");
        const std::vector<unsigned char> frame = b.frame();
        auto records = decodeReplyFrame(frame.data(), frame.size());
        ASSERT_EQ(records.size(), 1u);
        const int expected = matchtest::boxScore(dynamic_cast<MSG_GAMEINFO_RESPONSE_LIST&>(*records[0]));
        // Checks the decoded box score against the simulation's own count first, so that a wrong
        // frame stops the test here and is not taken for a replay error.
        ASSERT_EQ(expected, PackedScore::pack(match.firstScore(), match.secondScore())) << "the stand-in's own score";
        testutil::TempDir dir;
        const std::string path = dir.path() + "match.bin";
        writeAll(path, std::string(frame.begin(), frame.end()));
        out.str("");
        // SetUp ran only once for both seeds, so the state of the first run has to be dropped by
        // hand.
        testutil::resetSingletons();  // a host run of its own
        ASSERT_EQ(replay({"--replay", path}), 0) << err.str();
        const std::string final = "final      一队 " + std::to_string(expected / 10000) + " : " +
                                  std::to_string(expected % 10000) + " 二队\n";
        EXPECT_NE(out.str().find(final), std::string::npos) << out.str();
    }
}

}  // namespace
