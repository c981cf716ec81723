/*
 * Drives the dungeon screen with scripted taps and queued server replies, then checks what is
 * shown, what was sent and how the role record, settings and app state changed. The fixture
 * supplies a four-level table and a matching 45000 frame; a test overrides role fields, settings
 * or replies before openDungeon(), because the screen is built from them. After a press that may
 * send a request, untilAnswered() runs before the outcome is read. Tests that walk a row table
 * rebuild the fixture after each pass, so that rows share no state.
 */
#include "ModeFixture.h"
#include "menu/Menu.h"
#include "modes/DungeonGameScene.h"
#include "net/records/MatchRecords.h"
#include "net/records/StoreRecords.h"
#include "platform/SettingsStore.h"
#include "public/cards/PlayerCardItem.h"
#include "public/toolkit/AddEnergyLayer.h"
#include "public/toolkit/CCMessageDialog.h"
#include "widgets/ScrollView.h"

namespace {

using namespace modetest;

// Level L costs 10 L energy and allows L challenges a day.
std::string levelBody(int level, const std::string& goldbox) {
    // The level number is spliced in as text, so level 2 gets power 2000, exp 52 and siver 82;
    // only the cost is computed, as 20.
    const std::string n = std::to_string(level);
    return "<key>times</key><string>" + n + "</string><key>power</key><string>" + n + "000</string>"
           "<key>cost</key><string>" + std::to_string(10 * level) + "</string><key>exp</key><string>5" + n +
           "</string><key>siver</key><string>8" + n + "</string><key>goldbox</key><string>" + goldbox +
           "</string><key>trainer</key><string>301,302,</string><key>joker</key><string>10003,</string>";
}

// 45000: the challenges left and today's player cards of each level.
Bytes dungeonFrame(std::vector<std::pair<unsigned, std::vector<unsigned>>> levels) {
    // One byte for the number of levels, then for each level one byte of challenges left, one byte
    // of card count and the card ids as 16-bit values. {{2, {101}}} gives 1, 2, 1, 101. The counts
    // must stay below 256 to fit their bytes.
    FrameBuilder b(45000);
    b.u8(unsigned(levels.size()));
    for (const auto& [remain, cards] : levels) {
        b.u8(remain).u8(unsigned(cards.size()));
        for (unsigned c : cards) b.u16(c);
    }
    return b.frame();
}

// The helpers look their nodes up again on each call, so they follow a rebuilt screen. All the
// node helpers go through dungeon() without a null check and may be used only while the dungeon is
// on screen.
class DungeonTest : public ModeTest {
protected:
    void SetUp() override {
        ModeTest::SetUp();
        for (const char* p : {"lv_bg.png", "lan_bg.png", "zi_bg.png", "cheng_bg.png"}) addPicture(p, 400, 420);
        for (const char* p : {"lv_dongxi_bg.png", "lan_dongxi_bg.png", "zi_dongxi_bg.png", "cheng_dongxi_bg.png"}) {
            addPicture(p, 96, 96);
        }
        // Each icon has its own file name, so a test can tell from the textures in the dump which
        // gold box ids were drawn.
        addPicture("ET1.png", 60, 60);
        addPicture("ET2.png", 60, 60);
        addPicture("ET3.png", 60, 60);
        // Id 10002 stands in both level 1 and level 2, but without a closing comma in level 1;
        // AnIdWithoutItsCommaIsNotTaken depends on that difference.
        addTable("Dungeon.plist", {{"1", levelBody(1, "10001,10002")}, {"2", levelBody(2, "10002,")},
                                   {"3", levelBody(3, "")}, {"4", levelBody(4, "")}});
        // Three is the first count at which the hint stays away, so its dialog does not come up in
        // tests that are not about it.
        engine::SettingsStore::getInstance()->setIntegerForKey(DungeonGameScene::kRemindKey, 3);
        reply(45000, dungeonFrame({{1, {}}, {2, {}}, {3, {}}, {4, {}}}));
    }
    // Null as soon as another screen, such as the hub, has taken over.
    DungeonGameScene* dungeon() const { return dynamic_cast<DungeonGameScene*>(screen()); }
    // A failed ASSERT leaves only this helper, not the test that called it.
    void openDungeon() {
        open(DungeonGameScene::scene());
        ASSERT_NE(dungeon(), nullptr);
    }
    engine::Node* pageContent() const { return dungeon()->pScrollView->getContainer(); }
    // Returns the scrolled container, whose children are the slots, and not the list itself.
    // Levels count from 1 and are added to the base tag; a missing list gives null.
    engine::Node* dropRow(int level) const {
        auto* list = dynamic_cast<engine::ScrollView*>(pageContent()->getChildByTag(DungeonGameScene::kTagDropList + level));
        return list ? list->getContainer() : nullptr;
    }
    // The level is added twice, once to find the level's menu and once to find the arrow inside
    // it.
    engine::Node* arrow(int level, bool right) const {
        engine::Node* menu = pageContent()->getChildByTag(DungeonGameScene::kTagArrowMenu + level);
        return menu ? menu->getChildByTag((right ? DungeonGameScene::kTagRightArrow : DungeonGameScene::kTagLeftArrow) + level)
                    : nullptr;
    }
    // Two frames run after the tap so that its effects are in place when the caller looks; a tap
    // that fails prints the node tree.
    void press(int tag) { ASSERT_TRUE(play("tap 10000/1040/" + std::to_string(tag) + "\nframes 2\n")) << dump(); }
    size_t count(const std::string& text) const {
        const std::string d = dump();
        size_t n = 0;
        for (size_t at = d.find(text); at != std::string::npos; at = d.find(text, at + 1)) ++n;
        return n;
    }
    // Searches the direct children by type; null is how a test sees that no refill was offered.
    AddEnergyLayer* refill() const {
        for (engine::Node* child : dungeon()->getChildren()) {
            if (auto* layer = dynamic_cast<AddEnergyLayer*>(child)) return layer;
        }
        return nullptr;
    }
};

// The rows agree with the day taken modulo 4: 0 is gold, 5 leaves 1 for player cards, 6 leaves 2
// for trainers and 7 leaves 3 for jokers. The order text is the same ring of four, started at
// today's kind. Only the player card day lights the right arrow on opening.
TEST_F(DungeonTest, TodaysKindFollowsTheDay) {
    struct Row {
        int day;
        const char* title;
        const char* order;
        bool rightArrowLit;
    };
    const Row rows[] = {
        {0, "金币副本", "金币>球星>训练师>百搭", false},
        {5, "球星副本", "球星>训练师>百搭>金币", true},
        {6, "训练师副本", "训练师>百搭>金币>球星", false},
        {7, "百搭副本", "百搭>金币>球星>训练师", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.day);
        role()->iDungeonDay = uint16_t(row.day);
        openDungeon();
        EXPECT_TRUE(shows(row.title)) << dump();
        EXPECT_TRUE(shows(row.order));
        EXPECT_EQ(arrow(1, true)->getChildByTag(DungeonGameScene::kTagHighlight)->isVisible(), row.rightArrowLit);
        EXPECT_FALSE(arrow(1, false)->getChildByTag(DungeonGameScene::kTagHighlight)->isVisible());
        // The framework calls these once per test, so each row has to do it by hand. The role
        // record is rebuilt too, which is why role() is asked again in every pass.
        TearDown();
        SetUp();
    }
}

TEST_F(DungeonTest, AnIdWithoutItsCommaIsNotTaken) {
    role()->iDungeonDay = 4;  // gold boxes
    openDungeon();
    const engine::Node* row = dropRow(1);
    ASSERT_NE(row, nullptr);
    // Level 1 lists "10001,10002": the first slot gets its icon and the second stays empty,
    // because only an id followed by a comma counts.
    EXPECT_EQ(row->getChildByTag(DungeonGameScene::kTagSlot)->getChildrenCount(), 1u) << dump();
    EXPECT_EQ(row->getChildByTag(DungeonGameScene::kTagSlot + 1)->getChildrenCount(), 0u);
    EXPECT_EQ(count("texture=\"ET1.png\""), 1u);
    // Had level 1 taken its last id as well, this texture would be found twice.
    EXPECT_EQ(count("texture=\"ET2.png\""), 1u) << "level 2's one id";
    EXPECT_EQ(DungeonGameScene::listedIds("10001,10002"), std::vector<int>{10001});
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(DungeonGameScene::listedIds("7,8,"), (std::vector<int>{7, 8}));
    EXPECT_TRUE(DungeonGameScene::listedIds("").empty());
}

TEST_F(DungeonTest, TheServerCountsAndCardsFillTheLevels) {
    role()->iDungeonDay = 1;
    std::vector<unsigned> twelve;
    for (unsigned i = 0; i < 12; ++i) twelve.push_back(101 + i);
    // Six levels and twelve cards: the levels past four and the cards past ten are not drawn.
    reply(45000, dungeonFrame({{0, twelve}, {2, {}}, {1, {}}, {9, {}}, {5, {}}, {6, {}}}));
    openDungeon();
    for (int level = 1; level <= 4; ++level) {
        auto* remain = dynamic_cast<engine::TextLabel*>(pageContent()->getChildByTag(DungeonGameScene::kTagRemain + level));
        ASSERT_NE(remain, nullptr);
        // The expected values are the first four counts of the frame, indexed from zero while
        // levels start at 1.
        EXPECT_EQ(remain->getString(), std::to_string(std::vector<int>{0, 2, 1, 9}[size_t(level - 1)]));
    }
    // Counts the cards drawn in level 1 and the tap menus on them. Slot and card carry the same
    // index i, each added to its own base tag.
    auto cardsWithTap = [this] {
        size_t cards = 0, taps = 0;
        for (int i = 0; i < DungeonGameScene::kDropSlots; ++i) {
            engine::Node* card = dropRow(1)->getChildByTag(DungeonGameScene::kTagSlot + i)->getChildByTag(DungeonGameScene::kTagCard + i);
            if (!card) continue;
            ++cards;
            for (engine::Node* child : card->getChildren()) taps += dynamic_cast<engine::Menu*>(child) != nullptr;
        }
        return std::make_pair(cards, taps);
    };
    // Ten of the twelve cards are drawn, and only the five in the visible half carry a menu.
    EXPECT_EQ(cardsWithTap(), std::make_pair(size_t(10), size_t(5))) << dump();
    engine::Node* firstCard = dropRow(1)->getChildByTag(DungeonGameScene::kTagSlot)->getChildByTag(DungeonGameScene::kTagCard);
    ASSERT_NE(firstCard, nullptr);
    EXPECT_EQ(firstCard->getChildrenCount() > 0, true);

    // The right arrow shows the second half; only it can be tapped then.
    touch(arrow(1, true));
    // Gives the slide time to finish; the checks below describe the list at rest.
    ASSERT_TRUE(play("wait 1\n"));
    // dropMoved() takes a zero-based index, so 0 here is the level that arrow() and dropRow() call
    // 1.
    EXPECT_TRUE(dungeon()->dropMoved(0));
    EXPECT_FALSE(arrow(1, true)->getChildByTag(DungeonGameScene::kTagHighlight)->isVisible());
    EXPECT_TRUE(arrow(1, false)->getChildByTag(DungeonGameScene::kTagHighlight)->isVisible());
    // Index 5 is the first card of the second half, which gains its menu only after the slide.
    engine::Node* sixth = dropRow(1)->getChildByTag(DungeonGameScene::kTagSlot + 5)->getChildByTag(DungeonGameScene::kTagCard + 5);
    ASSERT_NE(sixth, nullptr);
    size_t sixthTaps = 0;
    for (engine::Node* child : sixth->getChildren()) sixthTaps += dynamic_cast<engine::Menu*>(child) != nullptr;
    EXPECT_EQ(sixthTaps, 1u);
    // dropRow() returns the container, so the scroll view is its parent; the row has moved 510 to
    // the left.
    EXPECT_FLOAT_EQ(dropRow(1)->getParent() ? static_cast<engine::ScrollView*>(dropRow(1)->getParent())->getContentOffset().x : 0, -510);
    // A second press of the same arrow does nothing more.
    touch(arrow(1, true));
    EXPECT_TRUE(dungeon()->dropMoved(0));
}

TEST_F(DungeonTest, AChallengeAsksForTheShownLevelWhenTheEnergyCoversIt) {
    struct Row {
        const char* name;
        int energy;
        unsigned remain;
        bool sent, refillOffered;
        const char* message;
    };
    // Level 1 costs 10, so 10 passes and 9 brings the refill offer. The last row has energy to
    // spare, so its message can come only from the spent challenges.
    const Row rows[] = {
        {"energy equal to the cost", 10, 1, true, false, nullptr},
        {"short of energy", 9, 1, false, true, nullptr},
        {"no challenges left", 50, 0, false, false, "今日次数已经用完"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        role()->iEnergy = row.energy;
        reply(45000, dungeonFrame({{row.remain, {}}, {1, {}}, {1, {}}, {1, {}}}));
        // A short refusal is enough to show that the request went out; a full report would lead on
        // to the intro.
        reply(45001, shortReply(45001, 3));
        openDungeon();
        press(DungeonGameScene::kTagChallenge);
        untilAnswered();
        EXPECT_EQ(sentOf(45001), row.sent ? 1u : 0u);
        if (row.sent) {
            // The level goes out counted from 1, while the page index counts from 0.
            EXPECT_EQ(lastOf(45001), request(45001, u8(1)));
        }
        EXPECT_EQ(refill() != nullptr, row.refillOffered);
        if (row.message) {
            EXPECT_EQ(messageText(), row.message);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(DungeonTest, ARefusedChallengeGoesHomeUnlessTheCardStoreIsFull) {
    struct Row {
        unsigned code;
        const char* text;
        bool home;
    };
    const Row rows[] = {
        {1, "副本重置中", true},           {2, "球队行动力不足", true}, {3, "卡库超过上限，请及时清理", false},
        {4, "今日挑战次数已用尽", true}, {5, "阵容验证错误", true},   {8, "数据验证错误8", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        reply(45001, shortReply(45001, row.code));
        // The remembered level is a page index: 2 opens the third page, and the request below
        // therefore carries 3.
        GameApp::getInstance()->lastDungeonLevel = 2;
        openDungeon();
        EXPECT_EQ(dungeon()->iCurPage, 2);
        press(DungeonGameScene::kTagChallenge);
        untilAnswered();
        EXPECT_EQ(lastOf(45001), request(45001, u8(3)));
        EXPECT_EQ(messageText(), row.text);
        pressOk();
        // Code 3 is the one row that stays in the dungeon and keeps the role record; the others
        // lose both.
        EXPECT_EQ(atHub(), row.home);
        EXPECT_EQ(role() == nullptr, row.home) << "the role record is fetched again";
        TearDown();
        SetUp();
    }
}

TEST_F(DungeonTest, TheReportGoesToTheIntroAsADungeonMatch) {
    reply(45001, report(45001));
    openDungeon();
    press(DungeonGameScene::kTagChallenge);
    untilAnswered();
    ASSERT_NE(intro(), nullptr) << dump();
    // 2 marks a dungeon match; the ladder's reports carry 1.
    EXPECT_EQ(intro()->report()->bPvp, 2);
}

TEST_F(DungeonTest, ALostReportSaysTheMatchWasPlayedAndGoesHome) {
    openDungeon();
    press(DungeonGameScene::kTagChallenge);  // no reply for 45001: the connection closes
    untilAnswered();
    // The request was already sent, so a lost answer is told as a finished match, and the role
    // record is dropped below instead of being kept as it was.
    EXPECT_EQ(messageText(), "获取比赛战报失败,比赛已完成.");
    pressOk();
    EXPECT_TRUE(atHub());
    EXPECT_EQ(role(), nullptr);
}

TEST_F(DungeonTest, TheHintShowsOnTheFirstThreeVisits) {
    for (int stored : {0, 2, 3, 7}) {
        SCOPED_TRACE(stored);
        // Replaces the 3 from SetUp() and must come before opening, when the count is read and
        // raised: 2 shows the hint and becomes 3, while 3 and 7 stay as they are.
        engine::SettingsStore::getInstance()->setIntegerForKey(DungeonGameScene::kRemindKey, stored);
        openDungeon();
        bool hint = false;
        for (engine::Node* child : dungeon()->getChildren()) hint = hint || dynamic_cast<CCMessageDialog*>(child);
        EXPECT_EQ(hint, stored < 3);
        EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey(DungeonGameScene::kRemindKey), stored < 3 ? stored + 1 : stored);
        TearDown();
        SetUp();
    }
}

TEST_F(DungeonTest, TheDiamondRefillIsCheckedHereAndCountedOnSuccess) {
    struct Row {
        const char* name;
        int diamonds, bought, energy;
        bool sent;
        const char* toast;
    };
    // After two purchases the next costs 100, so 100 diamonds are enough and 99 are not. The
    // full-bar row can afford it, so only the energy stops it. The toast of the first row is never
    // compared, since a sent refill answers with a message.
    const Row rows[] = {
        {"exactly the price", 100, 2, 10, true, "(none)"},
        {"a diamond short", 99, 2, 10, false, "钻石不足"},
        {"a full bar", 500, 1, 200, false, "您的体力已满"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        role()->iDiamond = row.diamonds;
        role()->iEnergyBuyCount = uint16_t(row.bought);
        role()->iEnergy = row.energy;
        reply(50004, FrameBuilder(50004).u8(0).text16("").frame());
        openDungeon();
        GameApp::getInstance()->propsList = std::make_unique<MSG_TOOLINFO_LIST>();
        press(GameUtil::kTagEnergyDrink);
        ASSERT_NE(refill(), nullptr) << dump();
        // The button sits two levels below the layer, so the walk goes through the background and
        // its menu.
        touch(refill()->getChildByTag(AddEnergyLayer::kTagBackground)
                  ->getChildByTag(AddEnergyLayer::kTagMenu)
                  ->getChildByTag(AddEnergyLayer::kTagDiamondRefill));
        untilAnswered();
        EXPECT_EQ(sentOf(50004), row.sent ? 1u : 0u);
        if (row.sent) {
            EXPECT_EQ(messageText(), "购买成功");
            // 100 less the price of 100; the purchase count goes from 2 to 3 and the energy jumps
            // to its maximum.
            EXPECT_EQ(role()->iDiamond, 0);
            EXPECT_EQ(role()->iEnergyBuyCount, row.bought + 1);
            EXPECT_EQ(role()->iEnergy, GameUtil::getMaxEnergy());
        } else {
            EXPECT_EQ(toastText(), row.toast);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(DungeonTest, ARefusedRefillGoesHome) {
    role()->iEnergyBuyCount = 1;
    // The local check lets this purchase through, and result 1 makes the server the one to refuse
    // it; unlike a local refusal, that ends at the hub.
    reply(50004, FrameBuilder(50004).u8(1).text16("").frame());
    openDungeon();
    GameApp::getInstance()->propsList = std::make_unique<MSG_TOOLINFO_LIST>();
    press(GameUtil::kTagEnergyDrink);
    touch(refill()->getChildByTag(AddEnergyLayer::kTagBackground)
              ->getChildByTag(AddEnergyLayer::kTagMenu)
              ->getChildByTag(AddEnergyLayer::kTagDiamondRefill));
    untilAnswered();
    EXPECT_EQ(messageText(), "验证失败:钻石不足");
    pressOk();
    EXPECT_TRUE(atHub());
}

TEST_F(DungeonTest, LeavingAsksTheHubForMailAgain) {
    openDungeon();
    // Any value other than 0 would do, so that the reset on leaving can be seen.
    GameApp::getInstance()->mailCheckTime = 1234;
    press(DungeonGameScene::kTagBack);
    frames(3);
    EXPECT_TRUE(atHub());
    EXPECT_EQ(GameApp::getInstance()->mailCheckTime, 0);
}

}  // namespace
