/*
 * Checks armatures, their bones and the record of movements asked of them, without real armature
 * data: the fixture writes just one small picture. Each test starts with fresh library, texture
 * and file singletons, so a file set has to be registered before an armature can be created. A
 * test then takes a bone from the armature to show displays, or its player to ask for movements,
 * and reads back what was kept.
 */
#include <gtest/gtest.h>

#include "EngineTestFixture.h"
#include "PlatformTestUtil.h"
#include "platform/FileUtils.h"
#include "sprite/TextureCache.h"
#include "widgets/Armature.h"

using namespace engine;

namespace {

// The smallest PNG header the texture cache reads a size from: 4 x 2.
std::string tinyPng() {
    const unsigned char bytes[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                   0,    0,   0,   4,   0,    0,    0,    2,    8, 6, 0, 0,  0,   0,   0,   0};
    // The length is passed because the bytes contain zeros; built from the pointer alone, the
    // string would end at the first one.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

class ArmatureTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ArmatureLibrary::destroyInstance();
        // FileUtils is dropped before the search path is set: a path set on the old instance would
        // be lost with it.
        FileUtils::destroyInstance();
        TextureCache::destroyInstance();
        FileUtils::getInstance()->setSearchPaths({dir.path()});
        dir.write("team7_leg_4.png", tinyPng());
    }
    void TearDown() override {
        EngineTest::TearDown();
        ArmatureLibrary::destroyInstance();
        TextureCache::destroyInstance();
        FileUtils::destroyInstance();
    }
    testutil::TempDir dir;
};

TEST_F(ArmatureTest, ArmaturesNeedARegisteredFileSetUntilUnloaded) {
    auto* data = ArmatureLibrary::getInstance();
    EXPECT_EQ(Armature::create("wanchengban0000001"), nullptr);
    // The fixture writes none of these files, so registering works without them. Loading the same
    // set twice keeps it once, and the single unload below removes it.
    data->loadArmature("wanchengban0.png", "wanchengban0.plist", "wanchengban.ExportJson");
    data->loadArmature("wanchengban0.png", "wanchengban0.plist", "wanchengban.ExportJson");
    ASSERT_EQ(data->getFileSets().size(), 1u);
    EXPECT_EQ(data->getFileSets()[0].plist, "wanchengban0.plist");

    Armature* armature = Armature::create("wanchengban0000001");
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->getName(), "wanchengban0000001");
    EXPECT_EQ(Armature::create(""), nullptr);

    data->unloadArmature("wanchengban.ExportJson");
    EXPECT_FALSE(data->isRegistered("wanchengban.ExportJson"));
    EXPECT_EQ(Armature::create("wanchengban0000001"), nullptr);
}

TEST_F(ArmatureTest, BonesShowTheDisplayChosenByIndex) {
    ArmatureLibrary::getInstance()->loadArmature("a.png", "a.plist", "a.ExportJson");
    Armature* armature = Armature::create("figure");
    // getBone gives a bone although no data describes one, and the same object on the next call;
    // hasBone is false for a name not asked for before.
    Bone* body = armature->getBone("shenti");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(armature->getBone("shenti"), body);
    EXPECT_TRUE(armature->hasBone("shenti"));
    EXPECT_FALSE(armature->hasBone("tou"));

    EXPECT_EQ(BoneSkin::create("team7_leg_9.png"), nullptr);  // no such picture
    BoneSkin* kit = BoneSkin::create("team7_leg_4.png");
    ASSERT_NE(kit, nullptr);
    // The authored display 0 is not read headless: the first added picture
    // goes to index 1, as the game adds its kit pictures.
    body->addDisplay(kit, 1);
    // Index 1 on an empty bone leaves null at 0, so the count is 2. Adding does not show anything;
    // that takes a call to showDisplay. Below, -1 appends, here at 2.
    EXPECT_EQ(body->getDisplayCount(), 2u);
    EXPECT_EQ(body->getDisplayAt(0), nullptr);
    EXPECT_EQ(body->shownDisplay(), nullptr);
    Node* other = Node::create();
    body->addDisplay(other, -1);
    EXPECT_EQ(body->getDisplayAt(2), other);

    struct Case {
        int index;
        Node* shown;
    };
    // Indexes from -1 up are stored even if nothing is there: 7 shows nothing but is still
    // reported. -5 is ignored, so the index stays at the -1 of the case before. The last case
    // shows kit again, which the replacement below needs.
    const Case cases[] = {{1, kit}, {0, nullptr}, {2, other}, {7, nullptr}, {-1, nullptr}, {-5, nullptr}, {1, kit}};
    int expectedIndex = -1;
    for (const Case& c : cases) {
        body->showDisplay(c.index, true);
        if (c.index >= -1) expectedIndex = c.index;
        EXPECT_EQ(body->getDisplayIndex(), expectedIndex) << c.index;
        EXPECT_EQ(body->shownDisplay(), c.shown) << c.index;
        EXPECT_EQ(body->getChildrenCount(), c.shown == nullptr ? 0u : 1u) << c.index;
        if (c.shown != nullptr) {
            EXPECT_EQ(c.shown->getParent(), body);
        }
    }
    // Replacing the shown display shows the new one.
    BoneSkin* head = BoneSkin::create("team7_leg_4.png");
    body->addDisplay(head, 1);
    EXPECT_EQ(body->shownDisplay(), head);
    EXPECT_EQ(kit->getParent(), nullptr);
}

