#include "RoadFixture.h"

#include "bag/BagListTab.h"
#include "bag/PackageScene.h"
#include "widgets/ScrollView.h"

namespace {

using namespace roadtest;

// The hub's menu bar (a pager) holds the bag button.
const std::string kHubToBag = "9999999/8989/1/1000";
const std::string kBagAction = "10000/1000/2000/3000";
// The sale dialog sets its amount with these buttons: "more" goes to the whole stack and "plus"
// adds one to a starting amount of 1.
const std::string kSaleMore = "10000/1000/9000/1000/1006";
const std::string kSalePlus = "10000/1000/9000/1000/1004";
const std::string kSaleSell = "10000/1000/9000/1000/1002";
const std::string kSaleUse = "10000/1000/9000/1000/1008";
const std::string kRenameConfirm = "10000/1000/9000/1000/1001";

// The bag from the hub: a stack sold, energy drinks and a gold box used, the
// team renamed. After each, what the client caches of the club is what the
// stand-in holds.
class BagRoadTest : public RoadTest {
public:
    // The scenario with items for the road's club.
    static Scenario withItems() {
        std::string text = readFile(std::string(ROAD_SOURCE_DIR) + "/server/scenario.txt");
        // Must match the line in the scenario file exactly, newline included, because the items go
        // in right behind it to belong to this club.
        const std::string clubLine = "club 5001 1 0 新球会\n";
        const std::size_t at = text.find(clubLine);
        EXPECT_NE(at, std::string::npos);
        text.insert(at + clubLine.size(), "item 10110 5\nitem 10144 10\nitem 10101 2\nitem 10145 1\n");
        Scenario out;
        std::string error;
        EXPECT_TRUE(Scenario::parse(text, out, error)) << error;
        return out;
    }
    // Null when the running scene has no bag, which callers check to fail with a dump of the
    // screen.
    BagListTab* tab() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        engine::Node* bag = scene ? scene->getChildByTag(PackageScene::kTagLayer) : nullptr;
        return bag ? dynamic_cast<BagListTab*>(bag->getChildByTag(PackageScene::kTagTab)) : nullptr;
    }
    // A finger on the centre of the grid cell showing `item`.
    void selectItem(uint32_t item) {
        BagListTab* t = tab();
        ASSERT_NE(t, nullptr) << dump();
        const MSG_TOOLINFO_LIST* list = t->cachedList();
        ASSERT_NE(list, nullptr);
        auto* view = dynamic_cast<engine::ScrollView*>(t->getChildByTag(BagListTab::kTagScroll));
        ASSERT_NE(view, nullptr);
        // A cell does not name its item. Its child at z-order 1 carries an index into the cached
        // list as its tag, and that entry gives the id. Tags that are negative or past the end of
        // the list are skipped.
        for (int cell = 0; cell < t->shownCount(); ++cell) {
            engine::Node* frame = view->getContainer()->getChildByTag(10000 + cell);
            for (engine::Node* child : frame->getChildren()) {
                const int index = child->getTag();
                if (child->getZOrder() != 1 || index < 0 || size_t(index) >= list->arrTool.size()) continue;
                if (list->arrTool[size_t(index)].toolId != item) continue;
                const engine::Vec2 at = frame->convertToWorldSpace(
                    engine::Vec2(frame->getContentSize().width / 2, frame->getContentSize().height / 2));
                const std::string x = std::to_string(at.x), y = std::to_string(at.y);
                // Press and release are put in separate frames, at the cell's centre in world
                // coordinates.
                EXPECT_TRUE(play("down " + x + " " + y + "\nframes 1\nup " + x + " " + y + "\nframes 1\n"));
                EXPECT_EQ(t->selectedCell(), cell);
                return;
            }
        }
        // Ends this helper but not the calling test, which goes on to its next tap.
        FAIL() << "no cell shows item " << item;
    }
    // The client's cached item counts and role are the stand-in's.
    void expectCacheMatchesServer(const char* step) {
        SCOPED_TRACE(step);
        const StandInServer::ClubState server = club();
        const MSG_TOOLINFO_LIST* items = GameApp::getInstance()->propsList.get();
        ASSERT_NE(items, nullptr);
        for (const MSG_TOOLINFO_RESPONSE& entry : items->arrTool) {
            const auto held = server.items.find(entry.toolId);
            // An item that the server no longer holds counts as 0, so a used-up entry may stay in
            // the client's list as long as its number is 0.
            EXPECT_EQ(entry.toolNum, held == server.items.end() ? 0u : held->second) << entry.toolId;
        }
        ASSERT_NE(role(), nullptr);
        EXPECT_EQ(role()->iMoney, server.club.role.coins);
        EXPECT_EQ(role()->iDiamond, server.club.role.diamonds);
        EXPECT_EQ(role()->iEnergy, int(server.club.role.energy));
    }
};

