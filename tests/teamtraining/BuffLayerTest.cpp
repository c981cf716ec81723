/*
 * Checks the paged tab of training teams: how teams are spread over pages and sorted, which of
 * them carry an arrow, what the closing rate page shows, and how another club's tab differs from
 * the own one. A test fills the design tables with design() and the server's side with ownList,
 * otherList, cards and caps, all before openTab(). The tab marks the shared table with levels
 * while it is open, and GameApp keeps the own club's list from one opening to the next. Tests that
 * open the tab repeatedly with a changed list therefore call cleanBuffList() first.
 */
#include "TrainingFixture.h"

#include <cmath>

#include "base/Retained.h"
#include "platform/Value.h"
#include "public/tables/TableAccess.h"
#include "team/BuffTeamUpLayer.h"
#include "widgets/ProgressNode.h"

namespace trainingtest {
namespace {

constexpr float kW = BuffLayer::kPageWidth;

// Ids run from first to first + count - 1 and all teams share the same players, for tests where
// only the number of teams matters.
std::vector<Team> numbered(int first, int count, std::vector<int> players = {101}) {
    std::vector<Team> teams;
    for (int k = 0; k < count; ++k) teams.push_back({first + k, players});
    return teams;
}

class BuffLayerTest : public TrainingTest {
public:
    // The defaults open the own club's tab without a panel; -1 is the own club.
    void openTab(int clubId = -1, int teamId = 0, int modelId = 0, bool overlay = false) {
        openPage([=] { return BuffLayer::createWithId(clubId, teamId, modelId, overlay); });
        settle();  // a panel the tab opened slides in
    }
    BuffLayer* tab() const { return page<BuffLayer>(); }
    engine::ScrollView* view() const {
        return tab() ? dynamic_cast<engine::ScrollView*>(tab()->getChildByTag(BuffLayer::kTagScroll)) : nullptr;
    }
    engine::Node* content() const { return view() ? view()->getContainer() : nullptr; }
    engine::Node* button(int team) const { return content() ? content()->getChildByTag(BuffLayer::kTagTeam + team) : nullptr; }
    // Dividing the x position by the page width and cutting the fraction gives the page: a button
    // at kW + 156 is on page 1. -1 means that the team has no button.
    int pageOf(int team) const { return button(team) ? int(button(team)->getPosition().x / kW) : -1; }
    bool arrowOn(int team) const {
        // Arrows hang under a node of their own and are tagged with the bare team id, unlike the
        // buttons, whose tags add kTagTeam.
        engine::Node* arrows = content() ? content()->getChildByTag(BuffLayer::kTagArrows) : nullptr;
        return arrows && arrows->getChildByTag(team);
    }
    void toLastPage() {
        while (tab() && tab()->iCurPage < tab()->iPageNum - 1) {
            // A swipe that turns no page would keep this loop running for ever, so it fails here
            // instead. The assertion leaves this helper, not the calling test.
            const int before = tab()->iCurPage;
            swipe(view(), true);
            ASSERT_NE(tab()->iCurPage, before) << "the swipe did not turn the page";
        }
    }
};

TEST_F(BuffLayerTest, PagesFollowTheGroupSizes) {
    struct Row {
        int legends, regulars, pages;
    };
    const Row rows[] = {{6, 0, 2}, {7, 0, 3}, {15, 9, 4}, {16, 10, 6}, {6, 9, 3}, {7, 10, 5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.legends << " legends, " << row.regulars << " regular teams");
        design(numbered(1001, 2), numbered(2001, row.legends), numbered(1, row.regulars));
        GameApp::getInstance()->cleanBuffList();
        openTab();
        ASSERT_NE(tab(), nullptr);
        EXPECT_EQ(tab()->iPageNum, row.pages);
        // Takes off page 0 and the rate page, then the regular pages, nine teams to a page rounded
        // up. For 16 legends and 10 regulars that is 6 - 2 - 2 = 2: legends 7 to 15 are on page 1,
        // the 16th on page 2, and the regulars start on page 3.
        const int legendPages = row.pages - 2 - (row.regulars + 8) / 9;
        // The first six legend teams share page 0 with the limited editions.
        for (int k = 0; k < row.legends; ++k) EXPECT_EQ(pageOf(2001 + k), k < 6 ? 0 : (k - 6) / 9 + 1) << k;
        for (int k = 0; k < row.regulars; ++k) EXPECT_EQ(pageOf(1 + k), k / 9 + legendPages + 1) << k;
        engine::Node* rate = content()->getChildByTag(BuffLayer::kTagRateBg);
        ASSERT_NE(rate, nullptr);
        EXPECT_FLOAT_EQ(rate->getPosition().x, kW * float(row.pages - 1) + kW / 2);
        // The page dots, one a page.
        for (int k = 0; k < row.pages; ++k) EXPECT_NE(tab()->getChildByTag(4000 + k), nullptr) << k;
        EXPECT_EQ(tab()->getChildByTag(4000 + row.pages), nullptr);
    }
}

TEST_F(BuffLayerTest, ListedTeamsSortByLevelAndAbsentOnesLast) {
    design({}, {}, numbered(1, 4, {101, 102}));
    // An entry is team, level, finished flag and the players' levels. Teams 3 and 4 are at level 2
    // and team 2 at level 1; team 1 is left out and must come last.
    ownList = {{3, 2, 0, {{101, 12}}}, {2, 1, 1, {{101, 30}, {102, 30}}}, {4, 2, 0, {}}};
    openTab();
    ASSERT_NE(tab(), nullptr);
    // Equal levels keep the table order; team 1 is not listed.
    EXPECT_EQ(tab()->groupOrder("team3"), (std::vector<int>{3, 4, 2, 1}));
    // Three buttons stand in a row, so the fourth team returns to the first column: k = 3 gives kW
    // + 156 again. With no teams in the first two groups, the regulars still start on page 1.
    const std::vector<int> placed = {3, 4, 2, 1};
    for (size_t k = 0; k < placed.size(); ++k)
        EXPECT_FLOAT_EQ(button(placed[k])->getPosition().x, kW + 156 + 311 * float(k % 3)) << placed[k];
    const engine::Value& table = tables::tableOf(PLIST_BUFF);
    // The inner key is the team's place in its group, not its id. An unlisted team is marked with
    // level -1 and gets no finish entry.
    EXPECT_EQ(table.objectForKey("team3").objectForKey("1").valueForKey("teamlvl"), "-1");
    EXPECT_EQ(table.objectForKey("team3").objectForKey("2").valueForKey("finish"), "1");
    EXPECT_TRUE(table.objectForKey("team3").objectForKey("1").objectForKey("finish").isNull());
    EXPECT_NE(dump().find("buff_teamfinish.png"), std::string::npos);
}

TEST_F(BuffLayerTest, TheMarksGoWhenTheTabCloses) {
    design({{1001, {101}}}, {{2001, {102}}}, {{1, {103}}});
    ownList = {{1001, 2, 1, {}}, {1, 1, 0, {}}};
    openTab();
    ASSERT_NE(tab(), nullptr);
    // Team 1001 is found under team1 and 1, as the first of its group. This also proves that marks
    // were there before the scene goes.
    EXPECT_EQ(tables::tableOf(PLIST_BUFF).objectForKey("team1").objectForKey("1").valueForKey("teamlvl"), "2");
    // The marks sit in a table that outlives the tab, so closing must take them out again. The two
    // frames let the old scene go.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    frames(2);
    for (const char* group : {"team1", "team2", "team3"}) {
        const engine::Value& team = tables::tableOf(PLIST_BUFF).objectForKey(group).objectForKey("1");
        EXPECT_TRUE(team.objectForKey("teamlvl").isNull()) << group;
        EXPECT_TRUE(team.objectForKey("finish").isNull()) << group;
    }
}

TEST_F(BuffLayerTest, TheSweepIsFastOnlyAboveAQuarter) {
    // One team with one player and a cap of 100 makes the rate equal to his level: 25 is still
    // slow and 26 is already fast.
    caps = {100};
    struct Row {
        int level;
        float interval;
    };
    for (const Row& row : {Row{25, BuffLayer::kSlowSweep}, Row{26, BuffLayer::kFastSweep}}) {
        SCOPED_TRACE(row.level);
        design({}, {}, {{1, {101}}});
        ownList = {{1, 1, 0, {{101, row.level}}}};
        GameApp::getInstance()->cleanBuffList();
        openTab();
        ASSERT_NE(tab(), nullptr);
        // The sweep has no interval until the rate page is in view.
        EXPECT_FLOAT_EQ(tab()->effectInterval(), 0);
        toLastPage();
        EXPECT_FLOAT_EQ(tab()->getRate(), float(row.level));
        EXPECT_FLOAT_EQ(tab()->effectInterval(), row.interval);
        auto* bar = find<engine::ProgressNode>(content(), {BuffLayer::kTagRateBg, BuffLayer::kTagRateBar});
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->getPercentage(), float(row.level));
        // Leaving the last page stops the sweep.
        swipe(view(), false);
        EXPECT_FLOAT_EQ(tab()->effectInterval(), 0);
    }
}

TEST_F(BuffLayerTest, ACompleteClubShowsTheBadgeInPlaceOfTheBar) {
    caps = {10};
    design({}, {}, {{1, {101}}});
    // The player is at the cap of 10 and the team is flagged as finished, so the club is at its
    // full rate.
    ownList = {{1, 1, 1, {{101, 10}}}};
    openTab();
    toLastPage();
    EXPECT_EQ(content()->getChildByTag(BuffLayer::kTagRateBg), nullptr);
    EXPECT_NE(content()->getChildByTag(BuffLayer::kTagRateDone), nullptr);
    EXPECT_FLOAT_EQ(tab()->effectInterval(), 0);
}

TEST_F(BuffLayerTest, AnotherClubsTabIsReadOnlyAndKeepsItsOwnList) {
    design({}, {{2001, {101}}, {2002, {102}}}, {{1, {103}}});
    ownList = {{1, 1, 0, {{103, 5}}}};
    otherList = {{2001, 3, 0, {{101, 30}}}};
    cards = {{103, 3}};
    openTab();
    const MSG_BUFFTEAM_LIST* own = GameApp::getInstance()->buffTeamList.get();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(arrowOn(1));
    openTab(4321);
    ASSERT_NE(tab(), nullptr);
    const std::vector<Bytes> asked = sent(54000);
    ASSERT_EQ(asked.size(), 2u);
    // The second request names the club: 4321 is 0x10E1. The first one was for the own list.
    EXPECT_EQ(moretest::payloadOf(asked[1]), (Bytes{0, 0, 0x10, 0xE1}));
    EXPECT_EQ(tab()->getChildByTag(BuffLayer::kTagMenu), nullptr);
    // Team 1 has an arrow in the own tab because of card 103. In another club's tab the viewer's
    // cards must not produce one.
    EXPECT_FALSE(arrowOn(1));
    EXPECT_NE(tab()->shownList(), own);
    // The rate page is ready without a swipe.
    EXPECT_NE(find<engine::Node>(content(), {BuffLayer::kTagRateBg, BuffLayer::kTagRateBar}), nullptr);
    EXPECT_EQ(PlayerAttributeUtils::getBuffTeamLevelByID(2001, tab()->shownList()), 3);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    frames(2);
    // The same object, not an equal one: showing and closing the other club's tab must not replace
    // the list that the own tab will use next.
    EXPECT_EQ(GameApp::getInstance()->buffTeamList.get(), own);
    EXPECT_EQ(GameApp::getInstance()->buffTeamList->arrTeam.size(), 1u);
}

TEST_F(BuffLayerTest, TheArrowMarksTrainingOrAnAdvance) {
    design({}, {}, {{1, {101}}, {2, {102}}, {3, {104}}, {4, {105}}});
    // 1: material of its colour; 2: material of too low a colour; 3: all at
    // the cap, may advance; 4: at the cap, no material.
    ownList = {{1, 2, 0, {{101, 12}}}, {2, 2, 0, {{102, 12}}}, {3, 1, 0, {{104, 10}}}, {5, 1, 0, {}}};
    // Players 101 and 102 are both at level 12 in a level 2 team. Colour 2 is enough to train
    // there, colour 1 is not.
    cards = {{101, 2}, {102, 1}, {11002, 1}};
    GameApp::getInstance()->cleanCardList();
    openTab();
    EXPECT_TRUE(arrowOn(1));
    EXPECT_FALSE(arrowOn(2));
    EXPECT_TRUE(arrowOn(3));
    EXPECT_FALSE(arrowOn(4));
}

TEST_F(BuffLayerTest, TheCampButton) {
    design({}, {}, {{1, {101}}});
    struct Row {
        const char* name;
        bool overlay, lastPage;
        bool sceneReplaced, containerGone;
    };
    // An overlay sits on a scene that must survive, so just its container goes. On the rate page
    // the button must do nothing at all.
    const Row rows[] = {{"a scene: the camp screen replaces it", false, false, true, true},
                        {"an overlay: the container goes, its scene stays", true, false, false, true},
                        {"the last page: nothing", false, true, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        openTab(-1, 0, 0, row.overlay);
        if (row.lastPage) toLastPage();
        // Held, so that a scene made after it goes cannot take its address.
        const engine::Retained<engine::Scene> before(running());
        tapNode(find<engine::Node>(tab(), {BuffLayer::kTagMenu, BuffLayer::kTagCamp}));
        settle();
        EXPECT_EQ(running() != before.get(), row.sceneReplaced);
        EXPECT_EQ(container() == nullptr, row.containerGone);
    }
}

TEST_F(BuffLayerTest, AGivenTeamOpensOnItsPageOnce) {
    design({}, {}, numbered(1, 12, {101, 102}));
    // Team 11 is the only listed one and moves to the front. Team 12 stays last at k = 11, and 11
    // / 9 + 1 puts it on page 2.
    ownList = {{11, 1, 0, {{101, 3}}}};
    openTab(-1, 12, 102);
    ASSERT_NE(tab(), nullptr);
    auto* panel = dynamic_cast<BuffTeamUpLayer*>(tab()->getChildByTag(BuffLayer::kTagPanel));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTeamId(), 12);
    EXPECT_EQ(tab()->iCurPage, pageOf(12));
    EXPECT_EQ(tab()->iCurPage, 2);
    // Back: the tab is in view again and stays without a panel.
    tapNode(find<engine::Node>(panel, {BuffTeamUpLayer::kTagMenu, BuffTeamUpLayer::kTagBack}));
    settle();
    EXPECT_EQ(tab()->getChildByTag(BuffLayer::kTagPanel), nullptr);
    EXPECT_FLOAT_EQ(tab()->getPosition().x, 0);
    // The team given at creation must be used once; the extra frames would show a panel that opens
    // again after Back.
    frames(30);
    EXPECT_EQ(tab()->getChildByTag(BuffLayer::kTagPanel), nullptr);
}

TEST_F(BuffLayerTest, ArrowsOfTeams2000To2002StayApartFromTheRatePage) {
    // These ids equal tags that the rate page uses for its own nodes. The separate parent for the
    // arrows keeps a lookup by tag from returning the wrong node.
    design({}, {{2000, {101}}, {2001, {102}}, {2002, {103}}}, {});
    ownList = {{2000, 1, 0, {{101, 1}}}, {2001, 1, 0, {{102, 1}}}, {2002, 1, 0, {{103, 1}}}};
    cards = {{101, 1}, {102, 1}, {103, 1}};
    openTab();
    for (int team : {2000, 2001, 2002}) EXPECT_TRUE(arrowOn(team)) << team;
    toLastPage();
    // The rate page keeps its own 2000-2002.
    engine::Node* rate = content()->getChildByTag(BuffLayer::kTagRateBg);
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->getPosition().x, kW * float(tab()->iPageNum - 1) + kW / 2);
    EXPECT_NE(find<engine::ProgressNode>(content(), {BuffLayer::kTagRateBg, BuffLayer::kTagRateBar}), nullptr);
    EXPECT_GT(tab()->effectInterval(), 0);
}

}  // namespace
}  // namespace trainingtest
