#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine/PlatformTestUtil.h"
#include "PngWriter.h"
#include "Singletons.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "platform/FileUtils.h"

namespace careertest {

// A fresh director with a scene on stage and a temporary resource folder
// that the test fills with the pictures it needs.
class CareerTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        testutil::resetSingletons();
        engine::FileUtils::getInstance()->setSearchPaths({res.path()});
        director = engine::Director::getInstance();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        frames(1);
    }
    void TearDown() override { testutil::resetSingletons(); }

    void frames(int count) {
        for (int i = 0; i < count; ++i) director->mainLoop(kFrame);
    }
    // An 8-bit RGBA picture in the resource folder.
    void picture(const std::string& name, int w, int h, const std::vector<std::uint8_t>& rgba) {
        res.write(name, pngwriter::rgba(w, h, rgba));
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    // A w x h picture of one colour.
    void flat(const std::string& name, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
              std::uint8_t a = 255) {
        std::vector<std::uint8_t> bytes;
        for (int i = 0; i < w * h; ++i) bytes.insert(bytes.end(), {r, g, b, a});
        picture(name, w, h, bytes);
    }

    testutil::TempDir res;
    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
};

}  // namespace careertest
