#include "FullClubFixture.h"

#include <functional>
#include <set>

#include "SampleItems.h"
#include "bag/BagListTab.h"
#include "bag/PackageScene.h"
#include "public/tables/ToolInfo.h"
#include "public/cards/PlayerExpLayer.h"
#include "public/toolkit/DetailFactories.h"
#include "team/BenchSelectLayer.h"
#include "team/BuffLayer.h"
#include "team/BuffPlayerItem.h"
#include "team/BuffTeamUpLayer.h"
#include "team/CardStoreLayer.h"
#include "team/LineupLayer.h"
#include "team/LineupTabLayer.h"
#include "team/RoleInfoTabLayer.h"
#include "team/TitleLayer.h"
#include "team/TitleOne.h"

namespace {

using namespace roadtest;

const std::string kHubToLineup = "9999999/8989/1/1002";
const std::string kLineupToWarehouse = "10000/1001/1";
const std::string kHubToBag = "9999999/8989/1/1000";
const std::string kBagTabs = "10000/1001/";
constexpr int kRouteCareerBag = 2201;
const std::string kHubToProfile = "9999999/9999/1010";
const std::string kTitlesTab = "10000/1001/2";

// The club's own screens with the full club: the line-up editor's pickers,
// the warehouse, the bag's tabs, the club's titles and team training's
// material chooser each show their
// list's first entry and, turned to the end, its last; what the client
// caches of the club is what the stand-in holds.
class FullClubClubRoadTest : public FullClubTest {
public:
    engine::Node* frame() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? scene->getChildByTag(LineupTabLayer::kTagLayer) : nullptr;
    }
    LineupLayer* editor() const {
        auto* f = dynamic_cast<LineupTabLayer*>(frame());
        return f ? f->editor() : nullptr;
    }
    BagListTab* bagTab() const {
        engine::Node* bag = frame();
        return bag ? dynamic_cast<BagListTab*>(bag->getChildByTag(PackageScene::kTagTab)) : nullptr;
    }
};

