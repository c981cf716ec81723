/*
 * Checks how PossessionScripts turns a record into the codes and pass targets the players' sprites
 * run. The fixture puts ten sprites with the same file codes on a court; use() prepares a record
 * and hands it to the court, a builder call fills arrAct and arrTarget, and expectScripts()
 * compares them with lists written by hand. use() has to come before the build, because the
 * builder is given the court and not the record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../public/ToolkitFixture.h"
#include "game/dev/EditorSprite.h"
#include "game/replay/GameClass.h"
#include "game/replay/PossessionRules.h"
#include "game/replay/PossessionScripts.h"
#include "net/records/MatchRecords.h"

// The scripts a possession's record builds, code by code and target by
// target, written out by hand from the record for each row.
namespace {

using Codes = std::vector<int>;
constexpr uint8_t kNobody = MSG_GAMEINFO_RESPONSE::kNobody;

class Court : public GameClass {
public:
    static Court* create() { return engine::createAutoreleased<Court>(); }
};

// One script as a row expects it: its active codes and pass targets.
struct Script {
    // The lists do not run in parallel: each passing code (100, 101, 7000, 7002) takes the next
    // target and the other codes take none. So {7002, 0, 0, 101, 0} with {0, 4} passes to 0 first
    // and to 4 later.
    Codes codes;
    Codes targets;
};

class PossessionScriptsTest : public toolkittest::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        start();
        court = Court::create();
        screen->addChild(court);
        for (int i = 0; i < 10; ++i) {
            EditorSprite* s = EditorSprite::createWithSort(i + 1);
            ASSERT_NE(s, nullptr);
            // Segment 1 passes (100), segment 2 bounce-passes (101).
            const int file[] = {0, 100, 0, 101, 0};
            // These five codes are three segments, as a pass brings a 0 of its own: 0, then 100
            // and 0, then 101 and 0. A player who does not pass gets a single 0 for each segment,
            // hence {0, 0, 0} for an idle one.
            std::copy(std::begin(file), std::end(file), s->arrCode);
            s->iCodeNum = 5;
            s->bLoaded = true;
            court->addChild(s);
            scripts.push_back(s);
        }
    }
    PossessionScripts builder(int team) {
        return PossessionScripts(*court, team, [this](int i) { return scripts[size_t(i)]; });
    }
    // The record as the replay has read it.
    void use(int kind, int attacker, int passer, int defender, int help, int result, int mode, int rebounder = kNobody) {
        record = MSG_GAMEINFO_RESPONSE();
        record.iPlayType = uint8_t(kind);
        record.arrPlayer[0] = uint8_t(attacker);
        record.arrPlayer[1] = uint8_t(passer);
        record.arrPlayer[2] = uint8_t(defender);
        record.arrPlayer[3] = uint8_t(help);
        record.iResult = uint8_t(result);
        record.iPlayArg2 = uint8_t(mode);
        record.iExtraPlayer = uint8_t(rebounder);
        // Rows below rely on what read() fills in: the attacker as his own passer where none is
        // named, and the defender as a quick attack's rebounder.
        PossessionRules().read(record);
        court->pCurrent = &record;
    }
    static Codes codes(const EditorSprite& s) { return Codes(s.arrAct, s.arrAct + s.iActNum); }
    static Codes targets(const EditorSprite& s) { return Codes(s.arrTarget, s.arrTarget + s.iTargetNum); }
    void expectScripts(const std::vector<Script>& expected) {
        // Compares as many scripts as the row lists; sprites after those go unchecked.
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(codes(*scripts[i]), expected[i].codes) << "script " << i;
            EXPECT_EQ(targets(*scripts[i]), expected[i].targets) << "script " << i;
        }
    }

    Court* court = nullptr;
    std::vector<EditorSprite*> scripts;
    MSG_GAMEINFO_RESPONSE record;
};

TEST_F(PossessionScriptsTest, ASetPlayPassesAlongTheRecordsPlayers) {
    struct Row {
        const char* what;
        int attacker, passer, defender, help, result, mode;
        bool inbound;
        int holder;
        std::vector<Script> scripts;
    };
    const Script idle3{{0, 0, 0}, {}};
    // A shot is 3000 plus the mode, so mode 10 gives 3010, but a blocked one is 3003 whatever the
    // mode. A stolen pass is taken by the receiver's opposite number, not by the record's
    // defender: the pass to 4 goes to 4 + 5 = 9 although the defender is 6. Result 3 also ends the
    // play one segment early, which leaves the idle scripts at {0, 0}.
    const Row rows[] = {
        {"an inbound to 1, his pass to 2, 3's jump shot at 8's contest",
         2, 1, 7, kNobody, 0, 10, true, 0,
         {{{7001, 0, 100, 0, 0}, {1}},
          {{0, 0, 101, 0}, {2}},
          {{0, 0, 0, 3010}, {}},
          {{7000, 0, 0, 0}, {0}},
          idle3, idle3, idle3,
          {{0, 0, 0, 3030}, {}},
          idle3, idle3}},
        {"the holder 4 feeds 2, whose pass to 1 is stolen by 6",
         0, kNobody, 5, kNobody, 3, 0, false, 3,
         {{{0, 0}, {}},
          {{5000, 0, 100, 0}, {0}},
          {{0, 0}, {}},
          {{7002, 0, 0}, {1}},
          {{0, 0}, {}},
          {{0, 0, 7004}, {}},
          {{0, 0}, {}}, {{0, 0}, {}}, {{0, 0}, {}}, {{0, 0}, {}}}},
        {"the holder 3 sends to 1, who feeds him back; his pass to 5 is stolen by 10",
         4, 2, 6, kNobody, 4, 0, false, 2,
         {{{5000, 0, 100, 0, 0}, {2}},
          idle3,
          {{7002, 0, 0, 101, 0}, {0, 4}},
          idle3, idle3, idle3, idle3, idle3, idle3,
          {{0, 0, 0, 7004}, {}}}},
        {"a blocked shot: the defender does not contest, the helper does",
         1, kNobody, 8, 9, 2, 0, true, 0,
         {{{7001, 0, 100, 0, 0}, {1}},
          {{0, 0, 0, 3003}, {}},
          idle3,
          {{7000, 0, 0, 0}, {0}},
          idle3, idle3, idle3, idle3, idle3,
          {{0, 0, 0, 3030}, {}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        use(0, row.attacker, row.passer, row.defender, row.help, row.result, row.mode);
        // The rows share the same sprites, so a build must start afresh from arrCode; codes left
        // from a longer row would show in the next one.
        ASSERT_TRUE(builder(5).buildNormal(row.inbound, row.holder, 1, 3));
        expectScripts(row.scripts);
    }
}

TEST_F(PossessionScriptsTest, TheHelpDefenderMeetsTheShooterOnHisSide) {
    const struct {
        int side;
        float x;
    } rows[] = {{0, 400 - 50}, {1, 400 + 50}};
    for (const auto& row : rows) {
        use(0, 0, kNobody, 5, 8, 1, 0, 7);
        // Three segments join four points, so index 3 is where the shooter ends up. The helper is
        // expected 50 to one side of it, at x 350 or 450, and at a y of about 295.65.
        scripts[0]->arrPoint[3] = engine::Vec2(400, 300);
        ASSERT_TRUE(builder(5).buildNormal(true, 0, row.side, 3));
        // Lowered by (300 - 276) x 50 / 276 towards the baseline.
        EXPECT_FLOAT_EQ(scripts[8]->arrPoint[3].x, row.x) << "side " << row.side;
        EXPECT_NEAR(scripts[8]->arrPoint[3].y, 300 - 24.0f * 50 / 276, 1e-3) << "side " << row.side;
        EXPECT_EQ(scripts[8]->lastAct(), 3030);
    }
}

TEST_F(PossessionScriptsTest, AQuickAttackRunsOnFourScriptsAndNamesWhoRunsThem) {
    struct Row {
        const char* what;
        int attacker, passer, defender, result, mode, holder, side;
        std::vector<Script> scripts;
        std::vector<int> scriptOf;  // player j's script, -1 none
    };
    // On side 1 the attackers are players 5 to 9, so the record's attacker 1 is player 6 and its
    // defender 6 is player 1; on side 0 the numbers stand. Targets keep the record's numbers:
    // script 3 passes to 3, who runs script 0. In the second row script 1 is filled although no
    // player is given it.
    const Row rows[] = {
        {"the holder 5 sends to 4, whose pass sets up 2's lay-up",
         1, 3, 6, 1, 10, 4, 1,
         {{{5000, 0, 0, 101, 0}, {1}}, {{0, 0, 0, 3010}, {}}, {{0, 0, 0, 3030}, {}}, {{7002}, {3}}},
         {-1, 2, -1, -1, -1, -1, 1, -1, 0, 3}},
        {"the attacker 3 brings it up himself and is blocked",
         2, kNobody, 7, 2, 0, 2, 0,
         {{{0, 0, 0, 3003}, {}}, {{7002, 0, 0, 0}, {2}}, {{0, 0, 0}, {}}, {{}, {}}},
         {-1, -1, 0, -1, -1, -1, -1, 2, -1, -1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        use(1, row.attacker, row.passer, row.defender, kNobody, row.result, row.mode, 1);
        EXPECT_EQ(int(record.iExtraPlayer), row.defender) << "the miss is the defender's";
        // The array starts without values, so buildQuick() has to write all ten entries, the -1
        // ones included.
        int scriptOf[10];
        ASSERT_TRUE(builder(5).buildQuick(row.holder, row.side, scriptOf));
        expectScripts(row.scripts);
        EXPECT_EQ(std::vector<int>(scriptOf, scriptOf + 10), row.scriptOf);
    }
}

// Script 0 is the shooter's and script 1 the defender's, whatever their numbers in the record (3
// and 8). A block turns mode 1 into 3003 and leaves the defender without any code, where he
// otherwise gets 3030.
TEST_F(PossessionScriptsTest, ASecondAttackIsTheHoldersShotAgainstTheDefender) {
    const struct {
        int result;
        int mode;
        Script shooter;
        Script defender;
    } rows[] = {
        {0, 29, {{3029}, {}}, {{3030}, {}}},
        {1, 1, {{3001}, {}}, {{3030}, {}}},
        {2, 1, {{3003}, {}}, {{}, {}}},
    };
    for (const auto& row : rows) {
        use(2, 3, kNobody, 8, kNobody, row.result, row.mode);
        builder(5).playSingleShot(3, 0);
        expectScripts({row.shooter, row.defender});
    }
}

}  // namespace
