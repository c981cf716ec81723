/*
 * Tests the automatic matches of the map screen: the checks before the count dialog, the run
 * request 41002 with its results dialog, and the purchase of further matches with 11006. A test
 * fills the role record in GameApp, opens the map centred on one club, sets a reply, touches the
 * buttons and reads back frames, labels and the record. The game changes that same record, so
 * tests that loop over rows set its values anew. A reply has to be set before the touch that asks
 * for it.
 */
#include "MapFixture.h"
#include "game/results/CCLevelupLayer.h"
#include "modes/AddAutoMatchLayer.h"
#include "modes/AllPlayerDialog.h"
#include "modes/AllPlayerEndDialog.h"
#include "modes/TeamSprite.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/cards/SkillDetailLayer.h"
#include "public/toolkit/AddEnergyLayer.h"
#include "widgets/ScrollView.h"

namespace {

using namespace maptest;

// Returns the first direct child of type T, or null. Deeper nodes are not searched. A null parent
// gives null too, so a check that something is absent also works when its parent is gone.
template <typename T>
T* childOf(engine::Node* parent) {
    if (!parent) return nullptr;
    for (engine::Node* child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
}

class AutoMatchTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // Levels 29-32 span 100 experience each: level L holds 100 (L - 1) up to 100 L.
        std::vector<std::pair<std::string, std::string>> levels;
        // total_exp is the upper end of a level: 29 ends at 2900, 30 at 3000 and 31 at 3100.
        // Experience 2850 is therefore level 29 and 3050 level 31, which the run over two levels
        // relies on.
        for (int l = 29; l <= 32; ++l) {
            levels.emplace_back(std::to_string(l), "<key>exp</key><integer>100</integer><key>total_exp</key><integer>" +
                                                       std::to_string(100 * l) + "</integer>");
        }
        addTable("ClubExp.plist", levels);
    }
    // Club 4 costs no energy.
    std::string clubBody(int n) override {
        if (n != 4) return MapTest::clubBody(n);
        return "<key>team</key><string>Free</string><key>cost</key><integer>0</integer>";
    }
    // The map centred on club 3 of five open, club 3 beaten with `stars`.
    void openOnClub3(int stars) {
        // The list holds the stars of clubs 1 to 5 in order, so the third value is club 3.
        progress(5, {3, 3, stars, 1, 0});
        activity();
        // The map centres on the club challenged last. This must be set before the map opens, so
        // that the club's card is there to touch.
        GameApp::getInstance()->lastChallengeTeam = 3;
        openMap();
    }
    void pressAutoMatch() {
        TeamSprite* club = card(3);
        // A failed ASSERT leaves only this helper and the caller goes on, so callers check for
        // themselves that the dialog came up.
        ASSERT_NE(club, nullptr);
        touch(club->getChildByTag(TeamSprite::kTagMenu)->getChildByTag(TeamSprite::kTagAutoMatch));
    }
    // The buttons hang in a menu node below the panel, so it takes two tags to reach one.
    void pressIn(engine::Node* panel, int menuTag, int tag) { touch(panel->getChildByTag(menuTag)->getChildByTag(tag)); }
    // Opens the count dialog on club 3 (three stars), sets the count with
    // `countButton` (plus or max) and confirms: the run is asked for.
    void runAutoMatches(int countButton) {
        // The caller must have set the reply to 41002 already, because the last step waits for the
        // answer.
        openOnClub3(3);
        pressAutoMatch();
        AllPlayerDialog* dialog = childOf<AllPlayerDialog>(map());
        ASSERT_NE(dialog, nullptr);
        engine::Node* panel = dialog->getChildByTag(AllPlayerDialog::kTagPanel);
        pressIn(panel, AllPlayerDialog::kTagMenu, countButton);
        pressIn(panel, AllPlayerDialog::kTagMenu, AllPlayerDialog::kTagConfirm);
        untilAnswered();
    }
    std::string text(engine::Node* parent, int tag) const {
        // A missing label, or a node of another type, gives "(none)", so the comparison fails with
        // a readable text instead of a null access.
        auto* l = dynamic_cast<engine::TextLabel*>(parent->getChildByTag(tag));
        return l ? l->getString() : "(none)";
    }
};

