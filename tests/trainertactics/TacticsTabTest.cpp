/*
 * Checks the tactics tab from its tiles to what a reply does: which tiles a colour gives, what a
 * raise costs and when it is barred, the bytes sent by confirm and delete, and the app's list,
 * header, gold and diamonds afterwards. Raises stay pending on the tab until confirm sends all the
 * levels in one request; a success writes them into the app's trainer list, a refusal leads back
 * to the hub. Tactics are numbered in three ways that can differ: by tile, by place among the
 * tactics held, and by server position.
 */
#include "TacticsFixture.h"

namespace tacticstest {
namespace {

using trainertest::kRun;
using trainertest::kTeam;
using trainertest::kWall;
using trainertest::kZone;
using trainertest::kPress;

// The id goes most significant byte first, then one byte for each level: 700 gives 0, 0, 2, 188.
Bytes raisePayload(unsigned trainer, std::vector<unsigned> levels) {
    Bytes b = {uint8_t(trainer >> 24), uint8_t(trainer >> 16), uint8_t(trainer >> 8), uint8_t(trainer)};
    for (unsigned v : levels) b.push_back(uint8_t(v));
    return b;
}

TEST_F(TacticsTest, TilesFollowTheColourAndTheInnateCount) {
    struct Row {
        const char* name;
        Card card;
        int tiles;
        std::vector<int> learnable;  // 0-based tiles saying "可学习"
    };
    const Row rows[] = {
        {"colour 7, three innate", {501, 7, 20}, 6, {3, 4, 5}},
        {"colour 7, two innate", {502, 7, 20}, 6, {3, 4, 5}},
        {"colour 6, two innate", {502, 6, 20}, 4, {2, 3}},
        {"colour 6, three innate", {501, 6, 20}, 5, {3, 4}},
        {"colour 5, two innate", {502, 5, 20}, 3, {2}},
        {"colour 5, three innate", {501, 5, 20}, 4, {3}},
        {"colour 4", {501, 4, 20}, 3, {}},
        {"colour 5, one innate", {503, 5, 20}, 0, {}},
    };
    // From colour 4 to 6, two or three innate tactics give that many tiles plus one for each
    // colour above 4: colour 6 with three gives 3 + 2 = 5, with tiles 3 and 4 learnable. Colour 7
    // shows six for either count, learnable from tile 3 in both. The row with a single innate
    // tactic shows no tile at all.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        cards = {row.card};
        openOn(0);
        ASSERT_NE(tab(), nullptr);
        int shown = 0;
        for (int i = 0; i < TrainerSkillLayer::kMaxTiles; ++i) shown += tile(i) ? 1 : 0;
        EXPECT_EQ(shown, row.tiles);
        std::vector<int> learnable;
        for (int i = 0; i < TrainerSkillLayer::kMaxTiles; ++i)
            if (tile(i) && has(tile(i), "可学习")) learnable.push_back(i);
        EXPECT_EQ(learnable, row.learnable);
    }
}

TEST_F(TacticsTest, LearnedSlotsKeepTheirTilesAndDeleteButtonsSparePrecedence) {
    // Quality 4 protects three tactics, quality 2 two; slot 2 empty keeps
    // slot 3 on its own tile.
    cards = {{506, 7, 20, {1, 1, 1}, {{kZone, 4}, {0, 0}, {kPress, 6}}}, {502, 7, 20, {1, 1, 1}, {{kZone, 4}}}};
    openOn(0);
    EXPECT_TRUE(has(tile(3), "Zone"));
    EXPECT_TRUE(has(tile(4), "可学习"));
    EXPECT_TRUE(has(tile(5), "Press"));
    auto deletes = [this] {
        std::vector<int> tags;
        for (int t = 0; t < TrainerSkillLayer::kMaxTiles; ++t) {
            engine::Node* menu = tile(t) ? tile(t)->getChildByTag(TrainerSkillLayer::kTagTileMenu) : nullptr;
            if (!menu) continue;
            // Raise buttons carry a tile number as their tag, so this lower bound leaves the
            // delete buttons.
            for (engine::Node* b : menu->getChildren())
                if (b->getTag() >= TrainerSkillLayer::kTagDelete) tags.push_back(b->getTag());
        }
        return tags;
    };
    // The tag follows the place among the tactics held, not the tile: after Run 0, Wall 1 and Team
    // 2 come Zone 3 and Press 4, so Press on tile 5 has 1014. Model 502 has two of its own, which
    // puts Zone at 2 and gives 1012 below.
    EXPECT_EQ(deletes(), (std::vector<int>{1013, 1014}));
    pressTab(TrainerSkillLayer::kTagFrameButton);
    pick(tab(), TrainerSkillLayer::kTagOverlay, 1);
    EXPECT_EQ(deletes(), (std::vector<int>{1012}));
    EXPECT_TRUE(has(tile(2), "Zone"));
}

TEST_F(TacticsTest, RaisesAddTheCostOfEveryLevelPassed) {
    struct Row {
        const char* name;
        int title;  // the reward of title kind 13, 0 none
        std::string total;
    };
    // Quality-1 tactics: 10 x L x L + 900 at levels 5, 6, 7.
    const Row rows[] = {{"no title", 0, "3800"}, {"a title of 13 rounds each raise down", 13, "3305"}};
    // With 13 percent off, 1150, 1260 and 1390 become 1000, 1096 and 1209, together 3305. Taking
    // it off the sum would give 3306, so the expected total tells the two ways apart.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        addTable("TitleModel.plist", {{"9", "<key>ID</key><integer>9</integer><key>rewards1</key><string>13|" +
                                                std::to_string(row.title) + "</string>"}});
        GameApp::getInstance()->roleInfo->iRoleValue13 = row.title ? 9 : 0;
        cards = {{501, 4, 20, {5, 1, 1}}};
        openOn(0);
        for (int n = 0; n < 3; ++n) raise(0);
        EXPECT_EQ(costShown(), row.total);
        EXPECT_EQ(tab()->pendingLevel(0), 8);
        EXPECT_EQ(tab()->getChildByTag(TrainerSkillLayer::kTagCostArrow) != nullptr, row.title > 0);
        GameApp::getInstance()->roleInfo->iRoleValue13 = 0;
    }
}

