/*
 * Builds card items from hand-made records and checks what they draw by reading their child nodes.
 * childrenOf() turns the direct children into short texts, such as a picture's file name or a
 * label's string, which are compared with the expected ones in drawing order or searched for
 * single entries. The fixture adds the pictures, particle files and tables that the faces need,
 * then opens the owner screen. Most tests only look at a finished item, but the one with changing
 * tags has to put it on that screen, so that time passes for it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CardsFixture.h"
#include "sprite/Texture.h"
#include "public/cards/PlayerCardItem.h"
#include "widgets/ParticleSystem.h"

namespace {

using cardstest::CardSpec;
using cardstest::makeCard;

// One line per direct child: its picture, its text or its kind.
std::vector<std::string> childrenOf(const engine::Node* node) {
    // The first cast that fits decides the text for a child. One that is no label, particle or
    // textured sprite is listed by its describe() name.
    std::vector<std::string> out;
    for (const engine::Node* child : node->getChildren()) {
        if (auto* label = dynamic_cast<const engine::TextLabel*>(child)) {
            out.push_back("text:" + label->getString());
        } else if (auto* particle = dynamic_cast<const engine::ParticleSystem*>(child)) {
            out.push_back("particle:" + particle->getPlistFile());
        } else if (auto* sprite = dynamic_cast<const engine::Sprite*>(child); sprite && sprite->getTexture()) {
            const std::string& key = sprite->getTexture()->getKey();
            // Leaves the file name of a path. Without a slash, find_last_of gives npos, and npos +
            // 1 wraps to 0, so the whole key is kept.
            out.push_back(key.substr(key.find_last_of('/') + 1));
        } else {
            out.push_back(child->describe());
        }
    }
    return out;
}

// Adds the files special to card faces on top of the common ones. Portraits for single models are
// left out, so a face falls back to a general picture unless a test writes one.
class CardViewTest : public cardstest::CardsTest {
protected:
    void SetUp() override {
        // Has to come first: it assigns the model list, and an entry pushed before it would be
        // lost.
        CardsTest::SetUp();
        for (const char* name : {"card_player_1.png", "card_top_3.png", "card_top_5.png", "pos_bg.png", "player_11000.png",
                                 "trainer_bigcard_bg.png", "trainer_card_top_5.png", "trainer_midcard_5.png",
                                 "trainer_midcard_bg.png", "mcard_player_1.png", "mcard_top.png", "trainer_smlcard_5.png",
                                 "trainer_smlcard_bg.png", "scard_player_1.png", "scard_bg_3.png", "mcard_bg_3.png",
                                 "card_career_bg_4.png", "card_career_level_bg_4.png", "card_career_top_4.png",
                                 "card_limit_bg_7.png", "card_limit_top_7.png", "player_limit.png", "tagicon.png",
                                 "tag7.png", "tag9.png", "card_skill_bg.png", "line_larr_up.png", "line_larr_down.png"})
            addPicture(name);
        // The smallest particle file the tests need; only the name of the file is compared, not
        // how the effect looks.
        const std::string particle =
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>maxParticles</key><integer>4</integer></dict></plist>";
        for (int k = 1; k <= 4; ++k) resources.write(fmt("ui_ka_lan%d.plist", k), particle);
        resources.write("playerlimit_star.plist", particle);
        addTable("Trainer.plist", {{"500", "<key>quality</key><integer>4</integer><key>name</key><string>教头</string>"}});
        // The model for the skill and compare tests: one innate skill, 7, and 100 each for attack
        // and defence, with no value for assist.
        models.push_back({"104", "<key>name</key><string>戊</string><key>quality</key><integer>1</integer>"
                                 "<key>attack_r</key><integer>100</integer><key>defense_r</key><integer>100</integer>"
                                 "<key>skill1</key><integer>7</integer>"});
        // The base has already written the table without model 104, so it is written again.
        writeModels();
        addTable("PlayerColorProperty.plist",
                 {{"3", "<key>attack_Max</key><integer>100</integer><key>defense_Max</key><integer>100</integer>"}});
        // Last, once all files and tables are in place.
        open();
    }
    // An item on the owner belongs to the running scene, so its timed changes go on while frames
    // are played. Null is passed through for the caller's assert to report.
    PlayerCardItem* onStage(PlayerCardItem* item) {
        if (item) owner->addChild(item);
        return item;
    }
};

TEST_F(CardViewTest, EachDisplayTypeBuildsItsFace) {
    struct Row {
        const char* name;
        CardSpec card;
        bool trainer;
        int type;
        const char* background;
        std::vector<std::string> children;
    };
    // The child list is compared whole, so a missing, extra or reordered part fails a row. Reading
    // the first one: {100, 3, 12} with type 3000 takes colour 3 for "card_bg_3.png" and
    // "card_top_3.png", level 12 for "text:12" and the name of model 100 for its label.
    const Row rows[] = {
        {"big player face, portrait missing: the fallback", {100, 3, 12}, false, 3000, "card_bg_3.png",
         {"card_player_1.png", "card_top_3.png", "text:12", "pos_bg.png", "text:甲", "text:A"}},
        {"training face at level 0: no level, no quality", {100, 3, 0}, false, 3006, "card_bg_3.png",
         {"card_player_1.png", "card_top_3.png", "pos_bg.png", "text:甲"}},
        {"team card: logo portrait, no position, skills or quality", {11010, 3, 2}, false, 3000, "card_bg_3.png",
         {"player_11000.png", "card_top_3.png", "text:2", "text:集训"}},
        {"limited card at level 0: no effects", {2005, 7, 0}, false, 3000, "card_limit_bg_7.png",
         {"card_player_1.png", "card_limit_top_7.png", "text:0", "pos_bg.png", "text:限",
          "particle:playerlimit_star.plist", "player_limit.png"}},
        {"limited card at level 1: its four effects", {2005, 7, 1}, false, 3000, "card_limit_bg_7.png",
         {"card_player_1.png", "particle:ui_ka_lan1.plist", "particle:ui_ka_lan2.plist", "particle:ui_ka_lan3.plist",
          "particle:ui_ka_lan4.plist", "card_limit_top_7.png", "text:1", "pos_bg.png", "text:限",
          "particle:playerlimit_star.plist", "player_limit.png"}},
        {"mid face", {100, 3}, false, 3002, "mcard_bg_3.png", {"mcard_player_1.png", "mcard_top.png", "text:甲"}},
        {"small face", {100, 3}, false, 3001, "scard_bg_3.png", {"scard_player_1.png", "text:A"}},
        {"trainer big face", {500, 5, 8}, true, 3003, "trainer_card_5.png",
         {"trainer_bigcard_bg.png", "card_player_1.png", "trainer_card_top_5.png", "text:8", "text:S", "text:教头"}},
        {"trainer mid face", {500, 5}, true, 3004, "trainer_midcard_5.png",
         {"trainer_midcard_bg.png", "mcard_player_1.png", "mcard_top.png", "text:教头"}},
        {"trainer small face", {500, 5}, true, 3005, "trainer_smlcard_5.png",
         {"trainer_smlcard_bg.png", "scard_player_1.png", "text:S"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MSG_CARDINFO_RESPONSE card = makeCard(1, row.card);
        // Tells a trainer from a player. Model 500 is looked up in the trainer table, where the
        // fixture gives it its name.
        card.iModel = row.trainer ? 1 : 0;
        PlayerCardItem* item = PlayerCardItem::createWithInfo(&card, row.type);
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->getTexture(), nullptr);
        // The item itself is the background sprite. Its key may carry a directory, so the name is
        // searched for within it.
        EXPECT_NE(item->getTexture()->getKey().find(row.background), std::string::npos);
        EXPECT_EQ(childrenOf(item), row.children);
    }
}

TEST_F(CardViewTest, APortraitThatExistsIsShownAndAMissingBackgroundLeavesAnEmptyItem) {
    // The file's presence is enough for the portrait to be chosen, even though its content is no
    // texture. The fallback "card_player_1.png" is then not used.
    resources.write("player_100.pvr.ccz", "not a real texture");
    MSG_CARDINFO_RESPONSE card = makeCard(1, CardSpec{100, 3});
    PlayerCardItem* item = PlayerCardItem::createWithInfo(&card, 3000);
    ASSERT_NE(item, nullptr);
    engine::Node* portrait = item->getChildByTag(PlayerCardItem::kTagPortrait);
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(childrenOf(item).front(), "player_100.pvr.ccz");

    // The fixture's backgrounds end at colour 7. The item is still returned, only without
    // children, so callers get no null here.
    card.color = 9;  // no background of that colour
    PlayerCardItem* empty = PlayerCardItem::createWithInfo(&card, 3000);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->getChildren().empty());
}

TEST_F(CardViewTest, TheCareerCardDrawsTheCareerFigure) {
    // The career player's own data comes from GameApp, not from the card, and GameApp takes
    // ownership of the record.
    auto career = std::make_unique<MSG_CAREERPLAYER_INFO>();
    career->cardId = 9;
    career->modelId = 3001;
    career->color = 5;
    career->sName = "星";
    GameApp::getInstance()->careerPlayerInfo = std::move(career);
    for (const char* p : {"ui_cheng_huo.plist", "ui_cheng_huo1.plist", "ui_cheng_dian.plist", "ui_cheng_star.plist"})
        resources.write(p, "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>maxParticles</key><integer>4</integer></dict></plist>");
    // The card's colour is 4 and the career record's is 5: the frame pictures follow the card,
    // hence the names ending in 4. The name shown is the record's, not the one the model table has
    // for 3001.
    MSG_CARDINFO_RESPONSE card = makeCard(1, CardSpec{3001, 4, 3});
    PlayerCardItem* item = PlayerCardItem::createWithInfo(&card, 3000);
    ASSERT_NE(item, nullptr);
    const std::vector<std::string> children = childrenOf(item);
    const std::vector<std::string> expected = {"CareerPlayerItem", "card_career_level_bg_4.png",
                                               "particle:ui_cheng_huo.plist", "particle:ui_cheng_huo1.plist",
                                               "particle:ui_cheng_dian.plist", "particle:ui_cheng_star.plist",
                                               "card_career_top_4.png", "text:3", "pos_bg.png", "text:星"};
    EXPECT_EQ(children, expected);
}

TEST_F(CardViewTest, ListCellsShowTheirCaptionRow) {
    const struct {
        int type;
        std::vector<std::string> captions;
    } rows[] = {
        {2006, {"text:金币", "text:1"}},
        {2001, {"text:金币", "text:1220"}},  // quality 3 x 400 + 2 x 20 - 20
        {2004, {"text:强化", "text:+1"}},
        {1000, {"text:工资", "text:0万"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        // Colour 5 and the model's quality 3 differ, so the price row shows which one counts:
        // quality gives 1200 + 40 - 20 = 1220, while colour would give 2020.
        MSG_CARDINFO_RESPONSE card = makeCard(1, CardSpec{100, 5, 2});
        // The cell types are built through initWithInfo directly, where the face tests go through
        // createWithInfo.
        PlayerCardItem* cell = engine::createInitialised<PlayerCardItem>(
            [&](PlayerCardItem* item) { return item->initWithInfo(&card, row.type); });
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->isListCell());
        const std::vector<std::string> children = childrenOf(cell);
        EXPECT_NE(cell->getChildByTag(PlayerCardItem::kTagFace), nullptr);  // the big face above the cell
        std::vector<std::string> texts;
        for (const std::string& c : children) {
            // With a start position of 0, rfind only matches at the very beginning, so this is a
            // prefix test. The face and the pictures drop out and the caption labels stay in
            // order.
            if (c.rfind("text:", 0) == 0) texts.push_back(c);
        }
        EXPECT_EQ(texts, row.captions);
    }
}

TEST_F(CardViewTest, SelectionShowsOnTheCellTheFaceAndTheBack) {
    MSG_CARDINFO_RESPONSE card = makeCard(1, CardSpec{100, 3});
    PlayerCardItem* cell = engine::createInitialised<PlayerCardItem>(
        [&](PlayerCardItem* item) { return item->initWithInfo(&card, 2000); });
    ASSERT_NE(cell, nullptr);
    auto* face = dynamic_cast<PlayerCardItem*>(cell->getChildByTag(PlayerCardItem::kTagFace));
    ASSERT_NE(face, nullptr);
    // These are used by the selected state, so they are added before the first change of state.
    addPicture("img_selectb.png");
    addPicture("renwukuang_3_selectb.png");
    engine::Sprite* back = face->createBack();
    ASSERT_NE(back, nullptr);
    // createBack() hands over a loose sprite; the caller has to attach it, and under this tag.
    cell->addChild(back, 2, PlayerCardItem::kTagBack);
    // One call on the cell reaches its face too, and each call flips the state: the first selects,
    // the second deselects.
    cell->chgStates();
    EXPECT_TRUE(cell->isSelected());
    EXPECT_TRUE(face->isSelected());
    cell->chgStates();
    EXPECT_FALSE(cell->isSelected());
    EXPECT_FALSE(face->isSelected());
}

TEST_F(CardViewTest, TagsShowInTurn) {
    MSG_CARDINFO_RESPONSE card = makeCard(1, CardSpec{100, 3});
    card.tag = 4;
    // Only slots 1 and 3 get an id and slots 0 and 2 are left alone, so the display has to pass
    // over them: 7 shows first, then 9, then 7 again.
    card.tagId[1] = 7;
    card.tagId[3] = 9;
    PlayerCardItem* item = onStage(PlayerCardItem::createWithInfo(&card, 3000));
    ASSERT_NE(item, nullptr);
    // The node is looked up anew on every call, since the picture may have been replaced as time
    // went on. No picture gives an empty string.
    auto shownTag = [&] {
        auto* pic = dynamic_cast<engine::Sprite*>(item->getChildByTag(PlayerCardItem::kTagTagPicture));
        if (!pic || !pic->getTexture()) return std::string();
        const std::string& key = pic->getTexture()->getKey();
        return key.substr(key.find_last_of('/') + 1);
    };
    EXPECT_EQ(shownTag(), "tag7.png");
    play("wait 3.4\n");
    EXPECT_EQ(shownTag(), "tag9.png");
    // 3.4 s and 4.6 s make 8 s in all since the start, by which time the turn has come back to the
    // first tag.
    play("wait 4.6\n");
    EXPECT_EQ(shownTag(), "tag7.png");
}

TEST_F(CardViewTest, SkillsOfAnUnknownCountComeFromTheModelInTheItemsCopy) {
    MSG_CARDINFO_RESPONSE card = makeCard(1, CardSpec{104, 3});
    // A count of -1 stands for skills not known yet, as opposed to 0, which means the card has
    // none.
    card.iSkNum = -1;
    PlayerCardItem* item = PlayerCardItem::createWithInfo(&card, 3000);
    ASSERT_NE(item, nullptr);
    // The item fills in the skills on its own copy, so the caller's record still says -1 while the
    // copy has one skill, number 7, from model 104.
    EXPECT_EQ(card.iSkNum, -1);
    EXPECT_EQ(item->getCard().iSkNum, 1);
    EXPECT_EQ(item->getCard().skId[0], 7);
    const std::vector<std::string> children = childrenOf(item);
    EXPECT_NE(std::find(children.begin(), children.end(), "card_skill_bg.png"), children.end());
}

// Attack and defence are 90, assist 0; no percentage is set anywhere.
TEST_F(CardViewTest, TheCompareBackWithoutAComparisonCardPointsUpWhereThereIsStrength) {
    MSG_CARDINFO_RESPONSE card = makeCard(1, CardSpec{104, 3});
    PlayerCardItem* item = PlayerCardItem::createWithInfo(&card, PlayerCardItem::PLAYERITEM_MODEL_SELECTMAIN);
    ASSERT_NE(item, nullptr);
    // The back is a separate sprite that is built on request; its children are read here without
    // attaching it.
    engine::Sprite* back = item->createBack();
    ASSERT_NE(back, nullptr);
    const std::vector<std::string> children = childrenOf(back);
    // One arrow each for attack and defence. Assist is 0 and gets none, and nothing points down.
    EXPECT_EQ(std::count(children.begin(), children.end(), "line_larr_up.png"), 2);
    EXPECT_EQ(std::count(children.begin(), children.end(), "line_larr_down.png"), 0);
    EXPECT_EQ(std::count(children.begin(), children.end(), "text:90"), 2);
    // A label starting with a plus would be a gain over another card, and there is no other card
    // here.
    for (const std::string& c : children) EXPECT_EQ(c.rfind("text:+", 0), std::string::npos) << c;
}

TEST_F(CardViewTest, ColoursFromTheServerOutsideTheTablesStayInside) {
    // One below the valid range of 1 to 7, one above it, and the largest value the eight-bit
    // colour field can hold.
    for (int colour : {0, 8, 255}) {
        SCOPED_TRACE(colour);
        // Without a background the item would stay empty and the code that looks up values by
        // colour would not be reached, so each odd colour gets its pictures.
        addPicture(fmt("card_bg_%d.png", colour), 300, 459);
        addPicture(fmt("cardbg_bg_%d.png", colour), 300, 459);
        MSG_CARDINFO_RESPONSE card = makeCard(1, CardSpec{104, colour});
        // A known skill is set as well, so that the skill part of the card is drawn with the odd
        // colour too.
        card.iSkNum = 1;
        card.skId[0] = 7;
        PlayerCardItem* item = PlayerCardItem::createWithInfo(&card, PlayerCardItem::PLAYERITEM_MODEL_SELECTMAIN);
        ASSERT_NE(item, nullptr);
        EXPECT_NE(item->createBack(), nullptr);
    }
}

}  // namespace

