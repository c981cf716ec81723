/*
 * Plays the synthesis tab through taps and checks three things: what it shows, which frames it
 * sends, and what it charges. Most tests run a table of rows, each of which sets the server's
 * fields, opens the tab again, picks cards, refreshes and perhaps commits. The order matters,
 * since a commit needs a preview, a preview needs a refresh, and a refresh needs five cards. The
 * app and the server's counters live on from row to row, so rows that change the cards drop the
 * loaded list first, and some counts are compared with one taken before.
 */
#include "SynthesisFixture.h"

#include <algorithm>

#include "base/Log.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/CCMessageDialog.h"

namespace synthesistest {
namespace {

using developmenttest::kFirstId;

// Builds the expected payload: the head bytes, then each id as four bytes with the highest first,
// so an id of 0x01020304 becomes 1, 2, 3, 4.
Bytes idsPayload(std::initializer_list<uint8_t> head, const std::vector<unsigned>& ids) {
    Bytes out(head);
    for (unsigned id : ids) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(id >> shift));
    }
    return out;
}

// Adds the lookups these tests share: a dialog by its first text, the slot a face stands on, and
// whether a button reacts.
class SyntTabTest : public SynthesisTest {
public:
    // The first dialog or toast showing that text, anywhere in the scene.
    CCDialog* dialogWith(const std::string& text) const { return dialogIn(running(), text); }
    static CCDialog* dialogIn(engine::Node* node, const std::string& text) {
        if (!node) return nullptr;
        // A dialog ends its branch of the search either way: when its first text differs, nothing
        // inside it is looked at and the search goes on with its siblings.
        if (auto* dialog = dynamic_cast<CCDialog*>(node)) return firstText(dialog) == text ? dialog : nullptr;
        for (engine::Node* child : node->getChildren()) {
            if (CCDialog* found = dialogIn(child, text)) return found;
        }
        return nullptr;
    }
    // A null dialog fails here, so callers can pass the result of dialogWith straight in. It waits
    // for the scene only; a caller whose OK sends a request adds settleTab().
    void tapOk(CCDialog* dialog) {
        ASSERT_NE(dialog, nullptr);
        tapNode(find<engine::Node>(dialog, {CCDialog::kTagBackground, CCDialog::kTagMenu, CCDialog::kTagOk}));
        settle();
    }
    // Five picked and refreshed once.
    void refreshFive() {
        pickFive();
        press(PlayerSyntLayer::kTagRefresh);
    }
    // The face of chosen card i stands on that slot.
    bool faceOn(int i, int slot) const {
        // Faces are numbered by their place in the selection, not by list index, and hang on the
        // tab itself, so only an equal position ties one to its slot.
        engine::Node* face = synt()->getChildByTag(PlayerSyntLayer::kTagFirstFace + i);
        engine::Node* at = button(slot);
        return face && at && face->getPosition() == at->getPosition();
    }
    // A missing button counts as not enabled.
    bool enabled(int tag) const {
        auto* item = dynamic_cast<engine::MenuItem*>(button(tag));
        return item && item->isEnabled();
    }
};

