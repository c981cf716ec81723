#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../game/ReplayFixtures.h"
#include "MatchReplay.h"
#include "Singletons.h"
#include "TempDir.h"
#include "base/Utf8.h"
#include "platform/FileUtils.h"

namespace {

using host::padded;

// Terminal columns of a text: CJK characters take two.
int columnsOf(const std::string& text) {
    int columns = 0;
    for (std::size_t at = 0; at < text.size();) {
        const engine::Utf8Char c = engine::decodeUtf8At(text, at);
        columns += c.code >= 0x2E80 ? 2 : 1;
        at += c.length;
    }
    return columns;
}

TEST(BoxScoreText, NamesArePaddedByColumnsAndNeverCutInsideACharacter) {
    struct Case {
        std::string text;
        int columns;
        std::string expected;
    };
    const Case cases[] = {
        {"abc", 5, "abc  "},
        {"王子轩", 12, "王子轩      "},
        {"王子轩王子轩王", 12, "王子轩王子轩"},
        {"ab王", 3, "ab "},
        {"", 2, "  "},
        {"abcdef", 4, "abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(padded(c.text, c.columns), c.expected);
    }
}

// Each row is named as the match names a player: his model's name in the
// model table, a career player's card name, the card's name when the table
// has no entry, the model id when nothing names him; and every row's
// figures start in the same terminal column.
TEST(BoxScoreText, PlayersAreNamedFromTheModelTableElseTheirCard) {
    testutil::resetSingletons();
    testutil::TempDir data;
    // The fixture's away cards are models 1000-1002, named "P0".."P2" on the card.
    data.write("PlayerModel.plist",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>1000</key><dict><key>name</key><string>王子轩</string><key>type</key><string>1</string></dict>"
               "<key>1001</key><dict><key>name</key><string>自建模板</string><key>type</key><string>255</string></dict>"
               "</dict></plist>\n");
    engine::FileUtils::getInstance()->setSearchPaths({data.path()});
    auto report = replaytest::report(43001, 3, {});
    ASSERT_TRUE(report);
    report->arrAwayCard[2].sName.clear();
    report->arrAwayCard[2].modelId = 4321;
    const std::string table = host::boxScoreTable(*report);

    std::vector<std::string> away;
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line) && line != "Home";) away.push_back(line);
    ASSERT_EQ(away.size(), 5u) << table;
    const std::vector<std::string> names = {"王子轩", "P1", "#4321"};
    const std::vector<std::string> models = {"1000", "1001", "4321"};
    const int modelEnd = columnsOf(away[1].substr(0, away[1].find("model") + 5));
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& row = away[2 + i];
        EXPECT_EQ(row.rfind("  " + names[i] + " ", 0), 0u) << row;
        const std::size_t model = row.find(" " + models[i] + " ");
        ASSERT_NE(model, std::string::npos) << row;
        EXPECT_EQ(columnsOf(row.substr(0, model + 1 + models[i].size())), modelEnd) << row;
    }
    testutil::resetSingletons();
}

}  // namespace
