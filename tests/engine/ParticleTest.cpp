/*
 * Loads particle files from disk and steps frames to follow emission, decay and self-removal.
 * SetUp points the file search at a temporary folder and starts a scene; writeParticles fills that
 * folder, and a test then creates systems from it by file name. The frame counts in the tests work
 * out at 60 frames a second, so 0.5 s is 30 frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineTestFixture.h"
#include "PlatformTestUtil.h"
#include "node/Scene.h"
#include "platform/FileUtils.h"
#include "platform/PlistReader.h"
#include "platform/Value.h"
#include "sprite/TextureCache.h"
#include "widgets/ParticleSystem.h"

using namespace engine;

namespace {

class ParticleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FileUtils::destroyInstance();
        TextureCache::destroyInstance();
        FileUtils::getInstance()->setSearchPaths({dir.path()});
        scene = Scene::create();
        director->runWithScene(scene);
        frames(1);
    }
    void TearDown() override {
        // The base teardown goes first, while the cache and the file layer still exist; the folder
        // is a member and so outlasts all three.
        EngineTest::TearDown();
        TextureCache::destroyInstance();
        FileUtils::destroyInstance();
    }
    // A particle file of `count` particles living `life` seconds over `duration`.
    void writeParticles(const std::string& name, float duration, float life, int count) {
        Value::Dictionary d;
        d["maxParticles"] = count;
        d["duration"] = static_cast<double>(duration);
        d["particleLifespan"] = static_cast<double>(life);
        d["particleLifespanVariance"] = 0.1;
        d["positionType"] = 2;
        d["startColorRed"] = 1.0;
        d["startColorGreen"] = 0.5;
        d["startColorBlue"] = 0.25;
        d["startColorAlpha"] = 1.0;
        d["finishColorRed"] = 0.0;
        d["finishColorGreen"] = 0.0;
        d["finishColorBlue"] = 1.0;
        d["finishColorAlpha"] = 0.0;
        d["startParticleSize"] = 32.0;
        d["finishParticleSize"] = 8.0;
        d["blendFuncSource"] = 770;
        d["blendFuncDestination"] = 1;
        // The picture itself is not written to the folder, so a system knows its file name but has
        // no texture.
        d["textureFileName"] = "spark.png";
        dir.write(name, PlistReader::toXml(Value(d)));
    }

    testutil::TempDir dir;
    Scene* scene = nullptr;
};

TEST_F(ParticleTest, PropertiesComeFromTheFile) {
    writeParticles("Skill_blink.plist", 0.2f, 0.5f, 20);
    ParticleSystem* p = ParticleSystem::create("Skill_blink.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getPlistFile(), "Skill_blink.plist");
    EXPECT_FLOAT_EQ(p->getDuration(), 0.2f);
    EXPECT_EQ(p->getPositionType(), ParticleSystem::PositionType::Grouped);
    EXPECT_EQ(p->getStartColor(), RgbaF(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(p->getEndColor(), RgbaF(0, 0, 1, 0));
    EXPECT_FLOAT_EQ(p->getStartSize(), 32);
    EXPECT_FLOAT_EQ(p->getEndSize(), 8);
    EXPECT_EQ(p->blendMode(), kBlendModeAdditive);
    EXPECT_EQ(p->getTotalParticles(), 20);
    // Not in the file: derived as count over lifespan, 20 / 0.5 = 40 a second.
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 40);
    EXPECT_EQ(p->getTextureFileName(), "spark.png");
    EXPECT_EQ(p->getTexture(), nullptr);  // the picture is not there
}

TEST_F(ParticleTest, MissingOrForeignFilesYieldNothing) {
    // A well-formed dictionary without the particle keys: being a readable list is not enough.
    dir.write("table.plist", PlistReader::toXml(Value(Value::Dictionary{{"name", "x"}})));
    dir.write("broken.plist", "not a property list");
    for (const char* name : {"missing.plist", "table.plist", "broken.plist", ""}) {
        EXPECT_EQ(ParticleSystem::create(name), nullptr) << name;
    }
}

TEST_F(ParticleTest, AFiniteSystemRemovesItselfWhenItsLastParticleDies) {
    writeParticles("star1.plist", 0.5f, 0.25f, 10);
    ParticleSystem* p = ParticleSystem::create("star1.plist");
    ASSERT_NE(p, nullptr);
    scene->addChild(p, 3, 4000);
    // Frame 29 is just short of the 30 that 0.5 s takes; the two frames stepped below pass the end
    // at 31.
    frames(29);
    EXPECT_TRUE(p->isActive());
    // 40 a second, never more than 10 at once (one dies as the next is born).
    EXPECT_GE(p->getParticleCount(), 9);
    EXPECT_LE(p->getParticleCount(), 10);
    frames(2);
    EXPECT_FALSE(p->isActive());  // 0.5 s of emission are over
    EXPECT_EQ(scene->getChildByTag(4000), p);
    frames(12);  // the last particles die 0.25 s after the emission ends
    EXPECT_EQ(scene->getChildByTag(4000), p);
    // The last deaths fall at 0.75 s, frame 45: frame 43 still finds the node, frame 47 does not.
    frames(4);
    // Asked by tag, because p may point to a freed node once the scene has let go of it.
    EXPECT_EQ(scene->getChildByTag(4000), nullptr);
}

TEST_F(ParticleTest, EndlessAndKeptSystemsStay) {
    writeParticles("load_piao.plist", ParticleSystem::kUnlimitedDuration, 1.0f, 30);
    writeParticles("kept.plist", 0.1f, 0.1f, 5);
    ParticleSystem* endless = ParticleSystem::create("load_piao.plist");
    ParticleSystem* kept = ParticleSystem::create("kept.plist");
    ASSERT_NE(endless, nullptr);
    ASSERT_NE(kept, nullptr);
    // Its emission and its particles are over long before the 300 frames are; this setting keeps
    // the empty node in the scene.
    kept->setAutoRemoveOnFinish(false);
    scene->addChild(endless, 0, 1);
    scene->addChild(kept, 0, 2);
    frames(300);
    EXPECT_EQ(scene->getChildByTag(1), endless);
    EXPECT_TRUE(endless->isActive());
    EXPECT_GE(endless->getParticleCount(), 29);
    EXPECT_LE(endless->getParticleCount(), 30);
    EXPECT_EQ(scene->getChildByTag(2), kept);
    EXPECT_EQ(kept->getParticleCount(), 0);

    // A stopped endless system goes once its particles are gone.
    endless->stopSystem();
    // One frame more than the 1 s a particle lives.
    frames(61);
    EXPECT_EQ(scene->getChildByTag(1), nullptr);
}

}  // namespace
