#include "RoadFixture.h"
#include "modes/DungeonGameScene.h"
#include "modes/LegGameScene.h"
#include "modes/PvpGameScene.h"
#include "public/toolkit/CCLegbuyDialog.h"

namespace {

using namespace roadtest;

// The scenario's club with a team at level 25 (31000 experience in the
// sample club table), past the guide, in the fifth round of its league with
// last season's reward waiting.
std::string clubAtLevel25() {
    // The scenario text is patched rather than rewritten, so all its other lines stay in force.
    // The three lines sought must match the file byte for byte, its comment line included. If they
    // don't, the expectation fails and replace throws out_of_range on the npos position.
    std::string text = readFile(std::string(ROAD_SOURCE_DIR) + "/server/scenario.txt");
    const std::string from = "club 5001 1 0 新球会\n# The league's first season, open for sign-up.\nleague 1 1 0 0 1 0 0 0\n";
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos);
    text.replace(at, from.size(),
                 "club 5001 1 1 新球会\nrole 25 31000 100 1000 5000 14\n"
                 "card 101 2\ncard 102 2\ncard 103 2\ncard 104 2\ncard 105 2\ncard 151 1\ncard 152 1\n"
                 "league 3 3 1 0 2 5 300 1\n");
    return text;
}

class ModesRoadTest : public RoadTest {
protected:
    // The mode screens hang under the running scene by tag 10000, so callers cast this child, not
    // the scene. It is null when no scene runs.
    engine::Node* modeScreen() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? scene->getChildByTag(10000) : nullptr;
    }
    // From the hub, through the mode wheel.
    void throughWheel(int code) {
        // A failed ASSERT here leaves only this helper, so callers check the screen again
        // afterwards.
        ASSERT_EQ(screen(), "HomePageScene") << dump();
        ASSERT_TRUE(play("tap 9999999/9999/1013\nwait 1.2\n")) << err.str();
        // The last tag picks the mode: 1015 gives the league, 1017 the dungeon and 1014 the
        // ladder.
        tap("9999999/8988/1/" + std::to_string(code));
        ASSERT_TRUE(play("wait 1\n"));
    }
    // Serves nodes reached by pointer instead of by a tag path from the scene. The centre is taken
    // in the node's own space and then converted: a 100 by 40 node is touched at its local (50,
    // 20), wherever its parents have put it.
    void touchNode(const engine::Node* node) {
        ASSERT_NE(node, nullptr) << dump();
        const engine::Size& size = node->getContentSize();
        const engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        const std::string x = std::to_string(at.x), y = std::to_string(at.y);
        EXPECT_TRUE(play("down " + x + " " + y + "\nframes 1\nup " + x + " " + y + "\nframes 1\n")) << err.str();
    }
    // The finger travels 500 units left, and the wait lets the page settle before the next swipe
    // or tap.
    void swipeLeft() { EXPECT_TRUE(play("down 800 320\nframes 1\nmove 300 320\nframes 1\nup 300 320\nwait 1\n")); }
    // The intro, the quarters tallied one by one, the result, and its exit.
    void playMatchToTheResult() {
        EXPECT_TRUE(play("wait 8\ntap 1/8888/8000\nwait 3\ntap 1/8888/8000\nwait 3\ntap 1/8888/8000\nwait 3\n"
                         "tap 1/8888/8000\nwait 2\n"))
            << err.str();
        ASSERT_NE(out.str().rfind("\nfinal "), std::string::npos) << out.str();
        tap("1/2004/1000/3001/3000");
        EXPECT_TRUE(play("wait 2\n"));
    }
    void dismissHint() { EXPECT_TRUE(play("wait 1\ndown 5 5\nup 5 5\nwait 0.5\n")); }
};