// The bench and camp pickers: cards outside the line-up (and those already
// in the picker's slots), the slots' own first.
TEST_F(FullClubClubRoadTest, LineupPickersShowTheirFirstAndLastCards) {
    struct Row {
        const char* name;
        int page;  // of the editor: 0 the line-up, 1 the camp
        int button;
        std::function<bool(int position)> offered;
    };
    const Row rows[] = {
        {"bench", 0, LineupLayer::kTagBenchButton, [](int p) { return p == 0 || (p >= 6 && p <= 10); }},
        {"camp", 1, LineupLayer::kTagCampButton + 11, [](int p) { return p == 0 || (p >= 11 && p <= 13); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        startAtHub();
        tap(kHubToLineup);
        ASSERT_NE(editor(), nullptr) << dump();
        expectCardsAsServer();
        if (row.page == 1) dragView(editor()->pScrollView, -300);
        ASSERT_EQ(editor()->iCurPage, row.page);
        engine::Node* menu = editor()->pScrollView->getContainer()->getChildByTag(LineupLayer::kTagSlotMenu);
        pressNode(menu ? menu->getChildByTag(row.button) : nullptr);
        auto* picker = dynamic_cast<BenchSelectLayer*>(editor()->getChildByTag(LineupLayer::kTagPicker));
        ASSERT_NE(picker, nullptr) << dump();

        const StandInServer::ClubState server = club();
        const MSG_CARDINFO_LIST* cards = GameApp::getInstance()->allCardList.get();
        std::set<uint32_t> want, shown;
        for (size_t i = 0; i < server.cards.size(); ++i) {
            if (row.offered(StandInServer::positionOf(server, i))) want.insert(server.cards[i].id);
        }
        const std::vector<int> order = picker->shownIndices();
        for (int i : order) shown.insert(cards->arrCard.at(size_t(i)).cardId);
        EXPECT_EQ(shown, want);
        expectCardEnds(picker, order, BenchSelectLayer::kCardsPerPage, BenchSelectLayer::kTagCard, cards);
        // The slots' own cards lead; the last stands nowhere.
        const int firstAt = cards->arrCard.at(size_t(order.front())).bUsed;
        EXPECT_TRUE(firstAt != 0 || std::none_of(order.begin(), order.end(), [&](int i) {
                        return cards->arrCard.at(size_t(i)).bUsed != 0;
                    }));
        EXPECT_EQ(cards->arrCard.at(size_t(order.back())).bUsed, 0);
        stopAll();
    }
}

// The warehouse lists every card, the starters first and a card outside the
// line-up last.
TEST_F(FullClubClubRoadTest, WarehouseShowsItsFirstAndLastCards) {
    startAtHub();
    tap(kHubToLineup);
    tap(kLineupToWarehouse);
    auto* warehouse = dynamic_cast<CardStoreLayer*>(frame() ? frame()->getChildByTag(LineupTabLayer::kTagWarehouse) : nullptr);
    ASSERT_NE(warehouse, nullptr) << dump();
    expectCardsAsServer();
    const StandInServer::ClubState server = club();
    const MSG_CARDINFO_LIST* cards = GameApp::getInstance()->allCardList.get();
    std::set<uint32_t> want, listed;
    for (const StandInServer::Card& c : server.cards) want.insert(c.id);
    const std::vector<int> order = warehouse->listedIndices();
    for (int i : order) {
        if (cards->arrCard.at(size_t(i)).bCareerCard == 0) listed.insert(cards->arrCard.at(size_t(i)).cardId);
    }
    EXPECT_EQ(listed, want);
    expectCardEnds(warehouse, order, CardStoreLayer::kCardsPerPage, CardStoreLayer::kTagCard, cards);
    const int firstAt = cards->arrCard.at(size_t(order.front())).bUsed;
    EXPECT_TRUE(firstAt >= 1 && firstAt <= 5) << firstAt;
    EXPECT_EQ(cards->arrCard.at(size_t(order.back())).bUsed, 0);
}

// Each bag tab, of the club's bag and of the career bag, lists the server's
// items of its kind; its first and last cells hold the first and last of
// its order, and the last one tapped names itself in the panel.
TEST_F(FullClubClubRoadTest, BagTabsShowTheirFirstAndLastEntries) {
    struct Tab {
        int tab;
        SampleItem::List kind;
    };
    const struct {
        const char* name;
        bool career;
        std::vector<Tab> tabs;
    } bags[] = {
        {"the bag", false, {{0, SampleItem::kItems}, {1, SampleItem::kSkillCards}, {2, SampleItem::kFragments}}},
        {"the career bag", true, {{0, SampleItem::kCareerItems}, {1, SampleItem::kCareerSkillCards}}},
    };
    for (const auto& bag : bags) {
        SCOPED_TRACE(bag.name);
        startAtHub();
        if (bag.career) {
            route(kRouteCareerBag);
        } else {
            tap(kHubToBag);
        }
        for (const Tab& row : bag.tabs) {
            SCOPED_TRACE(row.tab);
            tap(kBagTabs + std::to_string(row.tab));
            BagListTab* tab = bagTab();
            ASSERT_NE(tab, nullptr) << dump();
            const MSG_TOOLINFO_LIST* list = tab->cachedList();
            ASSERT_NE(list, nullptr) << dump();
            const StandInServer::ClubState server = club();
            std::map<uint32_t, uint32_t> want, mine;
            for (const auto& [item, count] : server.items) {
                const SampleItem* sample = SampleItem::find(item);
                if ((sample ? sample->list : SampleItem::kItems) == row.kind) want[item] = count;
            }
            std::vector<int> filled;
            for (int index : tab->displayOrder()) {
                const MSG_TOOLINFO_RESPONSE& entry = list->arrTool.at(size_t(index));
                if (entry.toolNum == 0) continue;
                filled.push_back(index);
                mine[entry.toolId] = entry.toolNum;
            }
            EXPECT_EQ(mine, want);
            EXPECT_EQ(tab->shownCount(), int(filled.size()));
            ASSERT_FALSE(filled.empty()) << "the full club holds items of every kind";
            EXPECT_EQ(tab->iPageNum, int(filled.size() + BagListTab::kCellsPerPage - 1) / BagListTab::kCellsPerPage);
            engine::Node* content = tab->pScrollView->getContainer();
            ASSERT_NE(content->getChildByTag(MyScrollTool::kFirstCellTag), nullptr);
            EXPECT_NE(content->getChildByTag(MyScrollTool::kFirstCellTag)->getChildByTag(filled.front()), nullptr)
                << dump();
            toLastPage(tab);
            engine::Node* lastCell = content->getChildByTag(MyScrollTool::kFirstCellTag + int(filled.size()) - 1);
            ASSERT_NE(lastCell, nullptr);
            EXPECT_NE(lastCell->getChildByTag(filled.back()), nullptr) << dump();
            pressNode(lastCell);
            EXPECT_EQ(tab->selectedIndex(), filled.back());
            const ToolInfo info =
                PlayerAttributeUtils::getToolInfoById(int(list->arrTool.at(size_t(filled.back())).toolId));
            auto* name = dynamic_cast<engine::TextLabel*>(tab->getChildByTag(BagListTab::kTagName));
            ASSERT_NE(name, nullptr) << dump();
            EXPECT_EQ(name->getString(), info.sName);
        }
        stopAll();
    }
}

// Each category of the titles page (those on the bar's first page; the
// first lists the titles won): its first card and, turned to the end, its
// last one by name.
TEST_F(FullClubClubRoadTest, TitleCategoriesShowTheirFirstAndLastTitles) {
    startAtHub();
    tap(kHubToProfile);
    tap(kTitlesTab);
    auto* profile = dynamic_cast<RoleInfoTabLayer*>(frame());
    TitleLayer* titles = profile ? dynamic_cast<TitleLayer*>(profile->getChildByTag(RoleInfoTabLayer::kTagPage)) : nullptr;
    ASSERT_NE(titles, nullptr) << dump();
    constexpr size_t kOnFirstBarPage = 7;
    const std::vector<int>& categories = TitleLayer::categoryOrder();
    size_t longest = 0;
    for (size_t slot = 0; slot < std::min(kOnFirstBarPage, categories.size()); ++slot) {
        const int category = categories[slot];
        SCOPED_TRACE(category);
        auto* bar = dynamic_cast<engine::ScrollView*>(titles->getChildByTag(TitleLayer::kTagBar));
        ASSERT_NE(bar, nullptr);
        pressNode(bar->getContainer()->getChildByTag(TitleLayer::kTagCategory + category));
        ASSERT_EQ(titles->getCategory(), category) << dump();
        const std::vector<int> ids = titles->shownIds();
        if (ids.empty()) continue;
        longest = std::max(longest, ids.size());
        EXPECT_EQ(titles->iPageNum, int(ids.size() + TitleLayer::kPerPage - 1) / TitleLayer::kPerPage);
        auto* first = dynamic_cast<TitleOne*>(titles->listContent()->getChildByTag(TitleLayer::kTagCard));
        ASSERT_NE(first, nullptr) << dump();
        EXPECT_EQ(first->info().ID, ids.front());
        toLastPage(titles);
        auto* last =
            dynamic_cast<TitleOne*>(titles->listContent()->getChildByTag(TitleLayer::kTagCard + int(ids.size()) - 1));
        ASSERT_NE(last, nullptr) << dump();
        EXPECT_EQ(last->info().ID, ids.back());
        EXPECT_TRUE(nodeShows(last, last->info().name)) << dump();
    }
    EXPECT_GT(longest, 0u);
    // The worn title is the server's.
    EXPECT_EQ(role()->iRoleValue13, club().club.wornTitle);
}

// Team training's material chooser for a trained player, opened on the
// page a card's "集训" opens: the club's cards of that player outside every
// line-up and unlocked, the first on its first page and the last on its last.
TEST_F(FullClubClubRoadTest, TeamTrainingChooserShowsItsFirstAndLastCards) {
    startAtHub();
    const StandInServer::ClubState start = club();
    ASSERT_FALSE(start.club.training.empty());
    const auto& team = start.club.training.front();
    ASSERT_FALSE(team.players.empty());
    const int model = int(team.players.front().first);
    DetailFactories::Args args;
    args.a = int(team.team);
    args.b = model;
    engine::Node* scene = DetailFactories::create(DetailFactories::kRoleInfoBuff, args);
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->replaceScene(static_cast<engine::Scene*>(scene));
    EXPECT_TRUE(play("wait 2\n"));
    auto* tab = find<BuffLayer>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(tab, nullptr) << dump();
    auto* panel = dynamic_cast<BuffTeamUpLayer*>(tab->getChildByTag(BuffLayer::kTagPanel));
    ASSERT_NE(panel, nullptr) << dump();
    // It opened once the lists were in; its slide ends under a touch blocker.
    EXPECT_TRUE(play("wait 1\n"));
    ASSERT_NE(panel->cellOf(model), nullptr) << dump();
    EXPECT_EQ(panel->cellOf(model)->getLevel(), int(team.players.front().second));
    pressNode(panel->cellOf(model));
    EXPECT_TRUE(play("wait 1\n"));
    auto* chooser = dynamic_cast<PlayerExpLayer*>(panel->getChildByTag(BuffTeamUpLayer::kTagPicker));
    ASSERT_NE(chooser, nullptr) << dump();
    expectCardsAsServer();
    const MSG_CARDINFO_LIST* cards = GameApp::getInstance()->allCardList.get();
    const std::vector<int> offered = chooser->offeredIndices();
    const StandInServer::ClubState server = club();
    for (int i : offered) {
        const MSG_CARDINFO_RESPONSE& c = cards->arrCard.at(size_t(i));
        const int at = StandInServer::cardIndex(server, c.cardId);
        ASSERT_GE(at, 0) << c.cardId;
        EXPECT_EQ(StandInServer::positionOf(server, size_t(at)), 0) << c.cardId;
        EXPECT_FALSE(server.cards[size_t(at)].locked) << c.cardId;
    }
    expectCardEnds(chooser, offered, PlayerExpLayer::kCardsPerPage, PlayerExpLayer::kTagCard, cards);
}

}  // namespace
