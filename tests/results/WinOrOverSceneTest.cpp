/*
 * Checks the ordinary result layer from the stars and sounds to the records it changes and the
 * screen its leaving button leads to. Most tests run a table of rows: each row resets the cached
 * state that an earlier row changed, opens a result with open(), and compares the node tree and
 * the records in app with the expected values. The layer updates records as it is opened, while
 * stars and the experience bar are read after a wait so that their animation can finish. Scenes
 * pile up within a test, but match, result() and panel() follow the latest one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ResultFixture.h"
#include "audio/AudioEngine.h"
#include "game/results/CCLevelupLayer.h"
#include "menu/MenuItem.h"
#include "net/records/HomeRecords.h"
#include "platform/SettingsStore.h"
#include "public/toolkit/JumpTable.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/SkillDetailLayer.h"
#include "widgets/ProgressNode.h"

namespace {

using resulttest::ResultTest;

// Looks through the recorded events for an exact file name. Events stay in the list until
// clearEvents(), so a caller that loops must clear it before each round.
bool effectPlayed(const std::string& file) {
    for (const auto& e : engine::AudioEngine::getInstance()->events()) {
        if (e.kind == engine::AudioEngine::EventKind::PlayEffect && e.file == file) return true;
    }
    return false;
}

class WinOrOverTest : public ResultTest {
protected:
    void SetUp() override {
        ResultTest::SetUp();
        // The sound checks are made with this setting switched on.
        engine::SettingsStore::getInstance()->setBoolForKey("bAudio", true);
        auto teams = std::make_unique<MSG_TEAMLIST_RESPONSE>();
        teams->iNum = 12;
        // Twelve unlocked teams with one star each; team n has its stars at index n - 1, so team 5
        // is arrStar[4].
        for (int i = 0; i < 12; ++i) teams->arrStar[i] = 1;
        app->teamInfo = std::move(teams);
        app->lastChallengeTeam = 5;
    }
    // Gives null when the panel has no bar, which the score layout test relies on in its own
    // lookup of the same tag.
    engine::ProgressNode* bar() const {
        return dynamic_cast<engine::ProgressNode*>(panel()->getChildByTag(WinOrOverScene::kTagExpBar));
    }
    engine::Node* box(int k) const { return panel()->getChildByTag(WinOrOverScene::kTagFirstBox + k); }
    engine::Node* arrow() const { return panel()->getChildByTag(WinOrOverScene::kTagArrow); }
    // Finds a direct child by the name it reports, so a test can ask for a layer such as
    // TitleGetLayer without including its header.
    bool hasChild(engine::Node* on, const char* kind) const {
        for (engine::Node* child : on->getChildren()) {
            // Building a std::string makes this a comparison of text, not of pointers.
            if (std::string(child->describe()) == kind) return true;
        }
        return false;
    }
    std::vector<std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST>> reports;
    // Takes over the report and returns a plain pointer to it, which stays valid until the fixture
    // is destroyed.
    MSG_GAMEINFO_RESPONSE_LIST* keep(std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> r) {
        reports.push_back(std::move(r));
        return reports.back().get();
    }
};

TEST_F(WinOrOverTest, StarsFollowTheMarginAndADrawIsALoss) {
    struct Row {
        int first, second, stars;
        bool won;
    };
    // The rows sit on both sides of each limit. Margins 1 and 9 give one star, 10 and 14 give two,
    // 15 and 30 give three. A margin of 0 counts as lost, and so does 10 : 89.
    const Row rows[] = {{11, 10, 1, true}, {19, 10, 1, true}, {20, 10, 2, true}, {24, 10, 2, true},
                        {25, 10, 3, true}, {40, 10, 3, true}, {10, 10, 0, false}, {10, 89, 0, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.first) + ":" + std::to_string(row.second));
        // Without this the win sound of an earlier row would still be found.
        engine::AudioEngine::getInstance()->clearEvents();
        // Opening a result writes the report's totals into the role, so the starting values are
        // put back for each row.
        app->roleInfo->iRoleValue1 = 450;
        app->roleInfo->iMoney = 1000;
        open(row.first, row.second, keep(report(0, 480, 1200)));
        ASSERT_NE(result(), nullptr);
        play("wait 2\n");
        EXPECT_EQ(countOf(panel(), "train_star1.png"), row.stars);
        // A win shows three star places, of which row.stars are filled; a defeat shows no places
        // at all.
        EXPECT_EQ(countOf(panel(), "train_star.png"), row.won ? 3 : 0);
        EXPECT_EQ(countOf(panel(), row.won ? "win.png" : "lose.png"), 1);
        EXPECT_TRUE(effectPlayed(row.won ? "sound_win.mp3" : "sound_lose.mp3"));
        EXPECT_EQ(effectPlayed("sound_star.mp3"), row.stars > 0);
        // Won or lost, the role takes the match's totals.
        EXPECT_EQ(app->roleInfo->iRoleValue1, 480u);
        EXPECT_EQ(app->roleInfo->iMoney, 1200);
    }
}

TEST_F(WinOrOverTest, TheShootingGameStarsByCoinsAndLeavesForItsEntryScreen) {
    int entries = 0;
    // Replaces the scene built for code 1006 by a bare one that counts how often it is made and
    // can be recognised by its tag.
    JumpTable::setScene(1006, [&entries] {
        ++entries;
        engine::Scene* s = engine::Scene::create();
        s->setTag(1006);
        return s;
    });
    // The stars change at 1000 and 2000 coins, so 999 still gives one star and 2000 gives three.
    // Even no coins give one.
    const std::pair<int, int> rows[] = {{0, 1}, {999, 1}, {1000, 2}, {1999, 2}, {2000, 3}, {9000, 3}};
    for (const auto& [coins, stars] : rows) {
        SCOPED_TRACE(coins);
        // This mode is opened without a report. The coins travel as the second part of the score,
        // so 0 and 1999 become simply 1999.
        open(0, coins, nullptr, WinOrOverScene::kModeMiniGame);
        play("wait 2\n");
        EXPECT_EQ(countOf(panel(), "train_star1.png"), stars);
        engine::Node* menu = panel()->getChildByTag(WinOrOverScene::kTagMenu);
        ASSERT_NE(menu, nullptr);
        // This layout has a single button, which is why it can be touched by position instead of
        // by tag.
        ASSERT_EQ(menu->getChildrenCount(), 1u);
        // The counter runs on through the rows, so each row checks for one more entry than before.
        const int before = entries;
        touch(menu->getChildren()[0]);
        frames(2);
        EXPECT_EQ(entries, before + 1);
        EXPECT_EQ(running()->getTag(), 1006);
    }
}

TEST_F(WinOrOverTest, TheLeavingButtonGoesWhereTheMatchKindSays) {
    struct Row {
        const char* name;
        int kind;
        int guide;
        int code;  // router code; 0: the scene is popped
        bool flag;
        int storedNine;
        int guideAfter;
    };
    // Kinds 7, 9, 10 and 11 return to the scene below instead of going to a router. Of these, kind
    // 9 also sets the stored flag 1, and kind 10 sets the stored integer 9 to 1. A challenge left
    // at guide step 2 moves the guide on to 3.
    const Row rows[] = {
        {"ranked", 1, 7, 1014, false, 0, 7},   {"league", 3, 7, 1015, false, 0, 7},
        {"dungeon", 2, 7, 1017, false, 0, 7},  {"script", 7, 7, 0, false, 0, 7},
        {"script 11", 11, 7, 0, false, 0, 7},  {"script flag", 9, 7, 0, true, 0, 7},
        {"script int", 10, 7, 0, false, 1, 7}, {"challenge", 0, 7, 1007, false, 0, 7},
        {"challenge in the guide", 0, 2, 1007, false, 0, 3}, {"other kind", 5, 7, 1007, false, 0, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        app->guideStep = row.guide;
        // The flag and the integer are shared by all rows and must be cleared, or the value set by
        // kind 9 or 10 would show up in the next row.
        app->setBoolValue(1, false);
        app->setIntValue(9, 0);
        // Taken before open() pushes its scene, since this is the scene a pop has to return to.
        engine::Scene* below = running();
        open(25, 10, keep(report(row.kind, 480, 1200)));
        ASSERT_TRUE(press(WinOrOverScene::kTagLeave));
        frames(2);
        if (row.code == 0) {
            EXPECT_EQ(running(), below);
        } else {
            EXPECT_EQ(routedTo(), row.code);
        }
        EXPECT_EQ(app->getBool(1), row.flag);
        EXPECT_EQ(app->getInt(9), row.storedNine);
        EXPECT_EQ(app->guideStep, row.guideAfter);
    }
}

// At guide step 0 the box-score button must be used first and the leaving button second. The layer
// tracks this in iHelpStep, and the arrow moves with it.
TEST_F(WinOrOverTest, DuringTheGuideOnlyTheArrowedButtonAnswers) {
    app->guideStep = 0;
    open(25, 10, keep(report(0, 480, 1200)));
    const float w = panel()->getContentSize().width;
    ASSERT_NE(arrow(), nullptr);
    // The arrow starts on the left, over the box-score button, and sits 170 to the right of the
    // middle once leaving is allowed.
    EXPECT_FLOAT_EQ(arrow()->getPositionX(), w / 2 - 170);
    // Both taps are played, so press() returns true, but neither may have an effect: no router
    // appears.
    ASSERT_TRUE(press(WinOrOverScene::kTagLeave));
    ASSERT_TRUE(press(WinOrOverScene::kTagAgain));
    frames(2);
    EXPECT_EQ(routedTo(), 0);
    EXPECT_EQ(result()->getChildByTag(21000), nullptr);

    ASSERT_TRUE(press(WinOrOverScene::kTagBoxScore));
    EXPECT_EQ(match->boxScores, 1);
    EXPECT_EQ(result()->iHelpStep, 1);
    EXPECT_FLOAT_EQ(arrow()->getPositionX(), w / 2 + 170);
    // The box score has had its turn, so a second tap is ignored and the count stays at 1.
    ASSERT_TRUE(press(WinOrOverScene::kTagBoxScore));
    EXPECT_EQ(match->boxScores, 1);
    ASSERT_TRUE(press(WinOrOverScene::kTagLeave));
    frames(2);
    // Leaving is what advances the guide, here from 0 to 1.
    EXPECT_EQ(app->guideStep, 1);
    EXPECT_EQ(routedTo(), 1007);

    // Step 2 starts with the arrow on the leaving button.
    app->guideStep = 2;
    open(25, 10, keep(report(0, 480, 1200)));
    EXPECT_FLOAT_EQ(arrow()->getPositionX(), w / 2 + 170);
    ASSERT_TRUE(press(WinOrOverScene::kTagBoxScore));
    // The new match starts counting at zero, and at step 2 the box-score button is blocked from
    // the start.
    EXPECT_EQ(match->boxScores, 0);
    ASSERT_TRUE(press(WinOrOverScene::kTagLeave));
    frames(2);
    EXPECT_EQ(app->guideStep, 3);

    // Past the guide there is no arrow and every button answers.
    app->guideStep = 7;
    open(25, 10, keep(report(0, 480, 1200)));
    EXPECT_EQ(arrow(), nullptr);
    ASSERT_TRUE(press(WinOrOverScene::kTagBoxScore));
    EXPECT_EQ(match->boxScores, 1);
}

TEST_F(WinOrOverTest, TheRoleRecordTakesTheTotalsAndTheLevelUpEnergy) {
    struct Row {
        const char* name;
        int guide;
        int energy;
        uint32_t exp, coins;  // the report's totals (0: none sent)
        int level, energyAfter;
        uint32_t expAfter;
        int moneyAfter;
        const char* expGain;
        const char* coinGain;
        bool popup;
    };
    // Going from 450 to 650 experience passes from level 5 to level 7 and grants 6 + 7 = 13
    // energy: 50 becomes 63. From 110 the sum would be 123 and is cut to 120, while 130 is already
    // above the limit and is neither raised nor lowered. During the guide the grant is the same
    // and only the pop-up is left out.
    const Row rows[] = {
        {"5 to 7 grants 6 + 7", 7, 50, 650, 1500, 7, 63, 650, 1500, "+200", "+500", true},
        {"capped at the maximum", 7, 110, 650, 1500, 7, 120, 650, 1500, "+200", "+500", true},
        {"above the maximum: kept", 7, 130, 650, 1500, 7, 130, 650, 1500, "+200", "+500", true},
        {"no level-up", 7, 50, 480, 1500, 5, 50, 480, 1500, "+30", "+500", false},
        {"no awards sent", 7, 50, 0, 0, 5, 50, 450, 1000, "+0", "+0", false},
        {"in the guide: no pop-up", 5, 50, 650, 1500, 7, 63, 650, 1500, "+200", "+500", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        app->guideStep = row.guide;
        // The reference is read again after open(), so it also depends on the layer changing the
        // record in place.
        MSG_ROLEINFO_RESPONSE& role = *app->roleInfo;
        role.iRoleValue1 = 450;
        role.iLevel = 5;
        role.iMoney = 1000;
        role.iEnergy = row.energy;
        // The match is lost on purpose: the totals and the level-up don't depend on winning.
        open(10, 20, keep(report(0, row.exp, row.coins)));
        EXPECT_EQ(role.iLevel, row.level);
        EXPECT_EQ(role.iEnergy, row.energyAfter);
        EXPECT_EQ(role.iRoleValue1, row.expAfter);
        EXPECT_EQ(role.iMoney, row.moneyAfter);
        // The gain shown is the new total less the old one, 650 - 450 = 200. With no award sent it
        // is +0, not a negative number.
        EXPECT_NE(dump().find("text=\"" + std::string(row.expGain) + "\""), std::string::npos) << dump();
        EXPECT_NE(dump().find("text=\"" + std::string(row.coinGain) + "\""), std::string::npos);
        EXPECT_EQ(hasChild(result(), "CCLevelupLayer"), row.popup);
    }
}

TEST_F(WinOrOverTest, TheExperienceBarClimbsThroughTheLevelsGained) {
    open(25, 10, keep(report(0, 650, 1200)));
    ASSERT_NE(bar(), nullptr);
    // Read before the wait, while the bar still shows the role's old state, although the record
    // already holds the new total.
    EXPECT_FLOAT_EQ(bar()->getPercentage(), 50);  // 450 of level 5 (400-500)
    EXPECT_EQ(labelText(panel(), WinOrOverScene::kTagLevel), "Lv.5");
    play("wait 2\n");
    EXPECT_EQ(labelText(panel(), WinOrOverScene::kTagLevel), "Lv.7");
    EXPECT_FLOAT_EQ(bar()->getPercentage(), 50);  // 650 of level 7 (600-700)

    // Past the last level of the table there is nothing to fill: the bar
    // ends full and the level stops.
    app->roleInfo->iRoleValue1 = 1950;
    app->roleInfo->iLevel = 20;
    open(25, 10, keep(report(0, 2300, 1200)));
    play("wait 2\n");
    EXPECT_EQ(labelText(panel(), WinOrOverScene::kTagLevel), "Lv.21");
    EXPECT_FLOAT_EQ(bar()->getPercentage(), 100);
    // Waits again to show that the climb has ended and the level does not go on rising.
    play("wait 5\n");
    EXPECT_EQ(labelText(panel(), WinOrOverScene::kTagLevel), "Lv.21");
}

TEST_F(WinOrOverTest, AWinRaisesTheTeamsStarsAndOpensTheNextTeam) {
    struct Row {
        const char* name;
        int team;   // the current team number
        int teams;  // unlocked; -1: no list cached
        int before;  // star byte of the team played
        int margin;
        int countAfter;
        int starsAfter;  // of the team played (index n - 1)
        int teamNo;
        bool newTeam;
        bool activityDropped;
    };
    // A current team of -1 stands for the newest unlocked one. With 12 teams it becomes team 12,
    // and a win adds a thirteenth unless the list already holds 300. Stars are only ever raised:
    // one star does not replace three. The cached activity is dropped at three stars, but only
    // when the team played is in the list, so the rows with no list or an empty one keep it.
    const Row rows[] = {
        {"newest of 12", -1, 12, 1, 12, 13, 2, 12, true, false},
        {"better", 5, 12, 1, 12, 12, 2, 5, false, false},
        {"not better", 5, 12, 3, 1, 12, 3, 5, false, false},
        {"three stars drop the activity", 5, 12, 2, 15, 12, 3, 5, false, true},
        {"a loss changes nothing", 5, 12, 1, -3, 12, 1, 5, false, false},
        {"the list is full", -1, 300, 1, 15, 300, 3, -1, true, true},
        {"no list", -1, -1, 0, 15, -1, 0, -1, true, false},
        {"an empty list", 3, 0, 0, 15, 0, 0, 3, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        app->lastChallengeTeam = row.team;
        app->newTeamFlag = false;
        // A new record for every row, because a null pointer afterwards is the sign that it was
        // dropped.
        app->actInfo = std::make_unique<MSG_ACTIVITY_INFO>();
        app->teamInfo.reset();
        if (row.teams >= 0) {
            auto teams = std::make_unique<MSG_TEAMLIST_RESPONSE>();
            teams->iNum = uint16_t(row.teams);
            for (int i = 0; i < row.teams; ++i) teams->arrStar[i] = 1;
            const int played = row.team == -1 ? row.teams : row.team;
            // Written after the loop that gives every team one star, so that it replaces the value
            // for the team played.
            if (played >= 1) teams->arrStar[played - 1] = uint8_t(row.before);
            app->teamInfo = std::move(teams);
        }
        // A positive margin is added to the first score and a negative one to the second, so -3
        // gives 10 : 13 and neither score falls below 10.
        open(10 + std::max(row.margin, 0), 10 + std::max(-row.margin, 0), keep(report(0, 480, 1200)));
        EXPECT_EQ(result()->iTeamNo, row.teamNo);
        EXPECT_EQ(app->newTeamFlag, row.newTeam);
        EXPECT_EQ(app->actInfo == nullptr, row.activityDropped);
        // Nothing is fetched on a guess.
        EXPECT_EQ(result()->getChildByTag(21000), nullptr);
        if (row.teams < 0) {
            // A win without a cached list must not create one.
            EXPECT_EQ(app->teamInfo, nullptr);
            continue;
        }
        const MSG_TEAMLIST_RESPONSE& teams = *app->teamInfo;
        EXPECT_EQ(teams.iNum, row.countAfter);
        const int played = row.team == -1 ? row.teams : row.team;
        if (played >= 1) { EXPECT_EQ(teams.arrStar[played - 1], row.starsAfter); }
        // The team just opened sits at the index equal to the old count, 12 for twelve teams, and
        // starts without stars.
        if (row.team == -1 && row.teams < 300) { EXPECT_EQ(teams.arrStar[row.teams], 0); }
    }
}

TEST_F(WinOrOverTest, ChallengeRewardsFillTheBoxesInOrder) {
    // Sets the three challenge awards in the order item, card or fragment, skill, and returns the
    // same report so that it can be passed straight to open().
    auto fill = [](MSG_GAMEINFO_RESPONSE_LIST* r, uint32_t item, uint32_t card, uint32_t skill) {
        r->iAward3 = item;
        r->iAward4 = card;
        r->iAward5 = skill;
        return r;
    };
    // Fills all four cached lists, so each one found null afterwards was dropped by the result and
    // each one left was not touched.
    auto cached = [this] {
        app->propsList = std::make_unique<MSG_TOOLINFO_LIST>();
        app->skillList = std::make_unique<MSG_TOOLINFO_LIST>();
        app->jokerList = std::make_unique<MSG_TOOLINFO_LIST>();
        app->allCardList = std::make_unique<MSG_CARDINFO_LIST>();
    };

    // An item, a fragment of model 101 (quality 4) and a skill card.
    cached();
    open(25, 10, fill(keep(report(0, 480, 1200)), 10005, 20005, 30001));
    EXPECT_EQ(countOf(box(0), "ET5.png"), 1);
    // The fragment can be tapped, so it sits in a menu inside its box, and its picture is a whole
    // card item.
    auto* chip = dynamic_cast<engine::SpriteMenuItem*>(box(1)->getChildByTag(WinOrOverScene::kTagMenu)->getChildByTag(
        WinOrOverScene::kTagChip));
    ASSERT_NE(chip, nullptr);
    auto* face = dynamic_cast<PlayerCardItem*>(chip->getNormalImage());
    ASSERT_NE(face, nullptr);
    // Tool 20005 names model 101 in its effects value, and that model's quality 4 is expected as
    // card colour 3.
    EXPECT_EQ(face->getCard().modelId, 101);
    EXPECT_EQ(face->getCard().color, 3);
    EXPECT_EQ(face->getCard().iLevel, 1);
    EXPECT_EQ(countOf(chip, "player_chip.png"), 1);
    EXPECT_EQ(result()->iChipItemId, 20005);
    EXPECT_EQ(countOf(box(2), "77_5.png"), 1);
    // The item, the fragment and the skill each make their cached lists out of date. No whole card
    // was won, so the card list stays.
    EXPECT_EQ(app->propsList, nullptr);
    EXPECT_EQ(app->jokerList, nullptr);
    EXPECT_EQ(app->skillList, nullptr);
    EXPECT_NE(app->allCardList, nullptr);
    touch(chip);
    EXPECT_TRUE(hasChild(result(), "SkillDetailLayer")) << dump();

    // A card of model 102 (quality 1), after an item whose picture is missing:
    // the card takes the first box.
    cached();
    open(25, 10, fill(keep(report(0, 480, 1200)), 10099, 102, 0));
    auto* card = dynamic_cast<engine::SpriteMenuItem*>(box(0)->getChildByTag(WinOrOverScene::kTagMenu)->getChildByTag(
        WinOrOverScene::kTagCard));
    ASSERT_NE(card, nullptr);
    // Model 102 has quality 1 and keeps colour 1.
    EXPECT_EQ(dynamic_cast<PlayerCardItem*>(card->getNormalImage())->getCard().color, 1);
    EXPECT_EQ(result()->iChipItemId, 0);
    // The item list is dropped although the item could not be shown. The card drops the card list,
    // while the joker and skill lists survive because neither a fragment nor a skill was won.
    EXPECT_EQ(app->propsList, nullptr);
    EXPECT_EQ(app->allCardList, nullptr);
    EXPECT_NE(app->jokerList, nullptr);
    EXPECT_NE(app->skillList, nullptr);
    touch(card);
    EXPECT_TRUE(hasChild(result(), "PlayerCardDetailListLayerNew")) << dump();
}

TEST_F(WinOrOverTest, DungeonDropsComeOnlyFromADungeonRecord) {
    addTable("Dungeon.plist", {{"4", "<key>cost</key><integer>12</integer>"}});
    auto dungeon = [this](int kind) {
        auto r = std::make_unique<MSG_DUNGEON_GAME_RESPONSE>();
        r->bPvp = 2;
        r->iAward1 = 480;
        r->iAward2 = 1200;
        // The dungeon number picks the Dungeon.plist row added above, whose cost is 12.
        r->iDungeonValue1 = 4;
        // The kind of drop decides how arrDrop is shown: 1 as items, 2 as player cards, and 9
        // stands for a kind that is not handled.
        r->iDungeonValue2 = uint8_t(kind);
        r->arrDrop = {{10005, 3}, {10007, 2}};
        r->iDropNum = 2;
        // The plain pointer is taken before the move, because r is empty afterwards. The caller
        // needs it only as the base type.
        MSG_DUNGEON_GAME_RESPONSE* kept = r.get();
        reports.push_back(std::move(r));
        return kept;
    };

    // Items, after a win: the dungeon's cost is charged.
    app->propsList = std::make_unique<MSG_TOOLINFO_LIST>();
    open(25, 10, dungeon(1));
    EXPECT_EQ(app->roleInfo->iEnergy, 50 - 12);
    EXPECT_EQ(countOf(panel(), "ET5.png"), 1);
    EXPECT_EQ(countOf(panel(), "ET7.png"), 1);
    EXPECT_NE(dump().find("text=\"3\""), std::string::npos);
    EXPECT_EQ(app->propsList, nullptr);
    // The third box is there even though only two items dropped.
    EXPECT_NE(panel()->getChildByTag(WinOrOverScene::kTagFirstBox + 2), nullptr);

    // A loss takes no energy.
    app->roleInfo->iEnergy = 50;
    // The same record with the scores swapped: the charge depends on the win, not on the record
    // alone.
    open(10, 25, dungeon(1));
    EXPECT_EQ(app->roleInfo->iEnergy, 50);

    // The cached energy stops at 0 (the server holds the real figure).
    app->roleInfo->iEnergy = 5;
    // 5 - 12 would be negative, so the cached figure is held at 0.
    open(25, 10, dungeon(1));
    EXPECT_EQ(app->roleInfo->iEnergy, 0);
    app->roleInfo->iEnergy = 50;

    // Player cards open their details on the running scene.
    open(25, 10, dungeon(2));
    engine::Node* menu = panel()->getChildByTag(WinOrOverScene::kTagMenu);
    // Card drops are buttons in the panel's own menu with consecutive tags, starting at
    // kTagDropCard.
    engine::Node* first = menu->getChildByTag(WinOrOverScene::kTagDropCard);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(menu->getChildByTag(WinOrOverScene::kTagDropCard + 1), nullptr);
    touch(first);
    // Unlike the challenge rewards, which open their details on the result layer, these open on
    // the running scene.
    EXPECT_TRUE(hasChild(running(), "PlayerCardDetailListLayerNew")) << dump();

    // Another kind of drop shows nothing; a plain report of the dungeon kind
    // has no drops and is charged nothing.
    open(25, 10, dungeon(9));
    EXPECT_EQ(countOf(panel(), "ET5.png"), 0);
    // The earlier dungeon win may have been charged, so the energy is put back before the plain
    // report is tried.
    app->roleInfo->iEnergy = 50;
    open(25, 10, keep(report(2, 480, 1200)));
    EXPECT_EQ(app->roleInfo->iEnergy, 50);
    EXPECT_EQ(countOf(panel(), "ET5.png"), 0);
    EXPECT_EQ(panel()->getChildByTag(WinOrOverScene::kTagMenu)->getChildByTag(WinOrOverScene::kTagDropCard), nullptr);
}

TEST_F(WinOrOverTest, TheScoreLayoutShowsTheScoreAndChangesNoRecord) {
    // The totals differ clearly from the role's 450 and 1000, so any update of the record would
    // show.
    MSG_GAMEINFO_RESPONSE_LIST* r = keep(report(1, 900, 9000));
    open(23, 19, r);
    // The tree is dumped once and searched for each text, so all of them are checked against the
    // same state.
    const std::string tree = dump();
    for (const char* text : {"比赛结果", "Away", "Home", "23", "19", ":", "技术统计", "确定"}) {
        EXPECT_NE(tree.find("text=\"" + std::string(text) + "\""), std::string::npos) << text;
    }
    EXPECT_EQ(countOf(panel(), "train_star1.png"), 0);
    EXPECT_EQ(panel()->getChildByTag(WinOrOverScene::kTagExpBar), nullptr);
    EXPECT_EQ(app->roleInfo->iRoleValue1, 450u);
    EXPECT_EQ(app->roleInfo->iMoney, 1000);
}

TEST_F(WinOrOverTest, TitlesEarnedShowTheBannerOncePastTheGuide) {
    // The banner needs guide step 7 or more and a list that is not empty. "[3]" has three
    // characters and passes; "[]" has two and does not.
    const std::pair<int, const char*> rows[] = {{7, "[3]"}, {6, "[3]"}, {7, "[]"}};
    for (const auto& [guide, text] : rows) {
        SCOPED_TRACE(std::to_string(guide) + text);
        app->guideStep = guide;
        MSG_GAMEINFO_RESPONSE_LIST* r = keep(report(1, 480, 1200));
        r->sText = text;
        open(25, 10, r);
        EXPECT_EQ(hasChild(result(), "TitleGetLayer"), guide >= 7 && std::string(text).size() >= 3);
    }
}

TEST_F(WinOrOverTest, TheLayerClaimsEveryTouchBelowItsButtons) {
    open(25, 10, keep(report(1, 480, 1200)));
    int touched = 0;
    // The match below listens for touches and would accept every one, so a count of 0 shows that
    // the layer above took them first.
    match->setTouchMode(engine::Layer::TouchMode::OneByOne);
    match->setTouchCallback([&touched](engine::Layer::TouchPhase, engine::Touch*) {
        ++touched;
        return true;
    });
    match->setTouchEnabled(true);
    // The point lies near the corner, away from the buttons, so the touch is caught by the layer
    // itself.
    ASSERT_TRUE(play("down 5 5\nframes 1\nup 5 5\nframes 1\n"));
    EXPECT_EQ(touched, 0);
    // Claiming the touches must not block the layer's own buttons.
    ASSERT_TRUE(press(WinOrOverScene::kTagBoxScore));
    EXPECT_EQ(match->boxScores, 1);
}

}  // namespace
