#pragma once

#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/CredentialStore.h"
#include "platform/FileUtils.h"
#include "app/ResourcesDecode.h"
#include "platform/SettingsStore.h"

namespace apptest {

// Each test starts from a clean platform: a fresh writable folder (settings
// and credential files) and a fixed wall clock in UTC.
class PlatformTest : public ::testing::Test {
public:
    // 2026-06-10 12:00:00 UTC.
    static constexpr int kNow = 1781092800;

    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        std::string pattern = (std::filesystem::temp_directory_path() / "app-test-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        ASSERT_NE(::mkdtemp(buf.data()), nullptr);
        m_dir = std::string(buf.data()) + "/";
        resetPlatform();
        setNow(kNow);
    }

    void TearDown() override {
        dropPlatform();
        engine::Clock::reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // Drops every platform singleton (as a new process would find them) but
    // keeps the files in the writable folder.
    virtual void resetPlatform() {
        dropPlatform();
        engine::FileUtils::getInstance()->setWritablePath(m_dir);
    }

    void setNow(int64_t seconds) {
        m_now = seconds;
        engine::Clock::setSource([this] { return m_now * 1000; });
    }
    void advance(int64_t seconds) { setNow(m_now + seconds); }

    const std::string& dir() const { return m_dir; }

private:
    void dropPlatform() {
        ResourcesDecode::destroyInstance();
        engine::CredentialStore::destroyInstance();
        engine::SettingsStore::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    std::string m_dir;
    int64_t m_now = kNow;
};

}  // namespace apptest
