/*
 * Tests the card detail panel by building it through its creators, adding it to the fixture's
 * owner node and reading the node tree back by tag. Taps and drags are injected at screen
 * coordinates, and scripted waits let the animations end, so state that flips at the touch is
 * checked before a wait, and scales, positions and z-orders usually after it. The swipe tests add
 * a lineup in GameApp and follow which card is shown as one panel replaces another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DetailFixture.h"
#include "app/GameApp.h"
#include "career/CareerPlayerItem.h"
#include "public/cards/PlayerCardItem.h"

namespace {

using detailtest::DetailTest;

class PanelTest : public DetailTest {
protected:
    // Adds the panel under owner and lets half a second pass, so that opening animations are over
    // before a test reads scales or sends touches. A null panel is recorded as a failure and
    // handed back, so callers still need their own ASSERT before using the result.
    PlayerCardDetailLayer* show(PlayerCardDetailLayer* panel) {
        EXPECT_NE(panel, nullptr);
        if (!panel) return nullptr;
        owner->addChild(panel, 1);
        play("wait 0.5\n");
        return panel;
    }
    // Looks the panel up in the tree afresh and gives null once it has closed. Tests compare
    // against this because a pointer kept from show() may be stale after a close or a swipe.
    PlayerCardDetailLayer* shown() const {
        return dynamic_cast<PlayerCardDetailLayer*>(panelIn(owner));
    }
};

// Runs one table over the creators and sorts the results into four layouts by which tagged nodes
// exist and where they hang. Plain panels hold the card directly; in the framed ones it is a child
// of the container.
TEST_F(PanelTest, EachCreatorBuildsItsLayout) {
    enum Layout { kPlain, kPlayer, kTrainer, kCareer };
    struct Row {
        const char* name;
        std::function<PlayerCardDetailLayer*()> make;
        Layout layout;
        float containerY;  // framed layouts
        int colour;        // of the card shown
    };
    // Shared input of the two array-based creators. The colour 4 which their rows expect is the
    // only 4 in it, at index 2.
    const int values[22] = {9, 150, 4, 10, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 3, 0};
    // Each lambda builds its card as a local that is gone when the lambda returns, so getCard()
    // must not lead back to the caller's card. The colour column follows the input: createByLua
    // with 35 gives 35 mod 10 = 5. Framed containers sit at 372, or at 320 when centred, and a
    // trainer's at 320 + 229 - 250 = 299.
    const Row rows[] = {
        {"createWithCardNew, a player", [] { auto c = player(150); return PlayerCardDetailLayer::createWithCardNew(&c, false, 0, false, -1, -1, -1, -1); }, kPlayer, 372, 3},
        {"createWithCardNew, a trainer", [] { auto c = trainer(600, 0); return PlayerCardDetailLayer::createWithCardNew(&c, true, 0, true, -1, -1, -1, -1); }, kTrainer, 320 + 229 - 250, 3},
        {"createWithCardNew, another kind", [] { auto c = player(150); c.iModel = 2; return PlayerCardDetailLayer::createWithCardNew(&c, false, 0, false, -1, -1, -1, -1); }, kPlain, 0, 3},
        {"createWithCareerMsg, a player", [] { auto c = player(150); return PlayerCardDetailLayer::createWithCareerMsg(&c, nullptr, false, 0, false, -1, -1, -1, -1); }, kPlayer, 372, 3},
        {"createWithCareerMsg, any other kind is a trainer", [] { auto c = trainer(600, 0); c.iModel = 2; return PlayerCardDetailLayer::createWithCareerMsg(&c, nullptr, false, 0, false, -1, -1, -1, -1); }, kTrainer, 299, 3},
        {"createWithCard, a trainer: plain", [] { auto c = trainer(600, 0); return PlayerCardDetailLayer::createWithCard(&c, false, 1); }, kPlain, 0, 3},
        {"createWithCard, a player: framed", [] { auto c = player(150); return PlayerCardDetailLayer::createWithCard(&c, false, 1); }, kPlayer, 372, 3},
        {"createWithCareer without a card", [] { auto r = career(); return PlayerCardDetailLayer::createWithCareer(nullptr, r.get()); }, kCareer, 372, 4},
        {"createWithCardFromList", [] { auto c = player(150); return PlayerCardDetailLayer::createWithCardFromList(&c); }, kPlain, 0, 3},
        {"createByLua: colour n mod 10, centred", [] { return PlayerCardDetailLayer::createByLua(150, 35); }, kPlayer, 320, 5},
        {"createWithParaByLua", [&values] { return PlayerCardDetailLayer::createWithParaByLua(values); }, kPlayer, 372, 4},
        {"createCareerWithParaByLua", [&values] { return PlayerCardDetailLayer::createCareerWithParaByLua(values, 1, 2, 3, "名", "7"); }, kCareer, 372, 4},
        {"createWithMsgByLua, a player: centred", [] { auto c = player(150); return PlayerCardDetailLayer::createWithMsgByLua(&c, 0); }, kPlayer, 320, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // gtest has already run SetUp once and will run TearDown once more at the end, so calling
        // them in this order inside the loop keeps the pairs balanced and gives every row a fresh
        // fixture.
        TearDown();
        SetUp();
        open();
        PlayerCardDetailLayer* panel = show(row.make());
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->getCard(), nullptr);
        EXPECT_EQ(panel->getCard()->color, row.colour);
        EXPECT_EQ(panel->isNewLayout(), row.layout != kPlain);
        engine::Node* container = panel->getChildByTag(PlayerCardDetailLayer::kTagContainer);
        // A plain panel has no container, so the card and its hidden back are looked up on the
        // panel itself. The continue also means that containerY is not read for these rows.
        if (row.layout == kPlain) {
            EXPECT_EQ(container, nullptr);
            ASSERT_NE(panel->getChildByTag(PlayerCardDetailLayer::kTagCard), nullptr);
            ASSERT_NE(panel->getChildByTag(PlayerCardDetailLayer::kTagCardBack), nullptr);
            EXPECT_FALSE(panel->getChildByTag(PlayerCardDetailLayer::kTagCardBack)->isVisible());
            EXPECT_FLOAT_EQ(panel->getChildByTag(PlayerCardDetailLayer::kTagCard)->getPositionX(), 480);
            continue;
        }
        ASSERT_NE(container, nullptr);
        EXPECT_FLOAT_EQ(container->getPositionY(), row.containerY);
        EXPECT_EQ(container->getContentSize().width, 307);
        engine::Node* card = container->getChildByTag(PlayerCardDetailLayer::kTagCard);
        ASSERT_NE(card, nullptr);
        if (row.layout == kTrainer) {
            engine::Node* attr = panel->getChildByTag(PlayerCardDetailLayer::kTagAttrPanel);
            ASSERT_NE(attr, nullptr);
            // Scale 0 across means folded: the attribute panel exists from the start but has no
            // width until a tap unfolds it.
            EXPECT_EQ(attr->getScaleX(), 0);
            ASSERT_NE(attr->getChildByTag(PlayerCardDetailLayer::kTagTactics), nullptr);
            EXPECT_NE(container->getChildByTag(PlayerCardDetailLayer::kTagCardBack), nullptr);
            EXPECT_EQ(static_cast<PlayerCardItem*>(card)->getType(), PlayerCardItem::PLAYERITEM_MODEL_TRAINERBIG);
            continue;
        }
        engine::Node* left = container->getChildByTag(PlayerCardDetailLayer::kTagLeftPanel);
        engine::Node* right = container->getChildByTag(PlayerCardDetailLayer::kTagRightPanel);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        // Career panels differ from player panels in three ways: the card is a CareerPlayerItem,
        // the side panels start unfolded (state 1), and the strengthening number stands behind
        // another caption.
        if (row.layout == kCareer) {
            EXPECT_NE(dynamic_cast<CareerPlayerItem*>(card), nullptr);
            EXPECT_EQ(panel->getPanelState(), 1);
            EXPECT_EQ(left->getScaleX(), 1);  // unfolded once built
            EXPECT_EQ(after(left, "特训"), "+" + std::to_string(panel->getCard()->iStrengthenNum));
        } else {
            EXPECT_NE(dynamic_cast<PlayerCardItem*>(card), nullptr);
            EXPECT_EQ(panel->getPanelState(), 0);
            EXPECT_EQ(left->getScaleX(), 0);
            EXPECT_EQ(after(left, "强化"), "+" + std::to_string(panel->getCard()->iStrengthenNum));
            // The wage is derived from the colour: colour 3 shows "30w", and the createByLua row
            // with colour 5 shows "50w".
            EXPECT_EQ(after(left, "工资"), std::to_string(panel->getCard()->color * 10) + "w");
        }
    }
}

// Reads the base attack from the left panel and works out the bonus from it, so the test does not
// depend on the model's actual attack value.
TEST_F(PanelTest, AttackBonusAddsTagsAndLineupBonusesUnlessAlone) {
    struct Row {
        const char* name;
        std::vector<int> tags;
        int bonusMode;
        int freeAttack;  // career template only
        int model;
        int percent;     // expected on the attack row; -1: no "+" shown
    };
    const Row rows[] = {
        {"tags of 10 % and 5 %", {1, 2}, -1, 0, 150, 15},
        {"alone: the tags still count", {1}, 255, 0, 150, 10},
        {"no tags, no bonuses", {}, 255, 0, 150, -1},
        {"career template: free points come on top", {1}, 255, 7, 3001, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        open();
        MSG_CARDINFO_RESPONSE c = player(row.model);
        // The count and the id array have to agree, since tag says how many entries of tagId are
        // filled.
        c.tag = uint8_t(row.tags.size());
        for (size_t i = 0; i < row.tags.size(); ++i) c.tagId[i] = uint8_t(row.tags[i]);
        auto record = career(row.freeAttack);
        PlayerCardDetailLayer* panel = show(PlayerCardDetailLayer::createWithCareerMsg(
            &c, record.get(), false, 0, false, -1, -1, -1, row.bonusMode));
        ASSERT_NE(panel, nullptr);
        // The tags are written as numbers here: 7000 for the container, 7008 and 7009 for its left
        // and right panels. If they change in the panel class, these chained lookups have to
        // change too, or they call through null.
        engine::Node* left = panel->getChildByTag(7000)->getChildByTag(7008);
        const std::string value = after(left, "进攻");
        // A text that is not a number makes stoi throw, which gtest reports as a failure of this
        // test.
        const int base = std::stoi(value);
        EXPECT_GT(base, 0);
        // Reads the second text after the attack caption. With a bonus that is the "+" text;
        // without one the row has no such text, and the next caption, defence, moves into its
        // place.
        const std::string bonus = after(left, "进攻", 2);
        if (row.percent < 0) {
            EXPECT_EQ(bonus, "防守");
        } else {
            // The percentages are added up first, then the free points are added, and the fraction
            // is cut off once at the end. With a base of 75, tags of 10 and 5 percent give 11.25,
            // shown as "+11"; one 10 percent tag and 7 free points give 14.5, shown as "+14".
            const int expected = int(float(base) * (float(row.percent) / 100.0f) + float(row.freeAttack));
            EXPECT_EQ(bonus, "+" + std::to_string(expected));
        }
        // The tags show in the right panel, three lines each.
        const std::vector<std::string> right = texts(panel->getChildByTag(7000)->getChildByTag(7009));
        // Six texts for three lines means two texts a line: two tags give 12 texts, no tags give
        // an empty panel.
        EXPECT_EQ(right.size(), row.tags.size() * 6);
    }
}

// The learned group appears only when innate and learned tactics together exceed three. Model 600
// has two innate ones, so two learned make 4 and show the group, while one learned makes 3 and
// does not; model 601 has three innate and none learned.
TEST_F(PanelTest, TrainerShowsLearnedTacticsOnlyBeyondThree) {
    struct Row {
        int model;
        int learned;
        bool group;
        size_t innateRows;
    };
    const Row rows[] = {{600, 2, true, 2}, {600, 1, false, 2}, {601, 0, false, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.model * 10 + row.learned);
        TearDown();
        SetUp();
        open();
        MSG_CARDINFO_RESPONSE c = trainer(row.model, row.learned);
        PlayerCardDetailLayer* panel =
            show(PlayerCardDetailLayer::createWithCardNew(&c, false, 0, false, -1, -1, -1, -1));
        ASSERT_NE(panel, nullptr);
        engine::Node* attr = panel->getChildByTag(PlayerCardDetailLayer::kTagAttrPanel);
        ASSERT_NE(attr, nullptr);
        EXPECT_EQ(attr->getChildByTag(PlayerCardDetailLayer::kTagTactics)->getChildrenCount(), row.innateRows);
        engine::Node* group = attr->getChildByTag(PlayerCardDetailLayer::kTagLearnedGroup);
        EXPECT_EQ(group != nullptr, row.group);
        if (group) {
            EXPECT_EQ(group->getChildrenCount(), size_t(row.learned));
            // The group is built folded, like the attribute panel that holds it.
            EXPECT_EQ(group->getScaleX(), 0);
        }
    }
}

// Follows a full turn to the back and to the front again. The turn state flips at the tap, while
// the z-orders are swapped by the time the animation is over.
TEST_F(PanelTest, PlainCardTurnsOnATapAndClosesOnAnyOther) {
    open();
    MSG_CARDINFO_RESPONSE c = player(150);
    PlayerCardDetailLayer* panel = show(PlayerCardDetailLayer::createWithCardFromList(&c));
    ASSERT_NE(panel, nullptr);
    engine::Node* front = panel->getChildByTag(PlayerCardDetailLayer::kTagCard);
    engine::Node* back = panel->getChildByTag(PlayerCardDetailLayer::kTagCardBack);
    tapAt(480, 320);
    EXPECT_EQ(panel->getTurnState(), 1);
    EXPECT_TRUE(back->isVisible());
    EXPECT_NE(front->getActionByTag(PlayerCardDetailLayer::kTagTurnAction), nullptr);
    tapAt(480, 320);  // during the turn: ignored
    // This tap lies outside the card and would close the panel at rest; during the turn it has to
    // do nothing.
    tapAt(50, 50);
    EXPECT_EQ(panel->getTurnState(), 1);
    EXPECT_EQ(shown(), panel);
    play("wait 0.5\n");
    EXPECT_EQ(back->getZOrder(), 1);  // the back is in front
    EXPECT_EQ(front->getZOrder(), 0);
    // The front item knows that it is turned away, in addition to being placed behind the back.
    EXPECT_TRUE(front->isShowingBack());
    tapAt(480, 320);
    EXPECT_EQ(panel->getTurnState(), 0);
    play("wait 0.5\n");
    EXPECT_EQ(front->getZOrder(), 1);
    tapAt(50, 50);
    EXPECT_EQ(shown(), nullptr);
}

TEST_F(PanelTest, FramedCardUnfoldsItsPanelsAndTeamWildcardsDoNot) {
    open();
    MSG_CARDINFO_RESPONSE c = player(150);
    PlayerCardDetailLayer* panel =
        show(PlayerCardDetailLayer::createWithCareerMsg(&c, nullptr, false, 0, false, -1, -1, -1, -1));
    ASSERT_NE(panel, nullptr);
    engine::Node* left = panel->getChildByTag(7000)->getChildByTag(7008);
    // The point lies inside the container, which is centred at y 372. The state changes at once,
    // the scale only after the animation, hence the wait before it is read.
    tapAt(480, 400);
    EXPECT_EQ(panel->getPanelState(), 1);
    play("wait 0.7\n");
    EXPECT_EQ(left->getScaleX(), 1);
    tapAt(480, 400);
    play("wait 0.7\n");
    EXPECT_EQ(panel->getPanelState(), 0);
    EXPECT_EQ(left->getScaleX(), 0);

    MSG_CARDINFO_RESPONSE wildcard = player(11010);
    PlayerCardDetailLayer* other =
        show(PlayerCardDetailLayer::createWithCareerMsg(&wildcard, nullptr, false, 0, false, -1, -1, -1, -1));
    // Both panels are under owner at this moment. The first has to go before the taps, so that
    // they reach the second and shown() finds that one.
    panel->removeFromParent(true);
    ASSERT_NE(other, nullptr);
    tapAt(480, 400);
    // A tap on a wildcard's container neither unfolds anything nor closes the panel; only the tap
    // outside closes it.
    EXPECT_EQ(other->getPanelState(), 0);
    EXPECT_EQ(shown(), other);
    tapAt(50, 50);  // outside the container
    EXPECT_EQ(shown(), nullptr);
}

TEST_F(PanelTest, TrainerUnfoldsItsTacticsPanelAfterASpin) {
    open();
    // Two learned tactics are used because only then does the attribute panel hold a learned group
    // besides the innate tactics.
    MSG_CARDINFO_RESPONSE c = trainer(600, 2);
    PlayerCardDetailLayer* panel =
        show(PlayerCardDetailLayer::createWithCardNew(&c, false, 0, false, -1, -1, -1, -1));
    ASSERT_NE(panel, nullptr);
    engine::Node* container = panel->getChildByTag(7000);
    engine::Node* attr = panel->getChildByTag(7006);
    const float x = container->getPositionX();
    tapAt(int(x), int(container->getPositionY()));
    EXPECT_NE(container->getChildByTag(1000)->getActionByTag(PlayerCardDetailLayer::kTagTurnAction), nullptr);
    play("wait 1.5\n");
    EXPECT_EQ(panel->getPanelState(), 1);
    // The container moves left by 307, its own width, to make room for the attribute panel. The
    // second tap has to aim at this new place, as the old centre is no longer over the middle of
    // the card.
    EXPECT_FLOAT_EQ(container->getPositionX(), x - 307);
    EXPECT_EQ(attr->getScaleX(), 1);
    EXPECT_EQ(attr->getChildByTag(7007)->getScaleX(), 1);
    EXPECT_EQ(attr->getChildByTag(7002)->getScaleX(), 1);
    tapAt(int(x - 307), int(container->getPositionY()));
    play("wait 1.5\n");
    EXPECT_EQ(panel->getPanelState(), 0);
    EXPECT_FLOAT_EQ(container->getPositionX(), x);
    EXPECT_EQ(attr->getScaleX(), 0);
}

class SwipeTest : public PanelTest {
protected:
    // A full lineup: list index i holds position kListPositions[i].
    void SetUp() override {
        PanelTest::SetUp();
        auto list = std::make_unique<MSG_CARDINFO_LIST>();
        for (int pos : kListPositions) {
            // The model alternates with the position and the card id is 100 + position, so
            // neighbours can be told apart: position 3 gives model 151 and id 103.
            list->arrCard.push_back(player(150 + pos % 2, 3, pos));
            list->arrCard.back().cardId = uint32_t(100 + pos);
        }
        list->iNum = uint16_t(list->arrCard.size());
        open();
        GameApp::getInstance()->lineList = std::move(list);
    }
    // Finds the card by its position, not by its list index, and opens it with the flags the swipe
    // tests need. Gives null when no card holds the position.
    PlayerCardDetailLayer* openAt(int position) {
        for (const MSG_CARDINFO_RESPONSE& c : GameApp::getInstance()->lineList->arrCard) {
            if (c.bUsed == position) {
                return show(PlayerCardDetailLayer::createWithCareerMsg(&c, nullptr, true, 0, true, -1, -1, -1, -1));
            }
        }
        return nullptr;
    }
    // Gives -1 when no panel is open or it has no card, so a panel closed by mistake shows up as a
    // wrong number and not as a crash.
    int shownPosition() const {
        PlayerCardDetailLayer* p = shown();
        return p && p->getCard() ? p->getCard()->bUsed : -1;
    }
    // Deliberately neither sorted nor in swipe order, so a walk that simply followed the list
    // would fail.
    static constexpr int kListPositions[10] = {3, 1, 10, 2, 6, 4, 9, 5, 7, 8};
};

// Makes ten swipes each way over ten cards, one more than there are steps, so the last swipe
// proves that the walk stops and does not wrap. The order is 1, 2, 5, 4, 3, 6 and so on, and the
// panel tag runs from 8000 at the first place to 8009 at the last.
TEST_F(SwipeTest, LeftWalksTheLineupInSwipeOrderAndStopsAtItsEnds) {
    PlayerCardDetailLayer* first = openAt(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTag(), 8000);
    std::vector<int> seen = {shownPosition()};
    for (int i = 0; i < 10; ++i) {
        drag(560, 400, -120);
        play("wait 0.4\n");
        seen.push_back(shownPosition());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 5, 4, 3, 6, 7, 8, 9, 10, 10}));
    EXPECT_EQ(shown()->getTag(), 8009);
    EXPECT_EQ(owner->getChildrenCount(), 1u);  // the replaced panels are gone
    std::vector<int> back;
    for (int i = 0; i < 10; ++i) {
        drag(400, 400, 120);
        play("wait 0.4\n");
        back.push_back(shownPosition());
    }
    EXPECT_EQ(back, (std::vector<int>{9, 8, 7, 6, 3, 4, 5, 2, 1, 1}));
}

// Separates taps from swipes by distance and checks the two states in which a long drag must not
// change the card: with the panels unfolded, and while a swipe is still moving.
TEST_F(SwipeTest, ShortDragsTurnAndTouchesDuringASwipeAreIgnored) {
    PlayerCardDetailLayer* panel = openAt(2);
    ASSERT_NE(panel, nullptr);
    drag(500, 400, -50);  // not beyond 50 px: a tap on the container
    EXPECT_EQ(panel->getPanelState(), 1);
    EXPECT_EQ(shownPosition(), 2);
    play("wait 0.7\n");
    drag(560, 400, -120);  // unfolded: no swipe, the panels fold
    EXPECT_EQ(panel->getPanelState(), 0);
    EXPECT_EQ(shownPosition(), 2);
    play("wait 0.7\n");
    drag(560, 400, -120);
    EXPECT_TRUE(panel->isMoving());
    drag(560, 400, -120);  // during the move
    tapAt(50, 50);
    play("wait 0.4\n");
    // After position 2 comes 5. Had the second drag counted, this would be 4; had the tap closed
    // the panel, it would be -1.
    EXPECT_EQ(shownPosition(), 5);
    EXPECT_EQ(owner->getChildrenCount(), 1u);
}

}  // namespace
