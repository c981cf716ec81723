// Where the detail panel writes a card's tags: each tag slot has its own
// row, so an empty slot leaves its row empty, and the three lines of a tag
// sit where the layout puts them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DetailFixture.h"
#include "label/TextLabel.h"

namespace {

using detailtest::DetailTest;

class TagRowsTest : public DetailTest {
protected:
    PlayerCardDetailLayer* show(PlayerCardDetailLayer* panel) {
        EXPECT_NE(panel, nullptr);
        if (panel) owner->addChild(panel, 1);
        play("wait 0.5\n");
        return panel;
    }
    // The heights of the labels with that text among the node's children.
    static std::vector<float> heightsOf(const engine::Node* node, const std::string& text) {
        std::vector<float> ys;
        for (const engine::Node* c : node->getChildren()) {
            auto* l = dynamic_cast<const engine::TextLabel*>(c);
            if (l && l->getString() == text) ys.push_back(l->getPositionY());
        }
        return ys;
    }
};

TEST_F(TagRowsTest, TheRightPanelKeepsEachSlotsRow) {
    struct Row {
        const char* name;
        std::vector<int> slots;  // tag ids of slots 0-3, 0 an empty slot
        std::vector<float> attackLines;
    };
    // The icon is 60 high: a tag's attack line is at its row + 30.
    const Row rows[] = {
        {"one tag", {1}, {411}},
        {"all four", {1, 2, 1, 2}, {411, 302, 193, 84}},
        {"an empty first slot", {0, 2}, {302}},
        {"empty slots between", {1, 0, 0, 2}, {411, 84}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        open();
        MSG_CARDINFO_RESPONSE c = player(150);
        c.tag = uint8_t(row.slots.size());
        for (size_t i = 0; i < row.slots.size(); ++i) c.tagId[i] = uint8_t(row.slots[i]);
        PlayerCardDetailLayer* panel =
            show(PlayerCardDetailLayer::createWithCardNew(&c, false, 0, false, -1, -1, -1, -1));
        ASSERT_NE(panel, nullptr);
        engine::Node* right = panel->getChildByTag(PlayerCardDetailLayer::kTagContainer)
                                  ->getChildByTag(PlayerCardDetailLayer::kTagRightPanel);
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(heightsOf(right, "进攻 :"), row.attackLines);
        std::vector<float> assist;
        for (float y : row.attackLines) assist.push_back(y - 60);
        EXPECT_EQ(heightsOf(right, "组织 :"), assist);
        panel->removeFromParent(true);
    }
}

TEST_F(TagRowsTest, ThePlainLayoutsLinesSitAboveLevelWithAndBelowTheBackground) {
    open();
    MSG_CARDINFO_RESPONSE c = trainer(600, 0);
    c.tag = 2;
    c.tagId[0] = 0;
    c.tagId[1] = 2;
    PlayerCardDetailLayer* panel = show(PlayerCardDetailLayer::createWithCard(&c, false, 1));
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->isNewLayout());
    // Slot 1's background: 110 below slot 0's, at h / 2 + 150 - 110.
    const float centre = 320 + 150 - 110;
    EXPECT_EQ(heightsOf(panel, "进攻 :"), std::vector<float>{centre + 32});
    EXPECT_EQ(heightsOf(panel, "防守 :"), std::vector<float>{centre});
    EXPECT_EQ(heightsOf(panel, "组织 :"), std::vector<float>{centre - 33});
}

}  // namespace
