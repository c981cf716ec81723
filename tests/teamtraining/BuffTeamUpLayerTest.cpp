/*
 * Drives a team's panel from the tap on a player to the server's answer: choosing cards, training,
 * advancing the team, and the read-only form for another club. openPanel() opens the own tab and
 * taps the team; tapCell() then opens the card chooser or a toast, and train() confirms a choice.
 * Replies to 54002 and 54001 come from frames_, which a test fills before it triggers the request.
 * The outcome is read from the panel's cells and from the list in GameApp. Loops that change the
 * lists clear GameApp's copies before opening again.
 */
#include "TrainingFixture.h"

#include "base/Retained.h"
#include "public/cards/PlayerExpLayer.h"
#include "team/BuffPlayerItem.h"
#include "team/BuffTeamUpLayer.h"

namespace trainingtest {
namespace {

class BuffTeamUpLayerTest : public TrainingTest {
public:
    void SetUp() override {
        TrainingTest::SetUp();
        // Some refused advances lead home, so a small scene with a marker stands in for the hub
        // and gives onHub() something to recognise.
        JumpTable::setScene(JumpTable::kHomeHub, [] {
            engine::Scene* hub = engine::Scene::create();
            hub->addChild(engine::Layer::create(), 0, moretest::kHubMarker);
            return hub;
        });
    }
    // The own tab with the panel of that team open.
    void openPanel(int team) {
        openPage([] { return BuffLayer::createWithId(-1, 0, 0, false); });
        BuffLayer* tab = page<BuffLayer>();
        ASSERT_NE(tab, nullptr);
        tapTeam(team);
        ASSERT_NE(panel(), nullptr);
    }
    // Swipes to the team's page and taps it.
    void tapTeam(int team) {
        auto* view = static_cast<engine::ScrollView*>(tab()->getChildByTag(BuffLayer::kTagScroll));
        engine::Node* button = view->getContainer()->getChildByTag(BuffLayer::kTagTeam + team);
        ASSERT_NE(button, nullptr);
        const int target = int(button->getPosition().x / BuffLayer::kPageWidth);
        while (tab()->iCurPage < target) swipe(view, true);
        tapNode(button);
        settle();
    }
    BuffLayer* tab() const { return page<BuffLayer>(); }
    BuffTeamUpLayer* panel() const {
        return tab() ? dynamic_cast<BuffTeamUpLayer*>(tab()->getChildByTag(BuffLayer::kTagPanel)) : nullptr;
    }
    engine::Node* cells() const {
        auto* view = panel() ? dynamic_cast<engine::ScrollView*>(panel()->getChildByTag(BuffTeamUpLayer::kTagScroll)) : nullptr;
        return view ? view->getContainer() : nullptr;
    }
    // Look the cell up again after a training: the panel may have rebuilt its list, and an earlier
    // pointer would then be stale.
    BuffPlayerItem* cell(int model) const { return panel() ? panel()->cellOf(model) : nullptr; }
    PlayerExpLayer* chooser() const {
        return panel() ? dynamic_cast<PlayerExpLayer*>(panel()->getChildByTag(BuffTeamUpLayer::kTagPicker)) : nullptr;
    }
    void tapCell(int model) {
        tapNode(cell(model));
        // Replies come first and movement second, so that a chooser opened by the tap has reached
        // its place before a test uses it.
        settleReplies();
        settle();
    }
    // Picks the cards (indices into the club's list) in the open chooser and confirms.
    void train(const std::vector<int>& indices) {
        PlayerExpLayer* p = chooser();
        ASSERT_NE(p, nullptr);
        auto* view = static_cast<engine::ScrollView*>(p->getChildByTag(PlayerExpLayer::kTagScroll));
        for (int i : indices) tapNode(view->getContainer()->getChildByTag(PlayerExpLayer::kTagCard + i));
        tapNode(find<engine::Node>(p, {PlayerExpLayer::kTagMenu, PlayerExpLayer::kTagUpgrade}));
        settle();
        pressOk();
        // Two rounds are needed: the training's reply sets off another request, for the cards or
        // for the team list, and that answer changes the panel again.
        settleReplies();
        settle();
        settleReplies();
        settle();
    }
    void advance() {
        tapNode(find<engine::Node>(panel(), {BuffTeamUpLayer::kTagMenu, BuffTeamUpLayer::kTagAdvance}));
        settleReplies();
        settle();
    }
    // Result byte, the player's new level in four bytes, flags for a finished team and for all
    // teams finished, then the titles as text.
    static Bytes trainedFrame(int result, int level, int finished, int all, const std::string& titles = "[]") {
        return FrameBuilder(54002).u8(unsigned(result)).u32(unsigned(level)).u8(unsigned(finished)).u8(unsigned(all)).text16(titles).frame();
    }
    int ownLevel(int team, int model) const {
        // A null list means the own club's list, the one that a training or an advance updates.
        return PlayerAttributeUtils::getBuffPlayerLevelByID(team, model, nullptr);
    }
};

TEST_F(BuffTeamUpLayerTest, TappingAPlayer) {
    struct Row {
        const char* name;
        int teamLevel, playerLevel;
        std::vector<Card> owned;
        std::string toast;
        int most, limit, colour;  // the chooser's figures when it opens
    };
    // A level 1 team has the cap 10, so a player at 4 can take 10 - 4 = 6 cards. At level 3 a
    // player at 10 is below the team's cap but on a stage cap, and the chooser goes up to 20 with
    // colour 2. In the second row a team mate's card does not count, and the extra figures rule
    // out both cards of his own model.
    const Row rows[] = {
        {"at the cap of the team's level", 1, 10, {{101, 7}}, "球员已达集训等级上限。", 0, 0, 0},
        {"no material", 1, 5, {{102, 7}, {101, 1, 0, 1}, {101, 1, 3}}, "没有可升级的球员。", 0, 0, 0},
        {"his own model", 1, 4, {{101, 1}}, "", 6, 10, 1},
        {"the team's wildcard", 1, 0, {{11001, 1}}, "", 10, 10, 1},
        {"between two stage caps: the next stage's cap and colour", 3, 10, {{101, 2}}, "", 10, 20, 2},
    };
    design({}, {}, {{1, {101, 102}}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ownList = {{1, row.teamLevel, 0, {{101, row.playerLevel}, {102, 0}}}};
        cards = row.owned;
        GameApp::getInstance()->cleanBuffList();
        GameApp::getInstance()->cleanCardList();
        openPanel(1);
        const size_t before = sent(20000).size();
        // The toast and the chooser exclude each other, so these rows end here.
        tapCell(101);
        if (!row.toast.empty()) {
            EXPECT_TRUE(showsText(row.toast)) << testing::PrintToString(dialogTexts());
            EXPECT_EQ(chooser(), nullptr);
            continue;
        }
        EXPECT_EQ(sent(20000).size(), before);
        ASSERT_NE(chooser(), nullptr);
        EXPECT_EQ(chooser()->mode, int(PlayerExpLayer::kModeTeamTraining));
        EXPECT_EQ(panel()->iMaxChosen, row.most);
        EXPECT_EQ(panel()->iLevelLimit, row.limit);
        EXPECT_EQ(panel()->templateCard()->modelId, 101);
        EXPECT_EQ(panel()->templateCard()->color, row.colour);
    }
}

TEST_F(BuffTeamUpLayerTest, ATrainingGoesOutAndTheCellFollowsTheReloadedCards) {
    design({}, {}, {{1, {101, 102}}});
    ownList = {{1, 1, 0, {{101, 4}, {102, 0}}}};
    cards = {{103, 7}, {101, 1}, {11001, 1}};
    openPanel(1);
    tapCell(101);
    // Set before train(), which sends the request. The level comes from the server: two cards take
    // the player from 4 to 6.
    frames_[54002] = trainedFrame(0, 6, 0, 0);
    const size_t cardLists = sent(20000).size();
    train({1, 2});
    // The chosen cards in the picker's order (it shows the wildcard first).
    const std::vector<Bytes> asked = sent(54002);
    ASSERT_EQ(asked.size(), 1u);
    // Player 101 in four bytes, then the cards' own ids: 0x01F6 is 502, the wildcard at index 2,
    // and 0x01F5 is 501 at index 1.
    EXPECT_EQ(moretest::payloadOf(asked[0]), (Bytes{0, 0, 0, 101, 0, 0, 0x01, 0xF6, 0, 0, 0x01, 0xF5}));
    EXPECT_EQ(sent(20000).size(), cardLists + 1);
    EXPECT_EQ(ownLevel(1, 101), 6);
    ASSERT_NE(cell(101), nullptr);
    EXPECT_EQ(cell(101)->getLevel(), 6);
    EXPECT_EQ(chooser(), nullptr);
    EXPECT_EQ(panel()->getPending(), 0);
    EXPECT_EQ(container()->getChildByTag(21000), nullptr);
    // The effect played on the trained player's cell.
    EXPECT_NE(cells()->getChildByTag(BuffTeamUpLayer::kTagEffect), nullptr);
    // One request for the team list, made by the opening. The new level is written into the list
    // already held.
    EXPECT_EQ(sent(54000).size(), 1u);
}

TEST_F(BuffTeamUpLayerTest, APlayerMissingFromTheListReloadsIt) {
    design({}, {}, {{1, {101, 102}}});
    ownList = {{1, 1, 0, {{102, 3}}}};
    cards = {{101, 1}};
    openPanel(1);
    tapCell(101);
    frames_[54002] = trainedFrame(0, 1, 0, 0);
    // What the server holds after the training.
    ownList = {{1, 1, 0, {{101, 1}, {102, 3}}}};
    train({0});
    // Player 101 has no entry that could take the new level, so the list is asked for a second
    // time and supplies it.
    EXPECT_EQ(sent(54000).size(), 2u);
    EXPECT_EQ(ownLevel(1, 101), 1);
    EXPECT_EQ(cell(101)->getLevel(), 1);
    EXPECT_EQ(panel()->getPending(), 0);
}

TEST_F(BuffTeamUpLayerTest, ATrainingThatFinishesTheTeamRebuildsBeforeTheEffect) {
    caps = {10};
    design({}, {}, {{1, {101, 102}}});
    // Player 101 is one level short and 102 is at the cap, so this single training completes the
    // team and, with just one team designed, the whole club.
    ownList = {{1, 1, 0, {{101, 9}, {102, 10}}}};
    cards = {{101, 1}};
    GameApp::getInstance()->roleInfo->iRoleValue18 = 0;
    openPanel(1);
    // Holding the old cell keeps its address in use. A new cell then cannot have the same one, and
    // the comparison below is reliable.
    engine::Retained<BuffPlayerItem> old(cell(101));
    tapCell(101);
    frames_[54002] = trainedFrame(0, 10, 1, 1);
    train({0});
    ASSERT_NE(cell(101), nullptr);
    EXPECT_NE(cell(101), old.get()) << "the list was not rebuilt";
    // An effect started before the rebuild would have gone with the old cells; it has to be on the
    // new list.
    EXPECT_NE(cells()->getChildByTag(BuffTeamUpLayer::kTagEffect), nullptr);
    EXPECT_EQ(GameApp::getInstance()->roleInfo->iRoleValue18, 1);
    EXPECT_EQ(panel()->getAllComplete(), 1);
    EXPECT_TRUE(shows("完成所有球队集训，所有球员能力至200%！"));
    EXPECT_EQ(BuffLayer::getTeamFinishByID(1, GameApp::getInstance()->buffTeamList.get()), 1);
}

TEST_F(BuffTeamUpLayerTest, AdvanceAnswers) {
    struct Row {
        int code;
        std::string text;
        bool home;
    };
    // Codes 2, 4 and 16 leave the player on the panel, the other refusals lead home after OK. The
    // last two rows show that the text ends with the code itself.
    const Row rows[] = {
        {0, "", false},
        {2, "球员没全达到最高等级。", false},
        {4, "球队已进阶到最高等级。", false},
        {16, "材料不能在生涯特训中。", false},
        {1, "没找到球队信息", true},
        {3, "数据错误 teamid<=0", true},
        {5, "数据验证错误5", true},
        {17, "数据验证错误17", true},
    };
    design({}, {}, {{1, {101}}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        ownList = {{1, 1, 0, {{101, 10}}}};
        GameApp::getInstance()->cleanBuffList();
        openPanel(1);
        frames_[54001] = FrameBuilder(54001).u8(unsigned(row.code)).u32(2).frame();
        // Requests pile up over the rows, so the count is compared with the one before the tap.
        const size_t before = sent(54001).size();
        advance();
        ASSERT_EQ(sent(54001).size(), before + 1);
        EXPECT_EQ(moretest::payloadOf(sent(54001).back()), (Bytes{0, 0, 0, 1}));
        if (row.code == 0) {
            // The new level 2 must reach both the list in GameApp and the open panel, where the
            // cap rises from 10 to 20.
            EXPECT_EQ(PlayerAttributeUtils::getBuffTeamLevelByID(1, nullptr), 2);
            EXPECT_EQ(panel()->getTeamLevel(), 2);
            EXPECT_TRUE(shows("集训等级上限20"));
            continue;
        }
        EXPECT_TRUE(showsText(row.text)) << testing::PrintToString(dialogTexts());
        if (row.home) {
            pressOk();
            EXPECT_TRUE(onHub());
        }
    }
}

TEST_F(BuffTeamUpLayerTest, TheAdvanceButtonExplainsWhyNot) {
    design({}, {}, {{1, {101, 102}}});
    struct Row {
        int level;
        std::vector<std::pair<int, int>> players;
        std::string toast;
    };
    // In the first row player 102 lacks one level. In the second the player is at 0 as well, yet
    // the text about the highest level wins, so that check comes first.
    const Row rows[] = {{1, {{101, 10}, {102, 9}}, "球员全部集训到当前最高等级才能进阶。"},
                        {3, {{101, 0}}, "球队已达最大等级不能进阶。"}};
    for (const Row& row : rows) {
        ownList = {{1, row.level, 0, row.players}};
        GameApp::getInstance()->cleanBuffList();
        openPanel(1);
        const size_t before = sent(54001).size();
        advance();
        // The refusal is decided on the client: nothing is sent.
        EXPECT_EQ(sent(54001).size(), before);
        EXPECT_TRUE(showsText(row.toast)) << row.toast;
    }
}

TEST_F(BuffTeamUpLayerTest, ARelatedTeamPastTheSevenColoursTakesTheLast) {
    caps = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    // The last figure of team 2001 names its related team 1. Colours and bonus follow team 1's
    // level, although 2001 itself is at level 1.
    design({}, {{2001, {101}, 1}}, {{1, {102}}});
    struct Row {
        int level;
        std::string colour, next;
    };
    // Level 9 is the highest of the nine caps and has no next stage. Level 8 has one, but both are
    // past the seventh colour and stay red.
    const Row rows[] = {{9, "红色", ""}, {8, "红色", "红色"}, {2, "绿色", "蓝色"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        ownList = {{1, row.level, 0, {}}, {2001, 1, 0, {{101, 1}}}};
        GameApp::getInstance()->cleanBuffList();
        openPanel(2001);
        EXPECT_TRUE(shows(row.colour));
        // Only the presence of a next stage is checked here, not its colour.
        EXPECT_EQ(shows("下一阶"), !row.next.empty());
        // The bonus is 5 percent a level: 45, 40 and 10 for the three rows.
        EXPECT_TRUE(shows("+" + std::to_string(5 * row.level) + "%"));
        // The related team's bonus on the cell.
        EXPECT_TRUE(shows(" +" + std::to_string(5 * row.level) + "%"));
    }
}

TEST_F(BuffTeamUpLayerTest, AnotherClubsPanelIsReadOnly) {
    design({}, {}, {{1, {101}}});
    otherList = {{1, 1, 0, {{101, 3}}}};
    // With this card the own panel would offer training, so its absence here is due to the club
    // alone.
    cards = {{101, 1}};
    openPage([] { return BuffLayer::createWithId(99, 0, 0, false); });
    settle();
    tapTeam(1);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(find<engine::Node>(panel(), {BuffTeamUpLayer::kTagMenu, BuffTeamUpLayer::kTagAdvance}), nullptr);
    EXPECT_EQ(cell(101)->getChildByTag(BuffTeamUpLayer::kTagHint), nullptr);
    EXPECT_EQ(cell(101)->getLevel(), 3);
    // The tap must pass without any effect, not even a toast that explains why.
    tapCell(101);
    EXPECT_EQ(chooser(), nullptr);
    EXPECT_TRUE(dialogTexts().empty());
}

}  // namespace
}  // namespace trainingtest
