/*
 * Drives the ranking screen against a scripted server and checks the labels it draws and what its
 * rows open. A test fills byType with entries per ranking type, opens the scene and calls openTab;
 * the server callback reads the type from the request's first payload byte and answers with a
 * frame built by rankingFrame. Rows are then read back by label position and tapped by tag, and
 * the profile factory notes which club ids were opened. In the entry lists the last entry is the
 * own club, which lands in row 8.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "MoreFixture.h"
#include "app/GameConstants.h"
#include "label/TextLabel.h"
#include "more/MoreScene.h"
#include "more/RankingInfoLayer.h"
#include "more/RankingTabLayer.h"
#include "net/records/CardRecords.h"
#include "net/records/StoreRecords.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"

namespace {

using moretest::Bytes;
using moretest::MoreTest;

// One ranking entry as the server sends it. The members with defaults sit last, so an aggregate
// initializer can leave them out.
struct Entry {
    unsigned rank;
    std::string name;  // the club
    unsigned level;
    unsigned value;
    unsigned id;  // club id, or model id
    unsigned colour = 1;
    unsigned strengthen = 0;
    std::string careerName = "";
};

// The order and width of the writes are the wire layout the client parses, so a field added or
// resized here shifts everything after it. Fields that Entry lacks get fixed filler values.
Bytes rankingFrame(const std::vector<Entry>& entries) {
    FrameBuilder f(31000);
    f.u16(unsigned(entries.size()));
    for (const Entry& e : entries) {
        f.u16(e.rank).text8(e.name).u8(e.level).u32(e.value).u32(e.id).u16(e.colour);
        f.u16(11).u16(12).u16(0).u8(1).u8(2).u8(0);  // skills, levels
        f.u8(0);                                      // no tags
        f.u8(e.strengthen).u16(0).u16(0).u32(5).u32(6).u32(7);
        f.text8("{1,2}").text8(e.careerName).u32(900).u32(0).u8(0).u32(0).u8(1);
    }
    return f.frame();
}

// Ranks count from 1 while ids and values start at 500 and 1000: clubs(3) gives ids 500, 501, 502
// with values 1000, 999, 998. The last one plays the own club.
std::vector<Entry> clubs(int n) {
    std::vector<Entry> out;
    for (int i = 0; i < n; ++i) out.push_back({unsigned(i + 1), "球队" + std::to_string(i), 10, 1000u - i, 500u + i});
    return out;
}

class RankingTest : public MoreTest {
public:
    void SetUp() override {
        MoreTest::SetUp();
        // One ordinary model and one of type 255, whose row takes its name from the entry's
        // careerName.
        addTable("PlayerModel.plist",
                 {{"101", "<key>name</key><string>王一</string><key>type</key><integer>1</integer>"},
                  {"3001", "<key>name</key><string>生涯</string><key>type</key><integer>255</integer>"}});
        auto role = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        role->sName = "我的球队";
        GameApp::getInstance()->roleInfo = std::move(role);
        // A plain layer stands for the club profile, so a tap shows up as an id in opened. The
        // lambda captures this fixture, which is why TearDown has to clear the factory.
        RankingInfoLayer::setClubProfileFactory([this](uint32_t id) {
            opened.push_back(id);
            return engine::Layer::create();
        });
        serve([this](unsigned, const Bytes& request) {
            const Bytes payload = moretest::payloadOf(request);
            // byType is looked up when the request arrives, so a test must fill it before the tab
            // is opened. A type without entries, or -1 for an empty payload, gets a frame with a
            // count of 0.
            const int type = payload.empty() ? -1 : payload[0];
            return rankingFrame(byType[type]);
        });
    }
    void TearDown() override {
        RankingInfoLayer::setClubProfileFactory(nullptr);
        MoreTest::TearDown();
    }

    RankingTabLayer* screen() const { return childOf<RankingTabLayer>(running()); }
    RankingInfoLayer* list() const { return find<RankingInfoLayer>(screen(), {RankingTabLayer::kTagList}); }
    // Null until the ranking has arrived, which is what openTab waits for.
    engine::Node* panel() const { return find<engine::Node>(list(), {RankingInfoLayer::kTagPanel}); }
    // The tab's list, once its ranking is in (the first tab asks on opening).
    void openTab(int tab) {
        // The current tab is not tapped, since its ranking is already requested on opening.
        if (tab != screen()->currentTab()) tapNode(find<engine::Node>(screen(), {RankingTabLayer::kTagMenu, tab}));
        until("the ranking", [this] { return panel() != nullptr; });
    }
    // The texts and their colours on a row, left to right.
    std::vector<std::string> rowTexts(int row) const {
        // The map sorts the labels by x, giving the column order whatever order they were added
        // in. Two labels at the same x would leave just the later one.
        std::map<float, std::string> byX;
        // Row 0 lies at y 400 and row 8, the own row, at 400 - 45 * 8 = 40. These are whole
        // numbers, so the exact float comparison holds.
        const float y = 400 - 45 * float(row);
        for (engine::Node* child : panel()->getChildren()) {
            auto* label = dynamic_cast<engine::TextLabel*>(child);
            if (label && label->getPositionY() == y) byX[label->getPositionX()] = label->getString();
        }
        std::vector<std::string> out;
        for (auto& [x, text] : byX) out.push_back(text);
        return out;
    }
    // Needs the exact x of the column; null if no label sits there.
    engine::TextLabel* labelAt(int row, float x) const {
        for (engine::Node* child : panel()->getChildren()) {
            auto* label = dynamic_cast<engine::TextLabel*>(child);
            if (label && label->getPositionY() == 400 - 45 * float(row) && label->getPositionX() == x) return label;
        }
        return nullptr;
    }
    void tapRow(int row) { tapNode(panel()->getChildByTag(RankingInfoLayer::kTagFirstRow + row)); }
    size_t requests() const { return server->requests().size(); }

    std::map<int, std::vector<Entry>> byType;
    std::vector<uint32_t> opened;
};

TEST_F(RankingTest, ThreeEntriesFillRowsZeroAndOneAndTheOwnRow) {
    byType[0] = {{1, "甲队", 30, 9000, 501}, {2, "乙队", 29, 8000, 502}, {0, "自己的名字", 5, 100, 503}};
    open([] { return RankingTabLayer::scene(); });
    openTab(0);

    // Rows 0 and 1 carry no rank text, so the club name comes first.
    EXPECT_EQ(rowTexts(0), (std::vector<std::string>{"甲队", "30", "9000"}));
    EXPECT_EQ(rowTexts(1), (std::vector<std::string>{"乙队", "29", "8000"}));
    for (int row = 2; row < 8; ++row) {
        EXPECT_TRUE(rowTexts(row).empty()) << row;
        EXPECT_NE(panel()->getChildByTag(RankingInfoLayer::kTagFirstRow + row), nullptr) << "the stripe stays";
    }
    // The own entry shows the club's own name; rank 0 is a dash.
    EXPECT_EQ(rowTexts(8), (std::vector<std::string>{"-", "我的球队", "5", "100"}));
    ASSERT_NE(GameApp::getInstance()->rankingList[0], nullptr);
    EXPECT_EQ(GameApp::getInstance()->rankingList[0]->arrItem.size(), 3u);
}

TEST_F(RankingTest, ATabSeenBeforeAsksNothingAgain) {
    byType[0] = clubs(3);
    byType[1] = {{1, "甲队", 30, 0, 101}, {2, "自己", 1, 0, 101}};
    open([] { return RankingTabLayer::scene(); });
    openTab(0);
    openTab(1);
    openTab(0);
    openTab(1);
    // Four openTab calls, two requests: going back to a tab uses the ranking already held.
    ASSERT_EQ(requests(), 2u);
    EXPECT_EQ(moretest::payloadOf(server->requests()[0]), Bytes{0});
    EXPECT_EQ(moretest::payloadOf(server->requests()[1]), Bytes{1});
}

// Nine clubs fill the eight tappable rows and the own row. The shorter ranking that follows checks
// that rows left over from the longer one no longer react.
TEST_F(RankingTest, RowsReactAsFarAsTheirOwnRankingGoesAndNeverTheOwnRow) {
    byType[0] = clubs(9);
    byType[2] = {{1, "练一", 1, 77, 601}, {2, "练二", 1, 66, 602}, {3, "自己", 1, 5, 603}};
    open([] { return RankingTabLayer::scene(); });
    openTab(0);
    tapRow(8);
    EXPECT_TRUE(opened.empty()) << "the own row";
    tapRow(7);
    // Row 7 is the eighth entry, so its id is 500 + 7 = 507.
    EXPECT_EQ(opened, std::vector<uint32_t>{507});
    EXPECT_EQ(list()->getChildren().back()->getZOrder(), RankingInfoLayer::kZClubProfile);

    opened.clear();
    openTab(2);
    for (int row = 0; row < 8; ++row) tapRow(row);
    // Of three entries the last is the own one, so just rows 0 and 1 open a profile; taps on rows
    // 2 to 7 add nothing.
    EXPECT_EQ(opened, (std::vector<uint32_t>{601, 602}));
    EXPECT_EQ(rowTexts(0), (std::vector<std::string>{"练一", "77"}));
    // The own row writes its rank as text even for rank 3.
    EXPECT_EQ(rowTexts(8), (std::vector<std::string>{"3", "我的球队", "5"}));
}

TEST_F(RankingTest, PlayerRowsNameTheModelOrTheCareerPlayerInTheGradeColour) {
    byType[1] = {{1, "甲队", 30, 0, 101, 3, 2},
                 {2, "乙队", 20, 0, 3001, 5, 0, "阿飞"},
                 {3, "丙队", 10, 0, 101, 9},
                 {4, "丁队", 0, 0, 0},
                 {5, "自己", 1, 0, 101}};
    open([] { return RankingTabLayer::scene(); });
    openTab(0);
    openTab(1);

    EXPECT_EQ(rowTexts(0), (std::vector<std::string>{"王一 +2", "30", "甲队"}));
    // Grades count from 1 and the colour table from 0: colour 3 is arrQualityRGB[2].
    EXPECT_EQ(labelAt(0, 280)->getColor(), arrQualityRGB[2]);
    EXPECT_EQ(rowTexts(1), (std::vector<std::string>{"阿飞", "20", "乙队"}));
    EXPECT_EQ(labelAt(1, 280)->getColor(), arrQualityRGB[4]);
    // A grade past the colour table keeps the row's own colour.
    EXPECT_EQ(labelAt(3, 280)->getColor(), engine::Rgb(204, 238, 251));
    EXPECT_EQ(rowTexts(3), (std::vector<std::string>{"4", "--", "--", "丁队"}));

    // The career player's row opens its card with the career record.
    tapRow(1);
    auto* detail = childOf<PlayerCardDetailListLayerNew>(list());
    ASSERT_NE(detail, nullptr) << dump();
    EXPECT_EQ(detail->getZOrder(), RankingInfoLayer::kZCard);
}

TEST_F(RankingTest, CloseGoesBackToTheMenu) {
    byType[0] = clubs(2);
    open([] { return RankingTabLayer::scene(); });
    openTab(0);
    // The close button sits in the same menu as the tabs, under its own tag.
    tapNode(find<engine::Node>(screen(), {RankingTabLayer::kTagMenu, RankingTabLayer::kTagClose}));
    EXPECT_NE(findInScene<MoreScene>({MoreScene::kTag}), nullptr);
}

}  // namespace
