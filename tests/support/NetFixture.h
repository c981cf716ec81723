#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "base/Log.h"

// A clean network state for each test: empty reply queue with the flag clear,
// default network settings with a short time-out, no session, and the log
// captured. TearDown waits for every request of the test to end.
class NetFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Until no request is in flight (true) or the limit passes (false).
    static bool waitIdle(std::chrono::milliseconds limit = std::chrono::seconds(60));
    std::vector<std::string> logLines();

    // Far below the 15 s default, yet generous for a busy machine on loopback;
    // tests that wait for a time-out set a much shorter one themselves.
    static constexpr std::chrono::milliseconds kShortTimeout{10000};

private:
    std::mutex m_logMutex;
    std::vector<std::string> m_log;
    engine::LogSink m_previousSink;
};
