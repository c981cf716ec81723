#pragma once

#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Singletons.h"
#include "TempDir.h"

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
        m_temp = std::make_unique<testutil::TempDir>();
        m_dir = m_temp->path();
        ASSERT_FALSE(m_dir.empty());
        testutil::resetSingletons();
        resetPlatform();
        setNow(kNow);
    }

    void TearDown() override {
        testutil::resetSingletons();
        engine::Clock::reset();
        m_temp.reset();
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

    std::unique_ptr<testutil::TempDir> m_temp;
    std::string m_dir;
    int64_t m_now = kNow;
};

}  // namespace apptest
