/*
 * Opens the match report dialog on made-up box scores and checks its three tabs: a comparison of
 * both teams on tab 0 and a player list for each team on tabs 1 and 2. A test builds a report,
 * turns each side into a TeamGameDate, adds statistics by player index and column, and only then
 * opens the dialog. Tapping a tab replaces the page node, so the helpers look the page up anew on
 * every call rather than keep a pointer. Expected texts and positions follow from the tables and
 * picture sizes registered in SetUp.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PopupFixture.h"
#include "game/replay/GameDate.h"
#include "game/replay/GameInfoLayer.h"
#include "game/replay/GameInfoTabLayer.h"
#include "net/records/MatchRecords.h"
#include "public/toolkit/MyMenuItem.h"
#include "widgets/ProgressNode.h"
#include "widgets/ScrollView.h"

namespace {

using Col = TeamGameDate::Column;

// Models 201-209 are "球员1".."球员9"; 300 is a career player, named by its card.
class GameInfoTabLayerTest : public popuptest::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        std::vector<std::pair<std::string, std::string>> models;
        for (int m = 1; m <= 9; ++m) {
            models.push_back({std::to_string(200 + m), "<key>name</key><string>球员" + std::to_string(m) +
                                                           "</string><key>type</key><integer>1</integer>"});
        }
        // The table has a name for model 300 as well, yet the tab test expects the name from the
        // card's sName, so the two differ on purpose to tell the sources apart.
        models.push_back({"300", "<key>name</key><string>生涯</string><key>type</key><integer>255</integer>"});
        addTable("PlayerModel.plist", models);
        addTable("Trainer_Tactic.plist",
                 {{"11", "<key>name</key><string>快攻</string><key>quality</key><integer>3</integer>"},
                  {"12", "<key>name</key><string>联防</string><key>quality</key><integer>2</integer>"}});
        for (const char* p : {"player_bg.png", "btn_close.png", "tab_normal.png", "tab_select.png", "line.png",
                              "game_info_bg3.png", "game_info_pro_yellow_1.png", "game_info_pro_yellow_2.png",
                              "game_info_pro_lv_1.png", "game_info_pro_lv_2.png", "img_point_1_1.png",
                              "img_point_2_1.png", "tagicon.png", "tag5.png", "tag7.png", "card_streng2.png"}) {
            // For these pictures one common size will do; the ones below get their own.
            addPicture(p, 40, 30);
        }
        addPicture("dialog_bg1.png", 880, 500);
        addPicture("game_info_bg.png", 880, 500);
        addPicture("game_info_bg1.png", 300, 80);
        // The bar width of 200 enters the expected label positions of the comparison test: a full
        // bar adds 200 to the offset and a half bar 100.
        addPicture("game_info_pro_yellow.png", 200, 20);
        addPicture("game_info_pro_lv.png", 200, 20);
    }

    // The first team (away) of `away` players, models 201 on, the second of `home`, models 206 on.
    std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> report(int away, int home) {
        auto r = std::make_unique<MSG_GAMEINFO_RESPONSE_LIST>();
        r->sAwayName = "本方";
        r->iAwayLevel = 9;
        // Tactics 11 and 12 are the two entries of the table in SetUp. The home side gets none, so
        // a tactic name on the page can only come from the away side.
        r->iAwayAttackTactic = 11;
        r->iAwayAttackArg = 3;
        r->iAwayDefendTactic = 12;
        r->iAwayDefendArg = 2;
        r->sHomeName = "对方";
        r->iHomeLevel = 15;
        for (int i = 0; i < away; ++i) r->arrAwayCard.push_back(card(201 + i));
        // With seven away players the two lists overlap: models 206 and 207 then appear in both
        // teams.
        for (int i = 0; i < home; ++i) r->arrHomeCard.push_back(card(206 + i));
        return r;
    }
    // The card carries no tags; a test that needs them sets them on the report before calling
    // fromReport.
    static MSG_GAMECARD_INFO card(int model) {
        MSG_GAMECARD_INFO c;
        c.modelId = uint16_t(model);
        c.color = 2;
        c.iLevel = 10;
        return c;
    }
    // The report is optional: without it the dialog has only the box score to work from. One frame
    // is run before returning, so callers can look up the page at once.
    GameInfoTabLayer* open(const GameDate& date, int three, const MSG_GAMEINFO_RESPONSE_LIST* r = nullptr) {
        GameInfoTabLayer* dialog = GameInfoTabLayer::createWithGameDate(date, three, r);
        running()->addChild(dialog, 2000, 20000);
        frames(1);
        return dialog;
    }
    // Null once the dialog has left the scene. Do not keep the result across a tab tap, as even
    // tapping the current tab builds a new page.
    GameInfoLayer* page() const {
        engine::Node* dialog = running()->getChildByTag(20000);
        return dialog ? dynamic_cast<GameInfoLayer*>(dialog->getChildByTag(GameInfoTabLayer::kTagPage)) : nullptr;
    }
    // Needs an open dialog, since page() is used unchecked, and a page with a scroll view; the
    // callers tap a player tab first.
    engine::Node* content() const {
        auto* view = dynamic_cast<engine::ScrollView*>(page()->getChildByTag(GameInfoLayer::kTagScroll));
        return view ? view->getContainer() : nullptr;
    }
    // The texts of a player row, left to right, as drawn.
    std::vector<std::string> rowTexts(int row) const {
        std::vector<std::string> out;
        // Five rows fill a page of 850 in width, 60 apart from 270 downwards. Row 6 is the second
        // row of the second page: 6 % 5 = 1 gives y = 210, and 6 / 5 = 1 gives x from 850 up to
        // 1700.
        const float y = float(270 - 60 * (row % 5));
        const float x0 = float((row / 5) * 850);
        for (engine::Node* child : content()->getChildren()) {
            auto* l = dynamic_cast<engine::TextLabel*>(child);
            if (l && l->getPositionY() == y && l->getPositionX() >= x0 && l->getPositionX() < x0 + 850) {
                // Nothing is sorted here: the order is the one in which the page added its labels.
                out.push_back(l->getString());
            }
        }
        return out;
    }
    void tapAt(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        // Aims at the node's middle in world coordinates, cut to whole numbers for the script.
        // Press and release are a frame apart, so the target sees them as separate steps.
        const engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        const std::string x = std::to_string(int(at.x));
        const std::string y = std::to_string(int(at.y));
        ASSERT_TRUE(play("down " + x + " " + y + "\nframes 1\nup " + x + " " + y + "\nframes 1\n"));
    }
};

TEST_F(GameInfoTabLayerTest, APlayerPageShowsMinutesShotsAndTheClubRow) {
    std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> r = report(7, 5);
    GameDate date;
    date.arrTeam[GameDate::kFirstTeam] = TeamGameDate::fromReport(*r, true);
    date.arrTeam[GameDate::kSecondTeam] = TeamGameDate::fromReport(*r, false);
    TeamGameDate& first = date.arrTeam[GameDate::kFirstTeam];
    // One second to either side of the rounding edge: 89 s shows as 1 minute and 90 s as 2.
    first.addStat(0, Col::kSeconds, 89);
    first.addStat(1, Col::kSeconds, 90);
    first.addStat(0, Col::kShots, 7);
    first.addStat(0, Col::kMade, 3);
    first.addStat(0, Col::kPoints, 8);
    first.addStat(1, Col::kShots, 2);
    first.addStat(1, Col::kMade, 2);
    first.addStat(1, Col::kPoints, 5);
    first.addStat(6, Col::kRebounds, 4);
    open(date, 0, r.get());
    // The path goes down by tags: the dialog, its menu, then the item of the tab.
    ASSERT_TRUE(play("tap 20000/1001/1\n"));

    EXPECT_EQ(rowTexts(0), (std::vector<std::string>{"球员1", "1", "0", "0", "0", "0", "3/7", "8"}));
    EXPECT_EQ(rowTexts(1), (std::vector<std::string>{"球员2", "2", "0", "0", "0", "0", "2/2", "5"}));
    EXPECT_EQ(rowTexts(6), (std::vector<std::string>{"球员7", "0", "4", "0", "0", "0", "0/0", "0"}));
    const std::string d = dump();
    // Sums over the whole team: 3 + 2 = 5 made of 7 + 2 = 9 shots, and 8 + 5 = 13 points.
    for (const char* text : {"全队", "--", "5/9", "13"}) EXPECT_NE(d.find(std::string("\"") + text + "\""), std::string::npos) << text;
    // Seven players: two pages and two dots.
    EXPECT_EQ(page()->iPageNum, 2);
    EXPECT_NE(page()->getChildByTag(4000), nullptr);
    EXPECT_NE(page()->getChildByTag(4001), nullptr);

    // The second team has five: one page, no dots.
    ASSERT_TRUE(play("tap 20000/1001/2\n"));
    EXPECT_EQ(page()->iPageNum, 1);
    EXPECT_EQ(page()->getChildByTag(4000), nullptr);
    EXPECT_EQ(rowTexts(0).front(), "球员6");
}

TEST_F(GameInfoTabLayerTest, TabsShowTheFirstTeamAsOwnAndRebuildTheirPage) {
    std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> r = report(5, 3);
    r->arrAwayCard[0].modelId = 300;
    r->arrAwayCard[0].sName = "张三";
    GameDate date;
    date.arrTeam[GameDate::kFirstTeam] = TeamGameDate::fromReport(*r, true);
    date.arrTeam[GameDate::kSecondTeam] = TeamGameDate::fromReport(*r, false);
    GameInfoTabLayer* dialog = open(date, 0, r.get());
    EXPECT_EQ(dialog->iCurTab, 0);
    struct Row {
        int tab;
        const char* firstName;
    };
    // The first tab comes up twice, so that going back is covered as well as going forward.
    const Row rows[] = {{1, "张三"}, {2, "球员6"}, {1, "张三"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tab);
        ASSERT_TRUE(play("tap 20000/1001/" + std::to_string(row.tab) + "\n"));
        EXPECT_EQ(dialog->iCurTab, row.tab);
        EXPECT_EQ(rowTexts(0).front(), row.firstName);
        auto* menu = dialog->getChildByTag(GameInfoTabLayer::kTagMenu);
        // Exactly one item is marked as selected, the one of the current tab.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(dynamic_cast<MyMenuItem*>(menu->getChildByTag(k))->iNowStates, k == row.tab ? 1 : 0);
    }
    // Kept for comparing addresses only; after the tap it may no longer point to a live page.
    GameInfoLayer* before = page();
    ASSERT_TRUE(play("tap 20000/1001/1\n"));
    EXPECT_NE(page(), before);
    // Five players just fill one page; a sixth would need a second.
    EXPECT_EQ(page()->iPageNum, 1);
}

TEST_F(GameInfoTabLayerTest, TappingANameOpensTheCardDetailAndARowPastTheListNothing) {
    std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> r = report(3, 2);
    GameDate date;
    date.arrTeam[GameDate::kFirstTeam] = TeamGameDate::fromReport(*r, true);
    date.arrTeam[GameDate::kSecondTeam] = TeamGameDate::fromReport(*r, false);
    // The box score names a third player of the second team the report's list does not have.
    date.arrTeam[GameDate::kSecondTeam].iPlayerNum = 3;
    open(date, 0, r.get());
    ASSERT_TRUE(play("tap 20000/1001/2\n"));
    // The row without a card is tapped first: once the detail layer is open, the check for its
    // absence could no longer hold. The next tap then takes index 1, the last that has a card.
    tapAt(content()->getChildByTag(GameInfoLayer::kTagFirstName + 2));
    EXPECT_EQ(dump().find("PlayerCardDetailListLayerNew"), std::string::npos);
    tapAt(content()->getChildByTag(GameInfoLayer::kTagFirstName + 1));
    EXPECT_NE(dump().find("PlayerCardDetailListLayerNew"), std::string::npos) << dump();
}

TEST_F(GameInfoTabLayerTest, TheDialogSwallowsTouchesUntilClosed) {
    // An empty box score and no report are enough to open the dialog; the close item sits in the
    // same menu as the tabs.
    open(GameDate(), 0);
    ASSERT_TRUE(play("tap 10000\n"));
    EXPECT_EQ(under->touches, 0);
    ASSERT_TRUE(play("tap 20000/1001/1002\n"));
    EXPECT_EQ(running()->getChildByTag(20000), nullptr);
    ASSERT_TRUE(play("tap 10000\n"));
    EXPECT_EQ(under->touches, 1);
}

TEST_F(GameInfoTabLayerTest, TheComparisonBarsAndTheThreeASideLayout) {
    std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> r = report(2, 2);
    GameDate date;
    date.arrTeam[GameDate::kFirstTeam] = TeamGameDate::fromReport(*r, true);
    date.arrTeam[GameDate::kSecondTeam] = TeamGameDate::fromReport(*r, false);
    date.arrTeam[GameDate::kFirstTeam].addStat(0, Col::kPoints, 100);
    date.arrTeam[GameDate::kFirstTeam].addStat(1, Col::kPoints, 90);  // 190 of 150: a full bar
    // 25 of 50 fills half the bar. Together with the capped points this covers one bar on each
    // side.
    date.arrTeam[GameDate::kSecondTeam].addStat(0, Col::kRebounds, 25);
    struct Row {
        int three;
        float colonY;
        bool tactics;
    };
    for (const Row& row : {Row{0, 426, true}, Row{1, 408, false}}) {
        SCOPED_TRACE(row.three);
        // No report is passed, so the tactic names looked for below must have come through the box
        // score made by fromReport.
        open(date, row.three);
        // The comparison is drawn on the page's first child, so everything below is searched
        // there.
        engine::Node* picture = page()->getChildren().front();
        engine::TextLabel* colon = label(picture, ":");
        ASSERT_NE(colon, nullptr);
        EXPECT_EQ(colon->getPositionY(), row.colonY);
        EXPECT_EQ(label(picture, "快攻") != nullptr, row.tactics);
        EXPECT_EQ(label(picture, "联防") != nullptr, row.tactics);
        // The bar values, by their row's height (the club's total points show "190" as well).
        auto barValue = [picture](const std::string& text, float y) -> engine::TextLabel* {
            for (engine::Node* child : picture->getChildren()) {
                auto* l = dynamic_cast<engine::TextLabel*>(child);
                if (l && l->getString() == text && l->getPositionY() == y) return l;
            }
            return nullptr;
        };
        // Left (first team) points 190 capped full: the value sits 50 beyond the bar's outer end.
        engine::TextLabel* points = barValue("190", 270);
        ASSERT_NE(points, nullptr);
        // Works out as 440 - 315 - 50 = 75. The bar's share is capped at 200, whereas the label
        // keeps the true 190 points.
        EXPECT_FLOAT_EQ(points->getPositionX(), 440 - (215 - 100 + 200) - 50);
        // Right (second team) rebounds 25 of 50: half the bar.
        engine::TextLabel* rebounds = barValue("25", 225);
        ASSERT_NE(rebounds, nullptr);
        // Mirrored to the right with half a bar: 440 + 215 + 50 = 705.
        EXPECT_FLOAT_EQ(rebounds->getPositionX(), 440 + (215 - 100 + 100) + 50);
        std::vector<float> percentages;
        for (engine::Node* child : picture->getChildren()) {
            if (auto* bar = dynamic_cast<engine::ProgressNode*>(child)) percentages.push_back(bar->getPercentage());
        }
        // The indexes used below depend on the order in which the page adds its bars; adding or
        // moving one shifts them.
        ASSERT_EQ(percentages.size(), 12u);
        EXPECT_FLOAT_EQ(percentages[0], 100);  // left points
        EXPECT_FLOAT_EQ(percentages[7], 50);   // right rebounds
        // Makes room for the second layout, which is opened under the same tag.
        running()->removeChildByTag(20000);
    }
}

TEST_F(GameInfoTabLayerTest, APlayersTagsAreShownInTurn) {
    std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> r = report(2, 1);
    r->arrAwayCard[0].tag = 3;
    r->arrAwayCard[0].tagId[0] = 5;
    // The zero between two set ids must be passed over: the display goes from 5 to 7 and back to
    // 5.
    r->arrAwayCard[0].tagId[1] = 0;
    r->arrAwayCard[0].tagId[2] = 7;
    GameDate date;
    date.arrTeam[GameDate::kFirstTeam] = TeamGameDate::fromReport(*r, true);
    open(date, 0);
    ASSERT_TRUE(play("tap 20000/1001/1\n"));
    // Tells tag 7 from everything else: "5" means that a tag picture is there and tag7.png is not
    // in the dump.
    auto shownTag = [this]() -> std::string {
        engine::Node* picture = content()->getChildByTag(GameInfoLayer::kTagFirstTagPicture);
        if (!picture) return "none";
        return dump().find("tag7.png") != std::string::npos ? "7" : "5";
    };
    EXPECT_EQ(shownTag(), "5");
    EXPECT_EQ(content()->getChildByTag(GameInfoLayer::kTagFirstTagIcon + 1), nullptr);  // no tags, no badge
    // The checks fall at about 0, 3.5 and 8.1 s after the page opens, which gives the picture time
    // to change once and then change back.
    ASSERT_TRUE(play("wait 3.5\n"));
    EXPECT_EQ(shownTag(), "7");
    ASSERT_TRUE(play("wait 4.6\n"));
    EXPECT_EQ(shownTag(), "5");
}

}  // namespace
