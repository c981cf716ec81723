/*
 * Checks the three card books behind the handbook screen's tabs: players by club, legends and
 * coaches. Each test first writes the plist data the books read, then opens the screen, picks a
 * tab if needed, and looks at the cards hanging in the scroll view's container. A card is found by
 * its tag, the model number plus 10000. The data has to be written before the screen opens, and
 * the helpers that look below the screen are for use once it is up.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "MoreFixture.h"
#include "label/TextLabel.h"
#include "more/HandbookLayer.h"
#include "more/HandbookTabLayer.h"
#include "more/LegendbookLayer.h"
#include "more/MoreScene.h"
#include "more/TrainerbookLayer.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/cards/PlayerCardItem.h"
#include "widgets/ScrollView.h"

namespace {

using moretest::MoreTest;

class HandbookTest : public MoreTest {
public:
    // "HandBook.plist" with one club per entry, each given its player models.
    void writeBook(const std::vector<std::vector<int>>& clubs) {
        // The book is plain plist XML: an array of dictionaries, each with a name and a list of
        // model numbers as strings. writeBook({{100}, {101, 102}}) gives club 0 one player and
        // club 1 two. An empty list still writes a complete file with no clubs, for tests of the
        // other two books.
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>team</key><array>";
        for (size_t i = 0; i < clubs.size(); ++i) {
            xml += "<dict><key>name</key><string>俱乐部" + std::to_string(i) + "</string><key>player</key><array>";
            for (int model : clubs[i]) xml += "<string>" + std::to_string(model) + "</string>";
            xml += "</array></dict>";
        }
        resources.write("HandBook.plist", xml + "</array></dict></plist>");
    }
    HandbookTabLayer* screen() const { return findInScene<HandbookTabLayer>({HandbookTabLayer::kTag}); }
    template <typename T>
    T* book() const {
        return find<T>(screen(), {HandbookTabLayer::kTagBook});
    }
    engine::Node* content() const {
        auto* view = find<engine::ScrollView>(screen()->getChildByTag(HandbookTabLayer::kTagBook), {CardBookLayer::kTagScroll});
        return view ? view->getContainer() : nullptr;
    }
    std::vector<PlayerCardItem*> cards() const {
        std::vector<PlayerCardItem*> out;
        for (engine::Node* child : content()->getChildren()) {
            if (auto* card = dynamic_cast<PlayerCardItem*>(child)) out.push_back(card);
        }
        return out;
    }
    std::string label(int tag) const {
        auto* l = find<engine::TextLabel>(screen()->getChildByTag(HandbookTabLayer::kTagBook), {tag});
        return l ? l->getString() : "(none)";
    }
    void chooseTab(int tab) { tapNode(find<engine::Node>(screen(), {HandbookTabLayer::kTagMenu, tab})); }
    // One page on: a long drag to the left inside the page view.
    void nextPage() {
        // The finger travels 400 points to the left. settle() waits half a second, and two of them
        // leave the page time to come to rest before labels and cards are read.
        touch(engine::Vec2(700, 300), engine::Vec2(300, 300));
        settle();
        settle();
    }
};

TEST_F(HandbookTest, ThePlayerBookKeepsAboutFiveClubsAroundTheCurrentPage) {
    std::vector<std::vector<int>> clubs;
    for (int i = 0; i < 20; ++i) clubs.push_back({100 + i});
    writeBook(clubs);
    open([] { return HandbookTabLayer::scene(); });
    HandbookLayer* players = book<HandbookLayer>();
    ASSERT_NE(players, nullptr);
    EXPECT_EQ(label(CardBookLayer::kTagPageLabel), "1/20");
    EXPECT_EQ(label(HandbookLayer::kTagClubName), "俱乐部0");

    auto builtClubs = [players] {
        std::vector<int> out;
        for (int i = 0; i < players->clubCount(); ++i) {
            if (players->clubBuilt(i)) out.push_back(i);
        }
        return out;
    };
    // A page keeps itself and two neighbours on each side, cut off at the start of the book. Index
    // 1 holds 0 to 3; index 3 holds 1 to 5, so club 0 is dropped there and club 5 built.
    const std::vector<std::vector<int>> afterEachPage = {
        {0, 1, 2}, {0, 1, 2, 3}, {0, 1, 2, 3, 4}, {1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}};
    for (size_t page = 0; page < afterEachPage.size(); ++page) {
        SCOPED_TRACE(page);
        if (page > 0) nextPage();
        EXPECT_EQ(builtClubs(), afterEachPage[page]);
        EXPECT_EQ(cards().size(), afterEachPage[page].size()) << "views follow the built pages";
        EXPECT_EQ(label(CardBookLayer::kTagPageLabel), std::to_string(page + 1) + "/20");
    }
    EXPECT_EQ(label(HandbookLayer::kTagClubName), "俱乐部4");
    EXPECT_EQ(content()->getChildByTag(100 + 10000), nullptr) << "club 0's card went";
}

TEST_F(HandbookTest, GoingBackAndOnAgainBuildsNoPageTwice) {
    // The first page builds clubs 0 to 2 and the second adds club 3. Coming to the second page
    // again must find 4 clubs of 2 cards, 8 in all; a page built over an existing one would push
    // the count higher.
    std::vector<std::vector<int>> clubs;
    for (int i = 0; i < 8; ++i) clubs.push_back({100 + i, 200 + i});
    writeBook(clubs);
    open([] { return HandbookTabLayer::scene(); });
    nextPage();
    touch(engine::Vec2(300, 300), engine::Vec2(700, 300));  // back to the first page
    settle();
    settle();
    nextPage();
    EXPECT_EQ(label(CardBookLayer::kTagPageLabel), "2/8");
    EXPECT_EQ(cards().size(), 8u) << "clubs 0 to 3, two cards each, once";
}

TEST_F(HandbookTest, AClubOfNinePlayersFillsOneRowOfSevenAndTwoBelow) {
    writeBook({{101, 102, 103, 104, 105, 106, 107, 108, 109}, {201}});
    open([] { return HandbookTabLayer::scene(); });
    std::vector<std::pair<float, float>> at;
    for (int model = 101; model <= 109; ++model) {
        engine::Node* card = content()->getChildByTag(model + 10000);
        ASSERT_NE(card, nullptr) << model;
        at.emplace_back(card->getPositionX(), card->getPositionY());
    }
    // Cards stand 115 apart from x 90, so the seventh is at 90 + 6 * 115 = 780 and the eighth
    // starts again at 90, 200 lower. The next club's page begins 855 further right, which puts its
    // first card at 945.
    const std::vector<std::pair<float, float>> expected = {{90, 310},  {205, 310}, {320, 310}, {435, 310}, {550, 310},
                                                           {665, 310}, {780, 310}, {90, 110},  {205, 110}};
    EXPECT_EQ(at, expected);
    EXPECT_EQ(content()->getChildByTag(201 + 10000)->getPositionX(), 90 + 855);
}

TEST_F(HandbookTest, TheLegendBookAddsItsLaterSetsOnlyWithTheirFirstEntry) {
    struct Row {
        bool laterEntry;
        size_t cards;
        const char* pages;
    };
    // Model 1001 in the table brings 26 further cards and a fourth page; without it the book ends
    // at 29 cards on three pages.
    const Row rows[] = {{false, 29, "1/3"}, {true, 55, "1/4"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.laterEntry);
        std::vector<std::pair<std::string, std::string>> models = {{"339", "<key>quality</key><integer>4</integer>"}};
        if (row.laterEntry) models.push_back({"1001", "<key>quality</key><integer>5</integer>"});
        addTable("PlayerModel.plist", models);
        writeBook({});
        open([] { return HandbookTabLayer::scene(); });
        chooseTab(1);
        ASSERT_NE(book<LegendbookLayer>(), nullptr);
        EXPECT_EQ(cards().size(), row.cards);
        EXPECT_EQ(label(CardBookLayer::kTagPageLabel), row.pages);
        // Quality 4 shows as colour 3.
        EXPECT_EQ(find<PlayerCardItem>(content(), {339 + 10000})->getCard().color, 3);
        runner.reset();
        engine::Director::destroyInstance();
        // The two rows write different PlayerModel.plist tables, so what was loaded for one is
        // dropped before the other opens.
        PlayerAttributeUtils::destoryPlist();
    }
}

TEST_F(HandbookTest, TheCoachBookPutsTheBestFirstAndKeepsTiesInOrder) {
    // Entry keys 1 to 4 differ from the ids 201 to 204: order() gives the keys, while the card
    // tags are built on the ids. Entries 2 and 3 tie at quality 4 and keep their order, then come
    // quality 2 and quality 1.
    addTable("Trainer.plist", {{"1", "<key>id</key><integer>201</integer><key>quality</key><integer>2</integer>"},
                               {"2", "<key>id</key><integer>202</integer><key>quality</key><integer>4</integer>"},
                               {"3", "<key>id</key><integer>203</integer><key>quality</key><integer>4</integer>"},
                               {"4", "<key>id</key><integer>204</integer><key>quality</key><integer>1</integer>"}});
    writeBook({});
    open([] { return HandbookTabLayer::scene(); });
    chooseTab(2);
    TrainerbookLayer* coaches = book<TrainerbookLayer>();
    ASSERT_NE(coaches, nullptr);
    EXPECT_EQ(coaches->order(), (std::vector<int>{2, 3, 1, 4}));
    std::vector<float> xs;
    for (int model : {202, 203, 201, 204}) xs.push_back(content()->getChildByTag(model + 10000)->getPositionX());
    EXPECT_EQ(xs, (std::vector<float>{90, 205, 320, 435}));
    EXPECT_EQ(find<PlayerCardItem>(content(), {202 + 10000})->getCard().color, 5) << "quality + 1";
    EXPECT_EQ(label(CardBookLayer::kTagPageLabel), "1/1");
}

TEST_F(HandbookTest, ATapOpensTheCardAndADragOfTwentyPointsDoesNot) {
    writeBook({});
    open([] { return HandbookTabLayer::scene(); });
    chooseTab(1);
    engine::Node* card = content()->getChildByTag(339 + 10000);
    ASSERT_NE(card, nullptr);
    const engine::Vec2 at = card->convertToWorldSpace(engine::Vec2(card->getContentSize().width / 2,
                                                                   card->getContentSize().height / 2));
    // Twenty points already count as a drag, nineteen still as a tap. The centre was worked out
    // before the first touch and is used again for the second, so the page must be back at rest by
    // then, hence settle().
    touch(at, engine::Vec2(at.x + 20, at.y));
    settle();
    EXPECT_EQ(childOf<PlayerCardDetailListLayerNew>(book<LegendbookLayer>()), nullptr);
    touch(at, engine::Vec2(at.x + 19, at.y));
    EXPECT_NE(childOf<PlayerCardDetailListLayerNew>(book<LegendbookLayer>()), nullptr) << dump();
}

TEST_F(HandbookTest, CloseGoesBackToTheMenu) {
    writeBook({});
    open([] { return HandbookTabLayer::scene(); });
    tapNode(find<engine::Node>(screen(), {HandbookTabLayer::kTagMenu, HandbookTabLayer::kTagClose}));
    EXPECT_NE(findInScene<MoreScene>({MoreScene::kTag}), nullptr);
}

}  // namespace
