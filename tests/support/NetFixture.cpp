/*
 * Resets the shared network state before and after each test and collects log lines meanwhile.
 * Both ends first wait for the request count to reach zero, so that one test's requests do not run
 * on into the next.
 */
#include "NetFixture.h"

#include <thread>

#include "app/GameApp.h"
#include "net/CCQueue.h"
#include "net/NetConfig.h"
#include "Singletons.h"
#include "WaitFor.h"

void NetFixture::SetUp() {
    ASSERT_TRUE(waitIdle()) << "a request of an earlier test is still out";
    testutil::resetSingletons();
    NetConfig::setIoTimeout(kShortTimeout);
    GameApp::getInstance()->setSessionKey("");
    GameApp::getInstance()->setServer("", 0);
    m_previousSink = engine::setLogSink([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(m_logMutex);
        m_log.push_back(line);
    });
}

void NetFixture::TearDown() {
    EXPECT_TRUE(waitIdle()) << "requests still in flight at the end of the test";
    // The installed sink writes to this fixture's members, so it must be replaced before the
    // fixture is destroyed.
    engine::setLogSink(std::move(m_previousSink));
    testutil::resetSingletons();
}

bool NetFixture::waitIdle(std::chrono::milliseconds limit) {
    return testutil::waitFor("every request to end", [] { return CCQueue::shareCCQueue()->requestsInFlight() == 0; },
                             limit);
}

std::vector<std::string> NetFixture::logLines() {
    std::lock_guard<std::mutex> lock(m_logMutex);
    return m_log;
}
