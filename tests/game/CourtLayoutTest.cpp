/*
 * Opens the full-court match scene at two window widths and checks where the backboards and the
 * tactic panel stand and which colours the tactic names get. The set-up writes plain pictures and
 * a small tactic table before it starts the window; each test then hands a report to open() and
 * reads the outcome from the text dump or the node tree. The picture sizes matter, because
 * expected positions and one node search rest on them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MatchSceneFixture.h"
#include "app/GameConstants.h"
#include "label/TextLabel.h"
#include "public/tables/PlayerAttributeUtils.h"

namespace {

using engine::Value;

// The full court's decoration and tactic panel on a window of the test's
// width (960, or 1136: the design court centred, 88 points more a side).
class CourtLayoutTest : public matchtest::CourtTest<GameScene, WinOrOverScene>,
                        public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // Done here and again in TearDown, so that a table read by another test does not serve
        // this one, nor this one's table the next.
        PlayerAttributeUtils::destoryPlist();
        // The width 200 enters the expected place of the backboard: 200 / 2 - 80 = 20.
        image("bs_dunk.png", 200, 120);
        // No other picture here is 640 by 40, and the panel's node is found by that size.
        image("game_tactics.png", 640, 40);
        for (const char* picture : {"d1.png", "d2.png", "d3.png", "d4.png", "game_time.png", "score_image.png"})
            image(picture, 40, 40);
        // Tactic 1: quality 1, the table's first colour; 2: quality 3, its own.
        auto tactic = [](const char* name, int quality) {
            Value::Dictionary d;
            d["name"] = Value(name);
            d["quality"] = Value(quality);
            d["type"] = Value(1);
            return Value(d);
        };
        Value::Dictionary table;
        table["1"] = tactic("快攻", 1);
        table["2"] = tactic("联防", 3);
        table["4"] = tactic("紧逼", 4);
        write("Trainer_Tactic.plist", engine::PlistReader::toXml(Value(table)));
        start(GetParam());
    }
    void TearDown() override {
        PlayerAttributeUtils::destoryPlist();
        ToolkitTest::TearDown();
    }
    float width() const { return GetParam(); }
    // The scene's own children that show `texture`, in the dump's order.
    std::vector<std::string> dumpLines(const std::string& part) const {
        std::vector<std::string> out;
        const std::string all = dump();
        // A last line without a newline is still taken: substr stops at the end of the text, and
        // the loop then breaks.
        size_t from = 0;
        while (from < all.size()) {
            const size_t end = all.find('\n', from);
            const std::string line = all.substr(from, end - from);
            if (line.find(part) != std::string::npos) out.push_back(line);
            if (end == std::string::npos) break;
            from = end + 1;
        }
        return out;
    }
};

TEST_P(CourtLayoutTest, BackboardsStandByTheirPicturesOwnWidth) {
    auto report = replaytest::report(43001, 10, {});
    ASSERT_NE(report, nullptr);
    ASSERT_NE(open(std::move(report)), nullptr);
    // The margin is 0 at width 960 and 88 at 1136, where the boards stand at 108 and 1028. The %g
    // format prints such whole numbers without decimals.
    const float side = (width() - 960) / 2;
    // mid(200/2 - 80, 470) and its mirror mid(960 - 200/2 + 80, 470).
    const std::vector<std::string> boards = dumpLines("texture=\"bs_dunk.png\"");
    ASSERT_EQ(boards.size(), 2u);
    char left[64];
    char right[64];
    std::snprintf(left, sizeof left, "pos=(%g,470)", double(side + 20));
    std::snprintf(right, sizeof right, "pos=(%g,470)", double(side + 940));
    // Relies on the dump listing the left board first.
    EXPECT_NE(boards[0].find(left), std::string::npos) << boards[0];
    EXPECT_NE(boards[1].find(right), std::string::npos) << boards[1];
}

TEST_P(CourtLayoutTest, TacticNamesTakeTheirQualitysColour) {
    auto report = replaytest::report(43001, 10, {});
    ASSERT_NE(report, nullptr);
    // The tactics are set before open(), which takes the report over.
    report->iAwayAttackTactic = 1;   // the first team: quality 1
    report->iAwayAttackArg = 5;
    report->iAwayDefendTactic = 2;   // quality 3: the panel's own blue
    report->iAwayDefendArg = 6;
    report->iHomeAttackTactic = 0;   // the second team: no attack tactic,
    report->iHomeDefendTactic = 4;   // its defence (quality 4) where the attack would be
    report->iHomeDefendArg = 7;
    GameScene* scene = open(std::move(report));
    ASSERT_NE(scene, nullptr);
    const std::vector<std::string> panel = dumpLines("texture=\"game_tactics.png\"");
    ASSERT_EQ(panel.size(), 1u);
    char at[64];
    std::snprintf(at, sizeof at, "pos=(%g,543)", double(width() / 2));
    EXPECT_NE(panel[0].find(at), std::string::npos) << panel[0];

    engine::Node* board = nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child))
            if (sprite->getContentSize().width == 640 && sprite->getContentSize().height == 40) board = sprite;
    ASSERT_NE(board, nullptr);
    struct Row {
        const char* text;
        float x;
        engine::Rgb colour;
    };
    // Qualities 1 and 4 take arrQualityRGB at quality - 1, while quality 3 has a colour outside
    // that lookup. The x values are measured inside the panel, so they hold at both widths.
    const Row rows[] = {{"快攻", 50, arrQualityRGB[0]},
                        {"联防", 150, engine::Rgb(30, 221, 255)},
                        {"紧逼", 380, arrQualityRGB[3]}};
    for (const Row& row : rows) {
        engine::TextLabel* found = nullptr;
        for (engine::Node* child : board->getChildren())
            if (auto* label = dynamic_cast<engine::TextLabel*>(child))
                if (label->getString() == row.text) found = label;
        ASSERT_NE(found, nullptr) << row.text;
        EXPECT_EQ(found->getPositionX(), row.x) << row.text;
        EXPECT_EQ(found->getColor(), row.colour) << row.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, CourtLayoutTest, ::testing::Values(960.0f, 1136.0f));

}  // namespace
