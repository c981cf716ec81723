/*
 * Builds player figures from card records and checks what they show, then checks the tables that
 * choose their timings, positions and animations. The fixture writes a small model table and blank
 * pictures, starts the toolkit and puts players on its screen; tests then read bones, textures and
 * the log of played animations back from the armature. A missing picture is part of the input,
 * since it decides which head a figure gets. The plain TEST cases call static functions and need
 * neither pictures nor a screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "../public/ToolkitFixture.h"
#include "career/CareerPlayerItem.h"
#include "game/replay/PlayerSprite_Skeleton.h"
#include "net/records/MatchRecords.h"
#include "platform/PlistReader.h"
#include "platform/Value.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "widgets/Armature.h"

using engine::Vec2;
using Skeleton = PlayerSprite_Skeleton;

namespace {

// Bones expected to switch together to the model's skin display; the bones dressed with kit
// pictures are checked by texture instead.
const char* const kSkinBones[] = {"shouW", "qianbiW", "shangbiW", "shouN", "qianbiN", "shangbiN", "xiaotuiN",
                                  "xiaotuiW"};

// Sets just the two fields these tests vary. Colour 2 goes with gcard_2.png and
// gcard_career_2.png, the card frames written in SetUp; another colour would need its own
// pictures.
MSG_GAMECARD_INFO card(uint16_t model, uint8_t colour = 2) {
    MSG_GAMECARD_INFO c;
    c.modelId = model;
    c.color = colour;
    return c;
}

// Gives the bare file name, so expectations do not depend on the folder the fixture writes to. A
// key without a slash comes back whole, because npos + 1 is 0. A null node, a node that is no
// sprite, or a sprite without a texture gives "", which fails a comparison instead of crashing.
std::string textureOf(engine::Node* node) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (sprite == nullptr || sprite->getTexture() == nullptr) return "";
    const std::string& key = sprite->getTexture()->getKey();
    return key.substr(key.find_last_of('/') + 1);
}

// A missing bone gets its own text, so a failure tells a wrong bone name apart from a bone that
// shows no picture.
std::string shownOn(engine::Armature* armature, const char* bone) {
    engine::Bone* b = armature->getBone(bone);
    return b != nullptr ? textureOf(b->shownDisplay()) : "<no bone>";
}

class ArmaturePlayerTest : public toolkittest::ToolkitTest {
protected:
    // The table and pictures are written before start(), so they are in place when the first
    // player is made. destoryPlist is called here and again in TearDown to keep one test's model
    // rows from reaching the next.
    void SetUp() override {
        ToolkitTest::SetUp();
        PlayerAttributeUtils::destoryPlist();
        // 2000: a guard with his own head; 2001: a centre whose head is
        // missing; 2002: a career player without a head picture; 2003: one
        // with it; 2004: a model that names no skin.
        engine::Value::Dictionary models;
        // The head cases come from resid and the pictures below: resid 5 has gg_head_5.png, while
        // 6 and 9 have none. So 2001 falls back to gg_head_normal.png, and 2002, with type 255,
        // gets the career figure. 2003 has type 255 too, but its resid 5 gives it a head picture.
        for (const auto& [model, resid, type, skin, p, s] : std::vector<std::tuple<int, int, int, int, int, int>>{
                 {2000, 5, 1, 1, 1, 2}, {2001, 6, 1, 3, 5, 5}, {2002, 9, 255, 2, 4, 5}, {2003, 5, 255, 2, 3, 4},
                 {2004, 5, 1, 0, 3, 3}}) {
            engine::Value::Dictionary entry;
            entry["resid"] = std::to_string(resid);
            entry["type"] = type;
            entry["skin"] = skin;
            entry["p_pos"] = p;
            entry["s_pos"] = s;
            models[std::to_string(model)] = engine::Value(entry);
        }
        write("PlayerModel.plist", engine::PlistReader::toXml(engine::Value(models)));
        // Six pieces make two sets of three: 1-3 for the guest side and 4-6 for the host. The 7 in
        // the name is the kit number the tests pass when creating players.
        for (int piece = 1; piece <= 6; ++piece) image("team7_leg_" + std::to_string(piece) + ".png", 20, 30);
        image("gg_head_5.png", 20, 20);
        image("gg_head_normal.png", 20, 20);
        image("gcard_2.png", 60, 80);
        image("gcard_career_2.png", 62, 82);
        image("mcard_player_1.png", 66, 66);
        image("clothes_2000.png", 66, 40);
        start();
    }
    void TearDown() override {
        PlayerAttributeUtils::destoryPlist();
        ToolkitTest::TearDown();
    }
    // Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value; the
    // callers assert on the result themselves. A second player on screen at the same time needs
    // another tag than the default.
    Skeleton* add(Skeleton* player, int tag = 100000) {
        EXPECT_NE(player, nullptr);
        if (player != nullptr) screen->addChild(player, 0, tag);
        return player;
    }
};

TEST_F(ArmaturePlayerTest, DressingFollowsKitSkinHeadAndBuild) {
    // firstPiece is the kit picture on the trunk, and the next two numbers follow from it.
    // skinDisplay is a display index on the bones, not the table's skin value: skin 1 gives 1, 3
    // gives 2, and 2 or 0 gives 0.
    struct Row {
        const char* name;
        uint16_t model;
        int direction;
        bool host;
        int firstPiece;
        int skinDisplay;
        const char* head;  // the head picture, or "career" for the career figure
        float scale;
    };
    const Row rows[] = {
        {"first team, skin 1, class 1", 2000, -1, false, 1, 1, "gg_head_5.png", 0.95f},
        {"second team, skin 3, class 5", 2001, 1, true, 4, 2, "gg_head_normal.png", 1.05f},
        {"career player without a head", 2002, -1, true, 4, 0, "career", 1.0f},
        {"career player with a head", 2003, 1, false, 1, 0, "gg_head_5.png", 1.0f},
        {"no skin value", 2004, -1, false, 1, 0, "gg_head_5.png", 1.0f},
        {"unknown model", 9999, -1, false, 1, 0, "gg_head_normal.png", 0.95f},
    };
    // Row two traced: model 2001 faces direction 1 as host, so the pieces are 4, 5 and 6, skin 3
    // selects display 2, and the build 1.05 gives a horizontal scale of -1.05 with a vertical one
    // of 1.05. A model absent from the table must still yield a dressed player.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Skeleton* player = add(Skeleton::createWithMsg(card(r.model), r.direction, r.host, 7));
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->iTeamSize, 5);
        EXPECT_EQ(player->getContentSize(), engine::Size(76, 119));
        engine::Armature* body = player->armature();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->getName(), "wanchengban0000001");
        EXPECT_EQ(body->getPosition(), Vec2(35, 0));
        // The artwork faces direction -1, so direction 1 is made by a negative horizontal scale;
        // the vertical scale keeps its sign.
        EXPECT_FLOAT_EQ(body->getScaleX(), (r.direction == 1 ? -1 : 1) * r.scale);
        EXPECT_FLOAT_EQ(body->getScaleY(), r.scale);
        EXPECT_EQ(shownOn(body, "shenti"), "team7_leg_" + std::to_string(r.firstPiece) + ".png");
        EXPECT_EQ(shownOn(body, "datuiN"), "team7_leg_" + std::to_string(r.firstPiece + 1) + ".png");
        EXPECT_EQ(shownOn(body, "datuiw"), "team7_leg_" + std::to_string(r.firstPiece + 2) + ".png");
        for (const char* bone : kSkinBones) EXPECT_EQ(body->getBone(bone)->getDisplayIndex(), r.skinDisplay) << bone;
        engine::Node* head = body->getBone("tou")->shownDisplay();
        if (std::string(r.head) == "career") {
            auto* figure = dynamic_cast<CareerPlayerItem*>(head);
            ASSERT_NE(figure, nullptr);
            EXPECT_EQ(figure->getAnchorPoint(), Vec2(0.2f, 0.4f));
        } else {
            EXPECT_EQ(textureOf(head), r.head);
        }
        // Exact equality matters: dressing must start the ready animation once and play nothing
        // else.
        EXPECT_EQ(body->getAnimation()->playedIndices(), std::vector<int>{Skeleton::kAnimReady});
        // Frees the default tag for the next row. The body and head pointers belong to this player
        // and must not be used after this.
        player->removeFromParent(true);
    }
    // Six players have been dressed by now, yet one file set is registered, so the armature file
    // is shared rather than added again per player.
    EXPECT_TRUE(engine::ArmatureLibrary::getInstance()->isRegistered("wanchengban.ExportJson"));
    EXPECT_EQ(engine::ArmatureLibrary::getInstance()->getFileSets().size(), 1u);
}

TEST_F(ArmaturePlayerTest, HalfCourtPlayersAndCardFaces) {
    Skeleton* three = add(Skeleton::createThreeWithMsg(card(2000), 1, true, 7));
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->iTeamSize, 3);
    EXPECT_EQ(three->iDunkHeight, 200);
    EXPECT_NE(three->armature(), nullptr);

    // Kit -1: the card face, with the career figure upright in big-card form
    // and the host's shirt of the card's model.
    struct Row {
        const char* name;
        uint16_t model;
        bool host;
        const char* frame;
        bool career;
        bool shirt;
    };
    // The shirt needs both a host and an ordinary model: the guest row loses it by side, the
    // career row by type.
    const Row rows[] = {
        {"host player", 2000, true, "gcard_2.png", false, true},
        {"guest player", 2000, false, "gcard_2.png", false, false},
        {"career player", 2002, true, "gcard_career_2.png", true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Skeleton* face = add(Skeleton::createWithMsg(card(r.model), 1, r.host, Skeleton::kNoKit), 100001);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->armature(), nullptr);
        engine::Node* frame = face->getChildByTag(Skeleton::kTagFace);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(textureOf(frame), r.frame);
        EXPECT_EQ(face->getContentSize(), frame->getContentSize());
        // One child is required before indexing, as the next line takes child 0 without a check.
        ASSERT_EQ(frame->getChildrenCount(), 1u);
        engine::Node* inner = frame->getChildren()[0];
        if (r.career) {
            auto* figure = dynamic_cast<CareerPlayerItem*>(inner);
            ASSERT_NE(figure, nullptr);
            EXPECT_FLOAT_EQ(figure->getScale(), 0.25f);
            // The career frame picture is 62 by 82, so its middle is (31, 41); the figure sits 25
            // points above that.
            EXPECT_EQ(figure->getPosition(), Vec2(31, 41 + 25));
        } else {
            EXPECT_EQ(textureOf(inner), "mcard_player_1.png");
            // The shirt hangs on the player picture, not on the frame, so it is counted one level
            // further down.
            EXPECT_EQ(inner->getChildrenCount(), r.shirt ? 1u : 0u);
            if (r.shirt) {
                EXPECT_EQ(textureOf(inner->getChildren()[0]), "clothes_2000.png");
            }
        }
        face->removeFromParent(true);
    }
}

TEST_F(ArmaturePlayerTest, SubstitutionRedressesTheSamePlayer) {
    Skeleton* player = add(Skeleton::createWithMsg(card(2000), 1, true, 7));
    ASSERT_NE(player, nullptr);
    engine::Armature* before = player->armature();
    ASSERT_NE(before, nullptr);
    // Exchanges the card in place: the node, its direction, side and kit stay, while the armature
    // is replaced. Any armature pointer taken earlier is stale from here on, so "before" is
    // compared but not dereferenced.
    player->doTurnPlayerOther(card(2001));
    engine::Armature* after = player->armature();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    // A count of one shows that the old armature has left the player and no card face was added
    // for the change.
    EXPECT_EQ(player->getChildrenCount(), 1u);
    // Mirrored again for direction 1, in the same kit, with the new build.
    EXPECT_FLOAT_EQ(after->getScaleX(), -1.05f);
    EXPECT_EQ(shownOn(after, "shenti"), "team7_leg_4.png");
    EXPECT_EQ(textureOf(after->getBone("tou")->shownDisplay()), "gg_head_normal.png");
    EXPECT_EQ(after->getAnimation()->playedIndices(), std::vector<int>{Skeleton::kAnimReady});
    EXPECT_EQ(after->getPosition(), Vec2(35, 0));

    player->playAnimation(Skeleton::kAnimPass);
    player->doHighHand();
    player->doReboundJump(after);
    player->playAnimation(Skeleton::kKeepAnimation);
    // The new armature's log starts with its own ready animation, 22; the pass adds 16, the high
    // hand 25 and the rebound jump 20. kKeepAnimation adds no entry.
    EXPECT_EQ(after->getAnimation()->playedIndices(), (std::vector<int>{22, 16, 25, 20}));
    // Checks that none of the play calls above passes its own duration, loop or easing values.
    for (const engine::ArmaturePlayer::PlayRequest& request : after->getAnimation()->playLog()) {
        EXPECT_EQ(request.durationTo, -1);
        EXPECT_EQ(request.durationTween, -1);
        EXPECT_EQ(request.loop, -1);
        EXPECT_EQ(request.tweenEasing, 10000);
    }
}

TEST_F(ArmaturePlayerTest, DepthFollowsHeightAndDunks) {
    Skeleton* player = add(Skeleton::createWithMsg(card(2000), 1, true, 7));
    ASSERT_NE(player, nullptr);
    struct Row {
        float y;
        int z;
    };
    // The rim line (274-278) is drawn as 274.
    const Row rows[] = {{100, 540}, {273.5f, 367}, {274, 366}, {278, 366}, {278.5f, 362}, {500, 140}};
    // Depth is 640 less the height, so a player lower on the screen is drawn in front: 100 gives
    // 540. Between 274 and 278 it stays at 366, then falls to 362 at 278.5. The halves on either
    // side catch a band that is a point too wide.
    for (const Row& r : rows) {
        player->setPositionY(r.y);
        player->doChgOrderNormal();
        EXPECT_EQ(player->getZOrder(), r.z) << r.y;
    }
    // A dunk's depth lies on one side of the rim band's 366: 370 is in front of it, 360 behind.
    EXPECT_EQ(Skeleton::dunkOrder(3010, 640), 370);
    EXPECT_EQ(Skeleton::dunkOrder(3011, 640), 370);
    EXPECT_EQ(Skeleton::dunkOrder(3020, 640), 360);
}

TEST(ArmaturePlayerTables, TimingsReleasePointsAndReboundFlights) {
    struct Time {
        int code;
        float seconds;
    };
    // Times are written as frames over 60 where they come from a frame count. The last two codes
    // have no time of their own and give 0.
    const Time times[] = {{100, 26.0f / 60}, {101, 26.0f / 60}, {2003, 0.8f}, {2004, 41.0f / 60},
                          {7004, 23.0f / 60}, {7000, 0},        {3000, 0}};
    for (const Time& t : times) EXPECT_FLOAT_EQ(Skeleton::getActionTime(t.code), t.seconds) << t.code;

    struct Release {
        int code;
        int direction;
        bool turned;
        Vec2 point;
    };
    const Vec2 ball(20, 30);
    // A turn swaps the side, so direction 1 turned equals direction -1 unturned. The two sides
    // mirror across the player's width of 76: for 3000, 76 - (-12) = 88. Height does not change
    // with the side.
    const Release releases[] = {
        {3000, 1, false, {-12, 165}}, {3000, 1, true, {88, 165}},   {3000, -1, false, {88, 165}},
        {3001, 1, false, {33, 175}},  {3010, -1, false, {78, 165}}, {3011, 1, false, {-2, 165}},
        {3002, 1, true, {56, 190}},   {3020, 1, false, {-18, 130}}, {3020, -1, true, {-18, 130}},
    };
    for (const Release& r : releases)
        EXPECT_EQ(Skeleton::releasePoint(r.code, r.direction, r.turned, ball), r.point)
            << r.code << " dir " << r.direction << " turned " << r.turned;

    struct Flight {
        float distance;
        bool halfCourt;
        float seconds;
    };
    // Half-court flights grow by 0.05 s per 100 points, from 0.55 at 100 to 0.65 at 300. The same
    // 300 points take 0.9 s on the full court, so the flag must reach the calculation.
    const Flight flights[] = {{66.7f, false, 0.55f}, {300, false, 0.9f}, {300, true, 0.65f}, {100, true, 0.55f},
                              {200, true, 0.6f}};
    for (const Flight& f : flights)
        EXPECT_NEAR(Skeleton::reboundFlightTime(f.distance, f.halfCourt), f.seconds, 1e-5) << f.distance;
}

TEST(ArmaturePlayerTables, AnimationsByActionAndMove) {
    struct Action {
        int code;
        int animation;
    };
    // Several codes share an animation, such as 3000, 3003 and 3029 with 2. The result -1 means
    // the action has no animation here.
    const Action actions[] = {{2003, 5},  {2004, 19}, {3000, 2},  {3003, 2},  {3029, 2},  {3001, 3},  {3002, 10},
                              {3010, 4},  {3011, 14}, {3020, 11}, {3023, 11}, {3021, 15}, {3024, 15}, {3022, 12},
                              {3030, 18}, {3026, -1}, {3027, -1}, {3028, -1}, {7004, -1}, {2000, -1}};
    for (const Action& a : actions) EXPECT_EQ(Skeleton::actionAnimation(a.code), a.animation) << a.code;

    struct Move {
        const char* name;
        int code;
        bool ball;
        bool quick;
        float seconds;
        int leg;
        bool attacker;
        int animation;
    };
    // Legs count from 0, so leg 1 is the second. Without the ball, a 0.3 s leg gets the same
    // animation 8 as a quick one, while 0.8 s gives 0. On a quick second leg the role decides: an
    // attacker gets -1, no new animation, and a defender 0.
    const Move moves[] = {
        {"long leg with the ball", 2005, true, false, 0.8f, 0, true, 1},
        {"long leg without", 2005, false, false, 0.8f, 0, true, 0},
        {"quick leg with the ball", 2005, true, true, 0.8f, 0, true, 9},
        {"quick leg without", 2005, false, true, 0.8f, 2, false, 8},
        {"short leg without", 2005, false, false, 0.3f, 0, false, 8},
        {"quick second leg, attacker", 2005, false, true, 0.8f, 1, true, -1},
        {"quick second leg, defender", 2005, false, true, 0.8f, 1, false, 0},
        {"dribble 2001", 2001, true, false, 0, 0, true, 9},
        {"run 2002 without", 2002, false, false, 0, 0, false, 8},
        {"2000 plays nothing", 2000, true, false, 0, 0, true, -1},
    };
    for (const Move& m : moves)
        EXPECT_EQ(Skeleton::moveAnimation(m.code, m.ball, m.quick, m.seconds, m.leg, m.attacker), m.animation)
            << m.name;
}

TEST_F(ArmaturePlayerTest, BallHoldPoints) {
    Skeleton* right = add(Skeleton::createWithMsg(card(2000), 1, true, 7));
    Skeleton* left = add(Skeleton::createWithMsg(card(2000), -1, true, 7), 100001);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    struct Row {
        Skeleton* player;
        int state;
        Vec2 point;
    };
    // Left and right points add up to the width of 76: 15 and 61 for state 3, 66 and 10 for state
    // 5. States 2 and 0 have no hold point and give the origin, without mirroring.
    const Row rows[] = {
        {right, 3, {15, 44.5f}},     {left, 3, {61, 44.5f}}, {right, 4, {76.0f / 3, 99}}, {left, 4, {152.0f / 3, 99}},
        {right, 5, {66, 59.5f}},     {left, 5, {10, 59.5f}}, {right, 2, {0, 0}},          {left, 0, {0, 0}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.player->getLocationByState(r.state), r.point) << r.state << " dir " << r.player->iNowDirection;
}

}  // namespace
