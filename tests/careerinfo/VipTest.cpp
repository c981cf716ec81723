/*
 * Checks the VIP privilege screen from two sides. The row and recharge tests call static functions
 * of CareerVIPScene and need no scene, while the page test puts the layer in a running scene and
 * plays touches on it. The layer must be added under tag 10000, since the fixture finds it by that
 * tag and reaches the background, dots and scroll view through it.
 */
#include "InfoFixture.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "widgets/ScrollView.h"

namespace {

using namespace infotest;
using Vip = CareerVIPScene;
using Rows = std::vector<std::pair<std::string, std::string>>;

// Drops each row's position, so the table below compares only texts and their order; positions
// have their own check at the end of the test.
Rows shown(int level) {
    Rows rows;
    for (const Vip::Row& r : Vip::rowsOf(level)) rows.emplace_back(r.caption, r.value);
    return rows;
}

// The levels' rows: the cuts stop at 50%, the queues and refreshes change at
// their levels, and level 1 has no strengthening row and its rows sit higher.
TEST(CareerVipRows, EachLevelShowsItsPrivileges) {
    struct Case {
        int level;
        Rows rows;
    };
    const Case cases[] = {
        {1, {{"经验加成:", "10%"}, {"技能队列:", "2"}, {"技能时间缩短:", "5%"}, {"特训时间缩短:", "5%"}, {"称号每天可刷新次数:", "20"}}},
        {2, {{"经验加成:", "20%"}, {"强化等级上限:", "6"}, {"技能队列:", "2"}, {"技能时间缩短:", "10%"}, {"特训时间缩短:", "10%"},
             {"称号每天可刷新次数:", "20"}}},
        {3, {{"经验加成:", "30%"}, {"强化等级上限:", "6"}, {"技能队列:", "2"}, {"技能时间缩短:", "15%"}, {"特训时间缩短:", "15%"},
             {"称号每天可刷新次数:", "无限制"}}},
        {6, {{"经验加成:", "60%"}, {"强化等级上限:", "8"}, {"技能队列:", "3"}, {"技能时间缩短:", "30%"}, {"特训时间缩短:", "30%"},
             {"称号每天可刷新次数:", "无限制"}}},
        {9, {{"经验加成:", "90%"}, {"强化等级上限:", "9"}, {"技能队列:", "3"}, {"技能时间缩短:", "45%"}, {"特训时间缩短:", "45%"},
             {"称号每天可刷新次数:", "无限制"}}},
        {10, {{"经验加成:", "100%"}, {"强化等级上限:", "10"}, {"技能队列:", "3"}, {"技能时间缩短:", "50%"}, {"特训时间缩短:", "50%"},
              {"称号每天可刷新次数:", "无限制"}}},
        {15, {{"经验加成:", "150%"}, {"强化等级上限:", "10"}, {"技能队列:", "3"}, {"技能时间缩短:", "50%"}, {"特训时间缩短:", "50%"},
              {"称号每天可刷新次数:", "无限制"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(c.level), c.rows) << "VIP " << c.level;
    // Level 1's rows sit one row higher than level 2's.
    EXPECT_FLOAT_EQ(Vip::rowsOf(1)[1].y, Vip::rowsOf(2)[2].y + 26);
    EXPECT_TRUE(Vip::rowsOf(0).empty());
    EXPECT_TRUE(Vip::rowsOf(16).empty());
}

// Each recharge total is the least that reaches its level.
TEST(CareerVipRows, RechargeTotalsAreEachLevelsThreshold) {
    const auto totals = Vip::rechargeTotals();
    for (int level = 1; level <= Vip::kLevels; ++level) {
        // Totals are indexed from 0 and levels from 1, so level 1's total is at index 0.
        const int total = totals[size_t(level - 1)];
        EXPECT_EQ(PlayerAttributeUtils::getVipNum(total), level) << total;
        // One unit less must still give the level below, which for level 1 is 0.
        EXPECT_EQ(PlayerAttributeUtils::getVipNum(total - 1), level - 1) << total;
    }
}

class VipPageTest : public InfoTest {
protected:
    // Null when no scene runs or the tagged child is another class. back() and the helpers built
    // on it do not check, so a test asserts vip() first.
    Vip* vip() const { return running() ? dynamic_cast<Vip*>(running()->getChildByTag(10000)) : nullptr; }
    engine::Node* back() const { return vip()->getChildByTag(Vip::kTagBackground); }
    std::string dot(int i) const { return fileOf(back()->getChildByTag(MyScrollTool::kTagFirstDot + i)); }
    void drag(float dx) {
        const engine::Vec2 at = back()->convertToWorldSpace(engine::Vec2(400, 200));
        const std::string a = std::to_string(at.x) + " " + std::to_string(at.y);
        const std::string b = std::to_string(at.x + dx) + " " + std::to_string(at.y);
        ASSERT_TRUE(play("down " + a + "\nframes 1\nmove " + b + "\nframes 1\nup " + b + "\nwait 2\n"));
    }
};

// Five pages of three levels; the dots follow the page a drag lands on.
TEST_F(VipPageTest, DragsTurnThePagesAndTheDotsFollow) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(Vip::createWithId(0), 0, 10000);
    open(scene);
    ASSERT_NE(vip(), nullptr);
    auto* view = dynamic_cast<engine::ScrollView*>(back()->getChildByTag(Vip::kTagView));
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->getContainer()->getContentSize().width, 855 * 5);
    struct Step {
        float dx;
        int page;
    };
    // The steps build on each other: a drag to the left goes one page on, one to the right goes
    // back, and the last starts on page 0 and must stay there.
    for (const Step s : {Step{-300, 1}, Step{-300, 2}, Step{300, 1}, Step{300, 0}, Step{300, 0}}) {
        drag(s.dx);
        EXPECT_EQ(vip()->iCurPage, s.page);
        // Checks the unlit dots too, so a dot left lit from the page before fails.
        for (int i = 0; i < Vip::kPages; ++i) {
            EXPECT_EQ(dot(i), i == s.page ? "img_point_2_1.png" : "img_point_1_1.png") << "dot " << i;
        }
    }
}

}  // namespace
