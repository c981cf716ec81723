// A tap on a lineup card of the hub opens that card's detail, unless the
// newbie guide holds the hub.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HomeFixture.h"
#include "public/cards/PlayerCardDetailLayer.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"

namespace hometest {
namespace {

// Adds to the hub fixture what a card tap needs: pictures for the detail, a finder for the opened
// detail and a helper that plays the tap.
class HomeLineupTapTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        for (const char* p : {"left_info_bg.png", "right_info_bg.png"}) addPicture(p, 200, 459);
        for (const char* p : {"alert_bg.png", "AttrInfo_Bg.png", "trainer_skill_bg1.png", "tagicon.png", "tagbg.png",
                              "detail_menu_top_1.png", "playerdt_btn_bg_1.png"}) {
            addPicture(p, 60, 60);
        }
        for (int c = 1; c <= 7; ++c) addPicture("cardbg_bg_new_" + std::to_string(c) + ".png", 300, 459);
    }
    // Looks only at the hub's direct children, so the detail counts as open just when it hangs on
    // the hub itself; null means none is open.
    PlayerCardDetailListLayerNew* detail() const {
        for (engine::Node* child : hub()->getChildren()) {
            if (auto* found = dynamic_cast<PlayerCardDetailListLayerNew*>(child)) return found;
        }
        return nullptr;
    }
    // The index is the card's place in the seeded list, which its view's tag carries. A failed
    // assertion in here ends this helper alone, and the calling test goes on to its own checks.
    void tapCard(int index) {
        engine::Node* view = hub()->pagesContent()->getChildByTag(HomePageScene::kFirstCellTag + index);
        ASSERT_NE(view, nullptr);
        const engine::Vec2 at = hub()->pagesContent()->convertToWorldSpace(view->getPosition());
        const std::string x = std::to_string(int(at.x));
        const std::string y = std::to_string(int(at.y));
        // Down and up share one point, so the touch is a tap and not a page drag; the half second
        // gives the detail time to open.
        ASSERT_TRUE(play("down " + x + " " + y + "\nframes 1\nup " + x + " " + y + "\nwait 0.5\n"));
    }
};

TEST_F(HomeLineupTapTest, ATappedCardOpensItsDetail) {
    struct Row {
        const char* name;
        uint8_t guide;
        int index;  // the card tapped, by its place in the list
        bool opens;
    };
    const Row rows[] = {
        {"the first starter", 14, 0, true},
        {"the third starter", 14, 2, true},
        {"the guide holds the hub", 3, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Role role;
        role.guide = row.guide;
        std::vector<MSG_CARDINFO_RESPONSE> cards;
        // Ids and positions both run from 1 to 5, so the card at index 2 has id 3, which the last
        // check relies on.
        for (uint8_t p = 1; p <= 5; ++p) cards.push_back(card(p, uint16_t(100 + p), p));
        seed(role, cards);
        openHub();
        settle();
        // With no detail before the tap, one found afterwards comes from the tap.
        ASSERT_EQ(detail(), nullptr);
        tapCard(row.index);
        PlayerCardDetailListLayerNew* shown = detail();
        ASSERT_EQ(shown != nullptr, row.opens) << dump();
        if (!shown) continue;
        EXPECT_EQ(shown->getZOrder(), 5);
        const PlayerCardDetailLayer* panel = nullptr;
        // Walks the detail's tree with an explicit stack, since the panel may sit at any depth;
        // the walk ends at the first panel met.
        std::vector<const engine::Node*> open = {shown};
        while (!open.empty() && !panel) {
            const engine::Node* n = open.back();
            open.pop_back();
            panel = dynamic_cast<const PlayerCardDetailLayer*>(n);
            for (const engine::Node* c : n->getChildren()) open.push_back(c);
        }
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->getCard(), nullptr);
        EXPECT_EQ(panel->getCard()->cardId, uint32_t(row.index + 1));
    }
}

}  // namespace
}  // namespace hometest
