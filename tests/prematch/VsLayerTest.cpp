/*
 * Drives the pre-match intro through the popup fixture and checks what it shows, when it moves and
 * which scene it starts. A report on the two clubs goes in either through the message queue
 * (createByLua) or straight from the caller (createWithReport), and two tests keep its raw address
 * to follow that one object into the match layer. Children are found by the tag constants of
 * VsLayer, which the three-a-side layer shares. Times within a test add up, since a play script
 * carries on from the moment the last one ended.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PopupFixture.h"
#include "audio/AudioEngine.h"
#include "game/replay/GameClass.h"
#include "game/replay/GameScene.h"
#include "game/replay/GameSceneThree.h"
#include "game/replay/ThreeVsLayer.h"
#include "game/replay/VsLayer.h"
#include "net/CCQueue.h"
#include "net/records/MatchRecords.h"
#include "platform/SettingsStore.h"
#include "public/cards/PlayerCardItem.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"

namespace {

using Format = engine::Texture::PixelFormat;

// One model whose power rises with the card's level: 9 at level 1, 12 at
// 11, 15 at 21, 18 at 31, 21 at 41.
class VsLayerTest : public popuptest::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // card() uses model 101 and colour 1, so the single row of each table covers the cards of
        // all tests here, and only the level tells two cards apart.
        addTable("PlayerModel.plist",
                 {{"101", "<key>attack_r</key><integer>10</integer><key>quality</key><integer>1</integer>"
                          "<key>type</key><integer>1</integer>"}});
        addTable("PlayerColorProperty.plist", {{"1", "<key>attack_Max</key><integer>100</integer>"}});
        for (const char* p : {"vs_top_1.png", "vs_top_2.png", "vs_down_1.png", "vs_down_2.png", "vs_logo_3.png",
                              "vs_logo_4.png", "vs_mid_1.png", "vs_mid_2.png", "vs_mid_3.png", "vs_mid_4.png",
                              "vs_info_bg.png", "vs3_top_bg.png", "vs3_bottom_bg.png"}) {
            addPicture(p, 300, 80);
        }
        engine::SettingsStore::getInstance()->setBoolForKey("bAudio", true);
        // Starts out true, so that the false read after the match has started must have been
        // written on the way there.
        engine::SettingsStore::getInstance()->setBoolForKey("kAnim", true);
    }

    // The away levels end up in the intro's first slots, the home levels in its second. The counts
    // are taken once the lists are filled and are narrowed to a byte, so a list must stay under
    // 256 cards.
    static std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> report(const std::vector<int>& awayLevels,
                                                             const std::vector<int>& homeLevels) {
        auto r = std::make_unique<MSG_GAMEINFO_RESPONSE_LIST>();
        r->sAwayName = "客队";
        r->iAwayLevel = 12;
        r->iAwayPower = 3456;
        r->iAwayLogo = 3;
        r->sHomeName = "主队";
        r->iHomeLevel = 20;
        r->iHomePower = 5000;
        r->iHomeLogo = 4;
        for (int level : awayLevels) r->arrAwayCard.push_back(card(level));
        for (int level : homeLevels) r->arrHomeCard.push_back(card(level));
        r->iAwayNum = uint8_t(r->arrAwayCard.size());
        r->iHomeNum = uint8_t(r->arrHomeCard.size());
        return r;
    }
    static MSG_GAMECARD_INFO card(int level) {
        MSG_GAMECARD_INFO c;
        c.modelId = 101;
        c.color = 1;
        c.iLevel = uint8_t(level);
        return c;
    }
    // The levels of the cards in the intro's slots, from tag `first` on.
    static std::vector<int> slotLevels(engine::Node* intro, int first) {
        std::vector<int> out;
        // Ten tags are searched though a line-up shows at most five cards, so a substitute put in
        // a sixth slot would turn up in the result. Empty slots are skipped, not marked: {1, 11}
        // tells the order of two cards but not which slots hold them.
        for (int slot = 0; slot < 10; ++slot) {
            if (auto* face = dynamic_cast<PlayerCardItem*>(intro->getChildByTag(first + slot))) {
                out.push_back(face->getCard().iLevel);
            }
        }
        return out;
    }
    // Searches the whole event list, so a check that a sound has not started yet must come before
    // the moment it is due.
    static bool played(const std::string& file) {
        for (const auto& e : engine::AudioEngine::getInstance()->events()) {
            if (e.kind == engine::AudioEngine::EventKind::PlayEffect && e.file == file) return true;
        }
        return false;
    }
    // The match layer of the running scene, when a match scene runs.
    GameClass* matchLayer() const {
        // Each condition guards the next: without a scene there is no tag to read, and front() on
        // an empty child list is undefined. Null covers every state but a match scene whose first
        // child is the match layer, so callers can also use it to check that the match has not
        // begun.
        if (!running() || running()->getTag() != GameScene::kSceneTag || running()->getChildren().empty()) return nullptr;
        return dynamic_cast<GameClass*>(running()->getChildren().front());
    }
};

TEST_F(VsLayerTest, TheIntroOrdersEachLineUpByPowerKeepingEqualOnesInListOrder) {
    struct Row {
        const char* name;
        std::vector<int> levels;
        std::vector<int> slots;  // the levels slot by slot
    };
    // Slots run from weakest to strongest. In the tie row the levels 2 and 1 have equal power, as
    // have 31 and 30, so each pair keeps its list order: 2, 1, 11, 31, 30. In the substitutes row
    // the last two cards, both level 1, would push stronger ones back if all seven were sorted;
    // the list is cut to five first.
    const Row rows[] = {
        {"all equal", {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
        {"strongest first", {41, 31, 21, 11, 1}, {1, 11, 21, 31, 41}},
        {"ties keep their order", {31, 2, 30, 11, 1}, {2, 1, 11, 31, 30}},
        {"substitutes are not shown", {21, 11, 1, 41, 31, 1, 1}, {1, 11, 21, 31, 41}},
        {"a short list shows what it has", {11, 1}, {1, 11}},
        {"no cards", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VsLayer* intro = VsLayer::createWithReport(report(row.levels, row.levels));
        ASSERT_NE(intro, nullptr);
        EXPECT_EQ(slotLevels(intro, VsLayer::kTagFirstCards), row.slots);
        EXPECT_EQ(slotLevels(intro, VsLayer::kTagSecondCards), row.slots);
    }
}

TEST_F(VsLayerTest, AQueuedReportStaysQueuedUntilTheMatchStartsAtTwoPointThree) {
    std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> queued = report({1, 11, 21, 31, 41}, {1, 1, 1, 1, 1});
    // Taken before the move, which leaves queued empty. Comparing addresses later proves that the
    // same object travels on, not a copy.
    const MSG_GAMEINFO_RESPONSE_LIST* record = queued.get();
    CCQueue::shareCCQueue()->pushMsg(std::move(queued));
    VsLayer* intro = VsLayer::createByLua();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->report(), record);
    running()->addChild(intro, 5, 20000);
    EXPECT_TRUE(played("bg_game3.mp3"));

    // The waits come to 2.2 s, short of the start at 2.3 s. The taps neither reach the layer below
    // nor bring the match forward.
    ASSERT_TRUE(play("tap 10000\nwait 1\ntap 10000\nwait 1.2\n"));
    EXPECT_EQ(under->touches, 0);
    EXPECT_EQ(matchLayer(), nullptr);
    // A screen polling the queue meanwhile still sees the report as the newest record.
    EXPECT_EQ(CCQueue::shareCCQueue()->getCurrentMsg(), record);

    // Now at 2.35 s, just past the start: the record has left the queue and is held by the match
    // layer.
    ASSERT_TRUE(play("wait 0.15\n"));
    GameClass* match = matchLayer();
    ASSERT_NE(match, nullptr) << dump();
    EXPECT_EQ(match->pReport.get(), record);
    EXPECT_EQ(CCQueue::shareCCQueue()->size(), 0u);
    EXPECT_FALSE(engine::SettingsStore::getInstance()->getBoolForKey("kAnim", true));
}

TEST_F(VsLayerTest, AHandedOverReportGoesToTheMatchScene) {
    std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> handed = report({1}, {1});
    const MSG_GAMEINFO_RESPONSE_LIST* record = handed.get();
    // Another record on the queue is none of the intro's business.
    CCQueue::shareCCQueue()->pushMsg(report({}, {}));
    running()->addChild(VsLayer::createWithReport(std::move(handed)), 5, 20000);
    ASSERT_TRUE(play("wait 2.35\n"));
    GameClass* match = matchLayer();
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->pReport.get(), record);
    // The one record left is the unrelated one, so a handed-over report neither takes from the
    // queue nor adds to it.
    EXPECT_EQ(CCQueue::shareCCQueue()->size(), 1u);
}

TEST_F(VsLayerTest, BandsCardsAndTheRestLoadInTheirOwnTextureFormats) {
    VsLayer* intro = VsLayer::createWithReport(report({1, 11}, {1}));
    // The default format is shared by all texture loading, so the factory has to leave it at
    // RGBA8888 whatever formats its own pictures got; otherwise later pictures would load in the
    // wrong one.
    EXPECT_EQ(engine::Texture::defaultPixelFormat(), Format::RGBA8888);
    struct Row {
        int tag;
        Format format;
    };
    const Row rows[] = {{VsLayer::kTagTopBand, Format::RGB565},        {VsLayer::kTagTopBandRight, Format::RGB565},
                        {VsLayer::kTagBottomBandLeft, Format::RGB565}, {VsLayer::kTagBottomBandRight, Format::RGB565},
                        {VsLayer::kTagFirstLogo, Format::RGBA4444},    {VsLayer::kTagSecondLogo, Format::RGBA4444},
                        {VsLayer::kTagVsMark, Format::RGBA8888},       {VsLayer::kTagFirstBoxes, Format::RGBA8888}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        auto* sprite = dynamic_cast<engine::Sprite*>(intro->getChildByTag(row.tag));
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(sprite->getTexture(), nullptr);
        EXPECT_EQ(sprite->getTexture()->getPixelFormat(), row.format);
    }
}

TEST_F(VsLayerTest, TheClubsSlideInAndTheCardsFanOutAtOnePointSeven) {
    VsLayer* intro = VsLayer::createWithReport(report({41, 31, 21, 11, 1}, {1, 1, 1, 1, 1}));
    running()->addChild(intro, 5, 20000);
    engine::Node* name = intro->getChildByTag(VsLayer::kTagFirstBoxes);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getPosition(), engine::Vec2(0, 170));
    EXPECT_NE(label(name, "客队"), nullptr);
    EXPECT_NE(label(intro->getChildByTag(VsLayer::kTagFirstBoxes + 1), "等级:Lv12"), nullptr);
    EXPECT_NE(label(intro->getChildByTag(VsLayer::kTagSecondBoxes + 2), "实力:5000"), nullptr);
    ASSERT_TRUE(play("wait 1.75\n"));
    EXPECT_EQ(name->getPosition(), engine::Vec2(450, 170));
    EXPECT_EQ(intro->getChildByTag(VsLayer::kTagSecondBoxes + 2)->getPosition(), engine::Vec2(510, 40));
    // The two fans mirror each other about x = 480: slot 0 stands at 100 and 860, slot 4 at 300
    // and 660. Slot 4 holds the strongest card, so that one is nearest the middle and largest, at
    // 0.6 + 0.06 x 4 = 0.84.
    for (int slot = 0; slot < 5; ++slot) {
        SCOPED_TRACE(slot);
        engine::Node* first = intro->getChildByTag(VsLayer::kTagFirstCards + slot);
        engine::Node* second = intro->getChildByTag(VsLayer::kTagSecondCards + slot);
        EXPECT_EQ(first->getPosition(), engine::Vec2(480 - (380 - 50 * slot), 430));
        EXPECT_EQ(second->getPosition(), engine::Vec2(480 + (380 - 50 * slot), 430));
        EXPECT_FLOAT_EQ(first->getScale(), 0.6f + 0.06f * slot);
    }
    engine::Node* mark = intro->getChildByTag(VsLayer::kTagVsMark);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_TRUE(played("sound_vs_one.mp3"));
    EXPECT_FALSE(played("sound_vs.mp3"));
    // The mark's slam ends with its sound at 1.8 s.
    ASSERT_TRUE(play("wait 0.1\n"));
    EXPECT_TRUE(played("sound_vs.mp3"));
}

TEST_F(VsLayerTest, TheThreeASideIntroShowsThreeCardsAndStartsTheHalfCourtScene) {
    // The away list has five cards, of which the first three (41, 31, 21) are taken and then
    // ordered. The home list has just the three.
    CCQueue::shareCCQueue()->pushMsg(report({41, 31, 21, 11, 1}, {1, 11, 21}));
    ThreeVsLayer* intro = ThreeVsLayer::createByLua();
    ASSERT_NE(intro, nullptr);
    running()->addChild(intro, 5, 20000);
    EXPECT_EQ(intro->iTeamSize, 3);
    EXPECT_EQ(slotLevels(intro, VsLayer::kTagFirstCards), (std::vector<int>{21, 31, 41}));
    EXPECT_EQ(slotLevels(intro, VsLayer::kTagSecondCards), (std::vector<int>{1, 11, 21}));
    engine::Node* slot0 = intro->getChildByTag(VsLayer::kTagFirstCards);
    EXPECT_EQ(slot0->getZOrder(), 1);
    EXPECT_EQ(intro->getChildByTag(VsLayer::kTagFirstLogo), nullptr);
    // The first slot leaves the pile at 0.7 s, as the full court's third.
    ASSERT_TRUE(play("wait 0.68\n"));
    EXPECT_EQ(slot0->getPosition(), engine::Vec2(-200, 430));
    // The total is now 1.73 s. The fan is narrower than the full court's: slot 0 ends at x = 230
    // instead of 100, and at height 420 instead of 430.
    ASSERT_TRUE(play("wait 1.05\n"));
    EXPECT_EQ(slot0->getPosition(), engine::Vec2(480 - 250, 420));
    EXPECT_NE(label(intro->getChildByTag(VsLayer::kTagFirstBoxes), "客队"), nullptr);
    EXPECT_EQ(intro->getChildByTag(VsLayer::kTagFirstBoxes)->getPosition(), engine::Vec2(460, 162));
    // At 2.33 s the start at 2.3 s has passed, as in the full-court intro.
    ASSERT_TRUE(play("wait 0.6\n"));
    ASSERT_NE(running(), nullptr);
    EXPECT_EQ(running()->getTag(), GameSceneThree::kSceneTag);
    EXPECT_EQ(CCQueue::shareCCQueue()->size(), 0u);
}

}  // namespace
