#include "RoadFixture.h"

#include <algorithm>

#include "team/BenchSelectLayer.h"
#include "team/LineupLayer.h"
#include "team/LineupTabLayer.h"
#include "widgets/ScrollView.h"

namespace {

using namespace roadtest;

// The hub's menu bar (a pager) holds the line-up button.
const std::string kHubToLineup = "9999999/8989/1/1002";

// The line-up from the hub: a card from outside the line-up joins the bench,
// three more fill the camp, the save goes through; the client's cached
// line-up and the stand-in's positions agree, and the hub shows the bench.
class LineupRoadTest : public RoadTest {
public:
    // The road's club with its team already made: five starters, a full
    // bench (the list places 6-10) and four cards outside.
    static Scenario withSquad() {
        return scenarioWithClub("club 5001 1 1 新球会\nrole 3 500 60 60 1000 9\n"
                                "card 101 3\ncard 202 2\ncard 203 2\ncard 304 1\ncard 305 1\n"
                                "card 151 1\ncard 152 1\ncard 153 1\ncard 154 1\ncard 155 1\n"
                                "card 251 1\ncard 252 1\ncard 253 1\ncard 254 1\n");
    }
    LineupTabLayer* frame() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? dynamic_cast<LineupTabLayer*>(scene->getChildByTag(LineupTabLayer::kTagLayer)) : nullptr;
    }
    LineupLayer* editor() const { return frame() ? frame()->editor() : nullptr; }
    BenchSelectLayer* picker() const {
        return editor() ? dynamic_cast<BenchSelectLayer*>(editor()->getChildByTag(LineupLayer::kTagPicker)) : nullptr;
    }
    void press(engine::Node* node) { pressNode(node); }
    void drag(engine::Node* view, float dx) { dragView(view, dx); }
    engine::Node* slotButton(int tag) const {
        engine::Node* menu = editor()->pScrollView->getContainer()->getChildByTag(LineupLayer::kTagSlotMenu);
        return menu ? menu->getChildByTag(tag) : nullptr;
    }
    // Ticks the card of that id in the open picker, turning its pages.
    void tick(uint32_t cardId) {
        BenchSelectLayer* p = picker();
        ASSERT_NE(p, nullptr) << dump();
        const MSG_CARDINFO_LIST* list = GameApp::getInstance()->allCardList.get();
        ASSERT_NE(list, nullptr);
        const std::vector<int> shown = p->shownIndices();
        int index = -1;
        for (int i : shown) {
            if (list->arrCard[size_t(i)].cardId == cardId) index = i;
        }
        ASSERT_GE(index, 0) << cardId << " is not listed";
        const int page = int(std::find(shown.begin(), shown.end(), index) - shown.begin()) / 4;
        for (int turns = 0; p->iCurPage != page && turns < 10; ++turns) drag(p->pScrollView, p->iCurPage < page ? -300 : 300);
        ASSERT_EQ(p->iCurPage, page) << dump();
        const int before = editor()->iChosenNum;
        press(p->pScrollView->getContainer()->getChildByTag(BenchSelectLayer::kTagCard + index));
        EXPECT_NE(editor()->iChosenNum, before) << cardId;
    }
    void confirm() {
        press(picker()->getChildByTag(BenchSelectLayer::kTagMenu)->getChildByTag(BenchSelectLayer::kTagConfirm));
    }
};

TEST_F(LineupRoadTest, BenchAndCampEditsAreSavedAndTheHubShowsTheNewBench) {
    startServer(withSquad());
    startClient();
    toHub();
    tap(kHubToLineup);
    EXPECT_TRUE(play("wait 1\n"));
    ASSERT_NE(editor(), nullptr) << dump();
    const uint32_t first = kClub * 100 + 1;

    // The bench: the fifth bench card makes room for the first card outside.
    press(slotButton(LineupLayer::kTagBenchButton));
    tick(first + 9);   // unticked
    tick(first + 10);  // ticked
    confirm();
    // The camp: its three starters from the rest.
    drag(editor()->pScrollView, -300);
    ASSERT_EQ(editor()->iCurPage, 1);
    press(slotButton(6111));
    for (uint32_t id : {first + 11, first + 12, first + 13}) tick(id);
    confirm();
    press(editor()->getChildByTag(LineupLayer::kTagButtonMenu)->getChildByTag(LineupLayer::kTagSave));
    EXPECT_TRUE(play("wait 0.5\n"));
    EXPECT_TRUE(shows("保存成功！")) << dump();
    EXPECT_FALSE(editor()->model.checkChanged() || editor()->model.checkStreetChanged());

    // The stand-in keeps what the client shows.
    const StandInServer::ClubState server = club();
    const std::vector<int> want = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10, 11, 12, 13};
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(StandInServer::positionOf(server, i), want[i]) << i;
    const MSG_CARDINFO_LIST* lineup = GameApp::getInstance()->lineList.get();
    ASSERT_NE(lineup, nullptr);
    EXPECT_EQ(lineup->arrCard.size(), 13u);
    for (const MSG_CARDINFO_RESPONSE& card : lineup->arrCard) {
        const size_t place = card.cardId - first;
        ASSERT_LT(place, want.size());
        EXPECT_EQ(card.bUsed, want[place]) << card.cardId;
    }

    // Back on the hub, the bench is the new one.
    tap("10000/1001/1002");
    EXPECT_TRUE(play("wait 2\n"));
    ASSERT_EQ(screen(), "HomePageScene") << dump();
    const MSG_CARDINFO_LIST* onHub = GameApp::getInstance()->lineList.get();
    ASSERT_NE(onHub, nullptr);
    bool benched = false;
    for (const MSG_CARDINFO_RESPONSE& card : onHub->arrCard) benched |= card.cardId == first + 10 && card.bUsed == 10;
    EXPECT_TRUE(benched);
    // Its card (model 251) is drawn on the hub's bench page; the one it replaced (155) is gone.
    EXPECT_TRUE(shows("杨子轩")) << dump();
    EXPECT_FALSE(shows("吴俊杰"));
}

}  // namespace
