/*
 * Checks what the map's club cards and chest cards show for given progress, role and activity
 * records. Tests plant those records first, then open the map, and only afterwards fetch a card or
 * chest and look up its children by tag. The order matters because the map that openMap() shows is
 * meant to reflect the planted values. The fixture adds the pictures, the title row and the player
 * qualities that the expected looks depend on, and gives clubs 1 to 3 different drops.
 */
#include "MapFixture.h"
#include "modes/PrizeSprite.h"
#include "modes/TeamSprite.h"
#include "sprite/Texture.h"

namespace {

using namespace maptest;

// Cuts a texture key down to its last path part. A key without a slash comes back whole, because
// rfind gives npos and npos + 1 wraps to 0. A missing sprite or texture reads as "(none)", so a
// comparison fails instead of crashing.
std::string fileOf(const engine::Sprite* sprite) {
    if (!sprite || !sprite->getTexture()) return "(none)";
    const std::string& key = sprite->getTexture()->getKey();
    return key.substr(key.rfind('/') + 1);
}

class CardsTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        for (const char* p : {"team_bg_top.png", "teambig_bg_top.png", "remind_1.png", "remind_2.png", "ET5.png",
                              "hc_jiantou1.png"}) {
            addPicture(p);
        }
        // Title 7 gives 20 % more experience.
        addTable("TitleModel.plist", {{"7", "<key>ID</key><integer>7</integer><key>rewards1</key><string>8|20</string>"}});
        addTable("PlayerModel.plist", {{"2001", "<key>quality</key><integer>3</integer>"},
                                       {"2002", "<key>quality</key><integer>4</integer>"},
                                       {"1500", "<key>quality</key><integer>2</integer>"}});
    }
    // Club 1 drops an item and two cards, club 2 nothing; the featured lists differ.
    std::string clubBody(int n) override {
        std::string body = MapTest::clubBody(n);
        if (n == 1) {
            body += "<key>material1</key><integer>10005</integer><key>card1</key><integer>1500</integer>"
                    "<key>card2</key><string>2001,2002,2003,</string>";
        }
        if (n == 2) body += "<key>card2</key><string>2002</string>";
        if (n == 3) body += "<key>card2</key><string>2001,2002</string>";
        return body;
    }
    // A null node, a missing child and a child that is no label all read as "(none)".
    std::string text(engine::Node* node, int tag) const {
        auto* l = node ? dynamic_cast<engine::TextLabel*>(node->getChildByTag(tag)) : nullptr;
        return l ? l->getString() : "(none)";
    }
};

TEST_F(CardsTest, TheTierDecidesTheLook) {
    struct Row {
        int count;  // the newest club is the one looked at
        const char* background;
        bool top;
        engine::Rgb outline;
    };
    // With 30 clubs to a tier, 180 is the last club of tier 5, 181 the first of tier 6 and 300 the
    // last of tier 9. The top picture and the other outline start at 181. Clubs 180 and 300 share
    // a background file, so only those two details tell them apart.
    const Row rows[] = {
        {180, "team_bg_6.png", false, engine::Rgb(97, 0, 1)},
        {181, "team_bg_3.png", true, engine::Rgb(0, 31, 75)},
        {300, "team_bg_6.png", true, engine::Rgb(0, 31, 75)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        progress(row.count);
        activity();
        openMap();
        TeamSprite* c = card(row.count);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(fileOf(c), row.background);
        EXPECT_EQ(c->getChildByTag(TeamSprite::kTagTierTop) != nullptr, row.top);
        EXPECT_EQ(TeamSprite::outlineOf(row.count), row.outline);
    }
}

TEST_F(CardsTest, TheFeaturedCardIsPickedByTheDungeonDayFromCommaEndedEntries) {
    struct Row {
        int day;
        int club;
        const char* mark;  // nullptr: none
    };
    // Club 3 has one countable entry, so day 7 gives 7 mod 1 = 0 and picks model 2001.
    const Row rows[] = {
        {4, 1, "remind_2.png"},  // 4 mod 3 = 1: model 2002, quality 4
        {3, 1, "remind_1.png"},  // 3 mod 3 = 0: model 2001, quality 3
        {4, 2, nullptr},         // no comma-ended entry: nothing featured
        {7, 3, "remind_1.png"},  // only "2001," is an entry
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.club) + " on day " + std::to_string(row.day));
        role()->iDungeonDay = uint16_t(row.day);
        progress(5);
        activity();
        openMap();
        engine::Node* content = card(row.club)->getChildByTag(TeamSprite::kTagContent);
        auto* mark = dynamic_cast<engine::Sprite*>(content->getChildByTag(TeamSprite::kTagFeatured));
        EXPECT_EQ(mark ? fileOf(mark) : std::string("(none)"), row.mark ? row.mark : "(none)");
    }
    // A list without a usable entry gives 0 instead of a model; there is no entry count to divide
    // the day by.
    EXPECT_EQ(TeamSprite::featuredModel("", 5), 0);
    EXPECT_EQ(TeamSprite::featuredModel(",", 5), 0);
}

