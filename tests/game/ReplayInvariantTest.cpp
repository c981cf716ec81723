#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "FrameBuilder.h"
#include "MatchSceneFixture.h"
#include "MatchSimulation.h"
#include "game/replay/GameSceneThree_Skeleton.h"
#include "game/replay/GameScene_Skeleton.h"
#include "game/replay/ReplayCourt.h"

// However a report is played (animated to the end, or skipped quarter by
// quarter with the "下一节" button), each quarter's score on the board is the
// box score's: on both courts and their armature variants, with the tactic
// files the possessions name and without any.
namespace {

using matchtest::IntroCalls;
using matchtest::TestIntro;
using Scores = std::vector<int>;  // packed, after each quarter
using Report = std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST>;
using MakeReport = std::function<Report()>;

constexpr uint16_t kFullCourt = 43001;
constexpr uint16_t kHalfCourt = 41003;
constexpr uint8_t kTactic = 7;

struct Court {
    const char* name;
    uint16_t msgId;
    engine::Scene* (*make)(MatchIntro*);
    int team;
    int quarters;
};

const Court kCourts[] = {
    {"full court", kFullCourt, &GameScene::scene, 5, 4},
    {"full court, armatures", kFullCourt, &GameScene_Skeleton::scene, 5, 4},
    {"half court", kHalfCourt, &GameSceneThree::scene, 3, 2},
    {"half court, armatures", kHalfCourt, &GameSceneThree_Skeleton::scene, 3, 2},
};

// A report the stand-in server's simulation plays for that seed.
std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> simulated(uint32_t seed) {
    auto team = [](const char* name, uint32_t base, int shooting) {
        MatchSimulation::Team t;
        t.name = name;
        t.logo = 1;
        t.attackTactic = kTactic;
        t.shooting = shooting;
        for (uint32_t p = 1; p <= 7; ++p) t.cards.push_back({base + p, uint16_t(100 + p), 1});
        return t;
    };
    const MatchSimulation match(team("一队", 100, 50), team("二队", 200, 45), seed);
    FrameBuilder b(kFullCourt);
    match.write(b);
    b.u32(1).u32(2).u32(3).u32(4).u32(5);
    return decodeAs<MSG_GAMEINFO_RESPONSE_LIST>(b.frame());
}

// A report of the awkward shapes, drawn from `seed`: a quarter that opens
// with a quick attack whose miss names an attacker as its rebounder, misses
// whose rebounder byte names either side or nobody, a possession naming no
// players, kinds and shot modes the court has no motion for, and an empty
// quarter.
std::vector<std::vector<WirePossession>> awkward(const Court& court, uint32_t seed) {
    std::mt19937 random(seed);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const int n = court.team;
    const uint8_t modes[] = {0, 1, 10, 20, 29, 29, 5};
    const uint8_t kinds[] = {0, 0, 0, 1, 2, 7};
    std::vector<std::vector<WirePossession>> quarters(size_t(court.quarters));
    for (int q = 0; q < court.quarters; ++q) {
        if (q == 1 && court.quarters > 2) continue;  // an empty quarter
        uint8_t side = uint8_t(pick(0, 1));
        for (int i = 0; i < 7; ++i) {
            WirePossession p;
            p.time = uint16_t(pick(8, 24));
            p.side = side;
            p.arg1 = kTactic;
            p.playType = kinds[pick(0, int(sizeof kinds) - 1)];
            p.arg2 = modes[pick(0, int(sizeof modes) - 1)];
            p.players[0] = uint8_t(pick(1, n));
            const bool assist = pick(0, 1) == 1;
            p.players[1] = assist ? uint8_t(p.players[0] % n + 1) : 0;
            p.players[2] = uint8_t(n + pick(1, n));
            p.players[3] = pick(0, 2) == 0 ? uint8_t(n + p.players[2] % n + 1) : 0;
            p.result = uint8_t(pick(0, assist ? 4 : 3));
            const int rebound = pick(0, 2);
            p.extra = rebound == 0 ? 0 : uint8_t(rebound == 1 ? pick(1, n) : n + pick(1, n));
            if (q == 0 && i == 0) {
                // The quarter opens with a quick attack's miss.
                p.playType = 1;
                p.result = 1;
                p.extra = 1;
            }
            if (i == 3) p.players[0] = p.players[1] = p.players[2] = p.players[3] = p.extra = 0;  // nobody
            quarters[size_t(q)].push_back(p);
            side = uint8_t(pick(0, 1));
        }
    }
    return quarters;
}

class ReplayInvariantTest : public toolkittest::ToolkitTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        for (int colour = 1; colour <= 7; ++colour) image("gcard_" + std::to_string(colour) + ".png", 60, 80);
        for (const char* picture : {"image11.png", "image13.png", "image16.png", "sort_btn_show.png", "game_time.png",
                                    "turn_on.png", "turn_off.png", "line.png", "threecount_rim.png", "sort_btn.png"})
            image(picture, 40, 40);
        image("score_image.png", 310, 30);
        image("threecount.png", 700, 500);
        if (withTactics()) {
            write("Tactics7.plist", samplereport::tacticXml());
            write("TacticsQuick1.plist", samplereport::tacticXml());
            write("Tactics3_7.plist", samplereport::tacticXml(samplereport::halfCourt()));
        }
        start();
    }
    const Court& court() const { return kCourts[std::get<0>(GetParam())]; }
    bool withTactics() const { return std::get<1>(GetParam()); }

    ReplayCourt* open(Report report) {
        calls = IntroCalls();
        TestIntro* intro = TestIntro::create(std::move(report), &calls);
        running()->addChild(intro, 5);
        engine::Scene* match = court().make(intro);
        if (match == nullptr) return nullptr;
        engine::Director::getInstance()->replaceScene(match);
        frames(1);
        return dynamic_cast<ReplayCourt*>(running()->getChildByTag(ReplayLayout::kTagLayer));
    }
    bool finished(ReplayCourt* scene) const { return scene->getChildByTag(ReplayLayout::kTagResult) != nullptr; }

    // The scores of the quarters that ended since the last look.
    static void track(ReplayCourt* scene, Scores& out) {
        while (int(out.size()) < scene->getQuarter())
            out.push_back(PackedScore::pack(scene->getFirstScore(), scene->getSecondScore()));
    }
    // The score after each quarter of the replay played to its end.
    Scores played(Report report) {
        ReplayCourt* scene = open(std::move(report));
        if (scene == nullptr) return {};
        Scores out;
        for (long frame = 0; !finished(scene) && frame < 60L * 60 * 20; ++frame) {
            frames(1);
            track(scene, out);
        }
        EXPECT_TRUE(finished(scene)) << "the replay did not end";
        return out;
    }
    // The score after each quarter, "下一节" pressed as soon as a quarter
    // runs (what was played of it before counts as well).
    Scores skipped(Report report) {
        ReplayCourt* scene = open(std::move(report));
        if (scene == nullptr) return {};
        Scores out;
        for (long frame = 0; !finished(scene) && frame < 60L * 60 * 20; ++frame) {
            const bool banner = scene->getChildByTag(ReplayLayout::kTagBanner) != nullptr;
            if (calls.opened > 0 && !banner && scene->isPossessionLive() && !script("tap 1/8888/8000")) break;
            track(scene, out);
            frames(1);
            track(scene, out);
        }
        EXPECT_TRUE(finished(scene)) << "the skipped replay did not end";
        return out;
    }
    Scores boxScores(MSG_GAMEINFO_RESPONSE_LIST& report) const {
        Scores out;
        for (int q = 1; q <= court().quarters; ++q) out.push_back(matchtest::boxScore(report, size_t(q)));
        return out;
    }
    // `make` gives the same report afresh for each reader.
    void expectAgreement(const MakeReport& make, const std::string& what) {
        SCOPED_TRACE(std::string(court().name) + (withTactics() ? ", tactics, " : ", no tactics, ") + what);
        Report report = make();
        ASSERT_NE(report, nullptr);
        const Scores box = boxScores(*report);
        ASSERT_EQ(box.size(), size_t(court().quarters));
        EXPECT_EQ(played(make()), box);
        EXPECT_EQ(skipped(make()), box);
    }

    IntroCalls calls;
};

