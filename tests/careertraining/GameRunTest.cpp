#include <functional>
#include <map>

#include "TrainingFixture.h"
#include "widgets/ParticleSystem.h"

namespace {

using namespace trainingtest;
using Game = CareerTrainMatch;

constexpr int kFramesPerSecond = 60;
// The longest run: every row and its countdown, with room to spare.
constexpr int kMostFrames = 700 * kFramesPerSecond;
constexpr int kPointsWon = 7;

// What a run showed along the way.
struct Trace {
    int frame = 0;
    int taps = 0;            // every tap made
    int countdownTaps = 0;   // taps made while a countdown picture showed
    int lastTag = 0;         // the button tapped last
    int sideAtLastTap = -1;  // the lit side when the last tap was made
    int inputOnFrame = -1;   // the first frame input was on
    int endFrame = -1;       // the frame the run ended
    int highestLevel = 0;
    int starflyFrame = -1, boomFrame = -1;  // the first stars of each kind
    std::vector<std::string> rowEndDistances;
    std::map<int, float> speedScaleByLevel;  // while input was on
};

// A player's way of tapping: the button to tap this frame (0 none).
using Policy = std::function<int(const Game&, const Trace&, const std::string& centre)>;

int litButton(const Game& game) { return game.getLitSide() == 0 ? Game::kTagLeft : Game::kTagRight; }
int unlitButton(const Game& game) { return game.getLitSide() == 0 ? Game::kTagRight : Game::kTagLeft; }
bool countdownShows(const std::string& centre) { return centre.rfind("career_count_", 0) == 0; }

// One tap on the lit button each time the light moves (and one at each run's start).
int litOnce(const Game& game, const Trace& t) {
    return game.isInputOn() && game.getLitSide() != t.sideAtLastTap ? litButton(game) : 0;
}

enum class Ending { AllDone, MissedTwice, WrongTap };

class GameRunTest : public TrainingTest {
protected:
    void SetUp() override {
        TrainingTest::SetUp();
        cachePlayer(2);
        reply(Game::kRequestStart, FrameBuilder(55048).u8(0).frame());
        reply(Game::kRequestEnd, FrameBuilder(55049).u8(0).u32(kPointsWon).frame());
        reply(CareerTrainMatchReady::kRequestInfo, FrameBuilder(55050).u8(kPointsWon).u8(2).frame());
    }

    static bool has(engine::Node* on, const std::string& plist) {
        for (engine::Node* child : on->getChildren()) {
            auto* stars = dynamic_cast<engine::ParticleSystem*>(child);
            if (stars && stars->getPlistFile().find(plist) != std::string::npos) return true;
        }
        return false;
    }