TEST_F(AutoMatchTest, TheChecksBeforeTheCountDialogComeInOrder) {
    struct Row {
        const char* name;
        int guideStep, level, vip, left, stars, energy;
        const char* toast;
        bool buyPrompt, refill, dialog;
    };
    // Several rows fail more than one check, and the one that speaks up shows the order. Row two
    // lacks level, matches, stars and energy, yet only the level text appears. In the energy row
    // VIP 1 makes up for level 20, so the row gets as far as energy 5 against a cost of 6.
    const Row rows[] = {
        {"still in the guide", 6, 30, 0, 10, 3, 100, nullptr, false, false, false},
        {"below level 30 without VIP, before the count", 7, 29, 0, 0, 2, 0, "达到30级或成为VIP将开启自动比赛功能。", false, false, false},
        {"none left, before the stars", 7, 30, 0, 0, 2, 0, nullptr, true, false, false},
        {"two stars", 7, 30, 0, 10, 2, 0, "三星取胜后开启自动比赛功能！", false, false, false},
        {"too little energy", 7, 20, 1, 10, 3, 5, nullptr, false, true, false},
        {"the count dialog", 7, 30, 0, 10, 3, 100, nullptr, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // All rows share one fixture, so each sets every value the checks look at before the map
        // is opened again.
        GameApp::getInstance()->guideStep = row.guideStep;
        role()->iLevel = uint8_t(row.level);
        role()->iVip = row.vip;
        role()->iAutoCount = uint8_t(row.left);
        role()->iEnergy = row.energy;
        // The refill dialog's item list is cached: it sends nothing either.
        GameApp::getInstance()->propsList = std::make_unique<MSG_TOOLINFO_LIST>();
        openOnClub3(row.stars);
        pressAutoMatch();
        if (row.toast) {
            EXPECT_TRUE(shows(row.toast)) << dump();
        } else {
            EXPECT_EQ(toasts(), 0) << dump();
        }
        EXPECT_EQ(messageDialog(), nullptr);
        EXPECT_EQ(map()->getChildByTag(MainGameScene::kTagBuyPrompt) != nullptr, row.buyPrompt);
        EXPECT_EQ(childOf<AddEnergyLayer>(map()) != nullptr, row.refill);
        EXPECT_EQ(childOf<AllPlayerDialog>(map()) != nullptr, row.dialog) << dump();
        // Whatever the outcome, these checks are made without asking the server.
        EXPECT_TRUE(sent().empty());
    }
}

TEST_F(AutoMatchTest, TheCountIsBoundByEnergyAndMatchesLeftThenTheRunIsAsked) {
    // At 6 energy a match, 25 pays for 4, fewer than the 10 matches left, so energy sets the limit
    // here.
    role()->iEnergy = 25;
    role()->iAutoCount = 10;
    openOnClub3(3);
    pressAutoMatch();
    AllPlayerDialog* dialog = childOf<AllPlayerDialog>(map());
    ASSERT_NE(dialog, nullptr);
    engine::Node* panel = dialog->getChildByTag(AllPlayerDialog::kTagPanel);
    EXPECT_EQ(text(panel, AllPlayerDialog::kTagCost), "6");
    // From 1, five presses would reach 6; the count has to stop at 4.
    for (int i = 0; i < 5; ++i) pressIn(panel, AllPlayerDialog::kTagMenu, AllPlayerDialog::kTagPlus);
    EXPECT_EQ(text(panel, AllPlayerDialog::kTagCount), "4");
    pressIn(panel, AllPlayerDialog::kTagMenu, AllPlayerDialog::kTagMinus);
    EXPECT_EQ(text(panel, AllPlayerDialog::kTagCount), "3");
    pressIn(panel, AllPlayerDialog::kTagMenu, AllPlayerDialog::kTagMax);
    EXPECT_EQ(text(panel, AllPlayerDialog::kTagCount), "4");
    EXPECT_EQ(text(panel, AllPlayerDialog::kTagCost), "24");
    // Refusal code 5 is set only now, after the map is open, and still before the confirm that
    // sends the request.
    reply(41002, shortReply(41002, 5));
    pressIn(panel, AllPlayerDialog::kTagMenu, AllPlayerDialog::kTagConfirm);
    untilAnswered();
    ASSERT_EQ(sent().size(), 1u);
    // Club 3 goes as the id 1000003, followed by the count in a single byte.
    EXPECT_EQ(sent()[0], request(41002, cat({u32(1000003), u8(4)})));
    EXPECT_EQ(childOf<AllPlayerDialog>(map()), nullptr);
    EXPECT_TRUE(shows("您的自动比赛次数不足，提高VIP等级可获得更多机会。")) << dump();
    // A refusal must clear the pending mark just as a result would.
    EXPECT_FALSE(map()->shown().autoPending);
}

TEST_F(AutoMatchTest, ARunOverTwoLevelsWritesTheTotalsAndTheCappedEnergy) {
    MSG_ROLEINFO_RESPONSE* r = role();
    r->iLevel = 29;
    r->iVip = 1;
    r->iRoleValue1 = 2850;
    r->iMoney = 500;
    r->iEnergy = 100;
    r->iAutoCount = 10;
    GameApp* app = GameApp::getInstance();
    // Three empty but present lists: that they are null at the end shows that the drops threw them
    // away.
    app->propsList = std::make_unique<MSG_TOOLINFO_LIST>();
    app->skillList = std::make_unique<MSG_TOOLINFO_LIST>();
    app->allCardList = std::make_unique<MSG_CARDINFO_LIST>();
    // Match 1 drops an item and a skill card, match 2 a card; the totals are the last match's.
    reply(41002, FrameBuilder(41002)
                     .u8(2)
                     .u32(2950).u32(650).u32(10001).u32(0).u32(10900)
                     .u32(3050).u32(800).u32(0).u32(1234).u32(0)
                     .text16("[]")
                     .frame());
    // Plus takes the count from 1 to 2, which is the number of matches in the reply.
    runAutoMatches(AllPlayerDialog::kTagPlus);
    auto* results = childOf<AllPlayerEndDialog>(map());
    ASSERT_NE(results, nullptr) << dump();
    EXPECT_EQ(results->getZOrder(), 2);
    // 100 - 2 x 6 = 88; the levels give 30 + 31 = 61, cut at the maximum of 125.
    EXPECT_EQ(r->iEnergy, 125);
    // The level follows from the new experience: 3050 lies between 3000 and 3100, the span of
    // level 31.
    EXPECT_EQ(r->iLevel, 31);
    // Experience and money are totals, not gains: the numbers of match 2 replace the old 2850 and
    // 500, and nothing is added up.
    EXPECT_EQ(r->iRoleValue1, 3050u);
    EXPECT_EQ(r->iMoney, 800);
    EXPECT_EQ(r->iAutoCount, 8);
    // 8 are left of 20, the cap at VIP 1.
    EXPECT_EQ(label(MainGameScene::kTagAutoCount), "8/20");
    EXPECT_EQ(label(GameUtil::kTagEnergyText), "125/125");
    EXPECT_NE(childOf<CCLevelupLayer>(results), nullptr);
    // What dropped was dropped from the caches.
    EXPECT_EQ(app->propsList, nullptr);
    EXPECT_EQ(app->skillList, nullptr);
    EXPECT_EQ(app->allCardList, nullptr);
    auto* list = dynamic_cast<engine::ScrollView*>(results->getChildByTag(1000)->getChildByTag(1006));
    ASSERT_NE(list, nullptr);
    // Two matches of 180 each and 280 for the rest of the list make 640.
    EXPECT_EQ(list->getContentSize().height, 2 * 180 + 280);
    engine::Node* content = list->getContainer();
    EXPECT_EQ(content->getChildByTag(10000)->getChildrenCount(), 1u);  // the item
    EXPECT_EQ(content->getChildByTag(10002)->getChildrenCount(), 0u);  // nothing left for box 2
    // The bar steps from 29 to 30 to 31.
    ASSERT_TRUE(play("wait 2\n"));
    // The steps are counted while the bar moves, so they can be read only after the wait. The role
    // record above already had its final values.
    EXPECT_EQ(results->iLevelUps, 2);
    auto* level = dynamic_cast<engine::TextLabel*>(content->getChildByTag(AllPlayerEndDialog::kTagLevel));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getString(), "Lv.31");
}