TEST_P(ReplayInvariantTest, EveryQuarterScoresAsTheBoxScoreOnTheStandInsMatches) {
    if (court().msgId != kFullCourt) GTEST_SKIP() << "the stand-in simulates five a side only";
    for (uint32_t seed : {1u, 7u, 42u}) expectAgreement([seed] { return simulated(seed); }, "seed " + std::to_string(seed));
}

TEST_P(ReplayInvariantTest, EveryQuarterScoresAsTheBoxScoreOnAwkwardReports) {
    for (uint32_t seed : {3u, 11u, 2024u}) {
        const std::vector<std::vector<WirePossession>> quarters = awkward(court(), seed);
        const uint16_t id = court().msgId;
        expectAgreement([&] { return replaytest::report(id, 10, quarters); }, "seed " + std::to_string(seed));
    }
}

std::string courtName(const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
    static const char* const names[] = {"Full", "FullArmature", "Half", "HalfArmature"};
    return std::string(names[std::get<0>(info.param)]) + (std::get<1>(info.param) ? "WithTactics" : "WithoutTactics");
}

INSTANTIATE_TEST_SUITE_P(Courts, ReplayInvariantTest, ::testing::Combine(::testing::Range(0, 4), ::testing::Bool()),
                         courtName);

}  // namespace
