/*
 * Checks the clock and random wrappers under conditions the test controls: a fixed time zone, an
 * installed time source and a known seed. The fixture sets the zone in the process environment and
 * puts back what it found, along with the real clock and the default random state. Without this,
 * the local hours below would depend on the machine.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>
#include <vector>

#include "platform/Clock.h"
#include "platform/Random.h"

namespace {

using engine::Clock;
using engine::Random;

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // Remembered apart from the value, because an unset TZ has to be unset again and not
        // become an empty string.
        hadTz_ = tz != nullptr;
        if (hadTz_) oldTz_ = tz;
        setenv("TZ", "CST-8", 1);  // UTC+8 without daylight saving; needs no zone files
        tzset();
    }
    void TearDown() override {
        Clock::reset();
        Random::reset();
        if (hadTz_) {
            setenv("TZ", oldTz_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // The C library picks up the changed variable here, so this must come after the
        // environment is restored.
        tzset();
    }
    bool hadTz_ = false;
    std::string oldTz_;
};

TEST_F(ClockTest, AnInstalledSourceDrivesEveryReadingUntilReset) {
    int64_t now = 1700000000123;  // 2023-11-14 22:13:20.123 UTC
    Clock::setSource([&now] { return now; });
    EXPECT_EQ(Clock::nowMilliseconds(), 1700000000123);
    EXPECT_EQ(Clock::nowSeconds(), 1700000000);
    now += 1000 * 3600 * 2;  // two hours later: past local midnight
    // Two hours on it is 00:13 UTC on the 15th, which is 08:13 in the fixed zone.
    const std::tm t = Clock::localNow();
    EXPECT_EQ(t.tm_year + 1900, 2023);
    EXPECT_EQ(t.tm_mon + 1, 11);
    EXPECT_EQ(t.tm_mday, 15);
    EXPECT_EQ(t.tm_hour, 8);
    EXPECT_EQ(t.tm_min, 13);

    now = -1500;  // before the epoch rounds down
    // -1500 ms is -1.5 s; plain integer division would cut it to -1.
    EXPECT_EQ(Clock::nowSeconds(), -2);

    Clock::reset();
    const int64_t real = Clock::nowMilliseconds();
    EXPECT_GT(real, 1700000000000);
}

TEST_F(ClockTest, LocalTimeOfFixedMoments) {
    struct Case {
        int64_t seconds;
        int year, month, day, hour;
    } cases[] = {
        {0, 1970, 1, 1, 8},
        {1735660800, 2025, 1, 1, 0},     // 2024-12-31 16:00 UTC
        {1735660799, 2024, 12, 31, 23},
    };
    // The last two moments are one second apart and fall on either side of the local new year.
    for (const Case& c : cases) {
        const std::tm t = Clock::localTime(c.seconds);
        EXPECT_EQ(t.tm_year + 1900, c.year) << c.seconds;
        EXPECT_EQ(t.tm_mon + 1, c.month) << c.seconds;
        EXPECT_EQ(t.tm_mday, c.day) << c.seconds;
        EXPECT_EQ(t.tm_hour, c.hour) << c.seconds;
    }
}

TEST_F(ClockTest, SeededRandomIsReproducibleAndInRange) {
    auto draw = [] {
        std::vector<int> v;
        for (int i = 0; i < 50; ++i) v.push_back(Random::next());
        for (int i = 0; i < 50; ++i) v.push_back(Random::nextInt(1, 6));
        return v;
    };
    Random::seed(42);
    const std::vector<int> first = draw();
    Random::seed(42);
    EXPECT_EQ(draw(), first);
    Random::seed(43);
    EXPECT_NE(draw(), first);

    std::set<int> faces;
    for (int i = 0; i < 1000; ++i) {
        const int n = Random::next();
        ASSERT_GE(n, 0);
        const int d = Random::nextInt(1, 6);
        ASSERT_GE(d, 1);
        ASSERT_LE(d, 6);
        faces.insert(d);
        const float f = Random::nextFloat();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
    // All six faces must turn up in the 1000 draws, so both ends of the range are included.
    EXPECT_EQ(faces.size(), 6u);
    EXPECT_EQ(Random::nextInt(5, 5), 5);
    // With the bounds reversed, the first one is returned.
    EXPECT_EQ(Random::nextInt(5, 2), 5);
}

}  // namespace
