#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/AppNatives.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "director/Director.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Log lines may come from the host's thread, so the capture locks.
class ThreadSafeLog {
public:
    ThreadSafeLog() {
        previous_ = engine::setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~ThreadSafeLog() { engine::setLogSink(previous_); }
    std::string all() {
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
        std::string pattern = (std::filesystem::temp_directory_path() / "natives-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern + "/";
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(dir_);
        engine::UserDefault::destroyInstance();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::destroyInstance();
        AppNatives::destroyInstance();
        natives = AppNatives::getInstance();
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        engine::AutoreleasePool::destroyInstance();
        AppNatives::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Runs `call` on a thread of its own, as the host does, and waits for it.
    template <typename Call>
    void fromHostThread(Call call) {
        std::thread host(call);
        host.join();
    }
    void frame() { engine::Director::getInstance()->mainLoop(kFrame); }

    std::string dir_;
    AppNatives* natives = nullptr;
};

TEST_F(AppNativesTest, SetTokenFromTheHostThreadIsAppliedOnTheNextFrame) {
    struct Received {
        std::vector<std::string> texts;
        std::thread::id thread;
        int calls = 0;
    } received;
    natives->setTokenHandler([&](const std::string& userId, const std::string& token,
                                 const std::string& userName, const std::string& channelId) {
        received.texts = {userId, token, userName, channelId};
        received.thread = std::this_thread::get_id();
        ++received.calls;
    });
    frame();  // the director exists and has run a frame before the host calls

    fromHostThread([this] {
        std::string token = "tok-123";
        natives->setToken("u-9", token, "球迷", "ch-2");
        token.assign(token.size(), 'x');  // the host's strings may change or go away
    });
    EXPECT_EQ(received.calls, 0);
    frame();
    EXPECT_EQ(received.calls, 1);
    EXPECT_EQ(received.texts, (std::vector<std::string>{"u-9", "tok-123", "球迷", "ch-2"}));
    EXPECT_EQ(received.thread, std::this_thread::get_id());
    frame();
    EXPECT_EQ(received.calls, 1);
}

TEST_F(AppNativesTest, PayResultsKeepTheirOrderAcrossOneFrame) {
    std::vector<std::pair<int, int>> results;
    natives->setPayHandler([&](int code, int amount) { results.emplace_back(code, amount); });
    fromHostThread([this] {
        natives->payResult(10, 30);
        natives->payResult(3, 0);
    });
    EXPECT_TRUE(results.empty());
    frame();
    EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{10, 30}, {3, 0}}));
}

TEST_F(AppNativesTest, WithoutReceiversArrivalIsLoggedButNeverTheToken) {
    ThreadSafeLog log;
    fromHostThread([this] {
        natives->setToken("user-4711", "secret-token", "名字", "chan-5");
        natives->payResult(10, 6);
    });
    EXPECT_EQ(log.all().find("arrived"), std::string::npos);
    frame();
    std::string text = log.all();
    EXPECT_NE(text.find("setToken arrived"), std::string::npos) << text;
    EXPECT_NE(text.find("payResult 10, 6 arrived"), std::string::npos) << text;
    for (const char* secret : {"user-4711", "secret-token", "名字", "chan-5"}) {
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
        engine::UserDefault* settings = engine::UserDefault::getInstance();
        if (c.stored < 0) {
            settings->deleteValueForKey("bMessage");
        } else {
            settings->setBoolForKey("bMessage", c.stored == 1);
        }
        bool answer = !c.expected;
        fromHostThread([&] { answer = natives->getMessageStates(); });
        EXPECT_EQ(answer, c.expected);
    }
}

TEST_F(AppNativesTest, RendererEntryRecordsTheSizeAndCallsTheApplication) {
    std::vector<std::pair<int, int>> starts;
    EXPECT_EQ(natives->rendererStarts(), 0);
    EXPECT_EQ(natives->surfaceWidth(), 0);
    natives->setRendererHook([&](int w, int h) { starts.emplace_back(w, h); });
    natives->rendererInit(2400, 1080);
    // A re-created graphics context calls the entry again.
    natives->rendererInit(1080, 2400);
    EXPECT_EQ(natives->rendererStarts(), 2);
    EXPECT_EQ(natives->surfaceWidth(), 1080);
    EXPECT_EQ(natives->surfaceHeight(), 2400);
    EXPECT_EQ(starts, (std::vector<std::pair<int, int>>{{2400, 1080}, {1080, 2400}}));
}

}  // namespace
