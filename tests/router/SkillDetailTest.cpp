/*
 * Opens the item detail layer on small made-up item and player tables and checks which picture,
 * scale, count, mark and frame each kind of item gets, and which touches close it. The tables and
 * pictures are written before the host starts, and every layer is added under tag 20000. The
 * lookups go from that tag to the background and on to the picture, which is known by its position
 * because the count, mark and card checks all begin from it. A layer must be removed before the
 * next one is opened, or the tag would find the old one.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScreenFixture.h"
#include "app/GameApp.h"
#include "app/GameConstants.h"
#include "label/TextLabel.h"
#include "net/records/CardRecords.h"
#include "public/toolkit/GameUtil.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/SkillDetailLayer.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"

namespace {

// Builds the body of one Tool.plist entry. The name ends in the id, as in 物品10130, so a test can
// find the label of one particular item. Sub-type and effects stay 0 where a test does not depend
// on them.
std::string tool(int id, int type, int quality, int subType = 0, int effects = 0) {
    return "<key>id</key><integer>" + std::to_string(id) + "</integer><key>type</key><integer>" +
           std::to_string(type) + "</integer><key>quality</key><integer>" + std::to_string(quality) +
           "</integer><key>sub_type</key><integer>" + std::to_string(subType) +
           "</integer><key>effects</key><integer>" + std::to_string(effects) +
           "</integer><key>name</key><string>物品" + std::to_string(id) +
           "</string><key>description</key><string>说明</string>";
}

std::string model(int quality) {
    return "<key>name</key><string>球员</string><key>quality</key><integer>" + std::to_string(quality) + "</integer>";
}

class SkillDetailTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // For the type 6 items, effects leads to the player: 105 is model 101 plus 4, the entry of
        // quality 4 in PlayerModel.plist. For the type 2 item, sub-type and quality make the
        // picture name, so 77 and 5 give 77_5.png. The others drop 10000 from the id: 10125 gives
        // ET125.png.
        addTable("Tool.plist", {{"10125", tool(10125, 1, 2)},
                                {"10130", tool(10130, 1, 3)},
                                {"30001", tool(30001, 2, 5, 77)},
                                {"20005", tool(20005, 6, 4, 0, 105)},
                                {"20001", tool(20001, 6, 1, 0, 101)},
                                {"20002", tool(20002, 6, 2, 0, 102)},
                                {"10200", tool(10200, 1, 9)}});
        // Fragments stand for players of models 101, 102 and 105 (qualities 1, 2, 4).
        addTable("PlayerModel.plist", {{"101", model(1)}, {"102", model(2)}, {"105", model(4)}});
        for (const char* p : {"ET125.png", "ET130.png", "ET200.png", "77_5.png", "player_chip.png", "line.png"}) {
            addPicture(p, 40, 40);
        }
        for (int c = 1; c <= 3; ++c) addPicture("scard_bg_" + std::to_string(c) + ".png", 60, 80);
        // The size matters to the touch test: a 320 by 420 frame centred on the 960 by 640 surface
        // has its lower left corner at (320, 110).
        for (int q = 1; q <= 9; ++q) addPicture("skill_detail_bg" + std::to_string(q) + ".png", 320, 420);
        start();
    }

    // Takes a finished layer, so the tests can use any of its create functions and still share the
    // lookups below.
    SkillDetailLayer* open(SkillDetailLayer* layer) {
        running()->addChild(layer, 50, 20000);
        return layer;
    }
    engine::Node* back() const { return running()->getChildByTag(20000)->getChildByTag(SkillDetailLayer::kTagBackground); }
    // The picture: the background's sprite at y 345.
    engine::Sprite* picture() const {
        // The first child at this height decides; if it is not a sprite the result is null. The
        // test for equality is exact, so the layer must place the picture at 345 and not merely
        // near it.
        for (engine::Node* child : back()->getChildren()) {
            if (child->getPositionY() == 345) return dynamic_cast<engine::Sprite*>(child);
        }
        return nullptr;
    }
    // The count: the label at (picture width - 10, 10) inside the picture.
    std::string countShown() const {
        // "(no picture)" differs from the "" that means no count, so a missing picture cannot pass
        // as an item without one. For a picture 40 wide the label is expected at (30, 10).
        engine::Sprite* p = picture();
        if (!p) return "(no picture)";
        const engine::Vec2 at(p->getContentSize().width - 10, 10);
        for (engine::Node* child : p->getChildren()) {
            auto* label = dynamic_cast<engine::TextLabel*>(child);
            if (label && label->getPosition() == at) return label->getString();
        }
        return "";
    }
    // The picture of the fragment mark on the picture, at its centre; "" when none.
    std::string markShown() const {
        engine::Sprite* p = picture();
        if (!p) return "(no picture)";
        const engine::Vec2 centre(p->getContentSize().width / 2, p->getContentSize().height / 2);
        for (engine::Node* child : p->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            // Position alone is not enough to know the mark, so the texture is compared too.
            // Texture keys hold the full path, hence the resource folder in front of the name.
            if (sprite && sprite->getTexture() && sprite->getPosition() == centre &&
                sprite->getTexture()->getKey() == resources.path() + "player_chip.png")
                return "player_chip.png";
        }
        return "";
    }
    // The player's card a fragment shows: "model/colour/display type".
    std::string cardShown() const {
        // A fragment's picture is itself a player card; for other items the cast gives null and
        // the result is "".
        auto* card = dynamic_cast<PlayerCardItem*>(picture());
        if (!card) return "";
        return std::to_string(card->getCard().modelId) + "/" + std::to_string(card->getCard().color) + "/" +
               std::to_string(card->getType());
    }
};

TEST_F(SkillDetailTest, PictureScaleAndCountByItemKind) {
    struct Row {
        const char* name;
        int toolId;
        int count;
        const char* picture;
        float scale;
        const char* countText;  // "" none
        const char* frame;
        const char* mark;  // "" none
        const char* card;  // the player's card: "model/colour/display type"; "" none
    };
    // Quality picks the card colour: 4 gives 3, 1 gives 1 and the remaining case, 2, gives 2.
    // Items 10125 and 10130 share type 1, yet the first alone shows its count, so type does not
    // settle that. A fragment shows its count even at 0. The frame follows the item's own quality,
    // up to 9.
    const Row rows[] = {
        {"counted item at normal size", 10125, 6, "ET125.png", 1.0f, "6", "skill_detail_bg2.png", "", ""},
        {"plain item, larger, no count", 10130, 6, "ET130.png", 1.7f, "", "skill_detail_bg3.png", "", ""},
        {"type 2 draws its own picture", 30001, 6, "77_5.png", 1.7f, "", "skill_detail_bg5.png", "", ""},
        {"fragment of a quality-4 player: a colour-3 small card with its mark and count", 20005, 3, "scard_bg_3.png",
         1.0f, "3", "skill_detail_bg4.png", "player_chip.png", "105/3/3001"},
        {"fragment of a quality-1 player: a colour-1 card", 20001, 2, "scard_bg_1.png", 1.0f, "2",
         "skill_detail_bg1.png", "player_chip.png", "101/1/3001"},
        {"fragment of any other quality: a colour-2 card", 20002, 0, "scard_bg_2.png", 1.0f, "0",
         "skill_detail_bg2.png", "player_chip.png", "102/2/3001"},
        {"quality past the colour table", 10200, 1, "ET200.png", 1.7f, "", "skill_detail_bg9.png", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MSG_TOOLINFO_RESPONSE item;
        item.toolId = uint32_t(row.toolId);
        item.toolNum = uint16_t(row.count);
        open(SkillDetailLayer::createWithCard(item));
        // The checks below use the picture without testing it, so the test has to stop here when
        // there is none.
        ASSERT_NE(picture(), nullptr);
        // Cuts the resource folder off the texture key, leaving the bare file name to compare.
        EXPECT_EQ(picture()->getTexture()->getKey().substr(resources.path().size()), row.picture);
        EXPECT_FLOAT_EQ(picture()->getScale(), row.scale);
        EXPECT_EQ(countShown(), row.countText);
        EXPECT_EQ(markShown(), row.mark);
        EXPECT_EQ(cardShown(), row.card);
        // Lets the opening animation run out; the background's scale is expected to be 1 only
        // after it.
        ASSERT_TRUE(play("wait 0.3\n"));
        std::string d = dump();
        EXPECT_NE(d.find(std::string("SkillDetailLayer tag=20000")), std::string::npos) << d;
        EXPECT_NE(d.find(std::string("texture=\"") + row.frame + "\""), std::string::npos) << d;
        EXPECT_FLOAT_EQ(back()->getScale(), 1.0f);
        running()->removeChildByTag(20000);
    }
}

TEST_F(SkillDetailTest, NameInTheQualityColourAndTheFragmentForm) {
    open(SkillDetailLayer::createByLua(10130));
    // The checks inside the loop run only for a matching label, so without this flag a missing
    // name would pass unnoticed.
    bool named = false;
    for (engine::Node* child : back()->getChildren()) {
        auto* label = dynamic_cast<engine::TextLabel*>(child);
        if (label && label->getString() == "物品10130") {
            named = true;
            // The colour table starts at quality 1, so the item's quality of 3 reads index 2.
            EXPECT_EQ(label->getColor(), arrQualityRGB[2]);
            // 160 is half the frame's width of 320, which puts the name on its centre line.
            EXPECT_EQ(label->getPosition(), engine::Vec2(160, 230));
            EXPECT_EQ(label->getFontName(), GameUtil::getTTF());
        }
    }
    EXPECT_TRUE(named);
    running()->removeChildByTag(20000);

    // The fragment form: the player's small card under the mark, no count and
    // no opening animation, and the cached
    // card list stays with its owner.
    GameApp::getInstance()->allCardList = std::make_unique<MSG_CARDINFO_LIST>();
    open(SkillDetailLayer::createWithPlayerCard(20005));
    EXPECT_EQ(cardShown(), "105/3/3001");
    EXPECT_EQ(markShown(), "player_chip.png");
    EXPECT_EQ(countShown(), "");
    // Read before any frame has run and again after three: a scale of 1 both times shows that no
    // animation was started.
    EXPECT_FLOAT_EQ(back()->getScale(), 1.0f);
    frames(3);
    EXPECT_FLOAT_EQ(back()->getScale(), 1.0f);
    EXPECT_NE(GameApp::getInstance()->allCardList, nullptr);
}

TEST_F(SkillDetailTest, ATouchOutsideTheFrameCloses) {
    MSG_TOOLINFO_RESPONSE item;
    item.toolId = 10125;
    open(SkillDetailLayer::createWithCard(item));
    ASSERT_TRUE(play("wait 0.3\n"));
    // The frame spans (320, 110) to (640, 530).
    ASSERT_TRUE(play("down 330 120\nframes 1\nup 330 120\nframes 1\ndown 630 520\nframes 1\nup 630 520\nframes 1\n"));
    EXPECT_NE(running()->getChildByTag(20000), nullptr);
    // x 310 is 10 points left of the frame while y 300 is within its height, so the horizontal
    // distance alone makes this an outside touch.
    ASSERT_TRUE(play("down 310 300\nframes 1\nup 310 300\nframes 1\n"));
    EXPECT_EQ(running()->getChildByTag(20000), nullptr);
}

}  // namespace
