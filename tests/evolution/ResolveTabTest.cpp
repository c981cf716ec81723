// The dismantling tab: the yields of the chosen cards, the remind counters,
// the request after its confirmation, and the refusals that keep the tab or
// go home.
#include "EvolutionFixture.h"

#include "platform/SettingsStore.h"
#include "public/tables/PlayerAttributeUtils.h"

namespace evolutiontest {
namespace {

// The intro was seen: it would hold the touches.
class ResolveTabTest : public EvolutionTest {
public:
    void SetUp() override {
        EvolutionTest::SetUp();
        engine::SettingsStore::getInstance()->setIntegerForKey(PlayerResolve::kRemindKey, 3);
    }
};

TEST_F(ResolveTabTest, Yields) {
    struct Row {
        const char* name;
        int model, colour;
        int item, count;
    };
    // On the tab: a card with a yield shows its fragment; one without, its face alone.
    cards = {Card{2, 1, 0, 0, 110}, Card{5, 1, 0, 0, 405}};
    openTab(3);
    ASSERT_NE(resolveTab(), nullptr);
    pressAnywhere(PlayerResolve::kTagSlotButton);
    tickCards({0, 1});
    engine::Node* chosen = resolveTab()->getChildByTag(PlayerResolve::kTagChosen);
    ASSERT_NE(chosen, nullptr);
    EXPECT_NE(chosen->getChildByTag(PlayerResolve::kTagFace), nullptr);
    EXPECT_NE(chosen->getChildByTag(PlayerResolve::kTagFace + 1), nullptr);
    // One of the two slots (in the picker's order) holds the A card's 20 fragments.
    const int yields = (chosen->getChildByTag(PlayerResolve::kTagYield) ? 1 : 0) +
                       (chosen->getChildByTag(PlayerResolve::kTagYield + 1) ? 1 : 0);
    EXPECT_EQ(yields, 1);
    EXPECT_NE(dump().find("ET125.png"), std::string::npos);
    EXPECT_TRUE(shows("20"));
    EXPECT_EQ(tabText(PlayerResolve::kTagCaption), "获得");
    EXPECT_EQ(tabText(PlayerResolve::kTagCaption + 1), "获得");
    EXPECT_EQ(tabText(PlayerResolve::kTagCaption + 2), "分解");

    // The yields by quality, colour and resolve type.
    const Row rows[] = {
        {"quality A, colour 2", 110, 2, 10125, 20},
        {"quality A, colour 3", 110, 3, 10126, 10},
        {"quality S, type 1", 401, 4, 10127, 15},
        {"quality S, type 2", 402, 4, 10127, 20},
        {"quality S, type 3", 403, 5, 10128, 30},
        {"quality S of another type", 405, 5, 10128, 0},
        {"quality S of type 4", 404, 5, 10128, 0},
        {"quality C", 101, 5, 10128, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::pair<int, int> yield = PlayerAttributeUtils::getResolveInfo(row.model, row.colour);
        EXPECT_EQ(yield.first, row.item);
        EXPECT_EQ(yield.second, row.count);
    }
}

TEST_F(ResolveTabTest, TheIntroShowsOnTheFirstThreeVisits) {
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    settings->setIntegerForKey(PlayerResolve::kRemindKey, 0);
    for (int visit = 1; visit <= 4; ++visit) {
        SCOPED_TRACE(visit);
        openTab(3);
        EXPECT_EQ(messageText(running()).find("A与S球员可以分解为对应颜色的百搭碎片.") != std::string::npos, visit <= 3);
        EXPECT_EQ(settings->getIntegerForKey(PlayerResolve::kRemindKey, 0), std::min(visit, 3));
    }
}

TEST_F(ResolveTabTest, TheRequestAfterItsConfirmationAndItsSuccess) {
    cards = {Card{2, 1, 0, 0, 110}, Card{3, 1, 0, 0, 110}};
    GameApp* app = GameApp::getInstance();
    app->propsList = std::make_unique<MSG_TOOLINFO_LIST>();
    openTab(3);
    pressTab(PlayerResolve::kTagResolve);
    EXPECT_TRUE(showsText("请选择分解卡牌。"));
    frames(200);  // the toast goes
    pressAnywhere(PlayerResolve::kTagSlotButton);
    tickCards({1});
    pressTab(PlayerResolve::kTagResolve);
    EXPECT_TRUE(showsText("确认要分解这些球员吗?"));
    EXPECT_EQ(count(20006), 0u);
    tapDialogOk();
    ASSERT_EQ(count(20006), 1u);
    EXPECT_EQ(moretest::payloadOf(sent(20006)[0]), (Bytes{1, 0, 0, 0x03, 0x85}));
    settleAll();
    EXPECT_EQ(app->allCardList, nullptr);
    EXPECT_EQ(app->propsList, nullptr);
    EXPECT_TRUE(showsText("碎片已经放入包裹,进入包裹合成百搭卡吧."));
    touchMiddle();
    // The next slot press reloads the cards before the picker opens.
    const size_t lists = count(20000);
    pressAnywhere(PlayerResolve::kTagSlotButton);
    EXPECT_EQ(count(20000), lists + 1);
}

TEST_F(ResolveTabTest, CodeSevenKeepsTheTabCodeNineGoesHome) {
    struct Row {
        unsigned code;
        std::string text;
        bool leaves;
    };
    const Row rows[] = {{7, "生涯特训中球员不能分解。", false}, {9, "数据验证错误9", true}, {2, "分解失败:不能分解阵容中球员", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        cards = {Card{2, 1, 0, 0, 110}};
        result[20006] = row.code;
        GameApp::getInstance()->cleanCardList();
        openTab(3);
        pressAnywhere(PlayerResolve::kTagSlotButton);
        tickCards({0});
        pressTab(PlayerResolve::kTagResolve);
        tapDialogOk();
        settleAll();
        EXPECT_TRUE(showsText(row.text)) << testing::PrintToString(dialogTexts());
        EXPECT_EQ(resolveTab()->keptErrorCode(), row.leaves ? int(row.code) : 0);
        if (!row.leaves) continue;
        tapDialogOk();
        EXPECT_TRUE(onHub());
        EXPECT_EQ(GameApp::getInstance()->allCardList, nullptr);
    }
}

}  // namespace
}  // namespace evolutiontest