TEST_F(TacticsTest, TheGoldAndTheTrainersLevelLimitRaises) {
    struct Row {
        const char* name;
        int gold;
        int trainerLevel;
        int innate;
        bool enabled;
    };
    // Level 5 costs 1150.
    const Row rows[] = {
        {"enough gold, below the level", 1150, 20, 5, true},
        {"a coin short", 1149, 20, 5, false},
        {"at the trainer's level", 100000, 5, 5, false},
    };
    // Exactly the price is enough and 1149 is not. In the last row gold is ample and the tactic's
    // level equals the trainer's, so the level alone bars the raise.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        gold = row.gold;
        cards = {{501, 4, row.trainerLevel, {row.innate, 1, 1}}};
        openOn(0);
        ASSERT_NE(plus(0), nullptr);
        EXPECT_EQ(plus(0)->isEnabled(), row.enabled);
    }
}

TEST_F(TacticsTest, ConfirmSendsThePendingLevelsByServerPosition) {
    // Model 502 has the keys 1 and 2 only: position 3 says 1; slot 2 is
    // empty and says 0.
    cards = {{502, 7, 20, {3, 4, 0}, {{kZone, 2}, {0, 0}, {kPress, 5}}}};
    openOn(0);
    pressTab(TrainerSkillLayer::kTagConfirm);
    EXPECT_TRUE(sent(23003).empty()) << "nothing raised";
    raise(1);
    raise(4);  // slot 3 on tile 2 + 3 - 1
    pressTab(TrainerSkillLayer::kTagConfirm);
    ASSERT_EQ(sent(23003).size(), 1u);
    // Full levels are sent, not steps: the first stays 3, the second went from 4 to 5, the
    // position without a key says 1, Zone keeps 2, the empty slot says 0 and Press went from 5 to
    // 6.
    EXPECT_EQ(moretest::payloadOf(sent(23003)[0]), raisePayload(700, {3, 5, 1, 2, 0, 6}));
}

