/*
 * Runs the title tab against the loopback server: its texts, sort orders, equip requests and the
 * clean-up on closing. titles() writes the design table and the 63000 answer from one set of rows,
 * openTitles() builds the tab and waits for the replies, and the cards are then read or tapped
 * through their tags. The rows must be set before the tab opens, since its list comes from that
 * table and answer. An answer to the equip request 63001 goes into frames_ before the tap that
 * asks for it. Two tests need no tab and call TitleOne's static functions directly.
 */
#include "TrainingFixture.h"

#include "public/cards/CardViewSupport.h"
#include "team/TitleLayer.h"
#include "team/TitleOne.h"

namespace trainingtest {
namespace {

// One title of the test's title table, and the club's entry for it (bag id 0: none).
struct Title {
    int id;
    int category = 1;
    int quality = 1;
    int showtype = 0;
    // The kind, a bar, then its figures: "1|10" is kind 1 with 10, "2|0,5,0,3" is kind 2 with a
    // position and three figures.
    std::string reward = "1|10";
    // The equip request carries this id, not the title's own. A title with 0 stays in the table
    // but is left out of the 63000 answer.
    int bag = 0;
    int won = 0;
    // Progress so far, written like the requirement, for example "[[3,10]]". When empty, the
    // table's requirement supplies the figures.
    std::string now;
};

class TitleLayerTest : public TrainingTest {
public:
    // A refused equip can end in the home hub, so a bare scene with the hub marker takes the hub's
    // place.
    void SetUp() override {
        TrainingTest::SetUp();
        JumpTable::setScene(JumpTable::kHomeHub, [] {
            engine::Scene* hub = engine::Scene::create();
            hub->addChild(engine::Layer::create(), 0, moretest::kHubMarker);
            return hub;
        });
    }
    // Fills the table with all the rows but the server's answer with just those that have a bag
    // id, so a test can hold titles the club has no entry for. The fixture's answer() hands out
    // the stored frame on each 63000 request.
    void titles(const std::vector<Title>& rows, int changes = 0) {
        std::vector<std::pair<std::string, std::string>> entries;
        FrameBuilder f(63000);
        // Title changes already made: with 0 the next equip is free, with more it costs diamonds.
        f.u16(unsigned(changes));
        unsigned listed = 0;
        // The count stands before the entries in the frame, so it is taken in a pass of its own.
        // It is one byte wide, which limits a test to 255 listed titles.
        for (const Title& t : rows) listed += t.bag ? 1 : 0;
        f.u8(listed);
        for (const Title& t : rows) {
            const std::string n = std::to_string(t.id);
            entries.push_back({n, "<key>ID</key><integer>" + n + "</integer><key>quality</key><integer>" +
                                      std::to_string(t.quality) + "</integer><key>Category</key><integer>" +
                                      std::to_string(t.category) + "</integer><key>Type</key><integer>1</integer>"
                                      "<key>showtype</key><integer>" + std::to_string(t.showtype) +
                                      "</integer><key>name</key><string>称号" + n +
                                      "</string><key>description</key><string>说明" + n +
                                      "</string><key>requirement</key><string>[[0,10]]</string><key>rewards1</key><string>" +
                                      t.reward + "</string>"});
            if (t.bag) f.u32(unsigned(t.bag)).u32(unsigned(t.id)).u8(unsigned(t.won)).text32(t.now);
        }
        addTable("TitleModel.plist", entries);
        // Tables read earlier stay cached, so without this a second titles() in a test could still
        // meet the former rows.
        DesignTables::clear();
        frames_[63000] = f.frame();
    }
    // The default -1 opens the own club's titles; another id, such as 7, goes out in the 63000
    // request.
    void openTitles(int clubId = -1) {
        openPage([clubId] { return TitleLayer::createWithId(clubId); });
    }
    TitleLayer* tab() const { return page<TitleLayer>(); }
    // Here i is the place in the shown order, not a title id: after a sort to {4, 9, 6, 5},
    // card(1) is title 9.
    TitleOne* card(int i) const {
        return tab() ? dynamic_cast<TitleOne*>(tab()->listContent()->getChildByTag(TitleLayer::kTagCard + i)) : nullptr;
    }
    engine::Node* cardButton(int i, int tag) const {
        return card(i) ? find<engine::Node>(card(i), {TitleOne::kTagMenu, tag}) : nullptr;
    }
    // The category buttons sit in the scroll view's inner container, not on the bar itself, hence
    // the detour. The list is settled before a caller reads the new order.
    void chooseCategory(int category) {
        auto* bar = static_cast<engine::ScrollView*>(tab()->getChildByTag(TitleLayer::kTagBar));
        tapNode(bar->getContainer()->getChildByTag(TitleLayer::kTagCategory + category));
        settle();
    }
    // Returns "(none)" for a missing node or label, so a comparison fails with a readable text
    // instead of a crash.
    std::string label(engine::Node* node, int tag) const {
        auto* l = node ? dynamic_cast<engine::TextLabel*>(node->getChildByTag(tag)) : nullptr;
        return l ? l->getString() : "(none)";
    }
};

TEST_F(TitleLayerTest, RewardTexts) {
    const std::string guard = cardview::positionName(1);
    struct Row {
        const char* reward;
        std::string text;
    };
    // Kind 2 takes a position and then attack, defence and organisation. Position 0 stands for the
    // whole starting five, and a zero figure adds no text: "2|0,5,0,3" gives two parts joined by a
    // bar. Positions 6 and -1, a list that is too short, kind 15 and a missing figure all give an
    // empty text.
    const Row rows[] = {
        {"1|20", "挑战赛获得金币提高20%"},
        {"3|5", "球员升级获得经验提升5%"},
        {"4|10", "俱乐部体力上限提升10"},
        {"11|7", "球员进化消耗金币减少7%"},
        {"14|8", "教练升级消耗金币降低8%"},
        {"2|0,5,0,3", "首发阵容球员进攻提升5%|首发阵容球员组织提升3%"},
        {"2|1,0,4,0", "首发" + guard + "防守提升4%"},
        {"2|1,0,0,0", ""},
        {"2|6,5,5,5", ""},
        {"2|-1,5,5,5", ""},
        {"2|1,5", ""},
        {"15|3", ""},
        {"7", ""},
        {"", ""},
    };
    for (const Row& row : rows) EXPECT_EQ(TitleOne::getRewardsAddInfo(row.reward), row.text) << row.reward;
}

TEST_F(TitleLayerTest, ProgressFigures) {
    struct Row {
        int category, type, status;
        const char* requirement;
        const char* now;
        bool shown;
        int current, target;
    };
    // Category and type decide which numbers count: 2/1 takes the third and fourth of [[1,2,4,9]],
    // so 4 of 9, while 2/4 takes the second and third of [[1,6,9]]. The {a,b,c} groups are summed:
    // 2+3 of 5+5 gives 5 of 10. Status 1 shows the target as reached, so [[3,10]] reads 10 of 10.
    // A list too short for its category, even in one group, shows nothing.
    const Row rows[] = {
        {1, 9, 0, "[[0,10]]", "[[3,10]]", true, 3, 10},
        {1, 9, 0, "[[2,10]]", "", true, 2, 10},
        {1, 9, 1, "[[0,10]]", "[[3,10]]", true, 10, 10},
        {2, 1, 0, "", "[[1,2,4,9]]", true, 4, 9},
        {2, 4, 0, "", "[[1,6,9]]", true, 6, 9},
        {2, 3, 0, "", "[{1,2,5},{1,3,5}]", true, 5, 10},
        {6, 3, 0, "", "[{1,2,5},{1,3,5},{9,1,1}]", true, 6, 11},
        {5, 7, 0, "", "[[0,0,0,7,8]]", true, 7, 8},
        {7, 3, 0, "", "[[4,5]]", true, 4, 5},
        {1, 1, 0, "[]", "", false, 0, 0},
        {1, 1, 0, "", "", false, 0, 0},
        {2, 1, 0, "[[1,2]]", "", false, 0, 0},
        {2, 3, 0, "[{1,2},{1,3,5}]", "", false, 0, 0},
        {3, 17, 0, "[[1,2,3]]", "", false, 0, 0},
        {8, 1, 0, "[[1,2,3]]", "", false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.category << "/" << row.type << " " << row.requirement << row.now);
        TitleInfo info;
        info.Category = row.category;
        info.Type = row.type;
        info.status = row.status;
        info.requirement = row.requirement;
        info.requirementNow = row.now;
        // No row expects -1, so a figure that progressOf leaves unset cannot match by accident.
        int current = -1, target = -1;
        ASSERT_EQ(TitleOne::progressOf(info, current, target), row.shown);
        if (!row.shown) continue;
        EXPECT_EQ(current, row.current);
        EXPECT_EQ(target, row.target);
    }
}

TEST_F(TitleLayerTest, TheSortsPutTheEquippedTitleFirst) {
    // Category 1: won first, then by showtype, then by id; category 0 (won
    // only) by quality. Title 4 is worn.
    titles({{5, 1, 1, 0, "1|1", 55, 1},
            {2, 1, 3, 1, "1|1", 22, 0},
            {3, 1, 2, 0, "1|1", 33, 0},
            {4, 1, 1, 0, "1|1", 44, 1},
            {1, 1, 4, 1, "1|1", 0, 0},
            {9, 1, 5, 0, "1|1", 99, 1},
            {6, 2, 2, 0, "1|1", 66, 1},
            {7, 2, 1, 0, "1|1", 0, 0}});
    // The worn title is kept by its title id, not by its bag id 44.
    GameApp::getInstance()->roleInfo->iRoleValue13 = 4;
    openTitles();
    ASSERT_NE(tab(), nullptr);
    // The tab opens on category 0. After the worn 4 come qualities 5, 2 and 1, which are titles 9,
    // 6 and 5; titles not won are absent.
    EXPECT_EQ(tab()->shownIds(), (std::vector<int>{4, 9, 6, 5}));
    chooseCategory(1);
    EXPECT_EQ(tab()->getCategory(), 1);
    // Titles 5 and 9 are won and follow by id. Then 1 and 2 lead through showtype 1, and 3 is last
    // although its quality is no worse than that of won titles. Title 1 is shown without a bag
    // entry.
    EXPECT_EQ(tab()->shownIds(), (std::vector<int>{4, 5, 9, 1, 2, 3}));
    chooseCategory(2);
    EXPECT_EQ(tab()->shownIds(), (std::vector<int>{6, 7}));
    // Another club's list has no worn title of its own.
    openTitles(7);
    // The role still wears 4, yet here it falls back to the quality 1 titles at the end.
    EXPECT_EQ(tab()->shownIds(), (std::vector<int>{9, 6, 5, 4}));
    // Another club's titles cannot be equipped, so their cards carry no menu.
    EXPECT_EQ(card(0)->getChildByTag(TitleOne::kTagMenu), nullptr);
    EXPECT_EQ(moretest::payloadOf(sent(63000).back()), (Bytes{0, 0, 0, 7}));
}

TEST_F(TitleLayerTest, ACardShowsItsRewardsAndProgress) {
    // Title 1 has an entry but is not won, title 2 has no entry at all, and title 3 is won.
    titles({{1, 1, 2, 0, "2|0,5,0,3", 11, 0, "[[4,10]]"}, {2, 1, 1, 1, "1|10"}, {3, 1, 1, 0, "1|10", 33, 1}});
    openTitles();
    EXPECT_TRUE(shows("您暂时没有称号") == false);
    chooseCategory(1);
    // Won first (3), then showtype 1 (2), then 1.
    EXPECT_EQ(tab()->shownIds(), (std::vector<int>{3, 2, 1}));
    // Title 3 sends no progress; being won, it shows the target 10 on both sides. Title 2 falls
    // back to [[0,10]].
    EXPECT_EQ(label(card(0), TitleOne::kTagProgress), "(10/10)");
    EXPECT_EQ(label(card(1), TitleOne::kTagProgress), "(0/10)");
    // The server sent 4 of 10 for title 1, but showtype 0 hides it until the title is won. The
    // rewards are shown all the same.
    EXPECT_EQ(label(card(2), TitleOne::kTagUnknown), "???");
    EXPECT_EQ(label(card(2), TitleOne::kTagFirstReward), "首发阵容球员进攻提升5%");
    EXPECT_EQ(label(card(2), TitleOne::kTagFirstReward + 1), "首发阵容球员组织提升3%");
    EXPECT_TRUE(cardButton(0, TitleOne::kTagEquip)->isVisible());
    EXPECT_FALSE(cardButton(1, TitleOne::kTagEquip)->isVisible());
}

TEST_F(TitleLayerTest, NoWonTitleSaysSo) {
    // An entry with won 0 is not enough for the opening category, which lists won titles.
    titles({{1, 1, 1, 0, "1|1", 11, 0}});
    openTitles();
    EXPECT_TRUE(shows("您暂时没有称号"));
}

TEST_F(TitleLayerTest, AFreeEquipThenAPaidOne) {
    titles({{1, 1, 1, 0, "4|20", 11, 1}, {2, 1, 1, 0, "4|5", 12, 1}}, 0);
    GameApp* app = GameApp::getInstance();
    // Chosen to lie between the two energy caps: title 1 adds 20 and title 2 adds 5, so 135 fits
    // under the first and not under the second.
    app->roleInfo->iEnergy = 135;
    frames_[63001] = FrameBuilder(63001).u8(0).frame();
    openTitles();
    ASSERT_EQ(tab()->shownIds(), (std::vector<int>{1, 2}));
    tapNode(cardButton(0, TitleOne::kTagEquip));
    settle();
    EXPECT_TRUE(showsText("您确定要使用该称号吗？\n\n本次免费")) << testing::PrintToString(dialogTexts());
    pressOk();
    // The request carries the bag id 11, while the role afterwards holds the title id 1.
    EXPECT_EQ(moretest::payloadOf(sent(63001).back()), (Bytes{0, 0, 0, 11}));
    EXPECT_TRUE(showsText("装备成功！"));
    EXPECT_EQ(app->getDiamond(), 500);
    EXPECT_EQ(app->roleInfo->iRoleValue13, 1u);
    // This count makes the next equip a paid one: 50 diamonds, 500 down to 450.
    EXPECT_EQ(tab()->getChangeNum(), 1);
    EXPECT_TRUE(cardButton(0, TitleOne::kTagUnequip)->isVisible());
    EXPECT_EQ(app->roleInfo->iEnergy, 135);

    tapNode(cardButton(1, TitleOne::kTagEquip));
    settle();
    EXPECT_TRUE(showsText("您确定要使用该称号吗？\n\n需要花费：50钻"));
    pressOk();
    EXPECT_EQ(moretest::payloadOf(sent(63001).back()), (Bytes{0, 0, 0, 12}));
    EXPECT_EQ(app->getDiamond(), 450);
    EXPECT_EQ(app->roleInfo->iRoleValue13, 2u);
    // The cards keep their places after an equip, so only their buttons change over and the same
    // indexes still hold.
    EXPECT_TRUE(cardButton(0, TitleOne::kTagEquip)->isVisible());
    EXPECT_TRUE(cardButton(1, TitleOne::kTagUnequip)->isVisible());
    // The lower cap of the title now worn.
    EXPECT_EQ(app->roleInfo->iEnergy, 125);

    // Taking it off is free and sends 0; the next equip still pays.
    tapNode(cardButton(1, TitleOne::kTagUnequip));
    settle();
    EXPECT_TRUE(showsText("您确定要卸下该称号吗？\n（再次使用将消耗免费机会或钻石）"));
    pressOk();
    EXPECT_EQ(moretest::payloadOf(sent(63001).back()), (Bytes{0, 0, 0, 0}));
    EXPECT_TRUE(showsText("卸下成功！"));
    EXPECT_EQ(app->roleInfo->iRoleValue13, 0u);
    EXPECT_EQ(app->getDiamond(), 450);
    // Two equips and one removal leave the count at 2: taking a title off is not counted.
    EXPECT_EQ(tab()->getChangeNum(), 2);
}

TEST_F(TitleLayerTest, ACardPartlyOffThePageDoesNothing) {
    std::vector<Title> rows;
    for (int id = 1; id <= 6; ++id) rows.push_back({id, 1, 1, 0, "1|1", 10 + id, 1});
    titles(rows);
    openTitles();
    auto* list = static_cast<engine::ScrollView*>(tab()->getChildByTag(TitleLayer::kTagList));
    // At -100 the fifth card still juts out of the list, so its button must not react; 50 points
    // further it lies inside and the same tap opens the dialog.
    list->setContentOffset(engine::Vec2(-100, 0));
    frames(1);
    ASSERT_NE(card(4), nullptr);
    tapNode(cardButton(4, TitleOne::kTagEquip));
    settle();
    EXPECT_TRUE(dialogTexts().empty()) << testing::PrintToString(dialogTexts());
    list->setContentOffset(engine::Vec2(-150, 0));
    frames(1);
    tapNode(cardButton(4, TitleOne::kTagEquip));
    settle();
    EXPECT_TRUE(showsText("您确定要使用该称号吗？\n\n本次免费"));
}

TEST_F(TitleLayerTest, RefusedEquips) {
    struct Row {
        int code;
        std::string text;
        bool home;
    };
    const Row rows[] = {{5, "您的钻石不足！", false},
                        {1, "验证失败:称号不存在", true},
                        {4, "验证失败:参数错误", true},
                        {9, "数据验证错误9", true}};
    // With three changes made the equip would cost diamonds, so an unchanged 500 shows that a
    // refusal takes nothing.
    titles({{1, 1, 1, 0, "1|1", 11, 1}}, 3);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        frames_[63001] = FrameBuilder(63001).u8(unsigned(row.code)).frame();
        openTitles();
        tapNode(cardButton(0, TitleOne::kTagEquip));
        settle();
        pressOk();
        EXPECT_TRUE(showsText(row.text)) << testing::PrintToString(dialogTexts());
        EXPECT_EQ(GameApp::getInstance()->getDiamond(), 500);
        EXPECT_EQ(GameApp::getInstance()->roleInfo->iRoleValue13, 0u);
        // Code 5 just tells the player and stays on the tab; the other codes lead to the hub once
        // their dialog is confirmed.
        if (row.home) {
            pressOk();
            EXPECT_TRUE(onHub());
        }
    }
}

TEST_F(TitleLayerTest, TheMarksGoWhenTheTabCloses) {
    titles({{1, 1, 1, 0, "1|1", 11, 1, "[[1,2]]"}});
    openTitles();
    // While the tab is open, the server's entry is written into the shared design table. It has to
    // be gone afterwards, or later readers of the table would see this club's state as design
    // data.
    EXPECT_EQ(tables::entryOf(PLIST_TITLE, 1).valueForKey("requirementNow"), "[[1,2]]");
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    // The old scene, and the tab with it, is released only as the director runs on.
    frames(2);
    for (const char* key : {"bagID", "status", "requirementNow"})
        EXPECT_TRUE(tables::entryOf(PLIST_TITLE, 1).objectForKey(key).isNull()) << key;
}

}  // namespace
}  // namespace trainingtest
