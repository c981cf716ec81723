/*
 * Checks how a career player's figure is assembled from look values, in two forms: the large
 * figure built from a record's avatar text, and the card and head pictures built from eleven look
 * values plus a mode. Most checks turn a node's children into short text lines with partsOf or
 * partLine and compare them with expected lines, so a change in picture, tint, order or visibility
 * shows up as a text difference. The fixture supplies the stage, and frames() advances it where a
 * test depends on actions, rebuilds or live edits. The live edit test carries one look array
 * through its steps, so their order matters there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FigureFixture.h"
#include "career/CareerColorDiamond.h"
#include "net/records/CardRecords.h"
#include "public/toolkit/GameUtil.h"

using careertest::FigureTest;
using careertest::partsOf;
using Strings = std::vector<std::string>;

namespace {

using Item = CareerPlayerItem;

// Builds a record that the caller owns. The grade travels in the color field, narrowed to eight
// bits, and iLookLen is the byte length of the avatar text, so it has to be set together with
// sLook. Model 3002 differs from the 3001 that a figure without a record reports, which keeps the
// two cases apart.
std::unique_ptr<MSG_CAREERPLAYER_INFO> record(const std::string& avatar, int grade = 3) {
    auto r = std::make_unique<MSG_CAREERPLAYER_INFO>();
    r->cardId = 77;
    r->modelId = 3002;
    r->color = uint8_t(grade);
    r->sLook = avatar;
    r->iLookLen = uint16_t(avatar.size());
    r->sName = "阿龙";
    return r;
}

// Packs look values for the card and head pictures, where the team and the shirt number are
// separate fields instead of entries twelve and thirteen of a text. The loop reads indices 0 to 10
// without a check, so look must hold at least eleven values.
CareerPlayerInfo info(std::vector<int> look, int team, int number) {
    CareerPlayerInfo i;
    for (std::size_t k = 0; k < 11; ++k) i.arrLook[k] = look[k];
    i.iTeamID = team;
    i.iNumber = number;
    return i;
}

// Uses only the size of the rectangle and ignores its origin, because the result is a position
// inside the base part, not in the picture file. The cut {80, 130, 300, 300} gives (150, 150).
engine::Vec2 centre(const engine::Rect& r) { return engine::Vec2(r.size.width / 2, r.size.height / 2); }

// Eleven body values, then the team logo, then the shirt number. The body values run hairstyle,
// hair colour, face, skin tone, eyes, nose, mouth, beard, tattoo, clothes A, clothes B. The comma
// before the closing bracket belongs to the form the figure writes back after an edit, so whole
// texts can be compared.
const char* const kZeros = "[0,0,0,0,0,0,0,0,0,0,0,0,0,]";

// In the large figure the drawn parts sit one level down, inside the body node, while the badge
// hangs directly on the item. These helpers hide that extra level. They serve the large figure
// only, since cards and heads keep their parts under the base part instead.
class CareerFigure : public FigureTest {
protected:
    engine::Node* body(Item* item) { return item->getChildByTag(Item::kTagBodyNode); }
    engine::Node* part(Item* item, int tag) { return body(item)->getChildByTag(tag); }
};

// The large figure's layers for avatars in and out of the tables.
TEST_F(CareerFigure, LargeFigureLayersFromTheAvatarText) {
    // An expected line reads as tag, z order, picture, then tint or byte, then hidden. So "4010
    // z11 fx14.png tint=170,63,0 hidden" is the hair, at z 11, tinted and not shown. Tag -1 marks
    // a child that was given no tag, such as the ball.
    struct Case {
        const char* name;
        std::string avatar;
        Strings parts;  // the body node's children in drawing order
    };
    // Uses the same pictures as thirteen zeros, but without tints and without the effects node at
    // z 20. Those two differences are what tell a fallback from a valid avatar that happens to be
    // all zeros.
    const Strings defaultLook = {
        "4000 z1 recoloured st1.png byte=128", "4001 z2 st3.png", "4002 z3 teamclothes_0.png", "4003 z4 label \"0\"",
        "4004 z5 st2.png", "4005 z6 ws1.png", "4006 z7 recoloured lx1.png byte=128",
        "4007 z8 recoloured bz1.png byte=128", "4008 z9 zb1.png", "4009 z10 yj1.png", "4010 z11 fx1.png",
        "4011 z12 hz1.png", "-1 z15 career_ball.png"};
    // Picture numbers are mostly the value plus one: eyes 2 give yj3.png. The none choices are
    // hair 14, beard 8 and tattoo 5, which keep a hidden node with the last picture, fx14, hz8 and
    // ws5. Outside the tables, hair 99 ends up as the hidden none choice and skin -3 as skin 0,
    // eyes 5000 and face 77 fall back to picture 1, and logo 31 becomes logo 0. The shirt number
    // has no table, so -7 is printed as it is.
    const std::vector<Case> cases = {
        {"thirteen zeros",
         kZeros,
         {"4000 z1 recoloured st1.png byte=128", "4001 z2 st3.png tint=226,255,255", "4002 z3 teamclothes_0.png",
          "4003 z4 label \"0\"", "4004 z5 st2.png tint=226,255,255", "4005 z6 ws1.png",
          "4006 z7 recoloured lx1.png byte=128", "4007 z8 recoloured bz1.png byte=128", "4008 z9 zb1.png",
          "4009 z10 yj1.png", "4010 z11 fx1.png tint=216,252,255", "4011 z12 hz1.png tint=216,252,255",
          "-1 z15 career_ball.png", "4300 z20 Node"}},
        {"every value its own; none choices hidden from their own pictures",
         "[14,3,1,4,2,2,1,8,5,1,2,7,23,]",
         {"4000 z1 recoloured st1.png byte=40", "4001 z2 st3.png tint=221,23,93", "4002 z3 teamclothes_7.png",
          "4003 z4 label \"23\"", "4004 z5 st2.png tint=255,0,0", "4005 z6 ws5.png hidden",
          "4006 z7 recoloured lx2.png byte=40", "4007 z8 recoloured bz3.png byte=40", "4008 z9 zb2.png",
          "4009 z10 yj3.png", "4010 z11 fx14.png tint=170,63,0 hidden", "4011 z12 hz8.png tint=170,63,0 hidden",
          "-1 z15 career_ball.png", "4300 z20 Node"}},
        {"values beyond the tables are clamped or the default part",
         "[99,42,77,-3,5000,-2,9,-1,12,12,-5,31,-7,]",
         {"4000 z1 recoloured st1.png byte=128", "4001 z2 st3.png tint=226,255,255", "4002 z3 teamclothes_0.png",
          "4003 z4 label \"-7\"", "4004 z5 st2.png tint=71,75,100", "4005 z6 ws5.png hidden",
          "4006 z7 recoloured lx1.png byte=128", "4007 z8 recoloured bz1.png byte=128", "4008 z9 zb1.png",
          "4009 z10 yj1.png", "4010 z11 fx14.png tint=57,59,98 hidden", "4011 z12 hz1.png tint=57,59,98",
          "-1 z15 career_ball.png", "4300 z20 Node"}},
        {"twelve values: the default look", "[1,2,3,4,2,2,1,1,1,1,1,7,]", defaultLook},
        {"a value that is no number: the default look", "[1,2,3,4,2,2,1,1,1,1,1,7,x,]", defaultLook},
        {"empty text: the default look", "", defaultLook},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = record(c.avatar);
        // The first flag asks for the badge and the second for the grade effects. Effects are
        // requested for the fallback cases too, so the missing z 20 node there shows that the
        // default look suppresses them.
        Item* item = Item::createWithInfo(r.get(), false, true);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(partsOf(body(item)), c.parts);
        EXPECT_EQ(item->getContentSize(), engine::Size(425, 723));
        EXPECT_FLOAT_EQ(item->getScale(), 0.65f);
        EXPECT_EQ(item->getRecord()->sLook, c.avatar);  // kept until an edit
        // The figure must hold its own copy: r is destroyed at the end of this pass, and later
        // edits rewrite the figure's text without touching the caller's record.
        EXPECT_NE(item->getRecord(), r.get());
    }
}

TEST_F(CareerFigure, LargeFigurePlacesItsParts) {
    auto r = record(kZeros);
    Item* item = Item::createWithInfo(r.get(), false, false);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(body(item)->getContentSize(), engine::Size(425, 723));
    // Half of the 425 x 723 body size. The part pictures share one canvas, so centring them lines
    // them up, while the number is text and needs a position and slant of its own.
    EXPECT_EQ(part(item, Item::kTagHair)->getPosition(), engine::Vec2(212.5f, 361.5f));
    EXPECT_EQ(part(item, Item::kTagNumber)->getPosition(), engine::Vec2(182, 251));
    EXPECT_FLOAT_EQ(part(item, Item::kTagNumber)->getSkewX(), 25);
    auto* number = dynamic_cast<engine::TextLabel*>(part(item, Item::kTagNumber));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getFontName(), "Arial-BoldMT");
    EXPECT_FLOAT_EQ(number->getFontSize(), 40);
    EXPECT_NE(number->getChildByTag(GameUtil::kTagStroke), nullptr);  // outlined
    // With effects off no z 20 node follows the ball, so the last child is the ball, expected at
    // (37.5, 143.5).
    EXPECT_EQ(body(item)->getChildren().back()->getPosition(), engine::Vec2(212.5f - 175, 361.5f - 218));
    EXPECT_EQ(body(item)->getChildByTag(Item::kTagEffects), nullptr);  // effects off
    EXPECT_EQ(item->getChildByTag(Item::kTagBadge), nullptr);
}

// The grade picks the effects; a missing effect file is left out.
TEST_F(CareerFigure, GradeEffects) {
    // Grades 1, 3 and 9 expect an empty list, not a missing node: the effects node is made
    // whenever effects are requested for a real record, and the grade decides only what goes into
    // it.
    struct Case {
        int grade;
        Strings files;
    };
    const std::vector<Case> cases = {
        {1, {}},
        {3, {}},
        {4, {"ui_zi_huo.plist", "ui_zi_huo1.plist"}},
        {5, {"ui_cheng_huo.plist", "ui_cheng_huo1.plist", "ui_cheng_dian.plist"}},
        {6, {"ui_huang_huo.plist", "ui_huang_huo1.plist", "ui_huang_dian.plist"}},
        {7, {"ui_hong_huo.plist", "ui_hong_huo1.plist", "ui_hong_dian.plist"}},
        {9, {}},
    };
    app()->careerPlayerInfo = record(kZeros, 4);  // the user's own player is purple: it does not matter
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grade);
        auto r = record(kZeros, c.grade);
        Item* item = Item::createWithInfo(r.get(), false, true);
        engine::Node* effects = part(item, Item::kTagEffects);
        ASSERT_NE(effects, nullptr);
        EXPECT_FLOAT_EQ(effects->getScale(), 1.7f);
        EXPECT_EQ(effects->getAnchorPoint(), engine::Vec2(0, 0));
        Strings files;
        for (engine::Node* n : effects->getChildren()) {
            auto* p = dynamic_cast<engine::ParticleSystem*>(n);
            ASSERT_NE(p, nullptr);
            // Grouped particles move along with their emitter, so the fire stays with the figure
            // when the body node moves.
            EXPECT_EQ(p->getPositionType(), engine::ParticleSystem::PositionType::Grouped);
            files.push_back(p->getPlistFile());
        }
        EXPECT_EQ(files, c.files);
        // Only the grades with three files have an index 2 to look at. Positions are in the
        // effects node's own space, before its 1.7 scale is applied, and the third effect sits 10
        // units above the first.
        if (c.files.size() == 3) {
            EXPECT_EQ(effects->getChildren()[0]->getPosition(), engine::Vec2(62.5f, 41.5f));
            EXPECT_EQ(effects->getChildren()[2]->getPosition(), engine::Vec2(62.5f, 51.5f));
        }
    }
}

TEST_F(CareerFigure, BadgeOnlyWithARecord) {
    auto r = record(kZeros, 7);
    Item* item = Item::createWithInfo(r.get(), true, false);
    auto* badge = dynamic_cast<CareerColorDiamond*>(item->getChildByTag(Item::kTagBadge));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getPosition(), engine::Vec2(-65, 361.5f + 94));
    // The figure is scaled to 0.65, so the badge carries the inverse, about 1.54, to appear at its
    // natural size. Changing the figure's scale without the badge's would break this product.
    EXPECT_FLOAT_EQ(badge->getScale() * item->getScale(), 1.0f);
    EXPECT_EQ(partsOf(badge), (Strings{"1000 z0 ParticleSystem", "1001 z0 ParticleSystem", "-1 z0 career_qdia7.png",
                                       "-1 z0 career_qdia_top.png", "-1 z0 label \"0\"", "-1 z0 label \"S\""}));
    // Child 5 is the grade letter, "S" for grade 7. The indices used here follow the order in the
    // list above: two glows, two pictures, two labels.
    EXPECT_EQ(badge->getChildren()[5]->getPosition(), engine::Vec2(171, 42));
    // The opacity has to reach the badge's pictures as well as the badge itself, and the false
    // flag hides the glow.
    badge->setOpt(100, false);
    EXPECT_EQ(badge->getOpacity(), 100);
    EXPECT_FALSE(badge->getChildByTag(CareerColorDiamond::kTagGlowBack)->isVisible());
    EXPECT_EQ(badge->getChildren()[2]->getOpacity(), 100);
    EXPECT_EQ(CareerColorDiamond::createWithInfo(nullptr), nullptr);

    // No record: the default look and no badge, also after a rebuild.
    Item* plain = Item::createWithInfo(nullptr, true, true);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getChildByTag(Item::kTagBadge), nullptr);
    // White means no tint. A real record with hair colour 0 would give 216,252,255, so this tells
    // the default look apart although the stand-alone record checked below also holds thirteen
    // zeros.
    EXPECT_EQ(part(plain, Item::kTagHair)->getColor(), engine::Rgb::WHITE);
    EXPECT_EQ(body(plain)->getChildByTag(Item::kTagEffects), nullptr);
    EXPECT_EQ(plain->getRecord()->sLook, kZeros);
    EXPECT_EQ(plain->getRecord()->modelId, 3001);
    EXPECT_EQ(plain->getRecord()->color, 3);
    scene->addChild(plain);
    // Setting this value makes the figure rebuild itself on the next frame, so it has to be on
    // stage first. By then it holds a filled-in record, and it must still remember that none was
    // passed in, or the rebuild would add a badge and tints.
    app()->iCareerRedraw = 2;
    frames(1);
    EXPECT_EQ(plain->getChildByTag(Item::kTagBadge), nullptr);
    EXPECT_EQ(part(plain, Item::kTagHair)->getColor(), engine::Rgb::WHITE);
}

// The large figure bobs while the user keeps effects on; the default look never does.
TEST_F(CareerFigure, BobbingFollowsTheEffectsSetting) {
    auto r = record(kZeros);
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        setEffShow(on);
        // The effects flag is false in both passes, so the bobbing depends on the user's setting
        // and not on that argument. The setting is changed before the figure is created.
        Item* item = Item::createWithInfo(r.get(), false, false);
        scene->addChild(item);
        frames(1);
        EXPECT_EQ(body(item)->runningActionCount(), on ? 1u : 0u);
        Item* plain = Item::createWithInfo(nullptr, false, false);
        scene->addChild(plain);
        frames(1);
        EXPECT_EQ(body(plain)->runningActionCount(), 0u);
        if (on) {
            // With the two single frames above, 32 frames or about 0.53 s have passed since the
            // figure was added. The tolerance of 0.5 absorbs the small overshoot beyond the half
            // second.
            frames(30);  // half way up
            EXPECT_NEAR(body(item)->getPositionY(), 5, 0.5);
        }
        item->removeFromParent();
        plain->removeFromParent();
    }
}

// Card and head pictures: the base part (tag 4200) holds the others, each cut with the mode's rectangle.
TEST_F(CareerFigure, CardAndHeadModes) {
    // baseAt and turn describe the base part within the item, while cut and numberAt describe what
    // the base holds. A mode without a number leaves numberAt empty; it is not compared then,
    // because the loop finds no label.
    struct Case {
        int mode;
        engine::Size size;
        float scale;
        engine::Vec2 baseAt;
        float turn;
        engine::Rect cut;
        Strings base;   // the base part itself
        Strings parts;  // what the base holds
        engine::Vec2 numberAt;
    };
    // Hair 2 gives fx3, hair colour 3 the tint 170,63,0, face 1 lx2, skin 4 byte 40, eyes 2 yj3
    // and mouth 1 zb2. The tattoo and the two clothes colours are set to 1, 5 and 6, yet no
    // expected list below contains a layer for them: cards and heads do not draw them.
    const CareerPlayerInfo look = info({2, 3, 1, 4, 2, 0, 1, 0, 1, 5, 6}, 7, 23);
    // Big, small and mid cards start from the recoloured body picture. The match card starts from
    // stw1 and draws the face as lxw2, both with a plain tint. The two heads use that face as the
    // base, turned by 70 or 80 degrees, and so have neither shirt nor number. In the mid card the
    // base is placed at height 185, but its number is measured from the centre of its own 450 high
    // cut: 225 - 160 + 45 = 110.
    const std::vector<Case> cases = {
        {Item::kModeBigCard, {425, 630}, 0.7f, {212.5f, 315}, 0, {0, 0, 425, 630},
         {"4200 z0 recoloured st1.png byte=40"},
         {"1000 z0 st1.png", "-1 z0 teamclothes_7.png", "-1 z0 recoloured lx2.png byte=40",
          "-1 z0 recoloured bz1.png byte=40", "-1 z0 zb2.png", "-1 z0 yj3.png", "-1 z0 fx3.png tint=170,63,0",
          "-1 z0 hz1.png tint=170,63,0", "-1 z4 label \"23\""},
         {212.5f - 30, 315 - 160}},
        {Item::kModeSmallCard, {300, 300}, 0.25f, {150, 110}, 0, {80, 130, 300, 300},
         {"4200 z0 recoloured st1.png byte=40"},
         {"1000 z0 st1.png", "-1 z0 teamclothes_7.png", "-1 z0 recoloured lx2.png byte=40", "-1 z0 recoloured bz1.png byte=40",
          "-1 z0 zb2.png", "-1 z0 yj3.png", "-1 z0 fx3.png tint=170,63,0", "-1 z0 hz1.png tint=170,63,0"},
         {}},
        {Item::kModeMidCard, {290, 450}, 0.3f, {145, 185}, 0, {100, 130, 290, 450},
         {"4200 z0 recoloured st1.png byte=40"},
         {"1000 z0 st1.png", "-1 z0 teamclothes_7.png", "-1 z0 recoloured lx2.png byte=40",
          "-1 z0 recoloured bz1.png byte=40", "-1 z0 zb2.png", "-1 z0 yj3.png", "-1 z0 fx3.png tint=170,63,0",
          "-1 z0 hz1.png tint=170,63,0", "-1 z4 label \"23\""},
         {145 - 30 - 30, 225 - 160 + 45}},
        {Item::kModeMatchCard, {425, 630}, 0.7f, {212.5f, 315}, 0, {0, 0, 425, 630},
         {"4200 z0 stw1.png tint=150,100,66"},
         {"-1 z0 teamclothes_7.png", "-1 z0 lxw2.png tint=150,100,66",
          "-1 z0 recoloured bz1.png byte=40", "-1 z0 zb2.png", "-1 z0 yj3.png", "-1 z0 fx3.png tint=170,63,0",
          "-1 z0 hz1.png tint=170,63,0", "-1 z4 label \"23\""},
         {212.5f - 30, 315 - 160}},
        {Item::kModeMatchHead, {425, 500}, 0.2f, {212.5f, 250}, 70, {0, 0, 425, 500},
         {"4200 z0 lxw2.png tint=150,100,66"},
         {"-1 z0 recoloured bz1.png byte=40", "-1 z0 zb2.png", "-1 z0 yj3.png", "-1 z0 fx3.png tint=170,63,0",
          "-1 z0 hz1.png tint=170,63,0"},
         {}},
        {Item::kModeRunnerHead, {425, 600}, 0.65f, {212.5f, 300}, 80, {0, 0, 425, 600},
         {"4200 z0 lxw2.png tint=150,100,66"},
         {"-1 z0 recoloured bz1.png byte=40", "-1 z0 zb2.png", "-1 z0 yj3.png", "-1 z0 fx3.png tint=170,63,0",
          "-1 z0 hz1.png tint=170,63,0"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Item* item = Item::createWithInfo(look, c.mode);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getContentSize(), c.size);
        EXPECT_FLOAT_EQ(item->getScale(), c.scale);
        // The list has a single entry, so the item may hold nothing but the base. Parts added
        // beside it would escape the turn made by setFlipX.
        EXPECT_EQ(partsOf(item), c.base);
        engine::Node* base = item->getChildByTag(Item::kTagBase);
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(base->getPosition(), c.baseAt);
        EXPECT_FLOAT_EQ(base->getRotation(), c.turn);
        EXPECT_EQ(partsOf(base), c.parts);
        for (engine::Node* n : base->getChildren()) {
            if (auto* label = dynamic_cast<engine::TextLabel*>(n)) {
                EXPECT_EQ(label->getPosition(), c.numberAt);
                continue;
            }
            if (n->getTag() == ChangeColorSprite::kTagPicture) continue;  // the base's own picture
            EXPECT_EQ(n->getPosition(), centre(c.cut));
            // A recoloured part wraps its picture in another node, so the rectangle has to be read
            // from the inner sprite; a plain part is the sprite itself. The same cut and the same
            // centre for these layers keep eyes, mouth and hair lined up on the face.
            auto* recolour = dynamic_cast<ChangeColorSprite*>(n);
            auto* sprite = recolour ? recolour->getPicture() : dynamic_cast<engine::Sprite*>(n);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->getTextureRect(), c.cut);
        }
    }
}

// Card and head pictures leave the none choices out; an unknown mode is a card of size zero.
TEST_F(CareerFigure, CardsLeaveNoneChoicesOut) {
    // Hair 14 and beard 8 are none choices. Here they produce no child at all, whereas the large
    // figure keeps a hidden one that a live edit can show again.
    const CareerPlayerInfo none = info({14, 0, 0, 0, 0, 0, 0, 8, 5, 0, 0}, 0, 5);
    Item* card = Item::createWithInfo(none, Item::kModeBigCard);
    EXPECT_EQ(partsOf(card->getChildByTag(Item::kTagBase)),
              (Strings{"1000 z0 st1.png", "-1 z0 teamclothes_0.png", "-1 z0 recoloured lx1.png byte=128",
                       "-1 z0 recoloured bz1.png byte=128", "-1 z0 zb1.png", "-1 z0 yj1.png", "-1 z4 label \"5\""}));
    Item* head = Item::createWithInfo(none, Item::kModeMatchHead);
    EXPECT_EQ(partsOf(head->getChildByTag(Item::kTagBase)),
              (Strings{"-1 z0 recoloured bz1.png byte=128", "-1 z0 zb1.png", "-1 z0 yj1.png"}));
    // Out of the tables: skin, colours and logo clamped, parts without a picture the default one.
    Item* wild = Item::createWithInfo(info({-4, 77, 900, 12, -1, 50, 3, 99, 0, 0, 0}, 99, 1), Item::kModeMatchCard);
    // Skin 12 is held at the last tone, the same tint and byte that skin 4 gives. In the list
    // below, hair -4 becomes fx1, face 900 becomes lxw1, hair colour 77 becomes 57,59,98 and team
    // 99 becomes logo 0. Beard 99 counts as none, so no hz picture appears.
    EXPECT_EQ(partsOf(wild), Strings{"4200 z0 stw1.png tint=150,100,66"});
    EXPECT_EQ(partsOf(wild->getChildByTag(Item::kTagBase)),
              (Strings{"-1 z0 teamclothes_0.png", "-1 z0 lxw1.png tint=150,100,66",
                       "-1 z0 recoloured bz1.png byte=40", "-1 z0 zb1.png", "-1 z0 yj1.png",
                       "-1 z0 fx1.png tint=57,59,98", "-1 z4 label \"1\""}));
    // Callers get a usable object for an unknown mode, not null, so a null check does not detect a
    // wrong mode.
    Item* odd = Item::createWithInfo(none, 4999);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->getContentSize(), engine::Size(0, 0));
}

// A card or head turns its base part about the vertical axis; the large figure has none to turn.
TEST_F(CareerFigure, FlipTurnsTheBasePart) {
    Item* card = Item::createWithInfo(info({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 1), Item::kModeMatchCard);
    scene->addChild(card);
    card->setFlipX(true);
    engine::Node* base = card->getChildByTag(Item::kTagBase);
    // Seven frames last about 0.117 s, enough for the turn to finish, so the angles below are end
    // values and not a point on the way.
    frames(7);  // past 0.1 s
    EXPECT_FLOAT_EQ(base->getOrbitAngleZ(), 180);
    EXPECT_FLOAT_EQ(base->getOrbitAngleX(), 0);
    EXPECT_TRUE(base->isShowingBack());
    EXPECT_FLOAT_EQ(card->getScaleX(), 0.7f);  // the figure itself is not mirrored

    auto r = record(kZeros);
    Item* large = Item::createWithInfo(r.get(), false, false);
    scene->addChild(large);
    large->setFlipX(true);
    frames(7);
    EXPECT_EQ(large->runningActionCount(), 0u);
    // The zero also needs the user's effects setting to be off here, because with it on the body
    // would be running its bobbing action.
    EXPECT_EQ(body(large)->runningActionCount(), 0u);
}

// Live edits change one part each and rewrite the avatar text.
TEST_F(CareerFigure, LiveEditsOfTheLargeFigure) {
    auto r = record(kZeros);
    Item* item = Item::createWithInfo(r.get(), false, false);
    scene->addChild(item);
    engine::Node* nose = part(item, Item::kTagNose);
    engine::Node* body0 = part(item, Item::kTagBody);

    // Face and nose both differ: only the face changes, then the nose.
    int look[11] = {0, 0, 1, 0, 0, 2, 0, 0, 0, 0, 0};
    // A call applies the first difference it finds in index order and then stops. Face (index 2)
    // and nose (index 5) both differ, so two calls are needed, and the text after the first one
    // shows the new face with the old nose. A caller that changes several values has to call once
    // for each.
    item->doChangeBody(look);
    frames(1);
    EXPECT_EQ(careertest::partLine(part(item, Item::kTagFace)), "4006 z7 recoloured lx2.png byte=128");
    EXPECT_EQ(part(item, Item::kTagNose), nose);
    EXPECT_EQ(item->getRecord()->sLook, "[0,0,1,0,0,0,0,0,0,0,0,0,0,]");
    item->doChangeBody(look);
    frames(1);
    EXPECT_EQ(careertest::partLine(part(item, Item::kTagNose)), "4007 z8 recoloured bz3.png byte=128");
    EXPECT_EQ(item->getRecord()->sLook, "[0,0,1,0,0,2,0,0,0,0,0,0,0,]");
    item->doChangeBody(look);  // nothing differs
    EXPECT_EQ(item->getRecord()->sLook, "[0,0,1,0,0,2,0,0,0,0,0,0,0,]");

    // Steps build on one another, since look and the figure keep their earlier values. Parts are
    // fetched again by tag after an edit, so the check holds whether the node was changed or
    // replaced.
    struct Step {
        int index;
        int value;
        int tag;
        std::string line;  // the edited part afterwards
    };
    // The repeated skin and hair colour steps change nothing further; they look at the other parts
    // the same edit must have reached. Choosing hair 14 hides the node and leaves its old picture
    // fx1, unlike a freshly built figure, which has fx14. Choosing hair 3 afterwards shows it
    // again with fx4.
    const std::vector<Step> steps = {
        {Item::kSkinTone, 4, Item::kTagFace, "4006 z7 recoloured lx2.png byte=40"},
        {Item::kSkinTone, 4, Item::kTagNose, "4007 z8 recoloured bz3.png byte=40"},
        {Item::kSkinTone, 4, Item::kTagBody, "4000 z1 recoloured st1.png byte=40"},
        {Item::kHairstyle, 14, Item::kTagHair, "4010 z11 fx1.png tint=216,252,255 hidden"},
        {Item::kHairstyle, 3, Item::kTagHair, "4010 z11 fx4.png tint=216,252,255"},
        {Item::kHairColor, 4, Item::kTagHair, "4010 z11 fx4.png tint=210,31,12"},
        {Item::kHairColor, 4, Item::kTagBeard, "4011 z12 hz1.png tint=210,31,12"},
        {Item::kHairColor, 42, Item::kTagHair, "4010 z11 fx4.png tint=57,59,98"},
        {Item::kBeard, 8, Item::kTagBeard, "4011 z12 hz1.png tint=57,59,98 hidden"},
        {Item::kBeard, 2, Item::kTagBeard, "4011 z12 hz3.png tint=57,59,98"},
        {Item::kTattoo, 5, Item::kTagTattoo, "4005 z6 ws1.png hidden"},
        {Item::kTattoo, 4, Item::kTagTattoo, "4005 z6 ws5.png"},
        {Item::kEyes, 2, Item::kTagEyes, "4009 z10 yj3.png"},
        {Item::kEyes, 40, Item::kTagEyes, "4009 z10 yj1.png"},
        {Item::kMouth, 1, Item::kTagMouth, "4008 z9 zb2.png"},
        {Item::kClothesA, 6, Item::kTagClothesA, "4004 z5 st2.png tint=42,83,236"},
        {Item::kClothesB, 7, Item::kTagClothesB, "4001 z2 st3.png tint=83,171,246"},
        {Item::kFaceShape, 0, Item::kTagFace, "4006 z7 recoloured lx1.png byte=40"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.index) + " := " + std::to_string(s.value));
        look[s.index] = s.value;
        item->doChangeBody(look);
        frames(1);
        EXPECT_EQ(careertest::partLine(part(item, s.tag)), s.line);
    }
    EXPECT_NE(part(item, Item::kTagBody), nullptr);
    EXPECT_EQ(part(item, Item::kTagBody), body0);  // recoloured in place
    // The text keeps the values as given, even where the picture was limited: hair colour 42 and
    // eyes 40 are stored although the last tint and the default eyes are drawn.
    EXPECT_EQ(item->getRecord()->sLook, "[3,42,0,4,40,2,1,2,4,6,7,0,0,]");

    item->doChangeTeamLogo(0);  // already shown
    EXPECT_EQ(item->getRecord()->sLook, "[3,42,0,4,40,2,1,2,4,6,7,0,0,]");
    // The logo goes to the twelfth value and, further down, the number to the thirteenth. Both
    // have their own setters because doChangeBody covers only the eleven body values.
    item->doChangeTeamLogo(7);
    EXPECT_EQ(careertest::partLine(part(item, Item::kTagTeamLogo)), "4002 z3 teamclothes_7.png");
    EXPECT_EQ(item->getRecord()->sLook, "[3,42,0,4,40,2,1,2,4,6,7,7,0,]");
    item->doChangeClothesNumber("23");
    frames(1);
    EXPECT_EQ(careertest::partLine(part(item, Item::kTagNumber)), "4003 z4 label \"23\"");
    EXPECT_EQ(part(item, Item::kTagNumber)->getPosition(), engine::Vec2(182, 251));
    EXPECT_EQ(item->getRecord()->sLook, "[3,42,0,4,40,2,1,2,4,6,7,7,23,]");
    EXPECT_EQ(r->sLook, kZeros);  // the caller's record is not touched

    // Body indices run from 0 to 10. Index 11 is the logo's place in the text and look has no such
    // element, so the call must leave the text alone.
    item->setValue(11, look);  // beyond the body values: nothing
    EXPECT_EQ(item->getRecord()->sLook, "[3,42,0,4,40,2,1,2,4,6,7,7,23,]");
}

TEST_F(CareerFigure, ScriptFigureFromModelAvatarAndName) {
    // Takes loose values instead of a record and builds a large figure from them, with neither
    // badge nor effects. Hair 1 gives fx2, and the last value, 11, becomes the shirt number.
    Item* item = Item::createWithInfoByLua(3004, "[1,0,0,2,0,0,0,0,0,0,0,7,11,]", "小明");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getRecord()->modelId, 3004);
    EXPECT_EQ(item->getRecord()->sName, "小明");
    EXPECT_EQ(careertest::partLine(part(item, Item::kTagHair)), "4010 z11 fx2.png tint=216,252,255");
    EXPECT_EQ(careertest::partLine(part(item, Item::kTagNumber)), "4003 z4 label \"11\"");
    EXPECT_EQ(item->getChildByTag(Item::kTagBadge), nullptr);
    EXPECT_EQ(body(item)->getChildByTag(Item::kTagEffects), nullptr);
    // These stay at zero although the avatar text holds hair 1 and logo 7, so the look of a figure
    // made this way has to be read from its record.
    EXPECT_EQ(item->getBody(), (std::array<int, 11>{}));
    EXPECT_EQ(item->getTeamLogo(), 0);
}

}  // namespace
