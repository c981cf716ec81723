#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../game/ReplayFixtures.h"
#include "../game/SampleReport.h"
#include "../records/MatchFixtures.h"
#include "EditorFixture.h"
#include "FrameBuilder.h"
#include "LogCapture.h"
#include "LoopbackServer.h"
#include "WaitFor.h"
#include "app/GameApp.h"
#include "game/replay/BasketSprite.h"
#include "game/dev/MapEditor.h"
#include "game/dev/MapEditorOther.h"
#include "game/replay/PlayerSprite.h"
#include "label/TextLabel.h"
#include "net/CCQueue.h"
#include "platform/PlistReader.h"
#include "platform/Random.h"
#include "platform/Value.h"

using engine::Vec2;

namespace {

using Bytes = LoopbackServer::Bytes;

std::string labelText(engine::Node* layer, int tag) {
    auto* label = dynamic_cast<engine::TextLabel*>(layer->getChildByTag(tag));
    return label != nullptr ? label->getString() : "<none>";
}

std::vector<int> codesOf(const EditorSprite& s) {
    return std::vector<int>(s.arrCode, s.arrCode + s.iCodeNum);
}

std::vector<float> delaysOf(const EditorSprite& s) {
    return std::vector<float>(s.arrDelay, s.arrDelay + s.iDelayNum);
}

std::vector<Vec2> pointsOf(const EditorSprite& s) {
    return std::vector<Vec2>(s.arrPoint, s.arrPoint + EditorSprite::kPoints);
}

// The tactic file a person makes of the printed text: the leg times of its
// first line under "Times", the rest under "Player".
std::string tacticFileOf(const std::string& printed) {
    std::istringstream lines(printed);
    std::string times;
    std::getline(lines, times);
    std::string body((std::istreambuf_iterator<char>(lines)), std::istreambuf_iterator<char>());
    std::string file =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>Times</key>\n<array>\n";
    std::istringstream fields(times);
    std::string field;
    while (std::getline(fields, field, ','))
        if (!field.empty()) file += "<string>" + field + "</string>\n";
    return file + "</array>\n<key>Player</key>\n<array>\n" + body + "</array>\n</dict>\n</plist>\n";
}

class TacticsEditorTest : public editortest::EditorTest {
protected:
    void TearDown() override {
        testutil::waitFor("the requests to end", [] { return CCQueue::shareCCQueue()->requestsInFlight() == 0; });
        server.reset();
        EditorTest::TearDown();
    }
    std::unique_ptr<LoopbackServer> server;
};

TEST_F(TacticsEditorTest, RecordedScriptPrintsAndLoadsBackAsATacticFile) {
    open(&MapEditorOther::scene);
    auto* bench = editor<MapEditorOther>();
    ASSERT_NE(bench, nullptr);
    using B = MapEditorOther;
    const int controls = B::kTagMenu;

    // The three leg times come first, each with "设定".
    struct LegEntry {
        int raises;
        const char* hintBefore;
    };
    const LegEntry legs[] = {{5, "请录入第一个时间段时间"}, {1, "请录入第二个时间段时间"}, {0, "请录入第三个时间段时间"}};
    for (const LegEntry& leg : legs) {
        EXPECT_EQ(labelText(bench, EditorRecorder::kTagHint), leg.hintBefore);
        for (int i = 0; i < leg.raises; ++i) ASSERT_TRUE(press(controls, B::kDelayUp));
        ASSERT_TRUE(press(controls, B::kSetDelay));
    }
    EXPECT_EQ(labelText(bench, EditorRecorder::kTagDelay), "延时:0.60");
    EXPECT_EQ(labelText(bench, EditorRecorder::kTagHint), "提示");

    // Role 1: four way points with a crossover, a pass and a pause between
    // them, then the shot after the last segment.
    ASSERT_TRUE(pickMarker(0));
    EXPECT_EQ(labelText(bench, EditorRecorder::kTagHint), "请录入输入起始位置");
    ASSERT_TRUE(tapAt(300, 200));
    ASSERT_TRUE(tapAt(400, 250));
    ASSERT_TRUE(press(controls, B::kCrossover));
    ASSERT_TRUE(tapAt(500, 300));
    ASSERT_TRUE(press(controls, B::kPass));
    ASSERT_TRUE(press(controls, B::kSetDelay));
    EXPECT_EQ(labelText(bench, EditorRecorder::kTagHint), "请录入第三个点位置");
    ASSERT_TRUE(tapAt(600, 350));
    ASSERT_TRUE(press(B::kTagShotMenu, B::kAttack));
    EXPECT_EQ(labelText(bench, EditorRecorder::kTagCommands).rfind("->移动->胯下运球->移动->传球->延时->移动->end", 0), 0u)
        << labelText(bench, EditorRecorder::kTagCommands);
    ASSERT_TRUE(press(controls, B::kFinish));
    EXPECT_EQ(labelText(bench, EditorRecorder::kTagHint), "录入结束");

    const EditorSprite& recorded = *marker(bench, 0);
    const std::vector<int> codes = codesOf(recorded);
    const std::vector<float> delays = delaysOf(recorded);
    const std::vector<Vec2> points = pointsOf(recorded);
    EXPECT_EQ(codes, (std::vector<int>{0, 2003, 0, 100, 5000, 0, 6000}));
    EXPECT_EQ(delays, std::vector<float>{0.6f});
    EXPECT_EQ(recorded.iShotSeg, 4);
    EXPECT_TRUE(recorded.bLoaded);
    // Kept in court coordinates: the window is 88 points wider each side.
    EXPECT_EQ(points, (std::vector<Vec2>{{212, 200}, {312, 250}, {412, 300}, {512, 350}}));

    testing::internal::CaptureStdout();
    ASSERT_TRUE(press(controls, B::kPrint));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.substr(0, printed.find('\n')), "0.50,0.60,0.60,");
    EXPECT_NE(printed.find("<array>\n<array>\n<string>0</string>\n<string>2003</string>\n"), std::string::npos);
    // The bench picks one of the four normal tactics at random: all four
    // hold the printed scripts.
    for (int id = 1; id <= 4; ++id) write("Tactics" + std::to_string(id) + ".plist", tacticFileOf(printed));