TEST_F(BagRoadTest, SellUseOpenAndRenameKeepTheClientsCacheTheServersClub) {
    startServer(withItems());
    startClient();
    toHub();
    tap(kHubToBag);
    EXPECT_TRUE(play("wait 1\n"));
    ASSERT_NE(tab(), nullptr) << dump();
    expectCacheMatchesServer("the bag opened");

    // The whole stack of training material, sold: 5 x 7 coins.
    const int coins = club().club.role.coins;
    selectItem(10110);
    tap(kBagAction);
    EXPECT_TRUE(play("wait 1\n"));
    tap(kSaleMore);
    tap(kSaleSell);
    EXPECT_TRUE(play("wait 3\n"));
    EXPECT_EQ(club().club.role.coins, coins + 35);
    expectCacheMatchesServer("the sale");

    // Three energy drinks.
    const int energy = club().club.role.energy;
    selectItem(10144);
    tap(kBagAction);
    EXPECT_TRUE(play("wait 1\n"));
    // Two taps raise the amount from 1 to 3, and 3 drinks at 5 energy give the 15 expected below,
    // cut off at the server's maximum.
    tap(kSalePlus);
    tap(kSalePlus);
    tap(kSaleUse);
    EXPECT_TRUE(play("wait 2\n"));
    EXPECT_EQ(int(club().club.role.energy), std::min(StandInServer::kEnergyMax, energy + 15));
    expectCacheMatchesServer("the drinks");

    // One gold box: 1000 coins.
    selectItem(10101);
    tap(kBagAction);
    EXPECT_TRUE(play("wait 1\n"));
    // The amount is left at 1, so one of the two boxes is opened.
    tap(kSaleUse);
    EXPECT_TRUE(play("wait 3\n"));
    EXPECT_EQ(club().club.role.coins, coins + 35 + 1000);
    expectCacheMatchesServer("the gold box");

    // The rename card: a new team name, then the hub with the new record.
    selectItem(10145);
    tap(kBagAction);
    EXPECT_TRUE(play("wait 1\n"));
    tap("10000/1000/9000/2000/2001");
    std::string keys;
    // Empties the name field before typing, or the new name would be added to the old one. Twenty
    // presses are more than the three characters of 新球会 need.
    for (int i = 0; i < 20; ++i) keys += "key backspace\n";
    EXPECT_TRUE(play(keys + "type 雷霆战队\nkey return\n"));
    tap(kRenameConfirm);
    EXPECT_TRUE(play("wait 1\n"));
    // A rename leaves the bag for the hub, so tab() has nothing to find from here and the name is
    // checked in the role record instead.
    ASSERT_EQ(screen(), "HomePageScene") << dump();
    EXPECT_EQ(club().club.name, "雷霆战队");
    EXPECT_EQ(club().items.count(StandInServer::kRenameCard), 0u);
    ASSERT_NE(role(), nullptr);
    EXPECT_EQ(role()->sName, "雷霆战队");
}

}  // namespace
