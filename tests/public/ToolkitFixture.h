#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../engine/ImageFixtures.h"
#include "HostRunner.h"
#include "HostScript.h"
#include "Singletons.h"
#include "TempDir.h"
#include "app/GameApp.h"
#include "audio/AudioEngine.h"
#include "base/FramePool.h"
#include "director/Director.h"
#include "input/KeyboardInput.h"
#include "input/TouchDispatcher.h"
#include "input/Touch.h"
#include "net/CCQueue.h"
#include "net/PollingUi.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "platform/FileUtils.h"
#include "platform/MessageBox.h"
#include "platform/PlatformInfo.h"
#include "platform/SettingsStore.h"
#include "public/toolkit/SoundUtil.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/AnimationLibrary.h"
#include "sprite/FrameCache.h"
#include "sprite/TextureCache.h"

namespace toolkittest {

// The screen under the views a test opens: a full-window layer that claims
// every touch at the list screens' priority and notes where each began.
class ScreenLayer : public engine::Layer {
public:
    static ScreenLayer* create() { return engine::createAutoreleased<ScreenLayer>(); }
    bool init() override {
        if (!Layer::init()) return false;
        setTouchMode(TouchMode::OneByOne);
        setTouchPriority(kPriorityBlocker);
        setTouchEnabled(true);
        return true;
    }
    bool onTouchBegan(engine::Touch* touch, engine::Event*) override {
        began.push_back(touch->getLocation());
        return true;
    }
    std::vector<engine::Vec2> began;
};

// A 1136 x 640 window (the 960 x 640 layout widened by 88 points each side)
// run by the desktop host's runner at its fixed step, with a resource folder
// the test fills itself: nothing is found that the test did not write.
class ToolkitTest : public ::testing::Test {
protected:
    static constexpr float kWinWidth = 1136;
    static constexpr float kWinHeight = 640;

    void SetUp() override {
        ASSERT_FALSE(dir.empty()) << "no temporary folder";
        testutil::resetSingletons();
    }
    void TearDown() override {
        runner.reset();
        testutil::resetSingletons();
    }

    // A picture file of that size (only the header the texture cache reads).
    void image(const std::string& name, unsigned w, unsigned h) { write(name, imagefixture::png(w, h)); }
    void write(const std::string& name, const std::string& content) {
        std::FILE* f = std::fopen((dir + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
    }

    // Starts the host: the running scene holds the screen under tag 10000
    // and has run one frame. `width`: another window width, 640 high.
    void start(float width = kWinWidth) {
        host::HostOptions options;
        options.searchRoots = {dir};
        options.writablePath = dir;
        options.surfaceWidth = int(width);
        options.surfaceHeight = int(kWinHeight);
        host::HostHooks hooks;
        hooks.start = [this](int width, int height) {
            engine::Director* director = engine::Director::getInstance();
            director->getSurface()->setFrameSize(float(width), float(height));
            director->getSurface()->setDesignSize(960, 640, engine::ResolutionPolicy::FixedHeight);
            scene = engine::Scene::create();
            screen = ScreenLayer::create();
            scene->addChild(screen, 0, kTagScreen);
            director->runWithScene(scene);
        };
        runner = std::make_unique<host::HostRunner>(options, hooks, out, err);
        runner->start();
        frames(1);
    }

    // Runs desktop-host script lines (tap, down, move, up, wait, frames, dump...).
    bool script(const std::string& text) {
        std::vector<host::Command> commands;
        std::string error;
        if (!host::parseScript(text, commands, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        return runner->run(commands);
    }
    void frames(long count) { runner->runFrames(count); }
    // A finger down and up at a window point, a frame apart.
    bool tapAt(float x, float y) {
        return script("down " + std::to_string(x) + " " + std::to_string(y) + "\nframes 1\nup " + std::to_string(x) +
                      " " + std::to_string(y) + "\nframes 1");
    }
    std::string dump() const { return runner->dump(); }
    engine::Scene* running() const { return engine::Director::getInstance()->getRunningScene(); }

    static constexpr int kTagScreen = 10000;

    testutil::TempDir folder;
    const std::string dir = folder.path();  // ends in a slash
    std::ostringstream out;
    std::ostringstream err;
    std::unique_ptr<host::HostRunner> runner;
    engine::Scene* scene = nullptr;
    ScreenLayer* screen = nullptr;
};

}  // namespace toolkittest