TEST_F(AutoMatchTest, MoreMatchesPlayedThanCountedLeaveZeroNotAWrap) {
    // 12 energy pays for exactly two matches and two are left, so max asks for 2.
    role()->iEnergy = 12;
    role()->iAutoCount = 2;
    // Three results for two asked: energy and matches left stop at 0.
    reply(41002, FrameBuilder(41002)
                     .u8(3)
                     .u32(0).u32(0).u32(0).u32(0).u32(0)
                     .u32(0).u32(0).u32(0).u32(0).u32(0)
                     .u32(0).u32(0).u32(0).u32(0).u32(0)
                     .text16("")
                     .frame());
    runAutoMatches(AllPlayerDialog::kTagMax);
    EXPECT_EQ(sent().back(), request(41002, cat({u32(1000003), u8(2)})));
    // Plain subtraction would give 12 - 18 = -6 energy and 2 - 3 = -1 matches, and -1 in an 8-bit
    // count reads as 255.
    EXPECT_EQ(role()->iEnergy, 0);
    EXPECT_EQ(role()->iAutoCount, 0);
}

TEST_F(AutoMatchTest, AClubThatCostsNoEnergyIsBoundByTheMatchesLeft) {
    role()->iAutoCount = 7;
    // Club 4 gets three stars here, since fewer would end in the toast before the count dialog.
    progress(5, {3, 3, 3, 3, 0});
    activity();
    GameApp::getInstance()->lastChallengeTeam = 4;
    openMap();
    TeamSprite* free = card(4);
    ASSERT_NE(free, nullptr);
    touch(free->getChildByTag(TeamSprite::kTagMenu)->getChildByTag(TeamSprite::kTagAutoMatch));
    AllPlayerDialog* dialog = childOf<AllPlayerDialog>(map());
    ASSERT_NE(dialog, nullptr);
    engine::Node* panel = dialog->getChildByTag(AllPlayerDialog::kTagPanel);
    pressIn(panel, AllPlayerDialog::kTagMenu, AllPlayerDialog::kTagMax);
    // With a cost of 0 energy sets no limit, so max stops at the 7 matches left, and 7 x 0 keeps
    // the cost at 0.
    EXPECT_EQ(text(panel, AllPlayerDialog::kTagCount), "7");
    EXPECT_EQ(text(panel, AllPlayerDialog::kTagCost), "0");
}

