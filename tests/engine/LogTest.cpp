/*
 * Checks which lines pass the process-wide log level and that their text arrives complete. A test
 * sets the level through LevelGuard, opens a LogCapture, writes lines and compares what was
 * captured. The guard puts the old level back at the end of its scope, so one row or test does not
 * affect the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "PlatformTestUtil.h"
#include "base/Log.h"

namespace {

using engine::LogLevel;

// Restores the level the process started with.
class LevelGuard {
public:
    // setLogLevel returns the level it replaces, which is what the destructor needs.
    explicit LevelGuard(LogLevel level) : previous_(engine::setLogLevel(level)) {}
    ~LevelGuard() { engine::setLogLevel(previous_); }

private:
    LogLevel previous_;
};

TEST(Log, LinesBelowTheActiveLevelAreDroppedAndErrorsAlwaysWritten) {
    struct Row {
        LogLevel active;
        LogLevel line;
        bool written;
    };
    // The nine pairs of Debug, Info and Error: Info is dropped while Error is active, but Error
    // passes at Debug.
    const Row rows[] = {
        {LogLevel::Debug, LogLevel::Debug, true},  {LogLevel::Debug, LogLevel::Info, true},
        {LogLevel::Debug, LogLevel::Error, true},  {LogLevel::Info, LogLevel::Debug, false},
        {LogLevel::Info, LogLevel::Info, true},    {LogLevel::Info, LogLevel::Error, true},
        {LogLevel::Error, LogLevel::Debug, false}, {LogLevel::Error, LogLevel::Info, false},
        {LogLevel::Error, LogLevel::Error, true},
    };
    for (const Row& row : rows) {
        LevelGuard level(row.active);
        testutil::LogCapture capture;
        engine::logAt(row.line, "line %d of %s", 7, "seven");
        EXPECT_EQ(engine::isLogged(row.line), row.written);
        if (row.written) {
            // ASSERT rather than EXPECT, because the next line reads element 0.
            ASSERT_EQ(capture.lines().size(), 1u);
            EXPECT_EQ(capture.lines()[0], "line 7 of seven");
        } else {
            EXPECT_TRUE(capture.lines().empty());
        }
    }
}

TEST(Log, PlainLinesAreInfoLines) {
    for (LogLevel active : {LogLevel::Info, LogLevel::Error}) {
        LevelGuard level(active);
        testutil::LogCapture capture;
        engine::log("plain %s", "line");
        EXPECT_EQ(capture.lines().size(), active == LogLevel::Info ? 1u : 0u);
    }
}

TEST(Log, LongAndEmptyLinesArriveWhole) {
    LevelGuard level(LogLevel::Info);
    testutil::LogCapture capture;
    const std::string longText(3000, 'x');
    engine::log("<%s>", longText.c_str());
    // An empty text still counts as a line, so two lines are captured.
    engine::log("%s", "");
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0], "<" + longText + ">");
    EXPECT_EQ(capture.lines()[1], "");
}

}  // namespace
