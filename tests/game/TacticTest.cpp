/*
 * Follows a tactic from its plist file to the timed steps a player runs. TacticFile loads the leg
 * times and roles and applies them to EditorSprite scripts; a script's codes, split at the zeros,
 * are queued segment by segment as actions; PlayerSprite::buildStepList turns that queue into
 * calls with waits. Most tests skip the file and write a script's public arrays directly. Where
 * one script serves several rows, each row first restores the fields that the row before may have
 * changed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../public/ToolkitFixture.h"
#include "game/dev/EditorSprite.h"
#include "game/replay/PlayerSprite.h"
#include "game/replay/TacticFile.h"
#include "label/TextLabel.h"
#include "platform/PlistReader.h"
#include "platform/Value.h"
#include "widgets/ShapeNode.h"

using engine::Value;
using engine::Vec2;

namespace {

using Step = PlayerSprite::TimedStep;
using Call = PlayerSprite::StepCall;

// An empty list gives an empty array value, not a null one, so a role without pauses still has its
// three parts.
Value array(const std::vector<Value>& values) {
    return Value(Value::Array(values.begin(), values.end()));
}

// A role entry: codes, pauses and the eight way-point numbers.
Value role(const std::vector<Value>& codes, const std::vector<Value>& pauses, const std::vector<Value>& points) {
    return array({array(codes), array(pauses), array(points)});
}

class TacticTest : public toolkittest::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        start();
    }
    // A null `times` leaves the "Times" key out of the file altogether, which is how the row
    // without leg times is made.
    void tacticFile(const std::string& name, const Value& times, const std::vector<Value>& roles) {
        Value::Dictionary root;
        if (!times.isNull()) root["Times"] = times;
        root["Player"] = array(roles);
        write(name, engine::PlistReader::toXml(Value(root)));
    }
    // Ten scripts on the screen, as the match scene keeps them.
    std::vector<EditorSprite*> scripts(int count = 10) {
        std::vector<EditorSprite*> out;
        for (int i = 0; i < count; ++i) {
            // The sort numbers start at 1 and the tags at 10000. A second call on the same screen
            // would use the same tags again, so earlier scripts have to be removed first.
            EditorSprite* s = EditorSprite::createWithSort(i + 1);
            screen->addChild(s, 0, 10000 + i);
            out.push_back(s);
        }
        return out;
    }
    // Only as many entries as given are overwritten; iCodeNum marks where the valid part ends, and
    // older codes stay behind it. The list must fit into arrCode.
    static void setCodes(EditorSprite* s, const std::vector<int>& codes) {
        s->iCodeNum = int(codes.size());
        for (size_t i = 0; i < codes.size(); ++i) s->arrCode[i] = codes[i];
    }
    // Copies the first iActNum entries only, since what lies beyond that count is not part of the
    // queue.
    static std::vector<int> active(const EditorSprite* s) { return {s->arrAct, s->arrAct + s->iActNum}; }
};

// The normal and the half-court names carry the tactic's number, and the quick attack's name is
// fixed. In the half-court name the first 3 belongs to the name itself: tactic 7 would be
// Tactics3_7.plist.
TEST_F(TacticTest, FileNamesFollowThePossessionKind) {
    EXPECT_EQ(TacticFile::normalFile(12), "Tactics12.plist");
    EXPECT_EQ(TacticFile::quickFile(), "TacticsQuick1.plist");
    EXPECT_EQ(TacticFile::threeFile(3), "Tactics3_3.plist");
}

TEST_F(TacticTest, NumbersAndNumericTextLoadIntoTheScripts) {
    tacticFile("Tactics4.plist", array({Value("1.5"), Value(2.25), Value(1)}),
               {role({Value(2000), Value("100"), Value(0), Value("6000")}, {Value("0.5"), Value(0.25)},
                     {Value(100), Value("200"), Value(300.5), Value(400), Value("500"), Value(600), Value(700),
                      Value(800)}),
                role({Value(0)}, {}, {Value(1), Value(2), Value(3), Value(4), Value(5), Value(6), Value(7), Value(8)})});
    std::vector<EditorSprite*> ten = scripts();
    TacticFile file;
    ASSERT_TRUE(file.load(TacticFile::normalFile(4)));
    // applyTo fills one time for each of the three legs, so the array must have room for three.
    float legs[3] = {};
    file.applyTo(ten.data(), int(ten.size()), legs);
    EXPECT_FLOAT_EQ(legs[0], 1.5f);
    EXPECT_FLOAT_EQ(legs[1], 2.25f);
    EXPECT_FLOAT_EQ(legs[2], 1);

    const EditorSprite* first = ten[0];
    EXPECT_TRUE(first->bLoaded);
    EXPECT_EQ(std::vector<int>(first->arrCode, first->arrCode + first->iCodeNum),
              (std::vector<int>{2000, 100, 0, 6000}));
    EXPECT_EQ(first->iDelayNum, 2);
    EXPECT_FLOAT_EQ(first->arrDelay[0], 0.5f);
    // The eight numbers are read as x and y pairs: the third and fourth, 300.5 and 400, make way
    // point 1.
    EXPECT_EQ(first->arrPoint[1], Vec2(300.5f, 400));
    EXPECT_EQ(first->arrPoint[3], Vec2(700, 800));
    auto* label = dynamic_cast<engine::TextLabel*>(first->getChildByTag(2));
    ASSERT_NE(label, nullptr);
    // The label tagged 2 shows way point 1 in whole numbers, so 300.5 reads 300 while arrPoint
    // keeps the fraction.
    EXPECT_EQ(label->getString(), "X:300 Y:400");
    EXPECT_TRUE(ten[1]->bLoaded);
    EXPECT_FALSE(ten[2]->bLoaded) << "the file has two roles";
}

TEST_F(TacticTest, ContentErrorsLeaveTheirRoleUnloadedOrTheFileRefused) {
    // The rows share this valid point list, so that each one differs from a good file only in the
    // part it names.
    const Value eight = array({Value(1), Value(2), Value(3), Value(4), Value(5), Value(6), Value(7), Value(8)});
    struct Row {
        const char* name;
        Value times;
        std::vector<Value> roles;
        bool loads;
        std::vector<bool> loaded;  // scripts 0-2
    };
    // Leg times that are absent or not three refuse the whole file. A malformed role costs only
    // itself, and the roles after it keep their index: in the last two rows role 0 stays unloaded
    // and role 1 still goes to script 1.
    const Row rows[] = {
        {"no Times", Value(), {role({Value(0)}, {}, eight.asArray())}, false, {false, false, false}},
        {"two Times", array({Value(1), Value(2)}), {role({Value(0)}, {}, eight.asArray())}, false,
         {false, false, false}},
        {"a role of two arrays", array({Value(1), Value(1), Value(1)}),
         {array({array({Value(0)}), array({})}), role({Value(0)}, {}, eight.asArray())}, true,
         {false, true, false}},
        {"a role of seven numbers", array({Value(1), Value(1), Value(1)}),
         {role({Value(0)}, {}, {Value(1), Value(2), Value(3), Value(4), Value(5), Value(6), Value(7)}),
          role({Value(0)}, {}, eight.asArray())},
         true, {false, true, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        tacticFile("Tactics9.plist", row.times, row.roles);
        // Each row writes the same file name again, so what the file utilities remember of it is
        // dropped before the next load.
        engine::FileUtils::getInstance()->purgeCachedEntries();
        std::vector<EditorSprite*> three = scripts(3);
        // What an earlier possession left in the scripts must not play again.
        for (EditorSprite* s : three) {
            // The scripts start out marked as loaded, so a false flag after applyTo shows that
            // applyTo cleared it.
            setCodes(s, {0, 0, 0});
            s->bLoaded = true;
        }
        TacticFile file;
        EXPECT_EQ(file.load("Tactics9.plist"), row.loads);
        if (row.loads) {
            float legs[3] = {};
            // Passes a count of two for three scripts; the third must keep the flag set above.
            file.applyTo(three.data(), 2, legs);
            for (size_t i = 0; i < 2; ++i) EXPECT_EQ(three[i]->bLoaded, row.loaded[i]) << i;
            EXPECT_TRUE(three[2]->bLoaded) << "beyond the scripts given: untouched";
        }
        // The next row creates scripts with the same tags on the same screen.
        for (EditorSprite* s : three) s->removeFromParent();
    }
}

TEST_F(TacticTest, SegmentsAreTheZeroSeparatedParts) {
    struct Row {
        const char* name;
        std::vector<int> codes;
        int segment;
        std::vector<int> appended;
    };
    // Each zero ends a segment and belongs to none. In {2000, 100, 0, 2001, 101, 0, 6000} segment
    // 1 lies between the two zeros, and segment 2 runs to the end of the list. In {0, 0, 3000}
    // segments 0 and 1 are empty but still count, so 3000 is segment 2.
    const Row rows[] = {
        {"segment 0", {2000, 100, 0, 2001, 101, 0, 6000}, 0, {2000, 100}},
        {"segment 1", {2000, 100, 0, 2001, 101, 0, 6000}, 1, {2001, 101}},
        {"segment 2", {2000, 100, 0, 2001, 101, 0, 6000}, 2, {6000}},
        {"past the last", {2000, 100, 0, 2001, 101, 0, 6000}, 3, {}},
        {"no zero: only segment 0", {2000, 100}, 1, {}},
        {"empty segments", {0, 0, 3000}, 2, {3000}},
    };
    EditorSprite* s = scripts(1)[0];
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setCodes(s, row.codes);
        s->reset();
        // An action queued beforehand shows that a segment is appended behind what is there; for
        // an empty segment the queue stays at 7000 alone.
        s->appendAct(7000);
        s->addActionByTactics(row.segment);
        std::vector<int> expected = {7000};
        expected.insert(expected.end(), row.appended.begin(), row.appended.end());
        EXPECT_EQ(active(s), expected);
    }
}

TEST_F(TacticTest, ResetKeepsTheFileAndCapsHold) {
    EditorSprite* s = scripts(1)[0];
    setCodes(s, {0, 5000, 0});
    s->arrDelay[0] = 0.5f;
    s->arrDelay[1] = 0.7f;
    s->iDelayNum = 2;
    s->appendAct(0);
    s->appendTarget(3);
    s->bFinish = true;
    // Resets the counts of actions, targets and pauses and the finish flag, but leaves the codes
    // and the stored pause values alone.
    s->reset();
    EXPECT_EQ(s->iActNum, 0);
    EXPECT_EQ(s->iTargetNum, 0);
    EXPECT_FALSE(s->bFinish);
    EXPECT_EQ(s->iDelayNum, 0);
    // With the pause count back at 0, the new pause lands in slot 0 over the file's 0.5, while
    // slot 1 still holds 0.7.
    s->appendDelay(0.2f);  // the scene's own pause overwrites pause 0
    EXPECT_FLOAT_EQ(s->arrDelay[0], 0.2f);
    EXPECT_FLOAT_EQ(s->arrDelay[1], 0.7f);
    EXPECT_EQ(s->iCodeNum, 3);

    // Appending past the limit is ignored: the counts stop at the two maximums.
    for (int i = 0; i < 120; ++i) s->appendAct(1);
    for (int i = 0; i < 20; ++i) s->appendTarget(i);
    EXPECT_EQ(s->iActNum, EditorSprite::kMaxCodes);
    EXPECT_EQ(s->iTargetNum, EditorSprite::kMaxTargets);

    s->addAction(3000);
    EXPECT_FALSE(s->bFinish);
    // The action queue is already full here, yet 6000 still sets the finish flag.
    s->addAction(6000);
    EXPECT_TRUE(s->bFinish);
    // Goes further than reset(): the codes are dropped too, so the script has to be loaded again
    // before it can play a tactic.
    s->reSetInfo();
    EXPECT_EQ(s->iCodeNum, 0);
    EXPECT_FALSE(s->bLoaded);
}

TEST_F(TacticTest, AllTimeAddsMovesPausesAndTimedActions) {
    struct Row {
        const char* name;
        std::vector<int> codes;
        std::vector<int> speeds;
        float seconds;
    };
    // A move costs its length times a factor chosen by the leg's speed: 0.006 s a point for speed
    // 0, 0.004 for 1 and 0.002 for 2. The first row is thus 0.6 s, the 0.5 s pause and 0.2 s,
    // together 1.3 s. In the second row 3000 adds nothing, which leaves 1.98 s.
    const Row rows[] = {
        {"moves and a pause", {0, 5000, 0}, {0, 2, 0}, 100 * 0.006f + 0.5f + 100 * 0.002f},
        {"timed actions", {100, 101, 2003, 2004, 3000}, {0, 0, 0}, 0.3f + 0.6f + 0.48f + 0.6f},
        {"an unknown speed counts 0", {0, 0}, {7, 1, 0}, 100 * 0.004f},
        {"a fourth move has no leg", {0, 0, 0, 0}, {1, 1, 1}, 300 * 0.004f},
    };
    EditorSprite* s = scripts(1)[0];
    // Four points in a staircase make three legs of exactly 100, so the expected times can be read
    // off the speeds.
    s->arrPoint[0] = Vec2(0, 0);
    s->arrPoint[1] = Vec2(100, 0);
    s->arrPoint[2] = Vec2(100, 100);
    s->arrPoint[3] = Vec2(200, 100);
    s->arrDelay[0] = 0.5f;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setCodes(s, row.codes);
        for (int i = 0; i < 3; ++i) s->arrSpeed[i] = row.speeds[size_t(i)];
        EXPECT_NEAR(s->getAllTime(), row.seconds, 1e-4);
    }
}

TEST_F(TacticTest, MarkerDrawsItsWayPointsAndLabels) {
    EditorSprite* s = scripts(1)[0];
    s->arrPoint[2] = Vec2(40, 50);
    s->drawCircle();
    auto* circles = dynamic_cast<engine::ShapeNode*>(s->getChildByTag(EditorSprite::kTagCircles));
    ASSERT_NE(circles, nullptr);
    // There is one circle for each of the four way points, including those never set, and the
    // circle's index is the point's index.
    ASSERT_EQ(circles->getPrimitives().size(), 4u);
    EXPECT_EQ(circles->getPrimitives()[2].points[0], Vec2(40, 50));
    EXPECT_EQ(circles->getPrimitives()[2].radius, 10);
    EXPECT_EQ(circles->getPrimitives()[2].segments, 200u);
    auto* caption = dynamic_cast<engine::TextLabel*>(s->getChildByTag(1));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "起始点:");
    EXPECT_NE(dump().find("EditorSprite"), std::string::npos);
}

// The step list of one script with legs of 2, 1.5 and 1 s; its screen
// point 1 is the origin and every receiver's next point is 100 to the right.
TEST_F(TacticTest, StepListLegsEndExactlyOnTheirTimes) {
    struct Row {
        const char* name;
        std::vector<int> act;
        std::vector<Step> steps;
    };
    // Time spent before a move is taken off that move's leg: a 0.48 s trick leaves 1.02 s of the
    // 1.5 s leg. 7000 becomes three steps but is charged 0.51 s, so the first move gets 1.49 s. In
    // the overfull row the charges are 0.51 + 0.71 + 3 x 0.3 = 2.12 s against a leg of 2 s, and
    // the move's wait stops at 0 instead of turning negative.
    const Row rows[] = {
        {"three moves", {0, 0, 0},
         {{Call::MoveByPoint, 2}, {Call::MoveByPoint, 1.5f}, {Call::MoveByPoint, 1}}},
        {"inbound charged 0.51 s", {7000, 0, 0},
         {{Call::MoveToSendPoint, 0.3f}, {Call::AddBasket, 0.01f}, {Call::SendBallPass, 0.3f},
          {Call::MoveByPoint, 2 - 0.51f}, {Call::MoveByPoint, 1.5f}}},
        {"inbound receiver", {7001, 0}, {{Call::AddActionStep, 0.71f}, {Call::MoveByPoint, 2 - 0.71f}}},
        {"send from standing", {7002, 0}, {{Call::SendBallPass, 0.3f}, {Call::MoveByPoint, 1.7f}}},
        {"the scene's pause", {5000, 0}, {{Call::AddActionStep, 0.2f}, {Call::MoveByPoint, 1.8f}}},
        {"a move before a steal is 0.35 s shorter", {0, 7004}, {{Call::MoveByPoint, 2 - 0.35f}, {Call::Steal, 0.2f}}},
        {"dribble trick and shot", {0, 2003, 0, 3029},
         {{Call::MoveByPoint, 2}, {Call::ActionByOrder, 0.48f}, {Call::MoveByPoint, 1.5f - 0.48f},
          {Call::ActionByOrder, 0}}},
        {"slow pass waits first", {0, 101, 0},
         // room 1.5 - 0.6 = 0.9 s for 100 points: below 200 a second, so it
         // waits 0.9 - (100 / 200 + 0.1) = 0.3 s
         {{Call::MoveByPoint, 2}, {Call::Wait, 0.3f}, {Call::PassByOrder, 0.6f}, {Call::MoveByPoint, 0.6f}}},
        {"fast pass goes at once", {0, 0, 100, 0},
         // room 1 - 0.3 = 0.7 s for 100 points is fast enough
         {{Call::MoveByPoint, 2}, {Call::MoveByPoint, 1.5f}, {Call::PassByOrder, 0.3f}, {Call::MoveByPoint, 0.7f}}},
        {"too much before a move leaves it no time", {7000, 7001, 7002, 7002, 7002, 0},
         {{Call::MoveToSendPoint, 0.3f}, {Call::AddBasket, 0.01f}, {Call::SendBallPass, 0.3f},
          {Call::AddActionStep, 0.71f}, {Call::SendBallPass, 0.3f}, {Call::SendBallPass, 0.3f},
          {Call::SendBallPass, 0.3f}, {Call::MoveByPoint, 0}}},
        {"a fourth move has no leg", {0, 0, 0, 0},
         {{Call::MoveByPoint, 2}, {Call::MoveByPoint, 1.5f}, {Call::MoveByPoint, 1}, {Call::MoveByPoint, 0}}},
    };
    EditorSprite* s = scripts(1)[0];
    // Stands in for looking up the receiver: target 3 must arrive as tag 100003. The point depends
    // on the leg asked for, x = 0 for leg 1, 100 for leg 2 and 200 for leg 3.
    const PlayerSprite::TargetPoint target = [](int tag, int leg, Vec2& point) {
        EXPECT_EQ(tag, 100003);
        point = Vec2(100 * float(leg - 1), 0);
        return true;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        s->reset();
        // Set anew for each row, because buildStepList writes the shortened leg times back into
        // the script.
        s->fTimes[0] = 2;
        s->fTimes[1] = 1.5f;
        s->fTimes[2] = 1;
        s->arrScreenPoint[0] = Vec2(-100, 0);
        s->arrScreenPoint[1] = Vec2(0, 0);
        s->arrScreenPoint[2] = Vec2(0, 0);
        for (int code : row.act) s->appendAct(code);
        // Every row gets one target and one pause of 0.2 s, whether or not its codes use them; the
        // pause is what 5000 waits for.
        s->appendTarget(3);
        s->appendDelay(0.2f);
        const std::vector<Step> steps = PlayerSprite::buildStepList(*s, target);
        // Stops on a wrong length, since the loop below indexes both lists together.
        ASSERT_EQ(steps.size(), row.steps.size());
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].call, row.steps[i].call) << i;
            EXPECT_NEAR(steps[i].wait, row.steps[i].wait, 1e-5) << i;
        }
        // The first three moves must leave their final waits in fTimes as well. A fourth move has
        // no entry there, hence the bound on `leg`, which advances once for each move checked.
        int leg = 0;
        for (const Step& step : steps)
            if (step.call == Call::MoveByPoint && leg < 3) { EXPECT_NEAR(s->fTimes[leg++], step.wait, 1e-5); }
    }
}

TEST(ActionTimes, TheTimeColumn) {
    // Codes without a duration of their own give 0, and so do unknown ones such as -1 and 99999.
    // Moves (0) and pauses (5000) are among them because their time comes from the script's legs
    // and pauses. 7004 is 0.1 here although its step in the list above waits 0.2, so the two
    // values are not interchangeable.
    const std::pair<int, float> rows[] = {{100, 0.3f}, {101, 0.6f}, {102, 0},    {2000, 0},    {2003, 0.48f},
                                          {2004, 0.6f}, {3000, 0},  {3029, 0},   {7002, 0.3f}, {7004, 0.1f},
                                          {5000, 0},    {0, 0},     {-1, 0},     {99999, 0}};
    for (const auto& [code, seconds] : rows) EXPECT_FLOAT_EQ(PlayerSprite::getActionTime(code), seconds) << code;
}

}  // namespace