TEST_F(CardsTest, ThePanelShowsCostsRewardsAndTheDropsInOrder) {
    struct Row {
        int club;
        std::vector<int> filled;  // children per drop box
        int cardButtons;
    };
    // Day 1 gives 1 mod 3 = 1, so club 1 features model 2002. Its two buttons belong to card1 and
    // that featured card; the item and the skill get none.
    const Row rows[] = {
        {1, {1, 1, 1, 1, 0}, 2},  // item, card1, the featured card, the skill; one box left
        {2, {1, 0, 0, 0, 0}, 0},  // the skill icon alone
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.club);
        role()->iDungeonDay = 1;
        progress(5);
        activity();
        // Set before the map opens, so that it opens on this club's page and the tap in the centre
        // hits its card.
        GameApp::getInstance()->lastChallengeTeam = row.club;
        openMap();
        tapCentre();
        engine::Node* panel = card(row.club)->getChildByTag(TeamSprite::kTagPanel);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(text(panel, 1200), "6");
        EXPECT_EQ(text(panel, 1201), std::to_string(row.club * 10));
        EXPECT_EQ(text(panel, 1202), "50");
        EXPECT_EQ(text(panel, 1203), "80");
        for (int k = 0; k < 5; ++k) {
            engine::Node* box = panel->getChildByTag(TeamSprite::kTagFirstDrop + k);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(int(box->getChildrenCount()), row.filled[size_t(k)]) << "box " << k;
        }
        engine::Node* menu = panel->getChildByTag(TeamSprite::kTagPanelMenu);
        int buttons = 0;
        for (int i = 0; i < 2; ++i) buttons += menu->getChildByTag(TeamSprite::kTagCardButton + i) ? 1 : 0;
        EXPECT_EQ(buttons, row.cardButtons);
    }
}

TEST_F(CardsTest, AnEquippedTitleRaisesTheRewardItNames) {
    // The role wears title 7, whose 20 % turns 50 experience into 60, shown in green. The coins
    // stay at 80 and keep the yellow of an unraised reward.
    role()->iRoleValue13 = 7;
    progress(5);
    activity();
    GameApp::getInstance()->lastChallengeTeam = 2;
    openMap();
    tapCentre();
    engine::Node* panel = card(2)->getChildByTag(TeamSprite::kTagPanel);
    ASSERT_NE(panel, nullptr);
    auto* exp = dynamic_cast<engine::TextLabel*>(panel->getChildByTag(1202));
    auto* coins = dynamic_cast<engine::TextLabel*>(panel->getChildByTag(1203));
    ASSERT_TRUE(exp && coins);
    EXPECT_EQ(exp->getString(), "60");
    EXPECT_EQ(exp->getColor(), engine::Rgb(0, 255, 0));
    EXPECT_EQ(coins->getString(), "80");
    EXPECT_EQ(coins->getColor(), engine::Rgb(255, 255, 0));
}

TEST_F(CardsTest, ChestsCountTheirSegmentsStars) {
    // Clubs 1-10 have 3 stars, 11-20 have 2 and 21-25 have 1. Chests 0 and 1 each count ten clubs
    // out of 30 stars; chest 2 counts the whole tier, 30 + 20 + 5 = 55 out of 90.
    std::vector<int> stars(25, 1);
    for (int i = 0; i < 10; ++i) stars[size_t(i)] = 3;
    for (int i = 10; i < 20; ++i) stars[size_t(i)] = 2;
    progress(25, stars);
    // Bits 0 and 1 make both segment chests reachable, and bit 1 of the last mask marks only chest
    // 1 as claimed.
    activity(0, 0, 0b11, 0b10);
    openMap();
    struct Row {
        int k;
        const char* count;
        bool range;
        bool claimed;
    };
    const Row rows[] = {{0, "30/30", true, false}, {1, "20/30", true, true}, {2, "55/90", false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.k);
        PrizeSprite* c = chest(row.k);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(text(c->getChildByTag(PrizeSprite::kTagStarPanel), PrizeSprite::kTagStarText), row.count);
        EXPECT_EQ(c->getChildByTag(PrizeSprite::kTagCaptionRange) != nullptr, row.range);
        EXPECT_EQ(c->getChildByTag(PrizeSprite::kTagClaimed) != nullptr, row.claimed);
        EXPECT_EQ(c->iAchieveId, row.k == 2 ? 100 : 200 + row.k);
    }
    EXPECT_EQ(text(chest(1), PrizeSprite::kTagCaptionRange), "11-20");
}

}  // namespace