    // Plays the game from its start reply to the end of the run.
    Trace run(const Policy& policy) {
        Trace t;
        open(Game::scene());
        EXPECT_NE(game(), nullptr) << dump();
        if (!game()) return t;
        for (; t.frame < kMostFrames && game(); ++t.frame) {
            Game& g = *game();
            const std::string shown = centre();
            if (shown == "career_status_0.png" || shown == "career_status_2.png") {
                t.endFrame = t.frame;
                break;
            }
            if (g.isInputOn()) {
                if (t.inputOnFrame < 0) t.inputOnFrame = t.frame;
                t.highestLevel = std::max(t.highestLevel, g.getLevel());
                t.speedScaleByLevel[g.getLevel()] = runner()->getAnimation()->getSpeedScale();
            }
            if (shown == "career_status_1.png" && t.rowEndDistances.size() < size_t(g.getLevel())) {
                t.rowEndDistances.push_back(text(Game::kTagDistance));
            }
            if (t.starflyFrame < 0 && has(&g, "ui_xl_starfly.plist")) t.starflyFrame = t.frame;
            if (t.boomFrame < 0 && has(&g, "ui_xl_boomstar1.plist") && has(&g, "ui_xl_bigstar.plist")) t.boomFrame = t.frame;
            if (const int tag = policy(g, t, shown)) {
                if (countdownShows(shown)) ++t.countdownTaps;
                t.sideAtLastTap = g.getLitSide();
                t.lastTag = tag;
                ++t.taps;
                press(tag);  // two frames
                ++t.frame;
                continue;
            }
            frames(1);
        }
        settle();
        return t;
    }
};

// Runs played through the dispatcher on the fixed clock, each to its end,
// its end request and the message that leads back to the lobby.
TEST_F(GameRunTest, RunsEndAsTheirTapsSay) {
    struct Case {
        const char* name;
        Policy policy;
        Ending ending;
        int highestLevel;
        int sent;  // -1: every tap made
    };
    const std::vector<Case> cases = {
        {"always the lit button", [](const Game& g, const Trace& t, const std::string&) { return litOnce(g, t); },
         Ending::AllDone, Game::kRows - 1, -1},
        {"no tap at all: two switches end it", [](const Game&, const Trace&, const std::string&) { return 0; },
         Ending::MissedTwice, 0, 0},
        {"one tap between switches goes on; ten, then none",
         [](const Game& g, const Trace& t, const std::string&) { return t.taps < 10 ? litOnce(g, t) : 0; },
         Ending::MissedTwice, 0, 10},
        {"three taps in the countdown, 57 good ones, then the unlit button",
         [](const Game& g, const Trace& t, const std::string& centre) {
             if (t.countdownTaps < 3) return countdownShows(centre) && t.frame % 20 == 0 ? Game::kTagRight : 0;
             if (!g.isInputOn()) return 0;
             return t.taps < 60 ? litButton(g) : unlitButton(g);
         },
         Ending::WrongTap, 0, 60},
        {"the left button before the first switch is good",
         [](const Game& g, const Trace& t, const std::string&) { return g.isInputOn() && t.taps == 0 ? Game::kTagLeft : 0; },
         Ending::MissedTwice, 0, 1},
        {"the right button before the first switch is wrong",
         [](const Game& g, const Trace& t, const std::string&) { return g.isInputOn() && t.taps == 0 ? Game::kTagRight : 0; },
         Ending::WrongTap, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = tapsSent().size();
        const Trace t = run(c.policy);
        ASSERT_GE(t.endFrame, 0) << "the run never ended\n" << dump();
        EXPECT_EQ(t.highestLevel, c.highestLevel);
        const std::vector<int> sent = tapsSent();
        EXPECT_EQ(std::vector<int>(sent.begin() + long(std::min(before, sent.size())), sent.end()),
                  std::vector<int>{c.sent < 0 ? t.taps : c.sent});
        switch (c.ending) {
        case Ending::AllDone:
            EXPECT_EQ(centre(), "career_status_0.png");
            break;
        case Ending::MissedTwice: {
            EXPECT_EQ(centre(), "career_status_2.png");
            const float interval = Game::matchModel()[0].interval;
            // The missed button is the one lit until the failing switch.
            int missed = 0;
            for (int tag : {Game::kTagLeft, Game::kTagRight}) {
                if (!button(tag)->isEnabled()) missed = tag;
            }
            ASSERT_NE(missed, 0) << dump();
            EXPECT_EQ(fileOf(button(missed)->getNormalImage()), "career_btn_wrong.png");
            EXPECT_EQ(fileOf(button(missed)->getSelectedImage()), "career_btn_wrong.png");
            // Untouched, it fails at the second switch.
            if (t.taps == 0) {
                EXPECT_NEAR(t.endFrame - t.inputOnFrame, 2 * interval * kFramesPerSecond, 2);
            }
            break;
        }
        case Ending::WrongTap:
            EXPECT_EQ(centre(), "career_status_2.png");
            EXPECT_FALSE(button(t.lastTag)->isEnabled());
            EXPECT_EQ(fileOf(button(t.lastTag)->getSelectedImage()), "career_btn_wrong.png");
            EXPECT_EQ(fileOf(button(t.lastTag)->getNormalImage()), "career_btn_normal.png");
            break;
        }
        // A good tap's stars, then the boom 0.4 s later; taps that were not judged show none.
        if (t.taps > t.countdownTaps && c.sent != 0) {
            ASSERT_GE(t.starflyFrame, 0);
            EXPECT_NEAR(t.boomFrame - t.starflyFrame, 0.4 * kFramesPerSecond, 2);
        } else {
            EXPECT_LT(t.starflyFrame, 0);
        }
        EXPECT_EQ(messageText(), "您通过训练获得点7训练点");
        pressOk();
        EXPECT_NE(lobby(), nullptr) << dump();
    }
}

// The rows' distances add up and the runner doubles its pace from row 12.
TEST_F(GameRunTest, DistanceAndPaceFollowTheRows) {
    const Trace t = run([](const Game& g, const Trace& tr, const std::string&) { return g.getLevel() <= 13 ? litOnce(g, tr) : 0; });
    ASSERT_GE(t.rowEndDistances.size(), 2u);
    EXPECT_EQ(t.rowEndDistances[0], "80");
    EXPECT_EQ(t.rowEndDistances[1], "180");
    for (const auto& [level, scale] : t.speedScaleByLevel) {
        EXPECT_FLOAT_EQ(scale, level >= Game::kDoubleSpeedLevel ? 2.0f : 1.0f) << "level " << level;
    }
    EXPECT_EQ(t.speedScaleByLevel.count(Game::kDoubleSpeedLevel), 1u);
    EXPECT_EQ(t.speedScaleByLevel.count(Game::kDoubleSpeedLevel - 1), 1u);
}

}  // namespace