    // A fresh bench loads them back into its markers.
    ASSERT_TRUE(press(controls, B::kReset));
    frames(2);
    auto* fresh = editor<MapEditorOther>();
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh, bench);
    EXPECT_FALSE(marker(fresh, 0)->bLoaded);
    ASSERT_TRUE(press(controls, B::kLoad));
    const EditorSprite& loaded = *marker(fresh, 0);
    EXPECT_TRUE(loaded.bLoaded);
    EXPECT_EQ(codesOf(loaded), codes);
    EXPECT_EQ(delaysOf(loaded), delays);
    EXPECT_EQ(pointsOf(loaded), points);
    EXPECT_EQ(labelText(marker(fresh, 0), 1), "X:212 Y:200");
    const float legTimes[3] = {0.5f, 0.6f, 0.6f};
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(fresh->fLegTimes[i], legTimes[i]) << i;
    // The roles left alone print and load as empty scripts.
    for (int i = 1; i < EditorRecorder::kMarkers; ++i) {
        EXPECT_TRUE(marker(fresh, i)->bLoaded) << i;
        EXPECT_EQ(marker(fresh, i)->iCodeNum, 0) << i;
    }
}

TEST_F(TacticsEditorTest, RecorderTakesPassDestinationsAndPlaysTheRecordingBack) {
    image("image7.png", 40, 80);
    image("image6.png", 40, 80);
    image("image11.png", 10, 10);
    open(&MapEditor::scene);
    auto* recorder = editor<MapEditor>();
    ASSERT_NE(recorder, nullptr);
    using B = MapEditor;

    // Touches outside the court band record nothing.
    ASSERT_TRUE(pickMarker(0));
    EXPECT_FLOAT_EQ(marker(recorder, 0)->getScale(), 0.6f);
    ASSERT_TRUE(tapAt(300, 400));
    ASSERT_TRUE(tapAt(880, 62));
    EXPECT_EQ(recorder->recorder().iEditStep, 1);

    ASSERT_TRUE(tapAt(300, 200));
    ASSERT_TRUE(press(B::kTagMenu, B::kSpeed));  // 跑动
    ASSERT_TRUE(tapAt(400, 250));
    ASSERT_TRUE(press(B::kTagPassMenu, 2003));  // "2" under 传球: role 3
    EXPECT_EQ(labelText(recorder, EditorRecorder::kTagHint), "点击要传到的位置");
    ASSERT_TRUE(tapAt(450, 260));
    EXPECT_EQ(labelText(recorder, EditorRecorder::kTagHint), "请录入第二个点位置");
    ASSERT_TRUE(press(B::kTagMenu, B::kSpeed));  // 快跑
    ASSERT_TRUE(tapAt(500, 300));
    ASSERT_TRUE(tapAt(600, 350));
    ASSERT_TRUE(tapAt(650, 350));  // all four points are in: nothing more
    ASSERT_TRUE(press(B::kTagMenu, 3000));  // 跳投
    ASSERT_TRUE(press(B::kTagMenu, B::kFinish));
    EXPECT_FLOAT_EQ(marker(recorder, 0)->getScale(), 0.4f);

    const EditorSprite& role1 = *marker(recorder, 0);
    EXPECT_EQ(codesOf(role1), (std::vector<int>{1, 100, 2, 2, 3000}));
    EXPECT_EQ(std::vector<int>(role1.arrSpeed, role1.arrSpeed + 3), (std::vector<int>{1, 2, 2}));
    ASSERT_EQ(role1.iTargetNum, 1);
    EXPECT_EQ(role1.arrTarget[0], 3);
    EXPECT_EQ(role1.arrPassPoint[0], Vec2(450, 260));

    ASSERT_TRUE(pickMarker(5));
    for (float x : {700.0f, 650.0f, 600.0f, 550.0f}) ASSERT_TRUE(tapAt(x, 150));
    ASSERT_TRUE(press(B::kTagMenu, B::kFinish));

    ASSERT_TRUE(press(B::kTagMenu, B::kShow));
    auto* attacker = dynamic_cast<PlayerSprite*>(recorder->getChildByTag(B::kTagFirstPlayer));
    auto* defender = dynamic_cast<PlayerSprite*>(recorder->getChildByTag(B::kTagFirstPlayer + 5));
    ASSERT_NE(attacker, nullptr);
    ASSERT_NE(defender, nullptr);
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9}) EXPECT_EQ(recorder->getChildByTag(B::kTagFirstPlayer + i), nullptr) << i;
    EXPECT_EQ(attacker->getScript(), marker(recorder, 0));
    EXPECT_FLOAT_EQ(attacker->getScale(), 0.7f);
    EXPECT_EQ(attacker->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_NE(attacker->getChildByTag(PlayerSprite::kTagBall), nullptr);
    EXPECT_EQ(defender->getChildByTag(PlayerSprite::kTagBall), nullptr);
    EXPECT_EQ(defender->getZOrder(), int(kWinHeight - 150));
    // Both are under way along their first legs.
    frames(30);
    EXPECT_NE(attacker->getPosition(), Vec2(300, 200));
    EXPECT_LT(defender->getPosition().x, 700);

    // A second playback starts over rather than adding figures.
    ASSERT_TRUE(press(B::kTagMenu, B::kShow));
    int players = 0;
    for (engine::Node* child : recorder->getChildren())
        if (dynamic_cast<PlayerSprite*>(child) != nullptr) ++players;
    EXPECT_EQ(players, 2);
}

