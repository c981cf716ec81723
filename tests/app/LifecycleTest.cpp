/*
 * Runs the app through launch, background and foreground on a clock that the test sets, and checks
 * what each return does to energy, login, animation and music. The fixture launches the app and
 * runs frames until the login scene is up; most tests then call logIn() to stand on a plain scene
 * with a role record. A test moves the clock between enterBackground() and enterForeground() and
 * reads the app's public fields and the recorded message boxes and audio events. Scene changes
 * need a frame to take effect, so frames(1) follows a replace, push or pop before its result is
 * checked.
 */
#include "AppTestSupport.h"

#include "audio/AudioEngine.h"
#include "director/Director.h"
#include "login/LoginScene.h"
#include "net/records/CardRecords.h"
#include "node/Scene.h"
#include "platform/MessageBox.h"
#include "widgets/OffscreenCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using apptest::AppTest;

class Lifecycle : public AppTest {
protected:
    // The director is destroyed first so that no scene of an earlier test remains, and the frame
    // size is set before launch() builds the first scene. The final assertion stops a test early
    // if 70 frames did not reach the login scene.
    void SetUp() override {
        AppTest::SetUp();
        engine::Director::destroyInstance();
        engine::MessageBox::reset();
        engine::Director::getInstance()->getSurface()->setFrameSize(1024, 768);
        app()->launch();
        frames(70);  // past the welcome scene
        ASSERT_NE(loginLayer(), nullptr);
    }
    // The engine singletons go before the base class takes down the platform under them.
    void TearDown() override {
        engine::AudioEngine::destroyInstance();
        engine::Director::destroyInstance();
        AppTest::TearDown();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60);
    }
    // Null both when no scene runs and when the child with the login tag is of another class,
    // since the dynamic_cast checks the type and not only the tag.
    LoginScene* loginLayer() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        return running ? dynamic_cast<LoginScene*>(running->getChildByTag(LoginScene::kTag)) : nullptr;
    }
    // Logged in on a plain screen: a role record, its energy stamp now.
    void logIn(int energy, int remainder) {
        auto role = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        // The record keeps energy in one byte, so values must stay within 0 to 255.
        role->iEnergy = uint8_t(energy);
        app()->roleInfo = std::move(role);
        app()->energyTime = int(kNow);
        app()->energyRemain = remainder;
        engine::Scene* plain = engine::Scene::create();
        // With this child loginLayer() proves its type check: the tag alone would find a node
        // here, yet the result must be null.
        plain->addChild(engine::Node::create(), 0, LoginScene::kTag);  // a tag-10000 child of another kind
        engine::Director::getInstance()->replaceScene(plain);
        frames(1);
    }
};

