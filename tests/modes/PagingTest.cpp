/*
 * Checks which page the map opens on and how swipes, taps, the arrow and the guide move on from
 * there. enter() caches the progress and sets the three values on GameApp that steer the landing,
 * then opens the map; the tests play touches and read the page, the strip's offset and the cards.
 * A tier has pages 0 to 32, set 310 apart, with the current one centred at x 480. Where a test has
 * rows, each row opens a new map.
 */
#include "MapFixture.h"
#include "modes/PrizeSprite.h"
#include "modes/TeamSprite.h"

namespace {

using namespace maptest;

class PagingTest : public MapTest {
protected:
    // -1 means no such club. All three values are written on every call, so no row inherits them
    // from the one before, and they must be set before openMap(), because the map uses them to
    // choose its page.
    void enter(int count, int last = -1, int entry = -1, bool flag = false) {
        progress(count);
        activity();
        GameApp* app = GameApp::getInstance();
        app->lastChallengeTeam = last;
        app->entryTeam = entry;
        app->newTeamFlag = flag;
        openMap();
    }
};

TEST_F(PagingTest, LandsWhereTheProgressPoints) {
    struct Row {
        const char* name;
        int count;
        bool flag;
        int entry;
        int last;
        int difficulty, page, index;
        bool panel;
    };
    // Club 45 is in tier 45 - 30 = 15, index 14 of difficulty 1, and one chest comes before it, so
    // page 15. With the flag set, count 31 does not show the new tier yet but page 32 of the old
    // one, its full chest; without the flag it is club 31, page 0 of difficulty 1.
    const Row rows[] = {
        {"a new club", 1, false, -1, -1, 0, 0, 0, false},
        {"the newest club", 5, false, -1, -1, 0, 4, 4, false},
        {"eleventh opened: its chest first", 11, true, -1, -1, 0, 10, -1, false},
        {"twenty-first opened", 21, true, -1, -1, 0, 21, -1, false},
        {"a new tier opened: the old tier's full chest", 31, true, -1, -1, 0, 32, -1, false},
        {"a new tier, already seen", 31, false, -1, -1, 1, 0, 0, false},
        {"tier 2 opened", 61, true, -1, -1, 1, 32, -1, false},
        {"the club asked for, panel open", 30, false, 28, -1, 0, 29, 27, true},
        {"the club asked for wins over the last one", 60, false, 28, 45, 0, 29, 27, true},
        {"the club last challenged", 60, false, -1, 45, 1, 15, 14, false},
        {"every club open", 300, false, -1, -1, 9, 31, 29, false},
        {"a count past the clubs counts as 300", 500, false, -1, -1, 9, 31, 29, false},
        {"a count of 0 counts as 1", 0, false, -1, -1, 0, 0, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        enter(row.count, row.last, row.entry, row.flag);
        EXPECT_EQ(map()->shown().difficulty, row.difficulty);
        EXPECT_EQ(map()->iCurPage, row.page);
        EXPECT_EQ(map()->shown().teamIndex, row.index);
        // The label counts from 1, iCurPage from 0.
        EXPECT_EQ(label(MainGameScene::kTagPageLabel), std::to_string(row.page + 1) + "/33");
        // The flag and the club asked for are used up by one opening, so coming back to the map
        // later does not land there again.
        EXPECT_FALSE(GameApp::getInstance()->newTeamFlag);
        EXPECT_EQ(GameApp::getInstance()->entryTeam, -1);
        EXPECT_EQ(map()->shown().detailsOpen, row.panel);
        if (row.entry != -1) { EXPECT_NE(card(row.entry)->getChildByTag(TeamSprite::kTagPanel), nullptr); }
        // The strip centres the page: (-V p) / 3 + V / 2 in integers.
        EXPECT_EQ(map()->pScrollView->getContentOffset().x, float((-930 * row.page) / 3 + 465));
        // Exactly one of the challenge and claim buttons shows.
        engine::Node* menu = map()->getChildByTag(MainGameScene::kTagMenu);
        // On a chest page there is no club to challenge, so the claim button takes the place of
        // the challenge button.
        EXPECT_EQ(menu->getChildByTag(MainGameScene::kTagClaim)->isVisible(), row.index == -1);
        EXPECT_EQ(menu->getChildByTag(MainGameScene::kTagChallenge)->isVisible(), row.index >= 0);
    }
}

TEST_F(PagingTest, SwipesTurnOneOrTwoPagesWithinTheStrip) {
    struct Row {
        const char* name;
        int count, last;
        bool panel;
        int dx;
        int page;
    };
    // 400 turns two pages, 100 one, and both stop at the ends: club 30 is on page 31, so either
    // leads to 32. A move of 15 is a tap where it began, at x 700, on the card centred at 480 +
    // 310 = 790.
    const Row rows[] = {
        {"far left from 31 stops at 32", 30, 30, false, 400, 32},
        {"short left", 30, 30, false, 100, 32},
        {"far right", 30, 6, false, -400, 3},
        {"short right", 30, 6, false, -100, 4},
        {"right from page 1 stops at 0", 30, 2, false, -400, 0},
        {"right from page 0", 1, -1, false, -400, 0},
        {"a short move is a tap: on the next card, one page on", 30, 6, false, 15, 6},
        {"an open panel holds the strip", 30, 6, true, 400, 5},
        {"a locked tier never leaves page 0", 1, 31, false, 400, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        enter(row.count, row.last);
        // Opens the centred card's panel first, which must then keep the swipe from turning pages.
        if (row.panel) tapCentre();
        ASSERT_EQ(map()->shown().detailsOpen, row.panel);
        swipe(row.dx);
        EXPECT_EQ(map()->iCurPage, row.page);
        EXPECT_EQ(map()->shown().teamIndex, MainGameScene::getTeamIndexByPage(row.page));
        // The two rows with a single open club are left out of the offset check; their page number
        // is still checked above.
        if (row.page != 0 || row.count > 1) {
            EXPECT_EQ(map()->pScrollView->getContentOffset().x, float((-930 * row.page) / 3 + 465));
        }
    }
}

TEST_F(PagingTest, TheCentredCardOpensItsPanelOnceAndClosesIt) {
    enter(30, 6);
    TeamSprite* centred = card(6);
    ASSERT_NE(centred, nullptr);
    // Two taps within the panel's move: only the first counts.
    ASSERT_TRUE(play("down 480 315\nframes 1\nup 480 315\nframes 2\ndown 480 315\nframes 1\nup 480 315\nwait 0.5\n"));
    EXPECT_TRUE(centred->bShow);
    EXPECT_TRUE(map()->shown().detailsOpen);
    // The neighbours moved aside: the card 300 left, the right one 300 right.
    EXPECT_FLOAT_EQ(card(7)->getPositionX() - centred->getPositionX(), 310 + 600);
    // While open, taps on other items do nothing.
    tapCentre();
    // The state changes at once, but the panel node stays until its closing move is over, which is
    // why its removal is checked only after another wait.
    EXPECT_FALSE(centred->bShow);
    EXPECT_FALSE(map()->shown().detailsOpen);
    ASSERT_TRUE(play("wait 0.5\n"));
    EXPECT_EQ(centred->getChildByTag(TeamSprite::kTagPanel), nullptr);
}

TEST_F(PagingTest, ChestTapsStepTowardTheChest) {
    struct Row {
        const char* name;
        int last;     // lands on that club's page
        int chestX;   // where the chest shows
        int page;
    };
    // Pages 310 px apart; the centre is at x 480.
    const Row rows[] = {
        {"from club index 9", 10, 790, 10},
        {"from club index 10", 11, 170, 10},
        {"from club index 29 the full chest", 30, 790, 32},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        enter(30, row.last);
        tapAt(row.chestX, 315);
        // The page is already the chest's when the tap returns; the claim button is checked after
        // a further second.
        EXPECT_EQ(map()->iCurPage, row.page);
        EXPECT_EQ(map()->shown().teamIndex, -1);
        ASSERT_TRUE(play("wait 1\n"));
        EXPECT_TRUE(map()->getChildByTag(MainGameScene::kTagMenu)->getChildByTag(MainGameScene::kTagClaim)->isVisible());
        // A centred chest tapped moves nothing.
        tapCentre();
        EXPECT_EQ(map()->iCurPage, row.page);
    }
}

TEST_F(PagingTest, TheRightArrowHeldRunsToTheLastPage) {
    enter(30, 30);
    ASSERT_EQ(map()->iCurPage, 29 + 2);  // club 30 sits on page 31
    // The first touch shows the arrows; a touch on one then scrolls.
    tapAt(480, 600);
    ASSERT_TRUE(map()->getChildByTag(MainGameScene::kTagRightArrow)->isVisible());
    // The finger stays down for the second, and the page is read before it is lifted. One page is
    // left from 31, so the run must stop at 32.
    ASSERT_TRUE(play("down 910 320\nwait 1\n"));
    EXPECT_EQ(map()->iCurPage, 32);
    ASSERT_TRUE(play("up 910 320\nwait 0.5\n"));
    auto* chest = dynamic_cast<PrizeSprite*>(map()->pScrollView->getContainer()->getChildByTag(15002));
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->getChildByTag(PrizeSprite::kTagBigBackground)->isVisible());
    // 3 s after the last touch the arrows hide.
    ASSERT_TRUE(play("wait 3.5\n"));
    EXPECT_FALSE(map()->getChildByTag(MainGameScene::kTagRightArrow)->isVisible());
}

TEST_F(PagingTest, AtGuideStepTwoOnlyTheCentredCardAndThenTheChallengeAct) {
    progress(2);
    activity();
    GameApp::getInstance()->guideStep = 2;
    // The guide's match at step 2 is request 12002. The answer is a refusal, which is enough here,
    // as only the request is checked.
    reply(12002, shortReply(41000, 4));
    openMap();
    // With two clubs open the map lands on club 2, page 1.
    ASSERT_EQ(map()->iCurPage, 1);
    engine::Node* arrow = map()->getChildByTag(MainGameScene::kTagGuideArrow);
    ASSERT_NE(arrow, nullptr);
    EXPECT_NEAR(arrow->getPositionY(), 320 + 90, 10);
    swipe(400);
    EXPECT_EQ(map()->iCurPage, 1);
    // The challenge button waits for the panel.
    press(MainGameScene::kTagChallenge);
    EXPECT_TRUE(sent().empty());
    tapCentre();
    EXPECT_TRUE(map()->shown().detailsOpen);
    // Opening the panel moves the guide on to its second part: the arrow goes from the card to the
    // right edge, and the challenge button starts to work.
    EXPECT_EQ(map()->shown().guideSub, 1);
    arrow = map()->getChildByTag(MainGameScene::kTagGuideArrow);
    ASSERT_NE(arrow, nullptr);
    EXPECT_NEAR(arrow->getPositionX(), 960 - 100, 1);
    // The back button is gated at this step.
    press(MainGameScene::kTagBack);
    EXPECT_FALSE(atHub());
    press(MainGameScene::kTagChallenge);
    untilAnswered();
    ASSERT_EQ(sent().size(), 1u);
    // One request in all, so the earlier press left nothing behind. Its id is 12000 + step 2 and
    // its payload 1000000 + club 2.
    EXPECT_EQ(sent()[0], request(12002, u32(1000002)));
}

}  // namespace