TEST_F(TacticsTest, ARaisePatchesTheListTheHeaderAndTheGold) {
    cards = {{501, 4, 20, {5, 2, 1}, {}, 1}, {503, 4, 20}};
    // Trainer 700 owns the attack tactic and 701 the defence tactic, so raising Wall on 700 must
    // leave the defence level at 2.
    header = {kRun, 5, 700, kWall, 2, 701};
    openOn(0);
    raise(0);
    raise(0);
    raise(1);
    const int before = GameApp::getInstance()->getMoney();
    pressTab(TrainerSkillLayer::kTagConfirm);
    EXPECT_TRUE(has(running(), "升级成功！"));
    const MSG_CARDINFO_RESPONSE* card = cached(0);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->sk[0], 7);
    EXPECT_EQ(card->sk[1], 3);
    const MSG_TRAINER_LIST* list = GameApp::getInstance()->trainerList.get();
    EXPECT_EQ(list->iAttackTacticLv, 7) << "this trainer owns the attack tactic";
    EXPECT_EQ(list->iDefendTacticLv, 2) << "another trainer owns the defence tactic";
    // Run from 5 to 7 costs 1150 + 1260 and Wall from 2 to 3 costs 10 x 4 + 900 = 940, together
    // 3350.
    EXPECT_EQ(GameApp::getInstance()->getMoney(), before - (1150 + 1260 + 940));
    // The levels sent have become the tab's starting point, so nothing is pending any more.
    EXPECT_FALSE(tab()->changed());
    EXPECT_EQ(tab()->pendingLevel(0), 7);
}

TEST_F(TacticsTest, ATrainerGoneFromTheListRedrawsItsOwnRecord) {
    cards = {{503, 4, 20}, {501, 4, 20, {5, 1, 1}}};
    openOn(1);
    raise(0);
    // The list is reloaded without the trainer while the raise is out.
    GameApp::getInstance()->trainerList->arrCard.erase(GameApp::getInstance()->trainerList->arrCard.begin() + 1);
    pressTab(TrainerSkillLayer::kTagConfirm);
    ASSERT_NE(tab()->chosen(), nullptr);
    EXPECT_EQ(tab()->chosen()->cardId, 701u);
    EXPECT_EQ(tab()->chosen()->sk[0], 6);
    EXPECT_TRUE(has(tile(0), "Run"));
    // The result belongs to id 701; falling back to a place in the list would raise the wrong
    // trainer.
    EXPECT_EQ(cached(0)->sk[0], 1) << "entry 0 untouched";
}

