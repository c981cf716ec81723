/*
 * Follows a login token from the script line that carries it to the places where it is stored, and
 * checks that it is not printed on the way. One test parses the token command and one runs it
 * through the real login scene. The other two use LocalHostServices directly, for the printed
 * record of host calls and for the login answer it gives from another thread. Requests and answers
 * run beside the test, so they are waited for before shared state is reset or results are read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HostRunner.h"
#include "HostScript.h"
#include "Singletons.h"
#include "TempDir.h"
#include "WaitFor.h"
#include "app/HostNatives.h"
#include "app/LocalHostServices.h"
#include "director/Director.h"
#include "login/LoginScene.h"
#include "net/CCQueue.h"
#include "node/Scene.h"
#include "platform/CredentialStore.h"
#include "platform/SettingsStore.h"

namespace {

class HostTokenTest : public ::testing::Test {
protected:
    void SetUp() override { testutil::resetSingletons(); }
    void TearDown() override {
        // Requests must have ended before the reset, or one still in flight could meet shared
        // objects that are being cleared. The pending token is then dropped so that the next
        // test's login scene does not pick it up.
        testutil::waitFor("the requests to end", [] { return CCQueue::shareCCQueue()->requestsInFlight() == 0; });
        LoginScene::dropPendingToken();
        testutil::resetSingletons();
    }
};

TEST_F(HostTokenTest, TheTokenCommandTakesFourWords) {
    std::vector<host::Command> commands;
    std::string error;
    ASSERT_TRUE(host::parseScript("token u-1 tok name ch\n", commands, error)) << error;
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, host::Command::Kind::Token);
    EXPECT_EQ(commands[0].words, (std::vector<std::string>{"u-1", "tok", "name", "ch"}));
    // No, three and five arguments: too few and too many both give the usage message.
    for (const char* bad : {"token\n", "token a b c\n", "token a b c d e\n"}) {
        commands.clear();
        EXPECT_FALSE(host::parseScript(bad, commands, error)) << bad;
        EXPECT_NE(error.find("token takes USER TOKEN NAME CHANNEL"), std::string::npos) << error;
    }
}

// The library's own start: the splash, then the login scene, whose update
// step has run by 1.7 s; the token reaches it as the phone's host delivers it.
TEST_F(HostTokenTest, ATokenFromTheScriptReachesTheLoginSceneAndIsNeverPrinted) {
    testutil::TempDir writable;
    // The wait runs 1.7 x 60 = 102 frames, enough for the login scene to be up. The two frames
    // after the token let the scene act on it before the dump is taken.
    std::istringstream in("wait 1.7\ntoken user-5 secret-token-x 玩家 chan-2\nframes 2\ndump\n");
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(host::runHost({"--writable", writable.path(), "--placeholder", "-"}, in, out, err), 0) << err.str();
    EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey("KEY_USERID"), "user-5");
    EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey("KEY_CHANNELID"), "chan-2");
    // The token goes to the credential store, while the user and channel ids go to the plain
    // settings.
    EXPECT_EQ(engine::CredentialStore::getInstance()->getString("KEY_KELDTOKEN"), "secret-token-x");
    EXPECT_TRUE(engine::SettingsStore::getInstance()->getBoolForKey("KEY_LOGIN"));
    EXPECT_NE(out.str().find("text=\"注销登录\""), std::string::npos) << out.str() << err.str();
    EXPECT_EQ(out.str().find("secret-token-x"), std::string::npos);
    EXPECT_EQ(err.str().find("secret-token-x"), std::string::npos);
}

TEST_F(HostTokenTest, TheRecordedHostCallsArePrintedAfterTheCommandThatMadeThem) {
    auto local = std::make_unique<LocalHostServices>();
    // The raw pointer is taken before the move, because the instance then belongs to HostServices.
    // It is good only until that instance is replaced or reset.
    LocalHostServices* calls = local.get();
    HostServices::setInstance(std::move(local));
    host::HostHooks hooks;
    hooks.start = [](int, int) { engine::Director::getInstance()->runWithScene(engine::Scene::create()); };
    std::ostringstream out;
    std::ostringstream err;
    host::HostRunner runner(host::HostOptions{}, hooks, out, err);
    runner.start();
    std::vector<host::Command> commands;
    std::string error;
    ASSERT_TRUE(host::parseScript("frames 1\nframes 1\n", commands, error));
    // Both calls are made before the first command runs, so they are printed after it, in the
    // order made. The second command must add nothing to the same stream.
    calls->login(42);
    calls->doOpenWeb(1.5f);
    ASSERT_TRUE(runner.run({commands[0]}));
    EXPECT_EQ(out.str(), "host call: login 42\nhost call: doOpenWeb 1.5\n");
    ASSERT_TRUE(runner.run({commands[1]}));
    EXPECT_EQ(out.str(), "host call: login 42\nhost call: doOpenWeb 1.5\n") << "printed once";
}

struct RecordingNatives : HostNatives {
    void rendererInit(int, int) override {}
    // Called on the answering thread and stores without a lock, so the test reads words and thread
    // only after waitForAnswers.
    void setToken(const std::string& u, const std::string& t, const std::string& n, const std::string& c) override {
        words = {u, t, n, c};
        thread = std::this_thread::get_id();
    }
    void payResult(int, int) override {}
    bool getMessageStates() override { return false; }
    std::vector<std::string> words;
    std::thread::id thread;
};

TEST_F(HostTokenTest, TheLocalHostAnswersALoginFromAThreadOfItsOwn) {
    struct Case {
        const char* name;
        bool answering;
        bool available;
        bool answered;
    };
    const Case cases[] = {
        {"answering", true, true, true},
        {"no answer set", false, true, false},
        {"login not available", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the inner block so that it outlives the host, which is given its
        // address for the answer.
        RecordingNatives natives;
        {
            LocalHostServices host;
            if (c.answering) host.setLoginAnswer(&natives, {"u", "tok-secret", "n", "c"});
            host.setAvailable("login", c.available);
            // login reports whether the call is available, not whether an answer will come: with
            // no answer set it still returns true.
            EXPECT_EQ(host.login(9), c.available);
            host.waitForAnswers();
            if (c.available) {
                ASSERT_EQ(host.calls().size(), 1u);
                EXPECT_EQ(host.calls()[0].args, std::vector<std::string>{"9"}) << "the answer is not recorded";
            }
        }
        EXPECT_EQ(!natives.words.empty(), c.answered);
        if (c.answered) {
            EXPECT_EQ(natives.words, (std::vector<std::string>{"u", "tok-secret", "n", "c"}));
            EXPECT_NE(natives.thread, std::this_thread::get_id());
        }
    }
}

}  // namespace
