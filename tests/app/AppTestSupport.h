#pragma once

#include "PlatformFixture.h"
#include "app/GameApp.h"
#include "net/CCQueue.h"
#include "public/tables/PlayerAttributeUtils.h"

namespace apptest {

// A clean platform plus an empty reply queue and a new application object.
class AppTest : public PlatformTest {
public:
    void TearDown() override {
        resetApp();
        PlatformTest::TearDown();
    }

    // A new application object over the same settings.
    void resetApp() {
        GameApp::destroyInstance();
        CCQueue::shareCCQueue()->reset();
        PlayerAttributeUtils::destoryPlist();
    }

    void resetPlatform() override {
        resetApp();
        PlatformTest::resetPlatform();
    }

    GameApp* app() { return GameApp::getInstance(); }
};

}  // namespace apptest