TEST_F(AutoMatchTest, TheLevelUpEnergyIsNeverNegative) {
    struct Row {
        int from, to, energy, maximum, gain;
    };
    // Each level reached gives its own number as energy, 30 + 31 = 61, cut to the room below the
    // maximum: 125 - 100 leaves 25. At 130 of 125 the room is -5, and the gain must be 0 rather
    // than a loss. Without a new level there is no gain.
    const Row rows[] = {
        {29, 31, 0, 200, 61},
        {29, 31, 100, 125, 25},
        {29, 31, 130, 125, 0},  // energy above the maximum is not lowered
        {30, 30, 10, 125, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(AllPlayerEndDialog::levelUpEnergy(row.from, row.to, row.energy, row.maximum), row.gain)
            << row.from << "->" << row.to << " at " << row.energy;
    }
}

TEST_F(AutoMatchTest, RefusedRunsShowTheirTextAndOkDropsWhatItNames) {
    struct Row {
        unsigned code;
        const char* text;
        bool dialog;
        bool progressDropped;
        bool roleDropped;
    };
    // Code 3 is a mere toast and the map stays. The others open a dialog whose OK drops one cached
    // record, the progress for 1 and the role for 6 and 7, and leads to the hub. The text for 7
    // ends in the code itself.
    const Row rows[] = {
        {3, "卡库超过上限，请及时清理", false, false, false},
        {1, "验证失败:该球队尚未解锁", true, true, false},
        {6, "三星取胜后开启自动比赛功能！", true, false, true},
        {7, "数据验证错误7", true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        // The OK of an earlier row may have dropped the role record, which the map and the checks
        // below need. The new one has a level, energy and matches that pass the checks before the
        // dialog.
        if (!role()) {
            auto fresh = std::make_unique<MSG_ROLEINFO_RESPONSE>();
            fresh->iLevel = 30;
            fresh->iEnergy = 100;
            fresh->iAutoCount = 10;
            GameApp::getInstance()->roleInfo = std::move(fresh);
        }
        reply(41002, shortReply(41002, row.code));
        openOnClub3(3);
        pressAutoMatch();
        AllPlayerDialog* dialog = childOf<AllPlayerDialog>(map());
        ASSERT_NE(dialog, nullptr);
        pressIn(dialog->getChildByTag(AllPlayerDialog::kTagPanel), AllPlayerDialog::kTagMenu, AllPlayerDialog::kTagConfirm);
        untilAnswered();
        EXPECT_TRUE(shows(row.text)) << dump();
        // A refused run uses up no match. This has to be read before OK is pressed, because OK may
        // drop the record.
        EXPECT_EQ(role()->iAutoCount, 10);
        EXPECT_EQ(toasts(), row.dialog ? 0 : 1);
        EXPECT_EQ(messageDialog() != nullptr, row.dialog);
        if (!row.dialog) continue;
        pressOk();
        // Both records are compared in both directions: the one the code names must go, and the
        // other must stay.
        EXPECT_EQ(GameApp::getInstance()->teamInfo == nullptr, row.progressDropped);
        EXPECT_EQ(GameApp::getInstance()->roleInfo == nullptr, row.roleDropped);
        frames(5);
        EXPECT_TRUE(atHub());
    }
}

TEST_F(AutoMatchTest, BuyingMatchesIsCheckedThenBoundedByCapDiamondsAndTodaysPurchases) {
    struct Row {
        const char* name;
        int level, vip, left, diamonds, bought;
        const char* toast;
        // -1 stands for a layer that must not open at all, while 0 is a layer that opens with
        // nothing to buy.
        int most;  // the buyable maximum when the layer opens
    };
    // The maximum is the smallest of the room below the cap, the purchases left today and the
    // diamonds at 10 each. 105 bought leaves 5 of 110, and 35 diamonds pay for 3. With 5 diamonds
    // the layer still opens, at 0.
    const Row rows[] = {
        {"no cap yet", 20, 0, 0, 1000, 0, "达到30级或成为VIP将开启自动比赛功能。", -1},
        {"already full", 30, 0, 10, 1000, 0, "自动比赛次数已满，无需购买！", -1},
        {"today's purchases used", 30, 1, 0, 1000, 110, "今日购买次数已超上限！", -1},
        {"five purchases left today", 30, 1, 0, 50, 105, nullptr, 5},
        {"bound by the diamonds", 30, 1, 0, 35, 0, nullptr, 3},
        {"nothing affordable", 30, 1, 0, 5, 0, nullptr, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A whole new record for each row, so nothing an earlier row set can leak into the next.
        auto fresh = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        fresh->iLevel = uint8_t(row.level);
        fresh->iVip = row.vip;
        fresh->iAutoCount = uint8_t(row.left);
        fresh->iDiamond = row.diamonds;
        fresh->iAutoBuyCount = uint16_t(row.bought);
        GameApp::getInstance()->roleInfo = std::move(fresh);
        openOnClub3(3);
        press(MainGameScene::kTagAutoPlus);
        if (row.toast) { EXPECT_TRUE(shows(row.toast)) << dump(); }
        auto* layer = dynamic_cast<AddAutoMatchLayer*>(map()->getChildByTag(MainGameScene::kTagBuyAutoLayer));
        ASSERT_EQ(layer != nullptr, row.most >= 0);
        if (!layer) continue;
        EXPECT_EQ(layer->iMaxBuy, row.most);
        // The number starts at 1, or at 0 when not even one can be bought.
        EXPECT_EQ(layer->iBuyNum, std::min(1, row.most));
        // Buying with a number of 0 must end in the toast, without a request.
        if (row.most < 1) {
            pressIn(layer->getChildByTag(AddAutoMatchLayer::kTagPanel), AddAutoMatchLayer::kTagMenu, AddAutoMatchLayer::kTagBuy);
            EXPECT_TRUE(shows("请输入正确的购买次数！")) << dump();
            EXPECT_TRUE(sent().empty());
        }
    }
}

TEST_F(AutoMatchTest, HoldingPlusStepsByOneFourTimesThenByTenAndThePurchaseIsCounted) {
    MSG_ROLEINFO_RESPONSE* r = role();
    r->iVip = 6;  // cap 70
    r->iAutoCount = 10;
    r->iDiamond = 1000;
    openOnClub3(3);
    press(MainGameScene::kTagAutoCountButton);
    auto* layer = dynamic_cast<AddAutoMatchLayer*>(map()->getChildByTag(MainGameScene::kTagBuyAutoLayer));
    ASSERT_NE(layer, nullptr);
    // The cap of 70 less the 10 left gives 60. The 1000 diamonds would pay for 100, so they do not
    // bind.
    ASSERT_EQ(layer->iMaxBuy, 60);
    engine::Node* panel = layer->getChildByTag(AddAutoMatchLayer::kTagPanel);
    EXPECT_EQ(text(panel, AddAutoMatchLayer::kTagPrice), "x 10");
    engine::Node* plus = panel->getChildByTag(AddAutoMatchLayer::kTagPlus);
    ASSERT_TRUE(play("wait 0.3\n"));  // the pop-in
    // The point is counted from the node's corner, so half its size is the centre. It is taken
    // after the pop-in, because the button's place on the screen is settled only then.
    const engine::Vec2 at = plus->convertToWorldSpace(engine::Vec2(plus->getContentSize().width / 2, plus->getContentSize().height / 2));
    const std::string where = std::to_string(int(at.x)) + " " + std::to_string(int(at.y));
    // Steps at 0, 0.3, 0.6, 0.9 (by one), 1.2, 1.5 (by ten).
    ASSERT_TRUE(play("down " + where + "\nwait 1.55\n"));
    // From 1, four single steps give 5 and two steps of ten give 25. The wait of 1.55 s ends
    // between the step at 1.5 and the next at 1.8.
    EXPECT_EQ(layer->iBuyNum, 25);
    ASSERT_TRUE(play("wait 2\n"));
    // Three more steps reach 55; the next would be 65 and is cut to the maximum of 60.
    EXPECT_EQ(layer->iBuyNum, 60);
    ASSERT_TRUE(play("up " + where + "\nwait 0.5\n"));
    // The price is 60 x 10 = 600 and the count after the purchase 10 + 60 = 70, which is the cap
    // and shown in red.
    EXPECT_EQ(text(panel, AddAutoMatchLayer::kTagPrice), "x600");
    EXPECT_EQ(text(panel, AddAutoMatchLayer::kTagAfter), "70");
    EXPECT_EQ(dynamic_cast<engine::TextLabel*>(panel->getChildByTag(AddAutoMatchLayer::kTagAfter))->getColor(), engine::Rgb(255, 0, 0));
    pressIn(panel, AddAutoMatchLayer::kTagMenu, AddAutoMatchLayer::kTagMinus + 2);  // MAX keeps 60
    struct Reply {
        unsigned result;
        const char* toast;
    };
    // Success comes last because it closes the layer. The two refusals leave it open, so the same
    // button can be pressed again.
    for (const Reply& answer : {Reply{2, "您的钻石不足！"}, Reply{1, "购买次数超出上限！"}, Reply{0, "购买成功！"}}) {
        SCOPED_TRACE(answer.result);
        reply(11006, FrameBuilder(11006).u8(answer.result).u32(400).u32(70).text16("").frame());
        // The list of sent frames keeps growing over the rows, so each answer is measured against
        // the length before its press.
        const size_t before = sent().size();
        pressIn(panel, AddAutoMatchLayer::kTagMenu, AddAutoMatchLayer::kTagBuy);
        untilAnswered();
        ASSERT_EQ(sent().size(), before + 1);
        EXPECT_EQ(sent().back(), request(11006, u8(60)));
        EXPECT_TRUE(shows(answer.toast)) << dump();
        EXPECT_EQ(map()->getChildByTag(MainGameScene::kTagBuyAutoLayer) != nullptr, answer.result != 0);
    }
    EXPECT_EQ(r->iAutoCount, 70);
    EXPECT_EQ(r->iDiamond, 400);
    // Diamonds and matches left are the 400 and 70 of the reply, but no field of it holds 60: the
    // client adds what it bought to today's count itself.
    EXPECT_EQ(r->iAutoBuyCount, 60);
    EXPECT_EQ(label(MainGameScene::kTagAutoCount), "70/70");
}

// Every button of the results dialog: a dropped card opens its detail, a
// fragment its item detail, and close takes the dialog away.
TEST_F(AutoMatchTest, TheResultsDialogsButtons) {
    // Describes the item 20050, which match 2 drops, as a fragment. Its effects value 150 is the
    // number of the card match 1 drops.
    addTable("Tool.plist", {{"20050", "<key>id</key><integer>20050</integer><key>type</key><integer>8</integer>"
                                      "<key>effects</key><integer>150</integer><key>name</key><string>碎片</string>"}});
    for (const char* p : {"left_info_bg.png", "right_info_bg.png"}) addPicture(p, 200, 459);
    for (int c = 1; c <= 7; ++c) addPicture("cardbg_bg_new_" + std::to_string(c) + ".png", 300, 459);
    addPicture("player_chip.png", 40, 40);
    struct Row {
        const char* name;
        int button;  // in the list's menu, or the close button
        bool cardDetail, itemDetail, closed;
    };
    const Row rows[] = {
        {"a dropped card", AllPlayerEndDialog::kTagCard, true, false, false},
        {"a fragment", AllPlayerEndDialog::kTagFragment, false, true, false},
        {"close", AllPlayerEndDialog::kTagClose, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (!role()) GameApp::getInstance()->roleInfo = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        // The run of the row before used up energy and matches, so both are set again. Level 30
        // fits the experience of 2960 in the reply, so no level is gained.
        role()->iLevel = 30;
        role()->iEnergy = 100;
        role()->iAutoCount = 10;
        // Match 1 drops the card of model 150, match 2 the fragment 20050.
        reply(41002, FrameBuilder(41002)
                         .u8(2)
                         .u32(2950).u32(650).u32(0).u32(150).u32(0)
                         .u32(2960).u32(700).u32(0).u32(20050).u32(0)
                         .text16("[]")
                         .frame());
        runAutoMatches(AllPlayerDialog::kTagPlus);
        auto* results = childOf<AllPlayerEndDialog>(map());
        ASSERT_NE(results, nullptr) << dump();
        ASSERT_TRUE(play("wait 3\n"));  // the bar has run its course
        engine::Node* background = results->getChildByTag(AllPlayerEndDialog::kTagBackground);
        engine::Node* button = nullptr;
        // Close hangs in a menu of the background, while card and fragment lie in the scrolled
        // content and are reached through the list's container.
        if (row.button == AllPlayerEndDialog::kTagClose) {
            button = background->getChildByTag(AllPlayerEndDialog::kTagCloseMenu)->getChildByTag(row.button);
        } else {
            auto* list = dynamic_cast<engine::ScrollView*>(background->getChildByTag(AllPlayerEndDialog::kTagList));
            ASSERT_NE(list, nullptr);
            button = list->getContainer()->getChildByTag(AllPlayerEndDialog::kTagListMenu)->getChildByTag(row.button);
        }
        touch(button);
        EXPECT_EQ(childOf<AllPlayerEndDialog>(map()) == nullptr, row.closed) << dump();
        // Once the dialog has closed, results points to a node that was taken away, so nothing
        // below may touch it.
        if (row.closed) continue;
        EXPECT_EQ(childOf<PlayerCardDetailListLayerNew>(results) != nullptr, row.cardDetail) << dump();
        EXPECT_EQ(childOf<SkillDetailLayer>(results) != nullptr, row.itemDetail) << dump();
        if (auto* shown = childOf<PlayerCardDetailListLayerNew>(results)) { EXPECT_EQ(shown->getZOrder(), 5); }
        if (auto* shown = childOf<SkillDetailLayer>(results)) { EXPECT_EQ(shown->getZOrder(), 5); }
        // Takes the dialog away together with the detail layer in it, so the next row starts
        // without either.
        results->removeFromParent(true);
    }
}

}  // namespace
