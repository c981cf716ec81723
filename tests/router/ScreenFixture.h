#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../engine/ImageFixtures.h"
#include "../engine/PlatformTestUtil.h"
#include "HostRunner.h"
#include "HostScript.h"
#include "Singletons.h"
#include "app/AppNatives.h"
#include "app/GameApp.h"
#include "app/ResourcesDecode.h"
#include "base/FramePool.h"
#include "director/Director.h"
#include "input/KeyboardInput.h"
#include "input/TouchDispatcher.h"
#include "net/CCQueue.h"
#include "net/PollingUi.h"
#include "node/Scene.h"
#include "platform/CredentialStore.h"
#include "platform/FileUtils.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "public/toolkit/DialogPollingUi.h"
#include "public/toolkit/JumpTable.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "script/ScriptHost.h"
#include "sprite/FrameCache.h"
#include "sprite/TextureCache.h"

namespace screentest {

// A headless run of the library as the desktop host does it: a resource
// folder the test fills, a fixed-step director, a first scene the test
// gives, and the host's dump.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        testutil::resetSingletons();
        engine::FileUtils::getInstance()->setWritablePath(resources.path());
        // As the launch step does: the polling convention shows the game's dialogs.
        DialogPollingUi::install();
    }
    void TearDown() override {
        runner.reset();
        testutil::resetSingletons();
    }

    // Starts the host with the scene `first` makes running (one frame); an
    // empty scene unless the test gives one.
    void start(std::function<engine::Scene*()> first = [] { return engine::Scene::create(); }) {
        host::HostOptions options;
        options.searchRoots = {resources.path()};
        options.writablePath = resources.path();
        options.surfaceWidth = 960;
        options.surfaceHeight = 640;
        host::HostHooks hooks;
        hooks.start = [first](int, int) { engine::Director::getInstance()->runWithScene(first()); };
        runner = std::make_unique<host::HostRunner>(options, hooks, out, err);
        runner->start();
        frames(1);
    }

    void frames(long n) { runner->runFrames(n); }
    // Plays host script commands ("tap 10000/3", "down 5 6", "wait 1" ...).
    bool play(const std::string& script) {
        std::vector<host::Command> commands;
        std::string error;
        EXPECT_TRUE(host::parseScript(script, commands, error)) << error;
        return runner->run(commands);
    }
    std::string dump() const { return runner->dump(); }
    engine::Scene* running() const { return engine::Director::getInstance()->getRunningScene(); }

    // A picture file the texture cache can read (only its header).
    void addPicture(const std::string& name, unsigned w = 4, unsigned h = 4) {
        resources.write(name, imagefixture::png(w, h));
    }

    // A property list of dictionary entries, each given as its XML body
    // ("<key>type</key><integer>2</integer>...") under its key.
    void addTable(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>";
        for (const auto& e : entries) xml += "<key>" + e.first + "</key><dict>" + e.second + "</dict>";
        resources.write(name, xml + "</dict></plist>");
    }

    testutil::TempDir resources;
    std::ostringstream out;
    std::ostringstream err;
    std::unique_ptr<host::HostRunner> runner;
};

}  // namespace screentest