TEST_F(ArmatureTest, AnimationKeepsWhatWasAskedFor) {
    ArmatureLibrary::getInstance()->loadArmature("a.png", "a.plist", "a.ExportJson");
    Armature* armature = Armature::create("figure");
    ArmaturePlayer* animation = armature->getAnimation();
    ASSERT_NE(animation, nullptr);
    EXPECT_FALSE(animation->isPlaying());

    animation->playMovement(22, -1, -1, -1, 10000);
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_EQ(animation->currentMovement(), 22);
    // Playing by index empties the name, and playing by name sets the index to -1, so the two
    // never mix.
    EXPECT_EQ(animation->currentMovementName(), "");
    EXPECT_EQ(animation->getLoop(), ArmaturePlayer::kDefault);

    // The speed scale belongs to the player, not to one request: the play that follows must not
    // reset it.
    animation->setSpeedScale(1.5f);
    animation->play("run", 10, 20, 1);
    EXPECT_EQ(animation->currentMovementName(), "run");
    EXPECT_EQ(animation->currentMovement(), -1);
    EXPECT_EQ(animation->getLoop(), 1);
    EXPECT_EQ(animation->getDurationTo(), 10);
    EXPECT_EQ(animation->getTweenEasing(), ArmaturePlayer::kDefaultEasing);
    EXPECT_FLOAT_EQ(animation->getSpeedScale(), 1.5f);
    EXPECT_EQ(animation->getPlayCount(), 2u);

    animation->pause();
    EXPECT_FALSE(animation->isPlaying());
    animation->resume();
    animation->stop();
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(ArmatureTest, PlayLogKeepsEveryRequestInOrder) {
    ArmatureLibrary::getInstance()->loadArmature("a.png", "a.plist", "a.ExportJson");
    Armature* armature = Armature::create("figure");
    ArmaturePlayer* animation = armature->getAnimation();
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->playLog().empty());

    animation->playMovement(22);
    animation->playMovement(9);
    animation->playMovement(-3);  // refused: not logged, not counted
    animation->play("run", 5, 6, 0, 1);
    animation->playMovement(9);  // a repeat is a request of its own
    // A request by name is listed as -1. Five calls leave four entries, as the refused one adds
    // nothing.
    EXPECT_EQ(animation->playedIndices(), (std::vector<int>{22, 9, -1, 9}));
    EXPECT_EQ(animation->getPlayCount(), 4u);
    const ArmaturePlayer::PlayRequest& byName = animation->playLog()[2];
    EXPECT_EQ(byName.movementName, "run");
    EXPECT_EQ(byName.durationTo, 5);
    EXPECT_EQ(byName.durationTween, 6);
    EXPECT_EQ(byName.loop, 0);
    EXPECT_EQ(byName.tweenEasing, 1);
    const ArmaturePlayer::PlayRequest& byIndex = animation->playLog()[0];
    EXPECT_EQ(byIndex.movementName, "");
    EXPECT_EQ(byIndex.loop, ArmaturePlayer::kDefault);
    EXPECT_EQ(byIndex.tweenEasing, ArmaturePlayer::kDefaultEasing);

    animation->clearPlayLog();
    EXPECT_TRUE(animation->playLog().empty());
    // Clearing empties the log but keeps the state: the current movement is still 9, and the next
    // request becomes the first entry.
    EXPECT_EQ(animation->currentMovement(), 9);
    animation->playMovement(13);
    EXPECT_EQ(animation->playedIndices(), std::vector<int>{13});
}

}  // namespace
