#pragma once

#include <gtest/gtest.h>

#include "Singletons.h"
#include "base/FramePool.h"
#include "director/Director.h"
#include "input/TouchDispatcher.h"
#include "node/Scene.h"

// Priorities of the kind screens stack their views with (lower is served
// first); the engine only orders them.
namespace testpriority {
constexpr int kOverlay = -138;
constexpr int kInnerMenu = -130;
constexpr int kModal = -129;
constexpr int kMenu = -128;
}  // namespace testpriority

// Every engine test starts with fresh singletons (a new director, an empty
// pool, no caches) and leaves none behind (so LeakSanitizer sees only what
// the test leaked).
class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        testutil::resetSingletons();
        director = engine::Director::getInstance();
    }
    void TearDown() override { testutil::resetSingletons(); }
    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) director->mainLoop(dt);
    }

    engine::Director* director = nullptr;
};

// A scene on the stage from the first frame, for the nodes a test adds.
class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        frames(1);
    }

    engine::Scene* scene = nullptr;
};

// The same with a touch dispatcher of its own, for tests that touch.
class TouchSceneTest : public SceneTest {
protected:
    void SetUp() override {
        engine::TouchDispatcher::destroyInstance();
        SceneTest::SetUp();
    }
    void TearDown() override {
        SceneTest::TearDown();
        engine::TouchDispatcher::destroyInstance();
    }
};
