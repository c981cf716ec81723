// The career hub's panel as the cache gives it: the grade bar and the
// position, the experience bar, the team logo, the pedestal and the lineup
// slots with their red dots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CareerHubFixture.h"
#include "app/GameConstants.h"
#include "career/CareerLevels.h"
#include "career/CareerPlayerItem.h"
#include "menu/Menu.h"
#include "widgets/ProgressNode.h"

namespace careerhubtest {
namespace {

// Each test describes the player with a Career and, for the lineup, a list of cards, opens the hub
// on that cache and reads the finished nodes back by tag. openWith() starts afresh on each call,
// so one test can open the hub for many table rows. Node pointers belong to the hub that is open
// at the time and are looked up again after each opening. The experience percentage is also
// checked directly through CareerLevels, without a hub.
class CareerHubPanelTest : public CareerHubTest {
protected:
    // The order matters: the cache has to be filled before openHub(), and the panel can be read
    // only after settle(). Without cards the seed gets an empty list.
    void openWith(const Career& c, std::vector<MSG_CARDINFO_RESPONSE> cards = {}) {
        fresh();
        seed(c, std::move(cards));
        openHub();
        settle();
    }
    // Needs an open hub. The result is null if the panel has no top bar, and callers use it
    // unchecked.
    engine::Node* topBar() const { return hub()->getChildByTag(HomeCareerScene::kTagTopBar); }
};

TEST_F(CareerHubPanelTest, TheGradeIsHeldAtEachStepUntilItsEvolution) {
    struct Row {
        int level;
        uint8_t rings[3];
        int picture;  // homecareer_qbar%d.png
        const char* squad;
    };
    // The grade counts the rings set from the first one on and stops at the first gap. Level 95
    // with rings 1,1,0 gives picture 6, while 0,1,1 gives 4, because the first ring is missing.
    // The level alone never lifts it in these rows: 30 and 35 without rings both stay at 4.
    const std::vector<Row> rows = {
        {0, {0, 0, 0}, 4, "预备役"},  {30, {0, 0, 0}, 4, "预备役"}, {35, {0, 0, 0}, 4, "预备役"},
        {35, {1, 0, 0}, 5, "替补"},   {61, {1, 0, 0}, 5, "替补"},   {61, {1, 1, 0}, 6, "首发"},
        {95, {1, 1, 0}, 6, "首发"},   {95, {1, 1, 1}, 7, "MVP"},    {95, {0, 1, 1}, 4, "预备役"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level) + " rings " + std::to_string(row.rings[0]) +
                     std::to_string(row.rings[1]) + std::to_string(row.rings[2]));
        Career c;
        c.level = row.level;
        std::copy(row.rings, row.rings + 3, c.rings);
        openWith(c);
        // One number picks both the grade bar and the position plate, so the two must change
        // together.
        const std::string bar = "homecareer_qbar" + std::to_string(row.picture) + ".png";
        EXPECT_EQ(picture(topBar()->getChildByTag(HomeCareerScene::kTagGradeBar)), bar);
        EXPECT_EQ(text(topBar()->getChildByTag(HomeCareerScene::kTagGradeLabel)), row.squad);
        const std::string plate = "homecareer_posbg" + std::to_string(row.picture) + ".png";
        EXPECT_EQ(picture(topBar()->getChildByTag(HomeCareerScene::kTagPositionPlate)), plate);
    }
}

TEST_F(CareerHubPanelTest, TheExperienceBarNeverDividesByNothing) {
    // Level 100 of this table needs half a point: a whole number of none.
    std::vector<std::pair<std::string, std::string>> levels;
    // Level l needs 100 * l points, and its total is the sum of the needs up to and including l.
    // Level 30 thus needs 3000, ends at 46500 and starts at 43500.
    for (int l = 1; l <= 100; ++l) {
        const std::string need = l == 100 ? "<real>0.5</real>" : "<integer>" + std::to_string(100 * l) + "</integer>";
        levels.emplace_back(std::to_string(l), "<key>needexp</key>" + need + "<key>totalexp</key><integer>" +
                                                   std::to_string(50 * l * (l + 1)) + "</integer>");
    }
    addTable("CareerExp.plist", levels);
    struct Row {
        int level;
        double exp;
        int percent;
    };
    // At level 30, 43600 is 100 of 3000 points, 3.3 percent, cut to 3; 45000 is 1500 of 3000, so
    // 50; 46499.9 is cut to 99, not rounded up to 100. Values past the end stop at 100 and values
    // before the start at 0. Levels 0 and 150 have no table row and give 0.
    const std::vector<Row> rows = {
        {30, 43600, 3}, {30, 45000, 50}, {30, 46499.9, 99}, {30, 50000, 100}, {30, 40000, 0},
        {0, 500, 0},    {1, 60, 60},     {100, 495000, 0},  {150, 600000, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level) + " exp " + std::to_string(row.exp));
        EXPECT_EQ(CareerLevels::expPercent(row.level, row.exp), row.percent);
    }
    Career c;
    c.level = 30;
    c.exp = 45000;
    openWith(c);
    // The same 45000 points, now through the panel, must give the bar the 50 that expPercent()
    // returned.
    auto* bar = dynamic_cast<engine::ProgressNode*>(hub()->getChildByTag(HomeCareerScene::kTagExpBar));
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50);
    EXPECT_EQ(text(hub()->getChildByTag(HomeCareerScene::kTagLevel)), "30");
}