TEST_F(ModesRoadTest, ALevel25ClubPlaysTheLeagueTheDungeonAndTheLadder) {
    Scenario world;
    std::string error;
    ASSERT_TRUE(Scenario::parse(clubAtLevel25(), world, error)) << error;
    startServer(world);
    startClient();
    toHub();
    ASSERT_EQ(role()->iLevel, 25);

    // The league: sign up for the next season, claim the reward, buy an item.
    throughWheel(1015);
    ASSERT_EQ(screen(), "LegGameScene") << dump();
    auto* league = dynamic_cast<LegGameScene*>(modeScreen());
    ASSERT_NE(league, nullptr);
    tap("10000/3000/1/4000/2000/2001");
    ASSERT_TRUE(play("wait 2\n"));  // the toast fades
    tap("10000/3000/1/4000/2000/2003");
    ASSERT_TRUE(play("wait 2\n"));
    EXPECT_EQ(league->legInfo()->bSigned, 1);
    EXPECT_EQ(club().league.signedUp, 1);
    EXPECT_EQ(league->legInfo()->iPrestige, 500u);
    EXPECT_EQ(club().league.prestige, 500u);
    EXPECT_EQ(club().league.reward, 2);
    for (int page = 0; page < 3; ++page) swipeLeft();
    // The following tap path is meant for the exchange page, so landing there is checked before
    // anything is bought.
    ASSERT_EQ(league->iCurPage, LegGameScene::kPageExchange) << dump();
    tap("10000/3000/1/4003/4004/5001");  // a training material for 100 prestige
    // The dialog is found by its type among the league screen's direct children.
    const CCLegbuyDialog* buy = nullptr;
    for (engine::Node* child : league->getChildren()) {
        if (auto* d = dynamic_cast<CCLegbuyDialog*>(child)) buy = d;
    }
    ASSERT_NE(buy, nullptr) << dump();
    touchNode(buy->getChildByTag(CCLegbuyDialog::kTagBackground)
                  ->getChildByTag(CCLegbuyDialog::kTagMenu)
                  ->getChildByTag(CCLegbuyDialog::kTagOk));
    ASSERT_TRUE(play("wait 2\n"));
    // The claim left 500 prestige and the item costs 100, so both sides must now hold 400.
    EXPECT_EQ(league->legInfo()->iPrestige, 400u);
    EXPECT_EQ(club().league.prestige, 400u);
    EXPECT_EQ(club().items.at(10110), 1u);
    EXPECT_EQ(GameApp::getInstance()->propsList, nullptr) << "the bag fetches its items again";
    tap("10000/1005/1000");
    ASSERT_TRUE(play("wait 2\n"));

    // The dungeon: a challenge of the first level, to its result and back.
    const int energyBefore = role()->iEnergy;
    throughWheel(1017);
    ASSERT_EQ(screen(), "DungeonGameScene") << dump();
    dismissHint();
    tap("10000/1040/1001");
    playMatchToTheResult();
    ASSERT_EQ(screen(), "DungeonGameScene") << dump();
    dismissHint();  // the second visit's
    auto* dungeon = dynamic_cast<DungeonGameScene*>(modeScreen());
    ASSERT_NE(dungeon, nullptr);
    const StandInServer::ClubState afterDungeon = club();
    // The match may be won or lost, so the expectations scale with the wins the server counted.
    // One win leaves 4 of 5 challenges, costs 6 energy and brings one item 10101; a loss leaves
    // all 5, the energy untouched and no such item.
    EXPECT_EQ(dungeon->challengesLeft(1), 5 - afterDungeon.dungeonWins[0]);
    ASSERT_NE(role(), nullptr);
    EXPECT_EQ(role()->iEnergy, int(afterDungeon.club.role.energy));
    EXPECT_EQ(role()->iEnergy, energyBefore - 6 * afterDungeon.dungeonWins[0]);
    EXPECT_EQ(afterDungeon.items.count(10101) ? afterDungeon.items.at(10101) : 0u, uint32_t(afterDungeon.dungeonWins[0]));
    tap("10000/1040/1000");
    ASSERT_TRUE(play("wait 2\n"));

    // The ladder: a challenge of the first rival, to its result and back.
    throughWheel(1014);
    ASSERT_EQ(screen(), "PvpGameScene") << dump();
    auto* ladder = dynamic_cast<PvpGameScene*>(modeScreen());
    ASSERT_NE(ladder, nullptr);
    EXPECT_EQ(ladder->ownRank(), 50u);
    tap("10000/1005/1001");
    ASSERT_NE(role(), nullptr);
    // Checked before the match is played: the challenge counts from its start, whatever the
    // result.
    EXPECT_EQ(role()->iRoleValue7, 1);
    EXPECT_EQ(club().ladderChallenges, 1);
    EXPECT_EQ(role()->iRoleValue8, 0) << "the first challenge of the day cools nothing";
    EXPECT_LE(club().ladderCooldownEnd, uint32_t(std::time(nullptr)));
    playMatchToTheResult();
    ASSERT_EQ(screen(), "PvpGameScene") << dump();
    // The ladder is looked up again because the earlier pointer belongs to the screen that was
    // left for the match.
    ladder = dynamic_cast<PvpGameScene*>(modeScreen());
    ASSERT_NE(ladder, nullptr);
    // The new rank depends on the result, so it is compared with the server's and not with a fixed
    // number.
    EXPECT_EQ(ladder->ownRank(), club().ladderRank);
    EXPECT_EQ(club().ladderHistory.size(), 1u);
}

}  // namespace
