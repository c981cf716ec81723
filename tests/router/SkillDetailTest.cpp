#include <gtest/gtest.h>

#include <string>

#include "ScreenFixture.h"
#include "app/GameApp.h"
#include "app/GameConstants.h"
#include "label/TextLabel.h"
#include "net/records/CardRecords.h"
#include "public/GameUtil.h"
#include "public/SkillDetailLayer.h"
#include "sprite/Sprite.h"

namespace {

std::string tool(int id, int type, int quality, int subType = 0) {
    return "<key>id</key><integer>" + std::to_string(id) + "</integer><key>type</key><integer>" +
           std::to_string(type) + "</integer><key>quality</key><integer>" + std::to_string(quality) +
           "</integer><key>sub_type</key><integer>" + std::to_string(subType) +
           "</integer><key>name</key><string>物品" + std::to_string(id) +
           "</string><key>description</key><string>说明</string>";
}

class SkillDetailTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        addTable("Tool.plist", {{"10125", tool(10125, 1, 2)},
                                {"10130", tool(10130, 1, 3)},
                                {"30001", tool(30001, 2, 5, 77)},
                                {"20005", tool(20005, 6, 4)},
                                {"10200", tool(10200, 1, 9)}});
        for (const char* p : {"ET125.png", "ET130.png", "ET200.png", "77_5.png", "player_chip.png", "line.png"}) {
            addPicture(p, 40, 40);
        }
        for (int q = 1; q <= 9; ++q) addPicture("skill_detail_bg" + std::to_string(q) + ".png", 320, 420);
        start();
    }

    SkillDetailLayer* open(SkillDetailLayer* layer) {
        running()->addChild(layer, 50, 20000);
        return layer;
    }
    engine::Node* back() const { return running()->getChildByTag(20000)->getChildByTag(SkillDetailLayer::kTagBackground); }
    // The picture: the background's sprite at y 345.
    engine::Sprite* picture() const {
        for (engine::Node* child : back()->getChildren()) {
            if (child->getPositionY() == 345) return dynamic_cast<engine::Sprite*>(child);
        }
        return nullptr;
    }
    std::string countShown() const {
        engine::Sprite* p = picture();
        if (!p) return "(no picture)";
        for (engine::Node* child : p->getChildren()) {
            if (auto* label = dynamic_cast<engine::TextLabel*>(child)) return label->getString();
        }
        return "";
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
    };
    const Row rows[] = {
        {"counted item at normal size", 10125, 6, "ET125.png", 1.0f, "6", "skill_detail_bg2.png"},
        {"plain item, larger, no count", 10130, 6, "ET130.png", 1.7f, "", "skill_detail_bg3.png"},
        {"type 2 draws its own picture", 30001, 6, "77_5.png", 1.7f, "", "skill_detail_bg5.png"},
        {"fragment with its mark and count", 20005, 3, "player_chip.png", 1.0f, "3", "skill_detail_bg4.png"},
        {"quality past the colour table", 10200, 1, "ET200.png", 1.7f, "", "skill_detail_bg9.png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MSG_TOOLINFO_RESPONSE item;
        item.toolId = uint32_t(row.toolId);
        item.toolNum = uint16_t(row.count);
        open(SkillDetailLayer::createWithCard(item));
        ASSERT_NE(picture(), nullptr);
        EXPECT_EQ(picture()->getTexture()->getKey().substr(resources.path().size()), row.picture);
        EXPECT_FLOAT_EQ(picture()->getScale(), row.scale);
        EXPECT_EQ(countShown(), row.countText);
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
    bool named = false;
    for (engine::Node* child : back()->getChildren()) {
        auto* label = dynamic_cast<engine::TextLabel*>(child);
        if (label && label->getString() == "物品10130") {
            named = true;
            EXPECT_EQ(label->getColor(), arrQualityRGB[2]);
            EXPECT_EQ(label->getPosition(), engine::Vec2(160, 230));
            EXPECT_EQ(label->getFontName(), GameUtil::getTTF());
        }
    }
    EXPECT_TRUE(named);
    running()->removeChildByTag(20000);

    // The fragment form: no count and no opening animation, and the cached
    // card list stays with its owner.
    GameApp::getInstance()->allCardList = std::make_unique<MSG_CARDINFO_LIST>();
    open(SkillDetailLayer::createWithPlayerCard(20005));
    EXPECT_EQ(countShown(), "");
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
    ASSERT_TRUE(play("down 310 300\nframes 1\nup 310 300\nframes 1\n"));
    EXPECT_EQ(running()->getChildByTag(20000), nullptr);
}

}  // namespace