TEST_F(TacticsTest, RaiseRefusalsShowTheirTextAndGoHome) {
    struct Row {
        unsigned code;
        const char* text;
    };
    const Row rows[] = {{1, "升级失败,金币不足"}, {3, "升级目标教练不存在"}, {9, "数据验证错误9"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        result[23003] = row.code;
        cards = {{501, 4, 20, {5, 1, 1}}};
        openOn(0);
        raise(0);
        pressTab(TrainerSkillLayer::kTagConfirm);
        EXPECT_EQ(dialogs(), std::vector<std::string>{row.text});
        tapDialogOk();
        settleAll();
        EXPECT_NE(findInScene<engine::Node>({moretest::kHubMarker}), nullptr);
        // Code 1 keeps the trainer list and drops the role record; the other two codes drop the
        // list.
        EXPECT_EQ(GameApp::getInstance()->trainerList == nullptr, row.code != 1);
        if (row.code == 1) {
            EXPECT_EQ(GameApp::getInstance()->roleInfo, nullptr);
        }
        // openOn writes iMoney through roleInfo, so the record must exist again before the next
        // row.
        if (!GameApp::getInstance()->roleInfo) {
            GameApp::getInstance()->roleInfo = std::make_unique<MSG_ROLEINFO_RESPONSE>();
            GameApp::getInstance()->roleInfo->iMoney = 100000;
            GameApp::getInstance()->roleInfo->iLevel = 25;
        }
    }
}

TEST_F(TacticsTest, ForgettingATactic) {
    cards = {{501, 7, 20, {1, 1, 1}, {{kZone, 4}, {kPress, 6}}}};
    // Below the price: the toast and nothing asked.
    GameApp::getInstance()->roleInfo->iDiamond = 99;
    openOn(0);
    pressIn(tile(4), {TrainerSkillLayer::kTagTileMenu, 1014});
    EXPECT_TRUE(has(running(), "钻石不足!"));
    EXPECT_TRUE(dialogs().size() == 1u) << "only the toast";
    GameApp::getInstance()->roleInfo->iDiamond = 150;
    openOn(0);
    // Learned slot 1 is tactic 3 of the list, tile 3.
    pressIn(tile(3), {TrainerSkillLayer::kTagTileMenu, 1013});
    EXPECT_EQ(dialogs(), std::vector<std::string>{"您确定要花费100钻石删除此战术吗？"});
    // Holds back the reply, so that the moment between OK and the answer can be checked. Just a
    // few frames are run there, because settleAll would wait for the very reply being held.
    gate.shut();
    CCDialog* dialog = firstDialog(running());
    ASSERT_NE(dialog, nullptr);
    tapNode(find<engine::Node>(dialog, {CCDialog::kTagBackground, CCDialog::kTagMenu, CCDialog::kTagOk}));
    frames(3);
    EXPECT_FALSE(has(running(), "删除成功！")) << "not before the reply";
    gate.open();
    settleAll();
    ASSERT_EQ(sent(23008).size(), 1u);
    // Trainer 700, then the learned slot, which counts from 1 and is not the number on the button.
    EXPECT_EQ(moretest::payloadOf(sent(23008)[0]), (Bytes{0, 0, 2, 188, 1}));
    EXPECT_TRUE(has(running(), "删除成功！"));
    EXPECT_EQ(GameApp::getInstance()->roleInfo->iDiamond, 50);
    // Slot 1 is emptied and slot 2 is not moved up, so the tactic that is left keeps its server
    // position.
    EXPECT_EQ(cached(0)->arrTacticId[0], 0);
    EXPECT_EQ(cached(0)->arrTacticId[1], kPress);
    EXPECT_TRUE(has(tile(3), "可学习"));
    EXPECT_TRUE(has(tile(4), "Press")) << "slot 2 keeps its tile";
}

TEST_F(TacticsTest, AForgetRefusalShowsItsDialogAndGoesHome) {
    result[23008] = 6;
    cards = {{501, 7, 20, {1, 1, 1}, {{kZone, 4}}}};
    openOn(0);
    pressIn(tile(3), {TrainerSkillLayer::kTagTileMenu, 1013});
    // This OK accepts the price and sends the request; the later one closes the refusal and leads
    // home.
    tapDialogOk();
    settleAll();
    EXPECT_EQ(dialogs(), std::vector<std::string>{"此位置战术已被遗忘过"});
    EXPECT_FALSE(has(running(), "删除成功！"));
    tapDialogOk();
    settleAll();
    EXPECT_NE(findInScene<engine::Node>({moretest::kHubMarker}), nullptr);
    EXPECT_EQ(GameApp::getInstance()->trainerList, nullptr);
}

TEST_F(TacticsTest, LearningNeedsATrainerAndAFreePlace) {
    cards = {{501, 7, 20, {1, 1, 1}, {{kZone, 4}, {kPress, 6}, {trainertest::kBlitz, 2}}}, {501, 7, 20}};
    // openOn would choose a trainer, so the hub is opened step by step here to reach the tab with
    // none.
    GameApp::getInstance()->cleanTrainerCard();
    openHub();
    pressHub(4);
    pressTab(TrainerSkillLayer::kTagLearn);
    EXPECT_TRUE(has(running(), "请选择需学习战术的教练。"));
    pressTab(TrainerSkillLayer::kTagConfirm);
    EXPECT_TRUE(has(running(), "请选择需升级战术的教练。"));
    pressTab(TrainerSkillLayer::kTagFrameButton);
    pick(tab(), TrainerSkillLayer::kTagOverlay, 0);
    pressTab(TrainerSkillLayer::kTagLearn);
    EXPECT_TRUE(has(running(), "教练战术已满，不可再学习。")) << "six tactics, though the card counts no skill";
    EXPECT_EQ(study(), nullptr);
    pressTab(TrainerSkillLayer::kTagFrameButton);
    pick(tab(), TrainerSkillLayer::kTagOverlay, 1);
    pressTab(TrainerSkillLayer::kTagLearn);
    EXPECT_NE(study(), nullptr);
}

}  // namespace
}  // namespace tacticstest
