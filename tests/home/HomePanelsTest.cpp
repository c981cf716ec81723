/*
 * Seeds the club's records, opens a hub and reads the built nodes back: the menu bar, the role
 * panel, the lineup and coach pages, the tactic markers and the energy label. Pictures and tables
 * have to be added, and seed() called, before openHub(), because the panels are built from them as
 * the hub opens. Nodes are found by tag, by text or, for the strengthening boxes, by place. Only
 * the energy test waits for a server reply; the others look at the hub built from the cache. Each
 * openHub() makes a new hub, so nodes are looked up again after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HomeFixture.h"
#include "menu/Menu.h"
#include "public/toolkit/GameUtil.h"
#include "widgets/ScrollView.h"

namespace hometest {
namespace {

class HomePanelsTest : public HomeTest {
protected:
    // Defined below the row table, so that the default and the wide fixture can run the same
    // check.
    void checkBar();
    std::vector<int> barTags() const {
        std::vector<int> tags;
        for (engine::Node* child : hub()->barContent()->getChildren()) tags.push_back(child->getTag());
        return tags;
    }
    // An absent label reads as "(none)", which shows up in a failed comparison. The role panel
    // itself must exist, so call this only after openHub().
    std::string panelText(int tag) const {
        auto* label = dynamic_cast<engine::TextLabel*>(hub()->getChildByTag(HomePageScene::kTagRolePanel)->getChildByTag(tag));
        return label ? label->getString() : "(none)";
    }
    std::string title() const {
        auto* label = dynamic_cast<engine::TextLabel*>(hub()->getChildByTag(HomePageScene::kTagPageTitle));
        return label ? label->getString() : "(none)";
    }
    // Drags the lineup pages one page on.
    void nextPage() { ASSERT_TRUE(play("down 700 340\nmove 550 340\nmove 400 340\nup 400 340\nwait 1\n")); }
    // Direct children only, in child order. A null node gives an empty list, so a strip that is
    // absent and one without labels compare alike.
    static std::vector<std::string> texts(engine::Node* node) {
        std::vector<std::string> out;
        if (!node) return out;
        for (engine::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<engine::TextLabel*>(child)) out.push_back(label->getString());
        }
        return out;
    }
    // Each strength of trainer 500 is a pair of position and percent: {1,10} shows as the point
    // guard's +10%. Tactic 5 attacks for the first position alone, while tactic 6 defends and is
    // marked for the whole team.
    void addTrainerTables() {
        addTable("Trainer.plist",
                 {{"500", "<key>strength1</key><string>{1,10}</string><key>strength2</key><string>{1,12}</string>"
                          "<key>strength3</key><string>{2,14}</string><key>strength4</key><string>{2,16}</string>"
                          "<key>strength5</key><string>{3,20}</string>"}});
        addTable("Trainer_Tactic.plist",
                 {{"5", "<key>name</key><string>Press</string><key>quality</key><integer>3</integer>"
                        "<key>is_all</key><integer>0</integer>"
                        "<key>attack</key><array><integer>2400</integer><integer>0</integer><integer>0</integer>"
                        "<integer>0</integer><integer>0</integer></array>"
                        "<key>defense</key><array><integer>0</integer><integer>0</integer><integer>0</integer>"
                        "<integer>0</integer><integer>0</integer></array>"
                        "<key>assist</key><array><integer>0</integer><integer>0</integer><integer>0</integer>"
                        "<integer>0</integer><integer>0</integer></array>"},
                  {"6", "<key>name</key><string>Wall</string><key>quality</key><integer>2</integer>"
                        "<key>is_all</key><integer>1</integer>"
                        "<key>attack</key><array><integer>0</integer><integer>0</integer><integer>0</integer>"
                        "<integer>0</integer><integer>0</integer></array>"
                        "<key>defense</key><array><integer>800</integer><integer>0</integer><integer>0</integer>"
                        "<integer>0</integer><integer>0</integer></array>"
                        "<key>assist</key><array><integer>0</integer><integer>0</integer><integer>0</integer>"
                        "<integer>0</integer><integer>0</integer></array>"}});
    }
};

struct BarRow {
    int width, level;
    std::vector<int> tags;  // right to left
    bool scrolls;
};
// Level 25 brings button 1018 and level 60 adds 1019. Six buttons fit either width; eight fit 1136
// but not 960, so only that row scrolls.
const std::vector<BarRow> kBarRows = {
    {1136, 24, {1005, 1004, 1003, 1002, 1001, 1000}, false},
    {1136, 25, {1005, 1004, 1003, 1018, 1002, 1001, 1000}, false},
    {1136, 60, {1005, 1004, 1003, 1019, 1018, 1002, 1001, 1000}, false},
    {960, 24, {1005, 1004, 1003, 1002, 1001, 1000}, false},
    {960, 60, {1005, 1004, 1003, 1019, 1018, 1002, 1001, 1000}, true},
};

// The same hub on a window wide enough for eight menu-bar buttons.
class HomeWideTest : public HomePanelsTest {
protected:
    // gtest runs the constructor before SetUp(), so the width is in place for whatever the set-up
    // builds from it.
    HomeWideTest() { windowWidth = 1136; }
};

// The menu bar by club level: on the wide window every button fits; on the
// narrow default one the bar scrolls and the second event button appears.
TEST_F(HomePanelsTest, TheMenuBarGrowsWithTheLevel) { checkBar(); }
TEST_F(HomeWideTest, TheMenuBarGrowsWithTheLevel) { checkBar(); }

void HomePanelsTest::checkBar() {
    for (const BarRow& row : kBarRows) {
        // Each fixture has one window width, so it takes its own rows and passes over the rest:
        // two rows at 960, three at 1136.
        if (row.width != windowWidth) continue;
        SCOPED_TRACE(std::to_string(row.width) + " level " + std::to_string(row.level));
        Role role;
        role.exp = expForLevel(row.level);
        seed(role);
        openHub();
        EXPECT_EQ(barTags(), row.tags);
        const int u = static_cast<int>(row.tags.size()) - 1;
        for (size_t i = 0; i < row.tags.size(); ++i) {
            // Buttons stand 90 apart and the last is at 53 whatever their number. With six, u is 5
            // and the first stands at 45 + 450 + 8 = 503; with eight it stands at 683.
            EXPECT_FLOAT_EQ(inBar(row.tags[i])->getPositionX(), 45.0f + 90 * u + 8 - 90.0f * i);
        }
        EXPECT_EQ(hub()->topMenu()->getChildByTag(1009) != nullptr, row.scrolls)
            << hub()->barViewWidth << " " << hub()->barWidth << " " << hub()->getContentSize().width;
        // The bar layer takes touches only when there is something to scroll.
        EXPECT_EQ(hub()->getChildByTag(HomePageScene::kTagMenuBar)->isRunning() &&
                      dynamic_cast<engine::Layer*>(hub()->getChildByTag(HomePageScene::kTagMenuBar))->isTouchEnabled(),
                  row.scrolls);
    }
}

TEST_F(HomePanelsTest, TheRolePanelShowsTheClub) {
    addTable("PlayerColorProperty.plist", {{"3", "<key>salary</key><integer>1500</integer>"}});
    addPicture("team_logo3.png");
    struct Row {
        int cards;
        uint8_t logo;
        bool red;
        const char* logoFile;
    };
    // One card costs 1500, under the limit of 2000; two cost 3000, so the salary turns red. Logo 3
    // shows its own picture, and logo 9 comes out as team_logo24.png.
    for (const Row& row : std::vector<Row>{{1, 3, false, "team_logo3.png"}, {2, 9, true, "team_logo24.png"}}) {
        SCOPED_TRACE(row.cards);
        Role role;
        // 50 points into level 1, so the level label still has to read "1".
        role.exp = expForLevel(1) + 50;
        role.gold = 1234;
        role.diamonds = 56;
        role.logo = row.logo;
        std::vector<MSG_CARDINFO_RESPONSE> cards;
        for (int i = 0; i < row.cards; ++i) cards.push_back(card(uint32_t(i + 1), 100, uint8_t(i + 1)));
        seed(role, cards);
        openHub();
        EXPECT_EQ(panelText(HomePageScene::kTagGold), "1234");
        EXPECT_EQ(panelText(HomePageScene::kTagDiamonds), "56");
        const std::string salary = std::to_string(1500 * row.cards);
        // The salary label is found by its text, not by a tag. The flag makes the test fail if no
        // label matches, as the colour check inside the loop would then never run.
        bool found = false;
        for (engine::Node* child : hub()->getChildByTag(HomePageScene::kTagRolePanel)->getChildren()) {
            auto* label = dynamic_cast<engine::TextLabel*>(child);
            if (!label || label->getString() != salary) continue;
            found = true;
            EXPECT_EQ(label->getColor() == engine::Rgb(255, 0, 0), row.red);
        }
        EXPECT_TRUE(found);
        EXPECT_TRUE(shows("/2000"));
        engine::Node* logo = hub()->topMenu()->getChildByTag(1010)->getChildByTag(HomePageScene::kTagLogo);
        ASSERT_TRUE(logo);
        EXPECT_NE(dump().find(std::string("texture=\"") + row.logoFile + "\""), std::string::npos);
        EXPECT_FLOAT_EQ(logo->getScale(), 0.3f);
        auto* level = dynamic_cast<engine::TextLabel*>(hub()->getChildByTag(HomePageScene::kTagLevel));
        EXPECT_EQ(level->getString(), "1");
    }
}

// The lineup pages: display slots by position, pages and their titles.
TEST_F(HomePanelsTest, LineupPagesPlacePositionsOneToTen) {
    struct Row {
        const char* name;
        std::vector<uint8_t> positions;  // per card of the list
        bool coach;
        int pages;
        const char* secondTitle;
    };
    // The starters always have a page; a card at positions 6 to 10 adds the bench page and a
    // trainer adds the coach page. "eight" has all three. Positions 11, 12, 14 and 0 get neither a
    // view nor a page, so that row stays at one.
    const std::vector<Row> rows = {
        {"eight", {1, 2, 3, 4, 5, 6, 7, 8}, true, 3, "替补阵容"},
        {"five", {1, 2, 3, 4, 5}, true, 2, "教练"},
        {"camp cards stay off", {1, 2, 3, 4, 5, 11, 12, 14, 0}, false, 1, nullptr},
        {"a bench card past empty slots", {2, 1, 6}, false, 2, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<MSG_CARDINFO_RESPONSE> cards;
        for (size_t i = 0; i < row.positions.size(); ++i) cards.push_back(card(uint32_t(i + 1), 100, row.positions[i]));
        std::vector<MSG_CARDINFO_RESPONSE> trainers;
        if (row.coach) trainers.push_back(card(90, 500, 1));
        seed(Role{}, cards, trainers);
        openHub();
        EXPECT_EQ(hub()->iPageNum, row.pages);
        // Maps position to display slot. Positions 3 and 5 trade places among the starters, 3
        // going to slot 4 and 5 to slot 2; the bench runs straight on, 6 to slot 5 and so forth.
        // Entry 0 is a filler, as positions start at 1.
        static const int kSlot[] = {-1, 0, 1, 4, 3, 2, 5, 6, 7, 8, 9};
        for (size_t i = 0; i < row.positions.size(); ++i) {
            // The tag follows the card's place in the list, not its position; the position only
            // decides where the view stands.
            engine::Node* view = hub()->pagesContent()->getChildByTag(10000 + int(i));
            const int position = row.positions[i];
            if (position < 1 || position > 10) {
                EXPECT_FALSE(view) << i;
                continue;
            }
            ASSERT_TRUE(view) << i;
            const int slot = kSlot[position];
            // Five slots to a page, 174 apart, with pages 875 apart. Position 3 in slot 4 stands
            // at 4 * 174 + 89 = 785; position 6 in slot 5 opens the second page at 875 + 89 = 964.
            EXPECT_FLOAT_EQ(view->getPositionX(), (slot % 5) * 174.0f + (slot / 5) * 875.0f + 89) << i;
            EXPECT_EQ(hub()->lineSlots[slot], int(i));
        }
        EXPECT_EQ(title(), "主力阵容");
        if (!row.secondTitle) continue;
        nextPage();
        EXPECT_EQ(hub()->iCurPage, 1);
        EXPECT_EQ(title(), row.secondTitle);
        EXPECT_EQ(hub()->getChildByTag(HomePageScene::kTagPositionStrip)->isVisible(), false);
        // Two pages mean starters and coach here: the row with starters and bench also has two,
        // but it names no second title and has already been skipped.
        EXPECT_EQ(hub()->getChildByTag(HomePageScene::kTagCoachStrip)->isVisible(), row.pages == 2);
    }
}

TEST_F(HomePanelsTest, TheCoachPage) {
    addTrainerTables();
    struct Row {
        const char* name;
        std::vector<MSG_CARDINFO_RESPONSE> trainers;
        std::vector<int> cards;           // trainer views present (10100 + slot)
        std::vector<std::string> strip;   // the coach strip's labels
    };
    // A trainer's slot is the position less one, so position 3 gives tag 10102. The assistant is
    // listed first in its row, yet the strip starts with the head coach: position sets the order,
    // not the list. Position 4 has no slot and no label.
    const std::vector<Row> rows = {
        {"none", {}, {}, {}},
        {"head coach alone", {card(90, 500, 1)}, {10100}, {"主教练"}},
        {"assistant at 3", {card(91, 500, 3), card(90, 500, 1)}, {10100, 10102}, {"主教练", "助理教练"}},
        {"a position 4 has no place", {card(90, 500, 1), card(92, 500, 4)}, {10100}, {"主教练"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        seed(Role{}, {card(1, 100, 1)}, row.trainers);
        openHub();
        // A single trainer is enough for the coach page; with none, only the starters' page is
        // left.
        EXPECT_EQ(hub()->iPageNum, row.trainers.empty() ? 1 : 2);
        for (int tag : {10100, 10101, 10102}) {
            const bool expected = std::count(row.cards.begin(), row.cards.end(), tag) == 1;
            EXPECT_EQ(hub()->pagesContent()->getChildByTag(tag) != nullptr, expected) << tag;
        }
        EXPECT_EQ(texts(hub()->getChildByTag(HomePageScene::kTagCoachStrip)), row.strip);
    }
}

TEST_F(HomePanelsTest, StrengtheningBoxesByLevel) {
    addTrainerTables();
    struct Row {
        int level;
        std::vector<std::string> upper, lower;
    };
    // The upper box shows the newest strength reached and the lower one the strength before it.
    // Level 2 has the first, {1,10}, and level 3 adds none. Level 12 has all five, so the fifth,
    // {3,20}, stands above the fourth, {2,16}.
    const std::vector<Row> rows = {
        {1, {}, {}},
        {2, {"控卫", "+10%"}, {}},
        {3, {"控卫", "+10%"}, {}},
        {12, {"小前", "+20%"}, {"分卫", "+16%"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        seed(Role{}, {card(1, 100, 1)}, {card(90, 500, 1, static_cast<uint8_t>(row.level))});
        openHub();
        engine::Node* page = hub()->pagesContent()->getChildByTag(30000);
        ASSERT_TRUE(page);
        std::vector<engine::Node*> boxes;
        // The boxes are picked out by place: x is 875 + 89 + 95 + 10 = 1069, with y 185 for the
        // upper and 60 for the lower. Moving them in the hub means changing these numbers too.
        for (engine::Node* child : page->getChildren()) {
            // The two boxes stand 10 right of the frame, which stands 95 right of the card.
            if (dynamic_cast<engine::Sprite*>(child) && child->getAnchorPoint().x == 0 &&
                child->getPositionX() == 875 + 89 + 95 + 10 && (child->getPositionY() == 185 || child->getPositionY() == 60)) {
                boxes.push_back(child);
            }
        }
        // Both boxes exist even at level 1, where they are empty. They come in child order, so the
        // upper one has to be added to the page first.
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(texts(boxes[0]), row.upper);
        EXPECT_EQ(texts(boxes[1]), row.lower);
    }
}

TEST_F(HomePanelsTest, TacticPanelsAndMarkers) {
    addTrainerTables();
    // One icon covers up to 56, and its number is half of what it covers. 150 is 56 + 56 + 38,
    // giving 28, 28, 19; 57 leaves a rest of 1, which still gets icon 1.
    EXPECT_EQ(HomePageScene::strengthIcons(150), (std::vector<int>{28, 28, 19}));
    EXPECT_EQ(HomePageScene::strengthIcons(56), (std::vector<int>{28}));
    EXPECT_EQ(HomePageScene::strengthIcons(57), (std::vector<int>{28, 1}));
    EXPECT_TRUE(HomePageScene::strengthIcons(0).empty());

    // The list is not in position order: the markers go to the players of
    // the positions the tactics serve.
    std::vector<MSG_CARDINFO_RESPONSE> cards = {card(1, 100, 2), card(2, 100, 1)};
    std::vector<MSG_CARDINFO_RESPONSE> trainers = {card(90, 500, 1)};
    seed(Role{}, cards, trainers);
    // Set after seed(), which fills the trainer list these fields belong to. The ids match the two
    // tactics in the tables added above.
    app()->trainerList->iAttackTacticId = 5;
    app()->trainerList->iAttackTacticLv = 1;
    app()->trainerList->iDefendTacticId = 6;
    app()->trainerList->iDefendTacticLv = 1;
    openHub();
    engine::Node* page = hub()->pagesContent()->getChildByTag(30000);
    engine::Node* attack = page->getChildByTag(HomePageScene::kTagAttackPanel);
    engine::Node* defence = page->getChildByTag(HomePageScene::kTagDefencePanel);
    ASSERT_TRUE(attack && defence);
    EXPECT_EQ(texts(attack), (std::vector<std::string>{"Press", "(1)", "控卫"}));
    EXPECT_EQ(texts(defence), (std::vector<std::string>{"Wall", "(1)", "全队"}));

    // Tag 10001 is the second card in the list, the one at position 1, so a marker placed by list
    // order would land on the wrong view.
    engine::Node* pointGuard = hub()->pagesContent()->getChildByTag(10001);
    engine::Node* shootingGuard = hub()->pagesContent()->getChildByTag(10000);
    ASSERT_TRUE(pointGuard->getChildByTag(5000));
    ASSERT_TRUE(pointGuard->getChildByTag(5001));
    // The point guard is served by both tactics, so he carries two markers, the second 70 below
    // the first.
    EXPECT_FLOAT_EQ(pointGuard->getChildByTag(5001)->getPositionY(), pointGuard->getChildByTag(5000)->getPositionY() - 70);
    EXPECT_FALSE(shootingGuard->getChildByTag(5000));
    EXPECT_NE(dump().find("trainer_card_attack.png"), std::string::npos);

    // Without tactics: the frames, no panels, no markers.
    seed(Role{}, cards, trainers);
    openHub();
    // The page is fetched again because the earlier pointer belongs to the previous hub. Seeding
    // anew has also cleared the tactics set by hand.
    page = hub()->pagesContent()->getChildByTag(30000);
    EXPECT_FALSE(page->getChildByTag(HomePageScene::kTagAttackPanel));
    EXPECT_FALSE(hub()->pagesContent()->getChildByTag(10001)->getChildByTag(5000));
}

}  // namespace
}  // namespace hometest

namespace hometest {
namespace {

// The energy label follows the regenerated energy every 20 s, however often
// the panels are rebuilt.
TEST_F(HomePanelsTest, EnergyRefreshesOnItsTimer) {
    Role role;
    role.energy = 50;
    seed(role, {card(1, 100, 1)});
    app()->careerPlayerInfo.reset();  // the reply rebuilds the panels a second time
    openHub();
    settle();
    // Looks the label up at every call, so it reads the current one even after the panels have
    // been rebuilt.
    auto energyText = [this] {
        auto* label = dynamic_cast<engine::TextLabel*>(hub()->getChildByTag(GameUtil::kTagEnergyText));
        return label ? label->getString() : std::string("(none)");
    };
    EXPECT_EQ(energyText(), "50/120");
    // Moves only the fixture's clock. The label must not follow until the hub's own timer fires,
    // which takes played time.
    now += 600;  // two points
    ASSERT_TRUE(play("wait 19\n"));
    EXPECT_EQ(energyText(), "50/120");
    // 19 s and 1.1 s carry the play just past the 20 s mark: the text is still old before it and
    // new after it.
    ASSERT_TRUE(play("wait 1.1\n"));
    EXPECT_EQ(energyText(), "52/120");
    // The refresh writes the new energy into the role record as well, not only into the label.
    EXPECT_EQ(app()->roleInfo->iEnergy, 52);
}

}  // namespace
}  // namespace hometest
