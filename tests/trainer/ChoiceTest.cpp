/*
 * Plays through the coach tab: a head coach and tactics are picked, saved, refused or left behind.
 * The checks look at three places that must agree: the 23001 request, the choice the tab still
 * holds, and the cached trainer list with its header and roles. A pick changes the roles in that
 * list at once, before any save, so leaving the tab has to put them back unless the server
 * accepted the choice. Tests that open the hub repeatedly drop the cached list first, to start
 * again from the server's data.
 */
#include <functional>

#include "TrainerFixture.h"
#include "node/Scene.h"

namespace trainertest {
namespace {

// Head coach 700 (Run 1, Wall 2, Team 3), assistant 701 (Wall 1 first),
// 702 without a role (Press 1); the club plays Run 1 and Wall 2 of 700.
class TrainerChoiceTest : public TrainerTest {
public:
    void SetUp() override {
        TrainerTest::SetUp();
        // The third number is the role: 1 head coach, 2 assistant, 0 none. Their ids are 700 to
        // 702 in this order.
        trainers = {{501, 3, 1}, {502, 2, 2}, {503, 1, 0}};
        header = {kRun, 1, 700, kWall, 2, 700};
    }
    static Bytes u32(unsigned v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }
    // The payload a save should have: the trainer in four bytes, then attack and defence in two
    // each, high byte first. Coach 702 begins 0, 0, 2, 190.
    static Bytes save(unsigned trainer, unsigned attack, unsigned defence) {
        Bytes b = u32(trainer);
        for (unsigned v : {attack, defence}) {
            b.push_back(uint8_t(v >> 8));
            b.push_back(uint8_t(v));
        }
        return b;
    }
    // The index counts through the offered list, the head coach's tactics before the assistant's.
    // With 700 as head, 2 is his Team and 3 is the Wall of 701; with 702 as head, 0 is Press and 1
    // is that Wall.
    void pickTactic(int button, int index) {
        pressChoice(button);
        chooseTactic(index);
    }
    void pickTrainer(int index) {
        pressChoice(PlayerTrainerLayer::kTagTrainerButton);
        chooseTrainer(index);
    }
    bool panel(int tag) const { return choice() && choice()->getChildByTag(tag); }
};

TEST_F(TrainerChoiceTest, WhatASaveSends) {
    using Steps = std::function<void(TrainerChoiceTest&)>;
    struct Row {
        const char* name;
        std::vector<Trainer> list;
        Header club;
        Steps steps;
        bool sends;
        Bytes payload;
    };
    const Header none{};
    // An empty list keeps the trainers of SetUp(). Neither level nor owner of a tactic is part of
    // the payload, so the Wall of 700 and that of 701 look the same here; the test of a successful
    // save tells them apart.
    const Row rows[] = {
        {"no change sends nothing", {}, {kRun, 1, 700, kWall, 2, 700}, [](TrainerChoiceTest&) {}, false, {}},
        {"the same coach again drops both tactics", {}, {kRun, 1, 700, kWall, 2, 700},
         [](TrainerChoiceTest& t) { t.pickTrainer(0); }, true, save(700, 0, 0)},
        {"no head coach sends trainer 0", {{501, 3, 2}, {502, 2, 3}}, none,
         [](TrainerChoiceTest& t) { t.pickTactic(PlayerTrainerLayer::kTagDefenceButton, 1); }, true, save(0, 0, kWall)},
        {"a new coach's tactic, unsaved, is offered", {}, {kRun, 1, 700, kWall, 2, 700},
         [](TrainerChoiceTest& t) {
             t.pickTrainer(2);
             t.pickTactic(PlayerTrainerLayer::kTagAttackButton, 0);
             t.pickTactic(PlayerTrainerLayer::kTagDefenceButton, 1);
         },
         true, save(702, kPress, kWall)},
        {"a second tactic replaces the first", {}, {kRun, 1, 700, kWall, 2, 700},
         [](TrainerChoiceTest& t) {
             t.pickTactic(PlayerTrainerLayer::kTagAttackButton, 2);
             t.pickTactic(PlayerTrainerLayer::kTagDefenceButton, 3);
         },
         true, save(700, kTeam, kWall)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.list.empty()) trainers = row.list;
        header = row.club;
        // Without this the tab would go on with the list the row before has changed.
        GameApp::getInstance()->cleanTrainerCard();
        openHub();
        // Requests pile up over the rows, so each row is measured against the count before it.
        const size_t before = sent(23001).size();
        ASSERT_NE(choice(), nullptr);
        EXPECT_FALSE(choice()->changed());
        row.steps(*this);
        pressChoice(PlayerTrainerLayer::kTagSave);
        ASSERT_EQ(sent(23001).size(), before + (row.sends ? 1u : 0u));
        if (row.sends) {
            EXPECT_EQ(payloadOf(sent(23001).back()), row.payload);
        }
        // The next row may have no list of its own and then needs the standard one again.
        trainers = {{501, 3, 1}, {502, 2, 2}, {503, 1, 0}};
    }
}

TEST_F(TrainerChoiceTest, TheSameCoachAgainClearsThePanels) {
    openHub();
    EXPECT_TRUE(panel(PlayerTrainerLayer::kTagAttackPanel));
    EXPECT_TRUE(panel(PlayerTrainerLayer::kTagDefencePanel));
    EXPECT_EQ(choice()->pendingChoice().attackOwner, 700);
    // Index 0 is the present head coach. Picking him again is still a choice: it empties both
    // tactics and counts as a change.
    pickTrainer(0);
    EXPECT_FALSE(panel(PlayerTrainerLayer::kTagAttackPanel));
    EXPECT_FALSE(panel(PlayerTrainerLayer::kTagDefencePanel));
    EXPECT_EQ(choice()->pendingChoice().attackId, 0);
    EXPECT_EQ(choice()->pendingChoice().attackOwner, 0);
    EXPECT_TRUE(choice()->changed());
}

TEST_F(TrainerChoiceTest, ASuccessWritesTheHeaderAndKeepsTheNewCoach) {
    openHub();
    pickTrainer(2);
    pickTactic(PlayerTrainerLayer::kTagAttackButton, 0);
    pickTactic(PlayerTrainerLayer::kTagDefenceButton, 1);
    pressChoice(PlayerTrainerLayer::kTagSave);
    const MSG_TRAINER_LIST* list = GameApp::getInstance()->trainerList.get();
    ASSERT_NE(list, nullptr);
    // The answer is just a result code, so the client writes the header from its own pending
    // choice.
    EXPECT_EQ(list->iAttackTacticId, kPress);
    EXPECT_EQ(list->iAttackTacticLv, 1);
    EXPECT_EQ(list->iAttackTacticOwner, 702u);
    EXPECT_EQ(list->iDefendTacticId, kWall);
    // Level 1 and owner 701 show that the assistant's Wall was taken, not the Wall 2 of coach 700,
    // who has lost his role.
    EXPECT_EQ(list->iDefendTacticLv, 1);
    EXPECT_EQ(list->iDefendTacticOwner, 701u);
    EXPECT_TRUE(shows("保存成功！"));
    EXPECT_FALSE(choice()->changed());
    // The saved choice is now the starting point, so a second press finds no change and the count
    // stays at 1.
    pressChoice(PlayerTrainerLayer::kTagSave);
    EXPECT_EQ(sent(23001).size(), 1u);
}

TEST_F(TrainerChoiceTest, LeavingTheTabUndoesAnUnsavedCoachOnly) {
    struct Row {
        bool saved;
        std::vector<int> after;
    };
    // The pick swaps the roles of 700 and 702. Unsaved, leaving the tab gives {1, 2, 0} again;
    // saved, {0, 2, 1} stays.
    const Row rows[] = {{false, {1, 2, 0}}, {true, {0, 2, 1}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.saved ? "saved" : "unsaved");
        GameApp::getInstance()->cleanTrainerCard();
        openHub();
        pickTrainer(2);
        EXPECT_EQ(roles(), (std::vector<int>{0, 2, 1}));
        if (row.saved) pressChoice(PlayerTrainerLayer::kTagSave);
        pressHub(1);
        EXPECT_EQ(roles(), row.after);
        // The tab comes back with the head coach the list now names: index 2 after a save,
        // otherwise 0.
        pressHub(0);
        EXPECT_EQ(choice()->chosenTrainer(), row.saved ? 2 : 0);
    }
}

TEST_F(TrainerChoiceTest, ADroppedListTakesNoMarksBack) {
    openHub();
    pickTrainer(2);
    // The list goes while the tab still holds its marks, then comes back.
    GameApp::getInstance()->cleanTrainerCard();
    pressHub(1);
    // The roles remembered by the tab belong to the dropped list. Written into the new one they
    // would spoil the server's data, so that list must show its own roles.
    EXPECT_EQ(roles(), (std::vector<int>{1, 2, 0}));
    pressHub(0);
    EXPECT_EQ(choice()->chosenTrainer(), 0);
}

TEST_F(TrainerChoiceTest, ARefusalGoesHomeAndCode1AlsoDropsTheList) {
    struct Row {
        unsigned code;
        bool listKept;
    };
    // All three codes give the same text. Code 1 differs in that the cached list goes too, which
    // makes the next visit fetch it anew.
    for (const Row& row : {Row{1, false}, Row{2, true}, Row{7, true}}) {
        SCOPED_TRACE(row.code);
        result[23001] = row.code;
        GameApp::getInstance()->cleanTrainerCard();
        openHub();
        pickTrainer(2);
        pressChoice(PlayerTrainerLayer::kTagSave);
        EXPECT_EQ(dialogs(), (std::vector<std::string>{"验证失败教练不存在"}));
        EXPECT_EQ(choice()->keptErrorCode(), int(row.code));
        // The way home is taken on confirming the dialog; until then the tab is still there and
        // its kept code can be read.
        tapDialogOk();
        frames(2);
        EXPECT_TRUE(onHub());
        EXPECT_EQ(GameApp::getInstance()->trainerList != nullptr, row.listKept);
        // An unsaved coach is undone in a list that is kept.
        if (row.listKept) {
            EXPECT_EQ(roles(), (std::vector<int>{1, 2, 0}));
        }
    }
}

TEST_F(TrainerChoiceTest, BuyOpensTheStoresItemTab) {
    // A bare scene with a marker child takes the store's place, so the test shows that the button
    // calls the opener and runs the scene it returns.
    PlayerTrainerLayer::setStoreOpener([] {
        engine::Scene* store = engine::Scene::create();
        store->addChild(engine::Layer::create(), 0, 4343);
        return store;
    });
    openHub();
    pressChoice(PlayerTrainerLayer::kTagBuy);
    frames(2);
    EXPECT_NE(running()->getChildByTag(4343), nullptr);
    // The opener is static and outlives the test, so it is cleared for the tests that follow.
    PlayerTrainerLayer::setStoreOpener(nullptr);
}

}  // namespace
}  // namespace trainertest