TEST_F(SyntTabTest, TheCostPanelByFreeRefreshTitleAndCurrency) {
    struct Row {
        const char* name;
        bool freeUsed;
        int title;
        bool diamonds;
        bool freeShown;
        std::string price;
    };
    // The prices follow from 20000 gold or 100 diamonds: a title worth 5 takes 1000 off the gold,
    // which leaves 19000. A free refresh has no price label at all, hence "(none)".
    const Row rows[] = {
        {"today's free refresh", false, 0, false, true, "(none)"},
        {"paid in gold", true, 0, false, false, "x 20000"},
        {"a title worth 5", true, kTitleFive, false, false, "x 19000"},
        {"paid in diamonds", true, 0, true, false, "x 100"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        freeUsed = row.freeUsed;
        GameApp::getInstance()->roleInfo->iRoleValue13 = uint32_t(row.title);
        // The tab is opened once per row and the counter keeps running, so the check is for one
        // request more, not for one in total.
        const size_t asked = count(20010);
        openSynthesis();
        EXPECT_EQ(count(20010), asked + 1);
        // Gold is the choice on opening, so only the diamond row has to press anything.
        if (row.diamonds) press(PlayerSyntLayer::kTagDiamond);
        EXPECT_EQ(synt()->freeRefresh(), row.freeShown);
        EXPECT_EQ(synt()->getChildByTag(PlayerSyntLayer::kTagFreeLabel) != nullptr, row.freeShown);
        if (row.freeShown) {
            EXPECT_EQ(labelOf(synt(), PlayerSyntLayer::kTagFreeLabel), "当日首次免费刷新");
        }
        EXPECT_EQ(labelOf(button(PlayerSyntLayer::kTagRefresh), PlayerSyntLayer::kTagPriceText), row.price);
        engine::Node* chosen = button(row.diamonds ? PlayerSyntLayer::kTagDiamond : PlayerSyntLayer::kTagGold);
        engine::Node* other = button(row.diamonds ? PlayerSyntLayer::kTagGold : PlayerSyntLayer::kTagDiamond);
        ASSERT_NE(chosen, nullptr);
        EXPECT_NE(chosen->getChildByTag(PlayerSyntLayer::kTagMark), nullptr);
        EXPECT_EQ(other->getChildByTag(PlayerSyntLayer::kTagMark), nullptr);
    }
}

TEST_F(SyntTabTest, TheGuideStepShowsItsHelpAndStoresTheNextStep) {
    // Set before the hub opens, as both the hub and the tab act on the step.
    GameApp::getInstance()->guideStep = PlayerSyntLayer::kGuideStep;
    openHub();
    // The hub lets only the synthesis tab react while its arrow shows.
    pressHub(PlayerFosterLayer::kTabSynthesis);
    settleTab();
    ASSERT_NE(synt(), nullptr);
    EXPECT_EQ(count(12006), 1u);
    // This 12 is the byte the fixture answers to 12006.
    EXPECT_EQ(GameApp::getInstance()->guideStep, 12);
    std::vector<std::string> shown;
    bool help = false;
    // The help hangs directly on the tab, so its children are enough to search; the texts inside
    // it are gathered at any depth.
    for (engine::Node* child : synt()->getChildren()) {
        if (dynamic_cast<CCMessageDialog*>(child)) {
            texts(child, shown);
            help = true;
        }
    }
    EXPECT_TRUE(help);
    EXPECT_TRUE(contains(shown, PlayerSyntLayer::helpText()));
}

TEST_F(SyntTabTest, PlacingFourOrFiveCards) {
    owned.assign(6, Owned{});
    openSynthesis();
    // All six cards are equal and come highest index first, so the checks go by place in the
    // selection: place 0 on slot 2007, place 4 on slot 2003.
    pick({0, 1, 2, 3, 4});
    // The first chosen goes to 2007, the fifth to 2003.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(faceOn(i, 2007 - i)) << i;
    pick({0, 1, 2, 3});
    // Four cards start one slot lower, at 2006, and end at 2003 again, which leaves 2007 empty.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(faceOn(i, 2006 - i)) << i;
    // The fifth face of the earlier choice has to go, although only four were placed anew.
    EXPECT_EQ(synt()->getChildByTag(PlayerSyntLayer::kTagFirstFace + 4), nullptr);
    EXPECT_EQ(synt()->placedCount(), 4);
}

TEST_F(SyntTabTest, ChangingTheSelectionDropsThePreview) {
    owned.assign(6, Owned{});
    struct Row {
        const char* name;
        std::vector<int> again;
        int recolour;  // a card whose colour the reloaded list raises (-1 none)
        bool kept;
    };
    // The picker hands its cards in its display order (colour first), so
    // the same five come in another order once a reload recolours one.
    const Row rows[] = {
        {"the same five", {0, 1, 2, 3, 4}, -1, true},
        {"the same five in another order", {0, 1, 2, 3, 4}, 0, false},
        {"another card", {0, 1, 2, 3, 5}, -1, false},
        {"four of them", {0, 1, 2, 3}, -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        owned.assign(6, Owned{});
        // Makes the client ask for the cards again; otherwise a row would still see the colours of
        // the row before.
        GameApp::getInstance()->cleanCardList();
        openSynthesis();
        refreshFive();
        const std::vector<int> first(synt()->arrChosenIndex, synt()->arrChosenIndex + 5);
        if (row.recolour >= 0) {
            // With equal colours the order is 4, 3, 2, 1, 0. Colour 5 lifts card 0 to the front,
            // so the same five come as 0, 4, 3, 2, 1 once the list is reloaded.
            owned[size_t(row.recolour)].colour = 5;
            GameApp::getInstance()->cleanCardList();
        }
        // Both must be there before the second pick, or their absence afterwards would prove
        // nothing.
        ASSERT_NE(button(PlayerSyntLayer::kTagPreview), nullptr);
        ASSERT_NE(synt()->getChildByTag(PlayerSyntLayer::kTagCompare), nullptr);
        pick(row.again);
        // Guards the row itself: if the order had not changed, it would only repeat the first row.
        if (row.recolour >= 0) {
            EXPECT_NE(std::vector<int>(synt()->arrChosenIndex, synt()->arrChosenIndex + 5), first);
        }
        EXPECT_EQ(button(PlayerSyntLayer::kTagPreview) != nullptr, row.kept);
        EXPECT_EQ(synt()->getChildByTag(PlayerSyntLayer::kTagCompare) != nullptr, row.kept);
    }
}

TEST_F(SyntTabTest, RefreshAndCommitFrames) {
    openSynthesis();
    pick({0, 1, 2, 3});
    press(PlayerSyntLayer::kTagRefresh);
    EXPECT_TRUE(showsText("请选择5名球员！"));
    // Four cards are turned down on the client's side, without a request.
    EXPECT_EQ(count(20008), 0u);
    press(PlayerSyntLayer::kTagCommit);
    EXPECT_TRUE(showsText("请先刷新结果！"));

    // Tapped in a mixed order on purpose, to show that the frame does not follow the taps.
    pick({4, 2, 0, 1, 3});
    press(PlayerSyntLayer::kTagRefresh);
    ASSERT_EQ(count(20008), 1u);
    // In selection order, the picker's display order.
    std::vector<unsigned> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(kFirstId + unsigned(synt()->arrChosenIndex[i]));
    EXPECT_EQ(ids, (std::vector<unsigned>{kFirstId + 4, kFirstId + 3, kFirstId + 2, kFirstId + 1, kFirstId}));
    // Byte 1 stands for gold, byte 5 is the number of cards, and five ids of four bytes follow, 22
    // bytes in all.
    EXPECT_EQ(moretest::payloadOf(sent(20008)[0]), idsPayload({1, 5}, ids));
    press(PlayerSyntLayer::kTagCommit);
    // The wording of the question depends on the comparison, which is not the subject here, so
    // either one is accepted.
    tapOk(dialogWith("是否确认合成?") ? dialogWith("是否确认合成?") : dialogWith("未合成高品质球员, 是否继续?"));
    settleTab();
    ASSERT_EQ(count(20009), 1u);
    // The commit names no currency: it starts with the card count, followed by the same ids in the
    // same order.
    EXPECT_EQ(moretest::payloadOf(sent(20009)[0]), idsPayload({5}, ids));
}

TEST_F(SyntTabTest, TheFreeRefreshChargesNothingAndTheNextDoes) {
    // The tab asks for this when it opens, so it has to be set before openSynthesis().
    freeUsed = false;
    GameApp* app = GameApp::getInstance();
    openSynthesis();
    pickFive();
    press(PlayerSyntLayer::kTagDiamond);
    press(PlayerSyntLayer::kTagRefresh);
    ASSERT_EQ(count(20008), 1u);
    // The chosen currency, 2 for diamonds, is sent even when the refresh is free.
    EXPECT_EQ(moretest::payloadOf(sent(20008)[0])[0], 2);
    EXPECT_EQ(app->getDiamond(), 500);
    EXPECT_EQ(app->getMoney(), 100000);
    // The fixture's freeUsed is still false, so the tab has to note by itself that the free
    // refresh is spent.
    EXPECT_FALSE(synt()->freeRefresh());
    EXPECT_EQ(synt()->getChildByTag(PlayerSyntLayer::kTagFreeLabel), nullptr);
    EXPECT_EQ(labelOf(button(PlayerSyntLayer::kTagRefresh), PlayerSyntLayer::kTagPriceText), "x 100");

    press(PlayerSyntLayer::kTagRefresh);
    // The second refresh is the first paid one: 500 - 100 = 400.
    EXPECT_EQ(app->getDiamond(), 400);
    press(PlayerSyntLayer::kTagGold);
    press(PlayerSyntLayer::kTagRefresh);
    ASSERT_EQ(count(20008), 3u);
    EXPECT_EQ(moretest::payloadOf(sent(20008)[2])[0], 1);
    // The third is paid in gold, 100000 - 20000 = 80000, and leaves the diamonds at 400.
    EXPECT_EQ(app->getMoney(), 80000);
    EXPECT_EQ(app->getDiamond(), 400);
}

TEST_F(SyntTabTest, TheBestMaterial) {
    const Owned plain{101, 1};
    // The order holds the list indices to tap, and best is the index of the card that should win,
    // turned into an id by adding kFirstId.
    struct Row {
        const char* name;
        std::vector<Owned> cards;
        std::vector<int> order;
        int best;  // list index
    };
    // Each row ties its strongest cards on the earlier keys so that the next one decides: quality,
    // tag count, type rank, colour, place in the selection. In the first row a 201 of colour 1
    // beats a 101 of colour 6 with two tags. In the last, cards 1 to 4 are equal and card 4 wins,
    // because the picker hands it over first although 3 was tapped first.
    const Row rows[] = {
        {"quality first", {plain, {201, 1}, {101, 6, 0, {1, 2}}, plain, plain}, {0, 1, 2, 3, 4}, 1},
        {"then the tag count", {{201, 1}, {201, 1, 0, {1}}, {201, 7}, {203, 1}, plain}, {0, 1, 2, 3, 4}, 1},
        {"type 8 ranks 12", {{2500, 1}, {202, 1}, {203, 1}, {204, 1}, plain}, {0, 1, 2, 3, 4}, 2},
        {"type 5 ranks above a legend", {{2500, 1}, {204, 1}, {202, 1}, plain, plain}, {0, 1, 2, 3, 4}, 2},
        {"a legend ranks 4, type 10 nothing", {{204, 1}, {2500, 1}, plain, plain, plain}, {0, 1, 2, 3, 4}, 1},
        {"then the colour", {{201, 2}, {201, 4}, {201, 3}, plain, plain}, {0, 1, 2, 3, 4}, 1},
        // The picker hands them highest list place first.
        {"equal cards: the one chosen first", {plain, {201, 2}, {201, 2}, {201, 2}, {201, 2}}, {3, 1, 4, 2, 0}, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        owned = row.cards;
        GameApp::getInstance()->cleanCardList();
        openSynthesis();
        pick(row.order);
        // The best material is read after a refresh, the step that also brings the preview it is
        // compared with.
        press(PlayerSyntLayer::kTagRefresh);
        ASSERT_NE(synt()->bestMaterial(), nullptr);
        EXPECT_EQ(synt()->bestMaterial()->cardId, kFirstId + unsigned(row.best));
    }
}

TEST_F(SyntTabTest, TheComparisonDownToTheTagSum) {
    struct Row {
        const char* name;
        Owned best;
        Preview shown;
        int verdict;
        const char* word;
        const char* confirm;
    };
    // This question is asked for an equal result too, not just for a worse one.
    const char* worse = "未合成高品质球员, 是否继续?";
    const char* better = "是否确认合成?";
    // The keys are tried in turn: quality, type rank, colour, strengthening, tag sum. In the
    // second row 203 is of type 8 and 202 of type 5, which ranks lower, so equal quality and
    // colour still give a worse result.
    const Row rows[] = {
        {"a higher quality", {101, 3}, {301, 1}, PlayerSyntLayer::kBetter, "上升", better},
        {"a lower type rank", {203, 1}, {202, 1}, PlayerSyntLayer::kWorse, "下降", worse},
        {"a lower colour", {201, 3}, {201, 2}, PlayerSyntLayer::kWorse, "下降", worse},
        {"more strengthening", {201, 3, 0, {}, 1}, {201, 3, {}, 2}, PlayerSyntLayer::kBetter, "上升", better},
        // Tag 1 sums 2, tag 2 sums 3: more tags do not count, their sum does.
        {"a lower tag sum with more tags", {201, 3, 0, {2, 2}}, {201, 3, {1, 1}}, PlayerSyntLayer::kWorse, "下降", worse},
        {"equal on all five", {201, 3, 0, {1}, 1}, {201, 3, {1}, 1}, PlayerSyntLayer::kEqual, "持平", worse},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        owned.assign(5, Owned{});
        // Put in the middle among plain cards of colour 1, so it has to win by its values and not
        // by standing first or last in the list.
        owned[2] = row.best;
        preview = row.shown;
        GameApp::getInstance()->cleanCardList();
        openSynthesis();
        refreshFive();
        // Makes sure the verdict below is measured against the card this row means.
        EXPECT_EQ(synt()->bestMaterial()->cardId, kFirstId + 2);
        EXPECT_EQ(synt()->comparison(), row.verdict);
        EXPECT_TRUE(contains(compareTexts(), row.word));
        // Tagged previews grey the buttons for a while.
        ASSERT_TRUE(play("wait 2\n"));
        press(PlayerSyntLayer::kTagCommit);
        EXPECT_TRUE(showsText(row.confirm));
        // Asking the question sends nothing; the commit goes out only after OK.
        EXPECT_EQ(count(20009), 0u);
    }
}

TEST_F(SyntTabTest, TheTagRowsOfTheComparison) {
    // The best card has tags 1 and 2 and the preview 1, 3 and 4, so one comparison shows a kept, a
    // changed and a new tag.
    owned[0] = {201, 3, 0, {1, 2}};
    preview = {201, 3, {1, 3, 4}};
    openSynthesis();
    refreshFive();
    engine::Node* panel = synt()->getChildByTag(PlayerSyntLayer::kTagCompare);
    ASSERT_NE(panel, nullptr);
    // Finds the nth label with that text, counted from 0 in child order. Without a match it
    // returns black, which no check below expects, so a missing label fails the test.
    auto colourOf = [panel](const std::string& text, int nth) {
        int seen = 0;
        for (engine::Node* child : panel->getChildren()) {
            auto* l = dynamic_cast<engine::TextLabel*>(child);
            // The counter moves only on labels whose text matches, because && stops before it on
            // the others.
            if (l && l->getString() == text && seen++ == nth) return l->getColor();
        }
        return engine::Rgb{0, 0, 0};
    };
    // Best on the left, the preview on the right: kept, changed, new.
    EXPECT_EQ(colourOf("特性1", 1), (engine::Rgb{255, 255, 255}));
    // Tag 3 stands in the second row opposite the best card's tag 2, so it is shown as changed.
    EXPECT_EQ(colourOf("特性3", 0), (engine::Rgb{162, 255, 0}));
    // The third row has nothing on the left, so tag 4 is shown as new.
    EXPECT_EQ(colourOf("特性4", 0), (engine::Rgb{255, 132, 0}));
    // A tag of the best card stays white even when the preview has lost it.
    EXPECT_EQ(colourOf("特性2", 0), (engine::Rgb{255, 255, 255}));
}

TEST_F(SyntTabTest, ALegendOrATaggedPreviewGreysTheButtonsForTwoSeconds) {
    struct Row {
        const char* name;
        Preview shown;
        bool grey;
    };
    // A legend model alone and a tag alone are each enough to grey the buttons; the last row has
    // neither.
    const Row rows[] = {
        {"model 2500 without tags", {2500, 1}, true},
        {"model 101 with a tag", {101, 1, {1}}, true},
        {"a plain preview", {101, 1}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Read when the refresh is answered, so a new value needs no reload of the card list.
        preview = row.shown;
        openSynthesis();
        refreshFive();
        EXPECT_EQ(enabled(PlayerSyntLayer::kTagRefresh), !row.grey);
        EXPECT_EQ(enabled(PlayerSyntLayer::kTagCommit), !row.grey);
        if (!row.grey) continue;
        const size_t before = count(20008);
        // Tapped directly and followed by five frames only, to stay inside the two seconds.
        // Neither tap may have an effect: no further request goes out and no question comes up.
        tapNode(button(PlayerSyntLayer::kTagRefresh));
        tapNode(button(PlayerSyntLayer::kTagCommit));
        frames(5);
        EXPECT_EQ(count(20008), before);
        EXPECT_FALSE(showsText("未合成高品质球员, 是否继续?"));
        EXPECT_FALSE(showsText("是否确认合成?"));
        ASSERT_TRUE(play("wait 2\n"));
        EXPECT_TRUE(enabled(PlayerSyntLayer::kTagRefresh));
        EXPECT_TRUE(enabled(PlayerSyntLayer::kTagCommit));
    }
}

// One refused request: the result byte, the currency chosen, the text expected, and whether it
// comes as a passing toast or as a warning with an OK button.
struct RefusalRow {
    int code;
    bool diamonds;
    std::string text;
    bool toast;
};

TEST_F(SyntTabTest, EveryRefusalOfTheRefresh) {
    // Codes 1 and 12 come twice because their text names the chosen currency. The numbers belong
    // to this message alone; the commit uses others for the same reasons.
    const RefusalRow rows[] = {
        {1, false, "您的金币不够！", true},
        {1, true, "您的钻石不够！", true},
        {2, false, "无法合成阵容中的球员！", false},
        {3, false, "球员数据错误,请重新登入游戏", false},
        {4, false, "捐献给球会副本的球员不能使用。", false},
        {5, false, "锁定球员不能使用。", false},
        {6, false, "球员在3v3阵容中不能合成。", false},
        {7, false, "百搭卡不能使用。", false},
        {8, false, "材料不能有生涯球员。", false},
        {9, false, "材料不能在生涯中。", false},
        {10, false, "材料不能在特训中。", true},
        {12, false, "您的金币不够！", true},
        {12, true, "您的钻石不够！", true},
    };
    for (const RefusalRow& row : rows) {
        SCOPED_TRACE(row.code);
        result[20008] = row.code;
        openSynthesis();
        pickFive();
        if (row.diamonds) press(PlayerSyntLayer::kTagDiamond);
        press(PlayerSyntLayer::kTagRefresh);
        CCDialog* dialog = dialogWith(row.text);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->iShowMode, row.toast ? CCDialog::DIALOG_SHOWMODE_TOAST : CCDialog::DIALOG_SHOWMODE_WARN);
        // The refused reply still carries a full preview, which must not be shown, and the money
        // must stay at 100000.
        EXPECT_EQ(button(PlayerSyntLayer::kTagPreview), nullptr);
        EXPECT_EQ(GameApp::getInstance()->getMoney(), 100000);
        if (row.toast) {
            // A toast has no OK to act on, so the action stays at kActionCommit and the tab stays
            // open.
            EXPECT_EQ(synt()->dialogAction(), PlayerSyntLayer::kActionCommit);
            continue;
        }
        // Code 2, a player in the lineup, has an action of its own; the other warnings share
        // kActionHome.
        EXPECT_EQ(synt()->dialogAction(), row.code == 2 ? PlayerSyntLayer::kActionHomeLineup : PlayerSyntLayer::kActionHome);
        tapOk(dialog);
        EXPECT_TRUE(onHub());
        // Leaving through a warning drops the card list, so it has to be fetched again before its
        // next use.
        EXPECT_EQ(GameApp::getInstance()->allCardList, nullptr);
    }
}

TEST_F(SyntTabTest, EveryRefusalOfTheCommit) {
    // The codes differ from those of the refresh: a locked player is 6 here and 5 there. The two
    // currency texts end in a plain exclamation mark, where the refresh uses the full-width one,
    // and the match is exact.
    const RefusalRow rows[] = {
        {1, false, "无法合成阵容中的球员", false},
        {2, false, "缺少对应的球员,请重新登入游戏", false},
        {3, false, "球员数据错误,请重新登入游戏", false},
        {4, false, "合成失败", false},
        {5, false, "捐献给球会副本的球员不能使用。", false},
        {6, false, "锁定球员不能使用。", false},
        {7, false, "球员在集训阵容中不能使用。", false},
        {8, false, "百搭卡不能使用。", false},
        {9, false, "材料不能有生涯球员。", false},
        {10, false, "材料不能在生涯中。", false},
        {11, false, "材料不能在生涯特训中。", true},
        {12, false, "您的金币不够!", true},
        {12, true, "您的钻石不够!", true},
    };
    for (const RefusalRow& row : rows) {
        SCOPED_TRACE(row.code);
        // Only the commit is refused; the refresh before it succeeds and brings the preview.
        result[20009] = row.code;
        openSynthesis();
        pickFive();
        if (row.diamonds) press(PlayerSyntLayer::kTagDiamond);
        press(PlayerSyntLayer::kTagRefresh);
        press(PlayerSyntLayer::kTagCommit);
        tapOk(dialogWith("是否确认合成?") ? dialogWith("是否确认合成?") : dialogWith("未合成高品质球员, 是否继续?"));
        settleTab();
        CCDialog* dialog = dialogWith(row.text);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->iShowMode, row.toast ? CCDialog::DIALOG_SHOWMODE_TOAST : CCDialog::DIALOG_SHOWMODE_WARN);
        // A refused commit keeps the preview, unlike a refused refresh, which shows none.
        EXPECT_NE(button(PlayerSyntLayer::kTagPreview), nullptr);
        if (row.toast) {
            EXPECT_FALSE(onHub());
            continue;
        }
        // The lineup case is code 1 here, where the refresh has 2.
        EXPECT_EQ(synt()->dialogAction(), row.code == 1 ? PlayerSyntLayer::kActionHomeLineup : PlayerSyntLayer::kActionHome);
        tapOk(dialog);
        EXPECT_TRUE(onHub());
        EXPECT_EQ(GameApp::getInstance()->allCardList, nullptr);
    }
}

TEST_F(SyntTabTest, ACommitShowsTheNewPlayerAndEmptiesTheSlots) {
    // Quality 3 against materials of quality 1 is a better result, so the plain confirm question
    // is certain to come.
    preview = {301, 3, {}, 0, {11, 12, 0}};
    titles = "[]";
    openSynthesis();
    refreshFive();
    // Noted after the paid refresh, so the later check shows that the commit itself costs nothing.
    const int money = GameApp::getInstance()->getMoney();
    press(PlayerSyntLayer::kTagCommit);
    tapOk(dialogWith("是否确认合成?"));
    settleTab();
    ASSERT_EQ(count(20009), 1u);
    PlayerCardDetailListLayerNew* detail = childOf<PlayerCardDetailListLayerNew>(synt());
    ASSERT_NE(detail, nullptr);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(synt()->getChildByTag(PlayerSyntLayer::kTagFirstFace + i), nullptr);
    EXPECT_EQ(button(PlayerSyntLayer::kTagPreview), nullptr);
    // The used cards are gone from the club, so the loaded list is dropped and the selection goes
    // back to none.
    EXPECT_EQ(GameApp::getInstance()->allCardList, nullptr);
    EXPECT_EQ(synt()->iChosenNum, 0);
    EXPECT_EQ(GameApp::getInstance()->getMoney(), money);
    // The preview kept its skills (two) and the best material outlived the list.
    ASSERT_NE(synt()->preview(), nullptr);
    // The reply's skills 11, 12 and 0 count as two.
    EXPECT_EQ(synt()->preview()->iSkNum, 2);
    EXPECT_EQ(synt()->preview()->iBuffAdd, 0);
    // The card list is null by now, so the tab must not depend on it for this card.
    ASSERT_NE(synt()->bestMaterial(), nullptr);
    EXPECT_EQ(synt()->bestMaterial()->modelId, 101);
    detail->removeFromParent(true);
    const size_t lists = count(20000);
    press(PlayerSyntLayer::kTagFirstSlot);
    // With the list dropped, opening the picker has to ask for the cards once more.
    EXPECT_EQ(count(20000), lists + 1);
}

TEST_F(SyntTabTest, AShortRefreshCarriesNoPreview) {
    shortRefresh = true;
    std::vector<std::string> lines;
    // The sink writes into lines, a local of this test, so the old sink has to be back before the
    // test ends.
    engine::LogSink old = engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    const engine::LogLevel level = engine::setLogLevel(engine::LogLevel::Debug);
    struct Row {
        int code;
        const char* text;
    };
    // Code 0 is a success without its preview, which is only logged; code 5 is a refusal that
    // shows its text as it would with a full reply.
    for (const Row& row : {Row{0, nullptr}, Row{5, "锁定球员不能使用。"}}) {
        SCOPED_TRACE(row.code);
        result[20008] = unsigned(row.code);
        openSynthesis();
        pickFive();
        press(PlayerSyntLayer::kTagRefresh);
        EXPECT_EQ(button(PlayerSyntLayer::kTagPreview), nullptr);
        EXPECT_EQ(synt()->getChildByTag(PlayerSyntLayer::kTagCompare), nullptr);
        // No preview means no charge, even when the result byte says success.
        EXPECT_EQ(GameApp::getInstance()->getMoney(), 100000);
        if (row.text) {
            EXPECT_TRUE(showsText(row.text));
        } else {
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [](const std::string& l) { return l.find("无预览") != std::string::npos; }));
        }
    }
    // The loop above uses only EXPECT, so this restoring is reached even after a failed check; an
    // ASSERT there would return early and leave the sink bound to a dead vector.
    engine::setLogLevel(level);
    engine::setLogSink(old);
}

}  // namespace
}  // namespace synthesistest
