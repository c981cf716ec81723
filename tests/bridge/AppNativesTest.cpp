/*
 * Calls the AppNatives entry points the way the host does, on a thread of their own, and checks
 * what the game side makes of them. A call is made and joined first, then frame() runs one step of
 * the director's main loop; the tests look at settings, protected storage, the log and the running
 * scene before and after that step. This shows which effects wait for the game's frame and which
 * answers come back at once. The fixture resets the shared singletons around each test, since all
 * of these stores are process-wide.
 */
#include <gtest/gtest.h>

#include "Singletons.h"
#include "TempDir.h"

#include <stdlib.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/AppNatives.h"
#include "app/GameApp.h"
#include "base/FramePool.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "director/Director.h"
#include "login/LoginScene.h"
#include "net/CCQueue.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "platform/CredentialStore.h"
#include "platform/FileUtils.h"
#include "app/ResourcesDecode.h"
#include "platform/SettingsStore.h"

namespace {

// Frame counts turn into time through this step: 30 frames are half a second.
constexpr float kFrame = 1.0f / 60;

// Log lines may come from the host's thread, so the capture locks.
class ThreadSafeLog {
public:
    // The sink holds a pointer to this object, so the previous sink is kept to be put back before
    // the object goes.
    ThreadSafeLog() {
        previous_ = engine::setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        });
    }
    // Without the restore, a line logged after the test would reach a destroyed mutex and vector.
    ~ThreadSafeLog() { engine::setLogSink(previous_); }
    std::string all() {
        // The text is built under the lock and handed back as a copy, so callers can search it
        // while new lines arrive.
        std::lock_guard<std::mutex> lock(mutex_);
        std::string out;
        for (const std::string& l : lines_) out += l + "\n";
        return out;
    }

private:
    engine::LogSink previous_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

class AppNativesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the temporary directory and the token receiver are set, so that
        // both are applied to fresh singletons.
        testutil::resetSingletons();
        ASSERT_FALSE(temp_.path().empty());
        dir_ = temp_.path();
        engine::FileUtils::getInstance()->setWritablePath(dir_);
        natives = AppNatives::getInstance();
        // The keeper takes a token that finds no login layer to receive it; the tests see it
        // through LoginScene::hasPendingToken().
        natives->setStandbyTokenReceiver(LoginScene::pendingTokenKeeper());
    }
    void TearDown() override { testutil::resetSingletons(); }
    // Runs `call` on a thread of its own, as the host does, and waits for it.
    template <typename Call>
    void fromHostThread(Call call) {
        // The join means the call has returned before the test goes on, so a lambda may capture
        // the test's locals by reference. Work it left for the game is still waiting for frame().
        std::thread host(call);
        host.join();
    }
    void frame() { engine::Director::getInstance()->mainLoop(kFrame); }

    testutil::TempDir temp_;
    std::string dir_;
    AppNatives* natives = nullptr;
};

// The running scene, with the given layer under the host's receiver tag.
void showWithReceiver(engine::Node* receiver) {
    engine::Scene* scene = engine::Scene::create();
    // The receiver is looked up by this tag, so a node of any kind can stand where the login layer
    // would be.
    scene->addChild(receiver, 0, LoginScene::kTag);
    engine::Director::getInstance()->replaceScene(scene);
}

TEST_F(AppNativesTest, SetTokenFromTheHostThreadReachesTheLoginLayerOnTheNextFrame) {
    engine::Director::getInstance()->replaceScene(LoginScene::scene());
    frame();
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();

    fromHostThread([this] {
        // The string lives only inside this thread's function and is overwritten after the call.
        // Finding "tok-123" in storage later shows that setToken took its own copy.
        std::string token = "tok-123";
        natives->setToken("u-9", token, "球迷", "ch-2");
        token.assign(token.size(), 'x');  // the host's strings may change or go away
    });
    // The host's call has already returned here, yet nothing is stored: the values are applied by
    // the next frame, on the game's thread.
    EXPECT_FALSE(settings->hasKey("KEY_USERID"));
    frame();
    EXPECT_EQ(settings->getStringForKey("KEY_USERID"), "u-9");
    EXPECT_EQ(settings->getStringForKey("mirlopusername"), "球迷");
    EXPECT_EQ(settings->getStringForKey("KEY_CHANNELID"), "ch-2");
    EXPECT_TRUE(settings->getBoolForKey("KEY_LOGIN", false));
    // The partner token is a credential: protected storage only.
    EXPECT_FALSE(settings->hasKey("KEY_KELDTOKEN"));
    EXPECT_EQ(engine::CredentialStore::getInstance()->getString("KEY_KELDTOKEN"), "tok-123");
    EXPECT_FALSE(LoginScene::hasPendingToken());
}