TEST_F(CareerHubPanelTest, TheLogoThePositionAndThePedestalFollowTheRecords) {
    struct Row {
        const char* what;
        std::string look;
        uint16_t model;
        bool inCareer;
        int vip;
        const char* logo;
        const char* position;  // null: no name
    };
    // The twelfth number of the look picks the logo: 3 gives team_logo3.png. A number without a
    // picture, such as 7, and a look too short to have a twelfth entry both fall back to
    // team_logo24.png. Models 3001, 3002 and 3005 take the position names at index 0, 1 and 4; 999
    // matches none.
    const std::vector<Row> rows = {
        {"logo 3, a shooting guard", "[1,1,1,1,1,1,1,1,1,1,1,3,10,]", 3002, true, 0, "team_logo3.png", arrPosName[1]},
        {"a logo without a picture", "[1,1,1,1,1,1,1,1,1,1,1,7,10,]", 3005, true, 2, "team_logo24.png", arrPosName[4]},
        {"back with the club", "[1,1,1,1,1,1,1,1,1,1,1,24,10,]", 3001, false, 0, "team_logo24.png", arrPosName[0]},
        {"a model of no position", "[1,]", 999, true, 0, "team_logo24.png", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Career c;
        c.look = row.look;
        c.model = row.model;
        c.inCareer = row.inCareer;
        c.vip = row.vip;
        openWith(c);
        engine::Node* info = hub()->mainMenu()->getChildByTag(HomeCareerScene::kPlayerInfo);
        ASSERT_TRUE(info);
        EXPECT_EQ(picture(info->getChildByTag(HomeCareerScene::kTagLogo)), row.logo);
        EXPECT_EQ(info->getChildByTag(HomeCareerScene::kTagVip) != nullptr, row.vip > 0);
        if (row.vip > 0) {
            EXPECT_TRUE(shows("VIP" + std::to_string(row.vip)));
        }
        engine::Node* plate = topBar()->getChildByTag(HomeCareerScene::kTagPositionPlate);
        ASSERT_TRUE(plate);
        engine::Node* name = plate->getChildByTag(HomeCareerScene::kTagPositionLabel);
        if (row.position) {
            EXPECT_EQ(text(name), row.position);
        } else {
            // Without a position the label is absent, not present with an empty text.
            EXPECT_EQ(name, nullptr);
        }
        engine::Node* figure = hub()->getChildByTag(HomeCareerScene::kTagFigure);
        ASSERT_TRUE(figure);
        // Both kinds of figure share one tag, so the cast tells them apart: a CareerPlayerItem in
        // career mode, a plain picture when back with the club.
        EXPECT_EQ(dynamic_cast<CareerPlayerItem*>(figure) != nullptr, row.inCareer);
        if (!row.inCareer) {
            EXPECT_EQ(picture(figure), "homecareer_personh.png");
        }
        EXPECT_EQ(hub()->getChildByTag(HomeCareerScene::kTagPedestal) != nullptr, row.inCareer);
        EXPECT_TRUE(hub()->getChildByTag(HomeCareerScene::kTagBadge));
        EXPECT_TRUE(shows("小飞侠"));
    }
}

TEST_F(CareerHubPanelTest, TheLineupShowsTheFourOtherSlotsWithTheirCardsAndRedDots) {
    // The player is a shooting guard (2): the slots show 1, 5 (left), 4, 3 (right).
    std::vector<MSG_CARDINFO_RESPONSE> cards = {
        careerCard(1, 101, 2, 1),   // slot 1
        careerCard(2, 102, 1, 0),   // free: plays 2 and 3, weak
        careerCard(3, 201, 5, 0),   // free: plays 1 and 2, stronger than the card in slot 1
        careerCard(4, 105, 2, 5),   // slot 5 ...
        careerCard(5, 205, 2, 5),   // ... taken by the later card
        careerCard(6, 999, 7, 0),   // free, plays no position
        careerCard(7, 103, 3, 0),   // free: 3 and 4
        careerCard(8, 203, 3, 0),   // free: 3 and 4, as strong: the first stays
        careerCard(9, 104, 7, 7),   // a slot past 5: nowhere
    };
    openWith(Career{}, cards);
    HomeCareerScene* h = hub();
    EXPECT_EQ(h->ownPosition, 2);
    // The entries are indexes into cards, stored at position - 1, with -1 for none. Slot 5 holds
    // index 4, since the later of its two cards replaces the earlier.
    EXPECT_EQ(h->lineCards, (std::array<int, 5>{0, -1, -1, -1, 4}));
    // The strongest free card for each position. Index 2 wins positions 1 and 2, beating index 1
    // at position 2; index 6 wins 3 and 4, where index 7 only ties. No free card plays position 5.
    // The card in slot 7 is neither placed nor counted as free.
    EXPECT_EQ(h->bestCards, (std::array<int, 5>{2, 2, 6, 6, -1}));
    // The player's own position gets no slot node.
    EXPECT_FALSE(h->getChildByTag(HomeCareerScene::kTagSlotBase + 2));
    struct Slot {
        int position;
        bool left;
        const char* name;  // null: empty
        bool dot;
    };
    // Slot 1 has a dot because the free card at index 2 is stronger than the one placed there.
    // Slot 5 has none, as no free card can play it.
    const Slot slots[] = {
        {1, true, "球员101", true}, {5, true, "球员205", false}, {4, false, nullptr, false}, {3, false, nullptr, false}};
    int shown = 0;
    for (const Slot& slot : slots) {
        SCOPED_TRACE("position " + std::to_string(slot.position));
        engine::Node* node = h->getChildByTag(HomeCareerScene::kTagSlotBase + slot.position);
        ASSERT_TRUE(node);
        // Slots 0 and 1 left, mirrored, stepping down 105 a slot; 2 and 3 right.
        const float k = float(shown % 2);
        // In order, the slots stand at (185, 320), (201, 215), (775, 320) and (759, 215).
        EXPECT_FLOAT_EQ(node->getPositionX(), slot.left ? 185 + 16 * k : 960 - 185 - 16 * k);
        EXPECT_FLOAT_EQ(node->getPositionY(), 320 - 105 * k);
        // Counted before the empty-slot branch continues, so that an empty slot still takes its
        // place in the layout.
        ++shown;
        engine::Node* card = node->getChildByTag(HomeCareerScene::kTagSlotCard);
        ASSERT_TRUE(card);
        if (!slot.name) {
            EXPECT_EQ(card->getContentSize(), engine::Size(10, 10));
            EXPECT_EQ(text(node->getChildByTag(HomeCareerScene::kTagSlotName)), "");
            continue;
        }
        EXPECT_EQ(text(node->getChildByTag(HomeCareerScene::kTagSlotName)), slot.name);
        EXPECT_EQ(text(node->getChildByTag(HomeCareerScene::kTagSlotPosition)), arrPosName[slot.position - 1]);
        EXPECT_EQ(card->getChildByTag(HomeCareerScene::kTagSlotDot) != nullptr, slot.dot);
    }
}

}  // namespace
}  // namespace careerhubtest
