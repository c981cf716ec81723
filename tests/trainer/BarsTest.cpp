/*
 * Checks the bars that TacticBars draws for a tactic's values and for its bonus. drawn() turns
 * what lands on a node into short strings, which works because each bar picture in the test's
 * sheet carries its number as width and its kind as height. The first two tests draw on an empty
 * node with a fixed origin; the last one reads the same bars back from the attack panel of the
 * real screen.
 */
#include <sstream>

#include "TrainerFixture.h"
#include "label/TextLabel.h"
#include "public/cards/TacticBars.h"
#include "sprite/Sprite.h"

namespace trainertest {
namespace {

// What a drawing put on a node, in order: "控卫@10,100" for a caption,
// "at28@50,100" for a picture (its frame is as wide as its number and as
// high as its kind).
std::vector<std::string> drawn(engine::Node* node) {
    std::vector<std::string> out;
    const char* kinds[] = {"", "at", "def", "asi"};
    for (engine::Node* child : node->getChildren()) {
        std::ostringstream s;
        if (auto* label = dynamic_cast<engine::TextLabel*>(child)) {
            s << label->getString();
        } else {
            const engine::Size size = child->getContentSize();
            const int kind = int(size.height);
            s << (kind >= 1 && kind <= 3 ? kinds[kind] : "?") << int(size.width);
        }
        s << "@" << int(child->getPositionX()) << "," << int(child->getPositionY());
        out.push_back(s.str());
    }
    return out;
}

// Lists may be shorter than the five positions; the rest becomes zero, and a zero value draws
// nothing.
TacticsInfo tacticOf(bool all, std::vector<int> attack, std::vector<int> defense = {}, std::vector<int> assist = {}) {
    TacticsInfo t;
    t.is_all = all ? 1 : 0;
    t.quality = 1;
    for (size_t i = 0; i < 5; ++i) {
        t.attack[i] = i < attack.size() ? attack[i] : 0;
        t.defense[i] = i < defense.size() ? defense[i] : 0;
        t.assist[i] = i < assist.size() ? assist[i] : 0;
    }
    return t;
}

class TacticBarsTest : public TrainerTest {
public:
    void SetUp() override {
        TrainerTest::SetUp();
        trainers = {{501, 3, 1}};
        openHub();  // the host's files, then the sheet the screens load
        // The frames must be in the cache before the tests draw on a bare node, where no screen
        // has loaded them.
        engine::FrameCache::getInstance()->loadSheet("trainer_tactics.plist");
        origin.top = 100;
        origin.barX = 50;
        origin.captionX = 10;
    }
    TacticBars::Origin origin;
};

// At level 1 a bar shows a sixteenth of the base value: 448 is 28 points,
// 896 is 56, 912 is 57, 1808 is 113, 15 is 0.
TEST_F(TacticBarsTest, ValueBarsFollowTheirPointsAndSkipEmptyRows) {
    struct Row {
        const char* name;
        TacticsInfo tactic;
        std::vector<std::string> expected;
        int rows;
    };
    // A picture stands for up to 56 points and its number is half of them, rounded up: 57 points
    // give at28 and then at1 for the one left over. Pictures follow 18 apart across all three
    // kinds, and rows go down by 29. A row is dropped when its raw values are all zero, not when
    // its points are: 15 draws nothing but still moves the next row to 71.
    const Row rows[] = {
        {"0 points: the row keeps its place, without caption or picture", tacticOf(false, {15, 448}),
         {"分卫@10,71", "at14@50,71"}, 2},
        {"28 points", tacticOf(false, {448}), {"控卫@10,100", "at14@50,100"}, 1},
        {"56 points", tacticOf(false, {896}), {"控卫@10,100", "at28@50,100"}, 1},
        {"57 points", tacticOf(false, {912}), {"控卫@10,100", "at28@50,100", "at1@68,100"}, 1},
        {"113 points", tacticOf(false, {1808}), {"控卫@10,100", "at28@50,100", "at28@68,100", "at1@86,100"}, 1},
        {"the three kinds follow each other", tacticOf(false, {448}, {912}, {896}),
         {"控卫@10,100", "at14@50,100", "def28@68,100", "def1@86,100", "asi28@104,100"}, 1},
        {"a whole-team tactic: one row of the first values", tacticOf(true, {448, 896}, {0, 896}),
         {"全队@10,100", "at14@50,100"}, 1},
        {"a zero row takes no place", tacticOf(false, {448, 0, 896}, {}, {0, 0, 0, 0, 448}),
         {"控卫@10,100", "at14@50,100", "小前@10,71", "at28@50,71", "中锋@10,42", "asi14@50,42"}, 3},
        {"one position alone takes the first place", tacticOf(false, {0, 0, 0, 448}, {0, 0, 0, 0}, {}),
         {"大前@10,100", "at14@50,100"}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Node* node = engine::Node::create();
        // The result counts the places used, including a row that stays blank, so the first case
        // gives 2 for one visible row.
        EXPECT_EQ(TacticBars::drawValues(node, row.tactic, 1, origin), row.rows);
        EXPECT_EQ(drawn(node), row.expected);
    }
}

TEST_F(TacticBarsTest, BonusBarsCountWholePointsAndOnlyForTheirThreeKinds) {
    struct Row {
        int type;
        int number;
        std::vector<std::string> expected;
    };
    // A bonus is not halved as the values are: 30 becomes at28 and at2, where 30 points of a value
    // would need just one picture. Kinds 4 and 0 and the number 0 leave the node empty.
    const Row rows[] = {
        {1, 30, {"at28@370,42", "at2@388,42"}},
        {2, 28, {"def28@370,42"}},
        {3, 5, {"asi5@370,42"}},
        {4, 5, {}},
        {0, 5, {}},
        {1, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.type) + " " + std::to_string(row.number));
        engine::Node* node = engine::Node::create();
        TacticsInfo::Buff bonus;
        bonus.type = row.type;
        bonus.num = row.number;
        TacticBars::drawBonus(node, bonus, 370, 42);
        EXPECT_EQ(drawn(node), row.expected);
    }
}

TEST_F(TacticBarsTest, TheChoicePanelDrawsItsTacticFromItsOwnOrigin) {
    // The club plays Team (whole team, attack 113 and assist 28 points at
    // level 1, a bonus of 30 attack and one of a kind without a bar).
    header = {kTeam, 1, 700, 0, 0, 0};
    GameApp::getInstance()->cleanTrainerCard();
    openHub();
    engine::Node* panel = choice()->getChildByTag(PlayerTrainerLayer::kTagAttackPanel);
    ASSERT_NE(panel, nullptr);
    const std::vector<std::string> all = drawn(panel);
    std::vector<std::string> bars;
    for (const std::string& d : all) {
        // The panel holds further labels and pictures, so just the entries that begin like the
        // row's caption or a bar are kept.
        if (d.rfind("全队", 0) == 0 || d.rfind("at", 0) == 0 || d.rfind("asi", 0) == 0) bars.push_back(d);
    }
    // 113 attack points take three pictures, 28, 28 and 1, and the 28 of assist go on at 236. The
    // bonus of 30 starts at 370, and the one without a bar leaves no trace.
    EXPECT_EQ(bars, (std::vector<std::string>{"全队@132,78", "at28@182,78", "at28@200,78", "at1@218,78", "asi14@236,78",
                                              "at28@370,42", "at2@388,42"}));
    EXPECT_NE(std::find(all.begin(), all.end(), "战术效果@380,77"), all.end());
}

}  // namespace
}  // namespace trainertest