TEST_F(TacticsEditorTest, RandomPossessionsKeepTheirRules) {
    engine::Random::seed(24);
    std::set<int> modes;
    std::set<int> results;
    int assists = 0;
    const int draws = 400;
    for (int n = 0; n < draws; ++n) {
        const MSG_GAMEINFO_RESPONSE r = MapEditorOther::randomPossession();
        const int attacker = r.arrPlayer[0], passer = r.arrPlayer[1], defender = r.arrPlayer[2],
                  help = r.arrPlayer[3];
        const bool assist = passer != MSG_GAMEINFO_RESPONSE::kNobody;
        assists += assist ? 1 : 0;
        EXPECT_EQ(r.iPlayType, 0);
        EXPECT_EQ(r.iClientFlag, assist ? 1 : 0);
        EXPECT_TRUE(attacker >= 0 && attacker <= 4) << attacker;
        if (assist) {
            EXPECT_LE(passer, 4);
            EXPECT_NE(attacker, passer);
        }
        EXPECT_TRUE(defender >= 5 && defender <= 9) << defender;
        EXPECT_TRUE(help >= 5 && help <= 9 && help != defender) << help;
        EXPECT_TRUE(r.iExtraPlayer >= 5 && r.iExtraPlayer <= 9);
        EXPECT_LE(r.iResult, 4);
        if (r.iPlayArg2 >= 20) { EXPECT_EQ(r.iResult, 0) << int(r.iPlayArg2); }
        if (!assist) { EXPECT_NE(r.iResult, 4); }
        modes.insert(r.iPlayArg2);
        results.insert(r.iResult);
    }
    EXPECT_EQ(modes, (std::set<int>{0, 1, 2, 3, 10, 11, 20, 21, 22}));
    EXPECT_EQ(results, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_GT(assists, draws / 4);
    EXPECT_LT(assists, draws * 3 / 4);
}

TEST_F(TacticsEditorTest, FetchedReportIsReplayedAndAQuarterSkipCountsItsBaskets) {
    WirePossession made;
    made.result = 0;
    made.arg2 = 29;  // three points
    made.side = 1;   // the first team attacks
    const Bytes reply = ordinaryReport(41000, 5, 2, made).frame();
    server = std::make_unique<LoopbackServer>([reply](const Bytes&) { return LoopbackServer::whole(reply); });
    GameApp::getInstance()->setServer("127.0.0.1", server->port());
    GameApp::getInstance()->setSessionKey("0123456789abcdef0123456789abcdef");
    open(&MapEditorOther::scene);
    auto* bench = editor<MapEditorOther>();
    ASSERT_NE(bench, nullptr);

    ASSERT_TRUE(press(MapEditorOther::kTagMenu, MapEditorOther::kFetch));
    EXPECT_NE(bench->getChildByTag(21000), nullptr);
    EXPECT_TRUE(bench->bServerMode);
    testutil::waitFor("the report", [&] {
        frames(1);
        return bench->getChildByTag(21000) == nullptr;
    });
    ASSERT_EQ(server->requests().size(), 1u);
    // The raw frame as the bench writes it: no session key.
    EXPECT_EQ(server->requests()[0], (Bytes{0x00, 0x06, 0xA0, 0x28, 0x00, 0x01}));
    ASSERT_NE(bench->pReport, nullptr);
    EXPECT_EQ(bench->pCurrent, &bench->pReport->arrMatter[0].arrGameInfo[0]);
    EXPECT_EQ(bench->getAttackSide(), 1);

    // Both made records of the first quarter count when it is skipped.
    struct Skip {
        const char* quarter;
        const char* score;
    };
    const Skip skips[] = {{"当前第2小节", "6:0"}, {"当前第3小节", "12:0"}};
    for (const Skip& s : skips) {
        ASSERT_TRUE(press(MapEditorOther::kTagMenu, MapEditorOther::kSkipQuarter));
        EXPECT_EQ(labelText(bench, MapEditorOther::kTagQuarter), s.quarter);
        EXPECT_EQ(labelText(bench, MapEditorOther::kTagScore), s.score);
        EXPECT_EQ(labelText(bench, MapEditorOther::kTagClock), "12:00");
    }
    // The clock runs down a second every 0.6 s.
    script("wait 1.25");
    EXPECT_EQ(labelText(bench, MapEditorOther::kTagClock), "11:58");
}

// The bench's court: the ten players' pictures, the ball, and one tactic under every
// name a normal possession may draw, in which every role passes in segments
// 1 and 2 and runs three legs of 1.2 s.
class BenchFlowTest : public TacticsEditorTest {
protected:
    void SetUp() override {
        TacticsEditorTest::SetUp();
        for (int role = 1; role <= 10; ++role) write("player_" + std::to_string(role) + ".pvr.ccz", "x");
        image(BasketSprite::kPicture, 20, 20);
        samplereport::TacticShape quick;
        quick.leg = 1.2;
        for (int n = 1; n <= 4; ++n) write("Tactics" + std::to_string(n) + ".plist", samplereport::tacticXml(quick));
    }
    // Opens the bench and fetches a report of these quarters from the loopback server.
    void fetch(const std::vector<std::vector<WirePossession>>& quarters, MapEditorOther*& bench) {
        FrameBuilder b(41000);
        writeTeams(b, 41000, 5, 5);
        for (const auto& quarter : quarters) {
            b.u8(uint32_t(quarter.size()));
            for (const WirePossession& p : quarter) writePossession(b, p);
        }
        b.u32(1).u32(2).u32(3).u32(4).u32(5).text16("[5,6]");
        const Bytes reply = b.frame();
        server = std::make_unique<LoopbackServer>([reply](const Bytes&) { return LoopbackServer::whole(reply); });
        GameApp::getInstance()->setServer("127.0.0.1", server->port());
        open(&MapEditorOther::scene);
        bench = editor<MapEditorOther>();
        ASSERT_NE(bench, nullptr);
        ASSERT_TRUE(press(MapEditorOther::kTagMenu, MapEditorOther::kFetch));
        testutil::waitFor("the report", [&] {
            frames(1);
            return bench->getChildByTag(21000) == nullptr;
        });
        ASSERT_NE(bench->pReport, nullptr);
    }
    int players(MapEditorOther* bench) const {
        int n = 0;
        for (int j = 0; j < 10; ++j) n += bench->getPlayer(GameClass::kTagFirstPlayer + j) != nullptr;
        return n;
    }
    bool anyCall(MapEditorOther* bench, const std::string& prefix) const {
        for (int j = 0; j < 10; ++j)
            if (PlayerSprite* p = bench->getPlayer(GameClass::kTagFirstPlayer + j))
                for (const std::string& call : p->recordedCalls())
                    if (call.compare(0, prefix.size(), prefix) == 0) return true;
        return false;
    }
    testutil::LogCapture logs;
};

TEST_F(BenchFlowTest, RandomPossessionsArePlayedOutByTheBenchPlayers) {
    engine::Random::seed(7);
    open(&MapEditorOther::scene);
    auto* bench = editor<MapEditorOther>();
    ASSERT_NE(bench, nullptr);
    ASSERT_TRUE(press(MapEditorOther::kTagMenu, MapEditorOther::kShow));
    EXPECT_EQ(players(bench), 10);
    EXPECT_TRUE(bench->isPossessionLive());

    // Each possession is ended by its players' own actions and the next is
    // drawn; the quarter goes on until the button ends it.
    auto drawn = [&] {
        int n = 0;
        for (const std::string& line : logs.lines()) n += line.find("随机战报") != std::string::npos;
        return n;
    };
    long frame = 0;
    while (drawn() < 5) {
        frames(1);
        ASSERT_LT(++frame, 60L * 120) << "the possessions stalled after " << drawn();
    }
    EXPECT_TRUE(anyCall(bench, "doActionByOrderOther 30")) << "someone shot";
    EXPECT_EQ(labelText(bench, MapEditorOther::kTagQuarter), "当前第1小节");
    EXPECT_EQ(players(bench), 10);

    ASSERT_TRUE(press(MapEditorOther::kTagMenu, MapEditorOther::kSkipQuarter));
    EXPECT_EQ(labelText(bench, MapEditorOther::kTagQuarter), "当前第2小节");
    EXPECT_TRUE(bench->isPossessionLive()) << "the next quarter starts at once";
    EXPECT_EQ(players(bench), 10);
}

TEST_F(BenchFlowTest, FetchedPossessionsArePlayedOutInOrderAndEndTheQuarter) {
    using replaytest::possession;
    // Quarter 1: the first team scores two, the second team misses and the
    // first team's defender 6 (one-based) rebounds, the first team scores
    // three. Later quarters: one basket each.
    const std::vector<std::vector<WirePossession>> quarters = {
        {possession(1, 2, 6, 0, 0, 0, 1), possession(3, 0, 8, 1, 6, 1, 0), possession(2, 0, 7, 0, 0, 29, 1)},
        {possession(1, 0, 6, 0, 0, 0, 1)},
        {possession(1, 0, 6, 0, 0, 0, 1)},
        {possession(1, 0, 6, 0, 0, 0, 1)},
    };
    MapEditorOther* bench = nullptr;
    ASSERT_NO_FATAL_FAILURE(fetch(quarters, bench));
    EXPECT_EQ(players(bench), 10);

    // The score follows each possession as its shot ends, the rebound hands
    // the ball over, and the quarter ends with its last record.
    std::vector<std::string> scores = {labelText(bench, MapEditorOther::kTagScore)};
    bool rebounded = false;
    long frame = 0;
    while (labelText(bench, MapEditorOther::kTagQuarter) == "当前第1小节") {
        frames(1);
        ASSERT_LT(++frame, 60L * 60) << "the quarter did not end";
        rebounded = rebounded || anyCall(bench, "doGetRebound");
        const std::string score = labelText(bench, MapEditorOther::kTagScore);
        if (score != scores.back()) scores.push_back(score);
    }
    EXPECT_TRUE(rebounded);
    EXPECT_EQ(scores, (std::vector<std::string>{"0:0", "2:0", "5:0"}));
    EXPECT_EQ(bench->iClock, MapEditorOther::kQuarterSeconds);
    EXPECT_TRUE(bench->isPossessionLive()) << "the next quarter starts at once";
    EXPECT_EQ(players(bench), 10);

    // Each later quarter ends with its one basket; after the fourth nothing starts.
    while (bench->getQuarter() < 4) {
        frames(1);
        ASSERT_LT(++frame, 60L * 180) << "the match did not end";
    }
    EXPECT_EQ(labelText(bench, MapEditorOther::kTagScore), "11:0");
    EXPECT_FALSE(bench->isPossessionLive());
    EXPECT_EQ(players(bench), 0);
}

TEST_F(BenchFlowTest, AFetchedRecordWithoutItsPlayersIsLeftForTheSkipButton) {
    using replaytest::possession;
    // Quarter 1's only record, a made basket by the first team, names nobody
    // as its attacker or defender; quarter 2 is an ordinary one.
    const std::vector<std::vector<WirePossession>> quarters = {
        {possession(0, 0, 0, 0, 0, 0, 1)}, {possession(1, 0, 6, 0, 0, 0, 1)}, {}, {}};
    MapEditorOther* bench = nullptr;
    ASSERT_NO_FATAL_FAILURE(fetch(quarters, bench));
    // Its scripts are not built from indices it does not have: nobody comes on.
    script("wait 3");
    EXPECT_EQ(players(bench), 0);
    EXPECT_EQ(labelText(bench, MapEditorOther::kTagScore), "0:0");

    // Skipped, it scores for nobody: no player of the box score made it.
    ASSERT_TRUE(press(MapEditorOther::kTagMenu, MapEditorOther::kSkipQuarter));
    EXPECT_EQ(labelText(bench, MapEditorOther::kTagQuarter), "当前第2小节");
    EXPECT_EQ(labelText(bench, MapEditorOther::kTagScore), "0:0");
    EXPECT_EQ(players(bench), 10);
}

}  // namespace
