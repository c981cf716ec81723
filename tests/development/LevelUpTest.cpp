/*
 * Follows a level-up from the preview to the reply: what the chosen materials give and cost, which
 * local checks and warnings stop the press, the bytes of the request, the climbing animation and
 * the handling of refusals and of the guide. Most tests set cards, drop the app's cached list,
 * open the hub on card 0 and pick materials by place. A press on submit then either shows a text
 * or sends 20001, or 12001 when guided. After a success the animation has to end before the
 * results are read.
 */
#include "DevelopmentFixture.h"

#include <algorithm>

#include "net/CCQueue.h"
#include "public/toolkit/CCDialog.h"

namespace developmenttest {
namespace {

class LevelUpTest : public DevelopmentTest {
public:
    // The hub on the level-up tab with card 0 preset as the target.
    void openOnTarget() {
        // The card lives only inside the lambda, so sceneWithTab has to take what it needs before
        // returning. Its fields repeat cards[0], to match what the server lists under the same id.
        openHub([this] {
            MSG_CARDINFO_RESPONSE card;
            card.cardId = kFirstId;
            card.modelId = 101;
            card.color = uint8_t(cards[0].colour);
            card.iLevel = uint16_t(cards[0].level);
            card.exp = cards[0].exp;
            card.bUsed = uint8_t(cards[0].position);
            return PlayerFosterLayer::sceneWithTab(0, &card);
        });
        ASSERT_NE(upTab(), nullptr);
    }
    void pickMaterials(const std::vector<int>& indices) {
        pressMaterialSlot();
        chooseMaterials(indices);
    }
    bool showsText(const std::string& text) const {
        const std::vector<std::string> texts = dialogTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    void runAnimation() {
        // The request count keeps this from ending before anything was sent, when the tab is idle
        // as well. Both ids count because the guided level-up sends 12001 instead of 20001.
        until("the level-up", [this] { return idle() && upTab() && !upTab()->busy() && count(20001) + count(12001) > 0; });
        frames(2);
    }
};

TEST_F(LevelUpTest, PreviewAndWarnings) {
    const std::string none;
    struct Row {
        const char* name;
        std::vector<Card> materials;
        std::string gain, gold, levels, warning;
    };
    // A level 1 card costs 1000 gold and each further level 200: level 40 costs 1000 + 39 x 200 =
    // 8800, level 30 costs 6800. The target starts at experience 0, so 3000 takes it to level 4,
    // shown as +3, and 1400 only to level 2. The blue card is also above level 30, yet its row
    // expects the colour text.
    const Row rows[] = {
        {"three plain cards", {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}, "3000", "3000", "+3", none},
        {"blue and level 40: the colour warning", {{3, 40, 0}}, "1400", "8800", "+1", "将有蓝色以上的球星卡被吞噬,是否继续?"},
        {"level 40", {{1, 40, 0}}, "1000", "8800", "+1", "将有超过三十级的球星卡被吞噬,是否继续?"},
        {"exactly level 30 warns of nothing", {{1, 30, 0}}, "1000", "6800", "+1", none},
        {"grade A", {{1, 1, 0, 0, 110}}, "1000", "1000", "+1", "将有档次A以上的球星卡被吞噬,是否继续?"},
        {"an experience card", {{1, 1, 0, 0, 333}}, "6000", "1000", "+6", none},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        cards.assign(1, Card{});
        for (const Card& m : row.materials) cards.push_back(m);
        const size_t before = count(20001);
        // Without this the picker would offer the cards cached in the row before, and the places
        // in picks would not fit.
        GameApp::getInstance()->cleanCardList();
        openOnTarget();
        std::vector<int> picks;
        // Starts at 1, as card 0 is the target.
        for (size_t i = 1; i < cards.size(); ++i) picks.push_back(int(i));
        pickMaterials(picks);
        EXPECT_EQ(label(PlayerUpLayer::kTagGain), row.gain);
        EXPECT_EQ(label(PlayerUpLayer::kTagGold), row.gold);
        EXPECT_EQ(label(PlayerUpLayer::kTagLevelGain), row.levels);
        pressUp(DevelopmentTab::kTagSubmit);
        // Without a warning the press sends at once and the animation is run out before the next
        // row replaces the hub. With one, nothing may be sent while the question is open.
        if (row.warning.empty()) {
            EXPECT_EQ(count(20001) - before, 1u);
            runAnimation();
        } else {
            EXPECT_EQ(count(20001) - before, 0u);
            EXPECT_TRUE(showsText(row.warning));
        }
    }
}

TEST_F(LevelUpTest, TheEquippedTitleRaisesTheGainAndCutsTheGold) {
    // Title 7 adds 10 % experience (kind 3) and takes 20 % off the gold (kind 7);
    // title 8 gives neither.
    addTable("TitleModel.plist", {{"7", "<key>ID</key><integer>7</integer><key>rewards1</key><string>3|10</string>"
                                        "<key>rewards2</key><string>7|20</string>"},
                                  {"8", "<key>ID</key><integer>8</integer><key>rewards1</key><string>5|10</string>"}});
    struct Row {
        const char* name;
        uint32_t title;
        std::string gain, gold;
        bool arrows;
    };
    // The base gain is 1000 + 1 = 1001. With title 7 it is 1001 x 1.1 = 1101.1, cut to 1101, and
    // the gold is 1000 x 0.8 = 800.
    const Row rows[] = {
        {"no title", 0, "1001", "1000", false},
        {"a title of other kinds", 8, "1001", "1000", false},
        {"10 % more experience, 20 % less gold", 7, "1101", "800", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Experience 2 eats as int(1.6) = 1 more than a fresh card.
        cards = {Card{}, Card{1, 1, 2}};
        GameApp::getInstance()->cleanCardList();
        // Set before the hub opens, so the preview is worked out with this row's title; 0 is no
        // title.
        GameApp::getInstance()->roleInfo->iRoleValue13 = row.title;
        openOnTarget();
        pickMaterials({1});
        EXPECT_EQ(label(PlayerUpLayer::kTagGain), row.gain);
        EXPECT_EQ(label(PlayerUpLayer::kTagGold), row.gold);
        // Arrows and green figures go together and appear only when the title changes the figures;
        // title 8 leaves them plain although it is equipped.
        EXPECT_EQ(upTab()->getChildByTag(PlayerUpLayer::kTagGainArrow) != nullptr, row.arrows);
        EXPECT_EQ(upTab()->getChildByTag(PlayerUpLayer::kTagGoldArrow) != nullptr, row.arrows);
        const engine::Rgb green{0, 255, 0}, yellow{255, 255, 0};
        EXPECT_EQ(upTab()->getChildByTag(PlayerUpLayer::kTagGain)->getColor(), row.arrows ? green : yellow);
        EXPECT_EQ(upTab()->getChildByTag(PlayerUpLayer::kTagGold)->getColor(), row.arrows ? green : yellow);
    }
}

TEST_F(LevelUpTest, LocalChecksInOrder) {
    struct Row {
        const char* name;
        bool target;
        bool materials;
        int money;
        int level;
        std::string text;
    };
    // The first row lacks both target and material and is told of the target, so that check comes
    // first. In the gold rows the material costs 8800. The balance of -5 has to be compared as a
    // signed number: as an unsigned one it would be enough for anything.
    const Row rows[] = {
        {"no target", false, false, 100000, 1, "请选择需升级的卡牌。"},
        {"no material", true, false, 100000, 1, "请选择消耗的卡牌。"},
        {"too little gold", true, true, 999, 1, "金币不足"},
        {"a negative balance buys nothing", true, true, -5, 1, "金币不足"},
        {"the cap before the warning", true, true, 100000, 30, "已达到等级上限"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        cards.assign(1, Card{1, 1, 0});
        // Blue, so it would raise the colour warning if the press got that far; the check that
        // this text is absent shows that the local checks come before it.
        cards.push_back(Card{3, 40, 0});
        // Used as the target in the last row only, where level 30 is the cap.
        cards.push_back(Card{1, row.level, row.level * 1000});
        GameApp::getInstance()->cleanCardList();
        GameApp::getInstance()->roleInfo->iMoney = row.money;
        const size_t before = count(20001);
        if (row.target) {
            openOnTarget();
        } else {
            openHub();
        }
        if (row.materials) pickMaterials({1});
        if (row.level > 1) {
            // The materials stay when the target changes.
            pressUp(DevelopmentTab::kTagTargetSlot);
            chooseTarget(2);
        }
        pressUp(DevelopmentTab::kTagSubmit);
        EXPECT_TRUE(showsText(row.text)) << row.text << " " << testing::PrintToString(dialogTexts());
        EXPECT_FALSE(showsText("将有蓝色以上的球星卡被吞噬,是否继续?"));
        EXPECT_EQ(count(20001) - before, 0u);
    }
}

TEST_F(LevelUpTest, RequestFrameAndSuccess) {
    cards = {Card{1, 1, 0, 3}, Card{1, 1, 0}, Card{1, 1, 0}};
    // The line list holds its own copy of the target under the same id, so the test can see that a
    // success updates both copies.
    GameApp::getInstance()->lineList = std::make_unique<MSG_CARDINFO_LIST>();
    MSG_CARDINFO_RESPONSE inLine;
    inLine.cardId = kFirstId;
    inLine.modelId = 101;
    inLine.color = 1;
    inLine.iLevel = 1;
    GameApp::getInstance()->lineList->arrCard.push_back(inLine);
    GameApp::getInstance()->lineList->iNum = 1;
    openOnTarget();
    pickMaterials({2, 1});
    pressUp(DevelopmentTab::kTagSubmit);
    ASSERT_EQ(count(20001), 1u);
    const Bytes payload = moretest::payloadOf(sent(20001)[0]);
    // Big-endian: the target's id 900 (0x0384) in four bytes, the number of materials in two, then
    // their ids 902 and 901 in the order they were tapped, not in list order.
    const Bytes expected = {0, 0, 0x03, 0x84, 0, 2, 0, 0, 0x03, 0x86, 0, 0, 0x03, 0x85};
    EXPECT_EQ(payload, expected);
    runAnimation();
    GameApp* app = GameApp::getInstance();
    // The cached list is dropped on success, since it still holds the eaten cards; the next picker
    // has to ask again.
    EXPECT_EQ(app->allCardList, nullptr);
    EXPECT_EQ(app->getMoney(), 100000 - 2000);
    // Two cards of 1000 bring the experience to 2000, the total of level 2, and reaching a level's
    // total already makes the next level.
    EXPECT_EQ(upTab()->target()->iLevel, 3);
    EXPECT_DOUBLE_EQ(upTab()->target()->exp, 2000);
    EXPECT_EQ(app->lineList->arrCard[0].iLevel, 3);
    EXPECT_DOUBLE_EQ(app->lineList->arrCard[0].exp, 2000);
    EXPECT_EQ(label(PlayerUpLayer::kTagGain), "");
    EXPECT_EQ(label(PlayerUpLayer::kTagLevel), "3");
}

TEST_F(LevelUpTest, AnimationClimbsAtMostAHundredATick) {
    struct Row {
        const char* name;
        Card target;
        Card material;
        std::vector<int> seen;  // every experience the target shows on the way
        int level;
    };
    // A material's own experience counts at 0.8: 63 gives int(50.4) = 50, so the gain is 1050. In
    // the second row 28900 + 1000 would be 29900, but level 30 is the cap and starts at 29000, so
    // the climb ends there.
    const Row rows[] = {
        {"1050: ten of 100, then 50", {1, 1, 0}, {1, 1, 63}, {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1050}, 2},
        {"past the cap: stops at it", {1, 29, 28900}, {1, 1, 0}, {29000}, 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        cards = {row.target, row.material};
        GameApp::getInstance()->cleanCardList();
        openOnTarget();
        pickMaterials({1});
        // Not through pressUp, whose settling could run past the first ticks before they are
        // recorded.
        tapNode(find<engine::Node>(upTab(), {PlayerUpLayer::kTagMenu, DevelopmentTab::kTagSubmit}));
        std::vector<int> shown;
        until("the reply", [this] { return upTab()->busy(); });
        // The bound lets an animation that never ends fail at the busy() check below instead of
        // hanging the test.
        for (int i = 0; i < 200 && upTab()->busy(); ++i) {
            shown.push_back(int(upTab()->target()->exp));
            frames(1);
        }
        shown.push_back(int(upTab()->target()->exp));
        // Every value on the way is one of the row's steps (or the start).
        for (int e : shown) {
            // A frame need not match a tick, so values may repeat or be missed. Therefore each
            // value seen has to be one of the row's, but not every one has to be seen; only the
            // last is checked exactly.
            if (e == row.target.exp) continue;
            EXPECT_NE(std::find(row.seen.begin(), row.seen.end(), e), row.seen.end()) << e;
        }
        EXPECT_EQ(shown.back(), row.seen.back());
        EXPECT_EQ(upTab()->target()->iLevel, row.level);
        EXPECT_EQ(label(PlayerUpLayer::kTagGain), "");
        EXPECT_EQ(label(PlayerUpLayer::kTagGold), "");
        EXPECT_FALSE(upTab()->busy());
    }
}

TEST_F(LevelUpTest, RefusalCodes) {
    struct Row {
        unsigned code;
        std::string text;
        bool leaves;
    };
    // Code 13 leaves the tab in use and keeps no error code. The others keep theirs, and the OK of
    // their dialog leaves the screen.
    const Row rows[] = {
        {13, "生涯特训中球员不能使用。", false},
        {14, "数据验证错误14", true},
        {1, "升级失败,金币不足", true},
        {9, "材料中有百搭卡", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        cards = {Card{}, Card{}};
        GameApp* app = GameApp::getInstance();
        app->cleanCardList();
        // The row with code 1 ends with roleInfo gone, so the next row has to make a new one
        // before the hub opens.
        if (!app->roleInfo) {
            app->roleInfo = std::make_unique<MSG_ROLEINFO_RESPONSE>();
            app->roleInfo->iMoney = 100000;
            app->roleInfo->iLevel = 60;
        }
        // Made anew for each row, because a row that leaves with another code than 1 clears it and
        // the checks below tell the two cases apart.
        app->lineList = std::make_unique<MSG_CARDINFO_LIST>();
        result[20001] = row.code;
        const size_t before = count(20001);
        openOnTarget();
        pickMaterials({1});
        pressUp(DevelopmentTab::kTagSubmit);
        EXPECT_TRUE(showsText(row.text));
        EXPECT_EQ(upTab()->keptErrorCode(), row.leaves ? int(row.code) : 0);
        if (!row.leaves) {
            // Still usable: a second press sends again.
            frames(200);
            pressUp(DevelopmentTab::kTagSubmit);
            EXPECT_EQ(count(20001) - before, 2u);
            continue;
        }
        tapDialogOk();
        EXPECT_TRUE(onHub());
        // Code 1, too little gold, drops the role info and keeps the line list; the other leaving
        // codes do the reverse and drop both card lists.
        if (row.code == 1) {
            EXPECT_EQ(app->roleInfo, nullptr);
            EXPECT_NE(app->lineList, nullptr);
        } else {
            EXPECT_NE(app->roleInfo, nullptr);
            EXPECT_EQ(app->allCardList, nullptr);
            EXPECT_EQ(app->lineList, nullptr);
        }
    }
}

TEST_F(LevelUpTest, TheGuidedLevelUp) {
    GameApp* app = GameApp::getInstance();
    app->guideStep = 1;
    cards = {Card{}, Card{}};
    openHub();
    ASSERT_NE(upTab(), nullptr);
    EXPECT_EQ(upTab()->helpStep(), 0);
    EXPECT_NE(upTab()->getChildByTag(DevelopmentTab::kTagArrow), nullptr);
    // Only the target slot reacts first, and the close button not at all.
    pressUp(DevelopmentTab::kTagSubmit);
    EXPECT_TRUE(dialogTexts().empty());
    pressHub(PlayerFosterLayer::kTagClose);
    ASSERT_NE(hub(), nullptr);
    pressUp(DevelopmentTab::kTagTargetSlot);
    EXPECT_EQ(upTab()->helpStep(), 1);  // the list came from the server
    // Takes whichever card is offered first, so the material below has to be worked out as the
    // other of the two. Choosing the target doesn't move the help step; choosing the material
    // does.
    chooseTarget(-1);
    EXPECT_EQ(upTab()->helpStep(), 1);
    ASSERT_NE(upTab()->target(), nullptr);
    pressMaterialSlot();
    EXPECT_NE(picker(), nullptr) << testing::PrintToString(dialogTexts()) << dump();
    chooseMaterials({upTab()->target()->cardId == kFirstId ? 1 : 0});
    EXPECT_EQ(upTab()->helpStep(), 2);
    pressUp(DevelopmentTab::kTagSubmit);
    // The guided level-up goes out as 12001 and never as 20001.
    EXPECT_EQ(count(20001), 0u);
    ASSERT_EQ(count(12001), 1u);
    runAnimation();
    EXPECT_EQ(upTab()->helpStep(), 3);
    // The finished animation sets the hub's mark to 1, and that lets the close button through,
    // which was dead at mark 0. Closing then moves the guide on to step 2.
    EXPECT_EQ(hub()->guideMark(), 1);
    pressHub(PlayerFosterLayer::kTagClose);
    EXPECT_EQ(app->guideStep, 2);
    EXPECT_EQ(hub(), nullptr);
}

TEST_F(LevelUpTest, CachedListDoesNotAdvanceTheGuide) {
    GameApp* app = GameApp::getInstance();
    app->guideStep = 1;
    cards = {Card{}, Card{}};
    openHub();
    pressUp(DevelopmentTab::kTagTargetSlot);
    chooseTarget(0);
    // The second half depends on this list being cached: the new hub's picker then opens without a
    // reply from the server, and it is the reply that moves the help step from 0 to 1.
    ASSERT_NE(app->allCardList, nullptr);
    openHub();
    pressUp(DevelopmentTab::kTagTargetSlot);
    EXPECT_NE(picker(), nullptr);
    EXPECT_EQ(upTab()->helpStep(), 0);
}

}  // namespace
}  // namespace developmenttest