TEST_F(AppNativesTest, TokenIsNotAppliedToAReceiverOfAnotherKind) {
    struct Case {
        const char* name;
        engine::Node* receiver;  // null: no child under the tag
    };
    const Case cases[] = {
        {"a plain layer under the tag", engine::Layer::create()},
        {"nothing under the tag", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row ends with "u-1" stored. Without this clearing, the second row would find
        // KEY_USERID from the first and fail its check that nothing was applied.
        LoginScene::dropPendingToken();
        engine::SettingsStore::getInstance()->deleteValueForKey("KEY_USERID");
        if (c.receiver) {
            showWithReceiver(c.receiver);
        } else {
            engine::Director::getInstance()->replaceScene(engine::Scene::create());
        }
        frame();

        fromHostThread([this] { natives->setToken("u-1", "tok-1", "name-1", "ch-1"); });
        frame();
        EXPECT_FALSE(engine::SettingsStore::getInstance()->hasKey("KEY_USERID"));
        EXPECT_TRUE(LoginScene::hasPendingToken());

        // The next login layer takes the kept token once its controls are
        // built (its update step, half a second after it enters).
        engine::Director::getInstance()->replaceScene(LoginScene::scene());
        // One frame brings the login layer in, but its controls are not built yet, so the token
        // has to be still pending.
        frame();
        EXPECT_TRUE(LoginScene::hasPendingToken());
        // 40 frames at 1/60 s are about 0.67 s, which is past the half second the layer waits.
        for (int i = 0; i < 40; ++i) frame();
        EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey("KEY_USERID"), "u-1");
        EXPECT_EQ(engine::CredentialStore::getInstance()->getString("KEY_KELDTOKEN"), "tok-1");
        EXPECT_FALSE(LoginScene::hasPendingToken());
    }
}

TEST_F(AppNativesTest, PayResultsKeepTheirOrderAcrossOneFrame) {
    ThreadSafeLog log;
    // Both calls are made before a single frame, so they wait together and that one frame has to
    // deliver both, first in, first out.
    fromHostThread([this] {
        natives->payResult(10, 30);
        natives->payResult(3, 0);
    });
    EXPECT_EQ(log.all().find("payResult"), std::string::npos);
    frame();
    const std::string text = log.all();
    const size_t first = text.find("payResult 10, 30 arrived");
    const size_t second = text.find("payResult 3, 0 arrived");
    // A missing line gives npos, the largest size_t, which would make the order check below
    // meaningless; hence the asserts stop the test first.
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_LT(first, second);
}

TEST_F(AppNativesTest, TheTokenIsNeverLogged) {
    ThreadSafeLog log;
    // The first token arrives with no login layer running and is kept; the second, further down,
    // arrives while one is running. Both routes are searched for leaks.
    fromHostThread([this] { natives->setToken("user-4711", "secret-token", "名字", "chan-5"); });
    frame();
    engine::Director::getInstance()->replaceScene(LoginScene::scene());
    frame();
    fromHostThread([this] { natives->setToken("user-4712", "secret-token-2", "名字2", "chan-6"); });
    frame();
    const std::string text = log.all();
    // An empty log would pass the search for secrets, so the test first makes sure that the call
    // was logged at all.
    EXPECT_NE(text.find("setToken arrived"), std::string::npos) << text;
    // Each piece is a common prefix of both calls' values: "user-471" matches user-4711 as well as
    // user-4712.
    for (const char* secret : {"user-471", "secret-token", "名字", "chan-"}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
}

TEST_F(AppNativesTest, GetMessageStatesAnswersTheSetting) {
    struct Case {
        const char* name;
        int stored;  // -1: key absent, else 0 / 1
        bool expected;
    };
    const Case cases[] = {
        {"absent before first-run settings", -1, false},
        {"notices on", 1, true},
        {"notices off", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SettingsStore* settings = engine::SettingsStore::getInstance();
        if (c.stored < 0) {
            settings->deleteValueForKey("bMessage");
        } else {
            settings->setBoolForKey("bMessage", c.stored == 1);
        }
        // Starts as the opposite of the expected answer, so a call that leaves it untouched cannot
        // pass.
        bool answer = !c.expected;
        // No frame follows: this entry answers the host directly instead of waiting for the game's
        // loop.
        fromHostThread([&] { answer = natives->getMessageStates(); });
        EXPECT_EQ(answer, c.expected);
    }
}

TEST_F(AppNativesTest, FirstRendererStartLaunchesLaterOnesOnlyReload) {
    int foregroundPosts = 0;
    engine::NotificationCenter::getInstance()->addObserver(this, AppNatives::kForegroundEvent,
                                                          [&](void*) { ++foregroundPosts; });
    EXPECT_EQ(natives->rendererStarts(), 0);
    natives->rendererInit(2400, 1080);
    frame();
    engine::Director* director = engine::Director::getInstance();
    EXPECT_EQ(director->getSurface()->getFrameSize(), engine::Size(2400, 1080));
    EXPECT_EQ(GameApp::getInstance()->getInt(17), 0);
    // Kept to compare by address after the second start; a new launch would put another scene
    // here.
    engine::Scene* launched = director->getRunningScene();
    ASSERT_NE(launched, nullptr);
    EXPECT_EQ(foregroundPosts, 0);

    // A re-created graphics context calls the entry again: no second launch.
    GameApp::getInstance()->guideStep = 5;
    // Width and height are swapped. The natives report the latest size, 1080 x 2400, while the
    // director's surface keeps the 2400 x 1080 of the launch.
    natives->rendererInit(1080, 2400);
    frame();
    EXPECT_EQ(foregroundPosts, 1);
    EXPECT_EQ(director->getRunningScene(), launched);
    EXPECT_EQ(director->getSurface()->getFrameSize(), engine::Size(2400, 1080));
    EXPECT_EQ(GameApp::getInstance()->guideStep, 5);
    EXPECT_EQ(natives->rendererStarts(), 2);
    EXPECT_EQ(natives->surfaceWidth(), 1080);
    EXPECT_EQ(natives->surfaceHeight(), 2400);
    // The observer's lambda refers to a local counter, so it must be gone before this function
    // returns.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

}  // namespace