// Energy regained on return on the same day (maximum 120 without VIP or title).
TEST_F(Lifecycle, EnergyOnReturnTheSameDay) {
    struct Case {
        const char* name;
        int energy;
        int remainder;
        int away;  // seconds; negative: the clock was set back
        int energyAfter;
        int remainderAfter;
    };
    // A point takes 300 seconds. In the first row 250 + 1000 = 1250 seconds give 4 points and
    // leave 50, so 10 becomes 14. In the third, 118 + 10 points is cut to 120 and the remainder is
    // 0. Bought energy gains no points, but its remainder still runs: 100 + 1000 = 1100 leaves
    // 200. The last row counts its remainder as zero, so 1000 seconds give 3 points and leave 100.
    const Case cases[] = {
        {"1000 s with remainder 250", 10, 250, 1000, 14, 50},
        {"under a point", 10, 0, 299, 10, 299},
        {"capped at the maximum", 118, 0, 3000, 120, 0},
        {"bought energy above the maximum stays", 130, 100, 1000, 130, 200},
        {"at the maximum", 120, 0, 600, 120, 0},
        {"clock set back", 10, 250, -500, 10, 250},
        {"remainder below zero gives no negative points", 10, -5000, 1000, 13, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has moved the clock, and logIn() stamps the energy with kNow, so both
        // must start from the same moment.
        setNow(kNow);
        logIn(c.energy, c.remainder);
        app()->enterBackground();
        advance(c.away);
        app()->enterForeground();
        EXPECT_EQ(app()->roleInfo->iEnergy, c.energyAfter);
        EXPECT_EQ(app()->energyRemain, c.remainderAfter);
        // The stamp moves to the time of return even when the clock went backwards; otherwise the
        // next return would count the same seconds again.
        EXPECT_EQ(app()->energyTime, int(kNow + c.away));
        EXPECT_TRUE(app()->energyDirty);
        EXPECT_EQ(app()->iCareerRedraw, 2);
        EXPECT_TRUE(engine::MessageBox::calls().empty());
    }
}

// What counts is the calendar date, not the time away: from noon, 43201 seconds are just over half
// a day but already cross midnight.
TEST_F(Lifecycle, NextCalendarDayEndsTheLogin) {
    logIn(50, 0);
    app()->enterBackground();
    advance(12 * 3600 + 1);  // 00:00:01 the next day
    app()->enterForeground();
    frames(1);

    ASSERT_EQ(engine::MessageBox::calls().size(), 1u);
    EXPECT_EQ(engine::MessageBox::calls()[0].text, "您的登录已过期,请重新登录");
    EXPECT_EQ(engine::MessageBox::calls()[0].title, "提醒");
    EXPECT_NE(loginLayer(), nullptr);
    EXPECT_EQ(app()->roleInfo, nullptr);  // the login scene cleaned the cache
}

// While luaScreenRunning is set, the expired login still shows its message, but the scene is not
// replaced; the flag loginExpiredInLua records the expiry instead.
TEST_F(Lifecycle, NextDayWhileAScriptScreenRunsOnlyMarksIt) {
    logIn(50, 0);
    app()->luaScreenRunning = true;
    advance(2 * 86400);
    app()->enterForeground();
    frames(1);

    EXPECT_EQ(engine::MessageBox::calls().size(), 1u);
    EXPECT_TRUE(app()->loginExpiredInLua);
    EXPECT_EQ(loginLayer(), nullptr);
}

TEST_F(Lifecycle, TheLoginSceneCleansTheSessionOnArrivalOnly) {
    logIn(50, 0);
    // Creating the login scene must not touch the session yet, because the old screen still draws
    // from roleInfo until the director swaps scenes.
    engine::Scene* login = LoginScene::scene();
    engine::Director::getInstance()->replaceScene(login);
    EXPECT_NE(app()->roleInfo, nullptr);  // the leaving screen's last frame still has it
    frames(1);
    EXPECT_EQ(app()->roleInfo, nullptr);

    // A scene pushed over the login scene and popped again: the session the
    // login screen has built meanwhile stays.
    app()->setSessionKey("0123456789abcdef0123456789abcdef");
    // Popping makes the login scene enter a second time. If it cleaned the session on each entry,
    // the key set above would be lost here.
    engine::Director::getInstance()->pushScene(engine::Scene::create());
    frames(1);
    engine::Director::getInstance()->popScene();
    frames(1);
    EXPECT_NE(loginLayer(), nullptr);
    EXPECT_EQ(app()->getString(0), "0123456789abcdef0123456789abcdef");
}

// No role record exists on the login scene, so three days away bring neither an expiry message nor
// an energy update; only the career redraw is still requested.
TEST_F(Lifecycle, ReturnWithoutLoginChangesNothing) {
    advance(3 * 86400);
    app()->enterForeground();
    frames(1);
    EXPECT_TRUE(engine::MessageBox::calls().empty());
    EXPECT_FALSE(app()->energyDirty);
    EXPECT_EQ(app()->iCareerRedraw, 2);
}

TEST_F(Lifecycle, BackgroundStopsAnimationAndStripsCareerFigures) {
    engine::Node* figure = engine::Node::create();
    // The extra reference keeps the node alive for the checks after the app has worked on it;
    // release() at the end gives it back.
    figure->retain();
    figure->addChild(engine::Node::create());
    figure->addChild(engine::Node::create());
    engine::Node* idle = engine::Node::create();
    idle->retain();
    idle->addChild(engine::Node::create());
    // Only slots marked in arrCareerItemUsed lose their children, so slot 3 is emptied while slot
    // 4, holding a node but not marked, keeps its child.
    app()->arrCareerItemUsed[3] = 1;
    app()->arrCareerItem[3] = figure;
    app()->arrCareerItem[4] = idle;  // slot not marked in use

    app()->enterBackground();
    EXPECT_TRUE(figure->getChildren().empty());
    EXPECT_EQ(idle->getChildren().size(), 1u);
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    EXPECT_FALSE(engine::OffscreenCanvas::clearsOnBegin());

    app()->enterForeground();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
    EXPECT_TRUE(engine::OffscreenCanvas::clearsOnBegin());
    // The slots are cleared before the releases, so that none is left pointing to a node which the
    // release may free.
    app()->arrCareerItem.fill(nullptr);
    figure->release();
    idle->release();
}

TEST_F(Lifecycle, MusicPausesAndResumesExceptOnTheSilentScene) {
    using Kind = engine::AudioEngine::EventKind;
    // Searches from the newest event back and skips kinds other than pause and resume. StopMusic
    // stands for none found, a value that neither row expects.
    const auto lastMusicEvent = [] {
        const auto events = engine::AudioEngine::getInstance()->events();
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->kind == Kind::PauseMusic || it->kind == Kind::ResumeMusic) return it->kind;
        }
        return Kind::StopMusic;
    };
    struct Case {
        const char* name;
        int sceneTag;
        Kind afterReturn;
    };
    // On the scene tagged 5555 no resume may follow the return, so the newest matching event is
    // still the pause from enterBackground().
    const Case cases[] = {
        {"a plain scene", 0, Kind::ResumeMusic},
        {"the scene with its own music", 5555, Kind::PauseMusic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Scene* scene = engine::Scene::create();
        scene->setTag(c.sceneTag);
        engine::Director::getInstance()->replaceScene(scene);
        frames(1);
        engine::AudioEngine::getInstance()->playBackgroundMusic("bg_main.mp3", true);
        app()->enterBackground();
        EXPECT_EQ(lastMusicEvent(), Kind::PauseMusic);
        app()->enterForeground();
        EXPECT_EQ(lastMusicEvent(), c.afterReturn);
    }
}

}  // namespace
