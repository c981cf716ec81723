#pragma once

#include <gtest/gtest.h>

#include "base/AutoreleasePool.h"
#include "director/Director.h"

// Every engine test starts with a fresh director and an empty pool, and
// leaves none behind (so LeakSanitizer sees only what the test leaked).
class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        engine::Director::destroyInstance();
        engine::AutoreleasePool::destroyInstance();
        director = engine::Director::getInstance();
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        engine::AutoreleasePool::destroyInstance();
    }
    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) director->mainLoop(dt);
    }

    engine::Director* director = nullptr;
};
