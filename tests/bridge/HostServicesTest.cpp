/*
 * Checks the calls the game makes to its host through the HostServices interface, in its recording
 * local form and in its JNI form. One helper makes every call with fixed arguments; the local host
 * is then compared with a table of names and text arguments, and the JNI host is run with no
 * virtual machine to show that each call comes back. Other tests switch single methods off, swap
 * the process-wide host, and read the activity class name from the environment.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "app/HostServices.h"
#include "app/JniBridge.h"
#include "app/JniHostServices.h"
#include "app/LocalHostServices.h"
#include "jni/JavaEnv.h"

using engine::JavaEnv;
using Call = LocalHostServices::Call;

namespace {

// Some tests replace the process-wide host, so it is destroyed after each one and the next test
// starts with the default.
class HostServicesTest : public ::testing::Test {
protected:
    void TearDown() override { HostServices::destroyInstance(); }
};

// The order of the fields is the order in which the local host records them as arguments.
const HostPayment kPayment{"30", "7", "球迷", "u-1", "1001", "pack.6", "六元礼包"};
const HostSessionStart kSession{"1001", "猛龙队", 12, 7, 3, 250, 1700000000, 1700000100};

// Every host call once, in one order.
void callEverything(HostServices& host) {
    // The expected table below repeats this order, so a call added or moved here has to be added
    // or moved there too.
    host.rtnActivity();
    host.getUUID();
    host.getAddress();
    host.initKeld();
    host.login(7);
    host.pay(kPayment);
    host.startgame(kSession);
    host.doOpenWeb(1.5f);
    host.doRemoveWeb();
    host.openAddress();
    host.openAddressByUrl("http://example.invalid/下载");
    host.doServices();
}

TEST_F(HostServicesTest, LocalHostRecordsCallsInOrderWithTheirArguments) {
    LocalHostServices host;
    host.setUUID("device-1");
    host.setAddress("10.0.0.1");
    callEverything(host);

    // Arguments are recorded as text, whatever their type: login(7) gives "7" and the float 1.5f
    // gives "1.5".
    const std::vector<Call> expected = {
        {"rtnActivity", {}},
        {"getUUID", {}},
        {"getAddress", {}},
        {"initKeld", {}},
        {"login", {"7"}},
        {"pay", {"30", "7", "球迷", "u-1", "1001", "pack.6", "六元礼包"}},
        {"startgame", {"1001", "猛龙队", "12", "7", "3", "250", "1700000000", "1700000100"}},
        {"doOpenWeb", {"1.5"}},
        {"doRemoveWeb", {}},
        {"openAddress", {}},
        {"openAddressByUrl", {"http://example.invalid/下载"}},
        {"doServices", {}},
    };
    // A copy, taken before the getters further down add calls of their own to the record.
    const std::vector<Call> calls = host.calls();
    // The sizes must agree before the loop, which indexes both vectors with the same i.
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(calls[i].method, expected[i].method) << i;
        EXPECT_EQ(calls[i].args, expected[i].args) << expected[i].method;
    }
    EXPECT_EQ(host.getUUID(), "device-1");
    EXPECT_EQ(host.getAddress(), "10.0.0.1");
    host.clearCalls();
    EXPECT_TRUE(host.calls().empty());
}

TEST_F(HostServicesTest, UnavailableMethodsAnswerNothingAndAreNotRecorded) {
    LocalHostServices host;
    host.setUUID("device-1");
    // Availability is switched by method name, one method at a time.
    host.setAvailable("getUUID", false);
    host.setAvailable("login", false);
    testutil::LogCapture log;
    EXPECT_EQ(host.getUUID(), "");
    EXPECT_FALSE(host.login(3));
    EXPECT_TRUE(host.doServices());
    EXPECT_TRUE(log.contains("host: getUUID not available"));
    EXPECT_TRUE(log.contains("host: login not available"));
    // Three calls were made, but the two refused ones leave no record, so only doServices remains.
    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(host.calls()[0].method, "doServices");

    // Without its activity object the host has no instance methods at all,
    // while its static methods still answer.
    host.setAvailable("getUUID", true);
    // rtnActivity supplies the activity object. With it off, doServices and openAddressByUrl are
    // refused although neither was switched off itself.
    host.setAvailable("rtnActivity", false);
    host.clearCalls();
    EXPECT_FALSE(host.rtnActivity());
    EXPECT_FALSE(host.doServices());
    EXPECT_FALSE(host.openAddressByUrl("x"));
    EXPECT_EQ(host.getUUID(), "device-1");
    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(host.calls()[0].method, "getUUID");
}

TEST_F(HostServicesTest, ProcessHostDefaultsToLocalAndCanBeReplaced) {
    // Drops any host made earlier, so that the next getInstance() has to build the default one.
    HostServices::destroyInstance();
    auto* local = dynamic_cast<LocalHostServices*>(HostServices::getInstance());
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(HostServices::getInstance(), local);

    auto replacement = std::make_unique<LocalHostServices>();
    replacement->setUUID("replaced");
    // Ownership moves to HostServices, and the default host fetched above is no longer the current
    // one; its pointer is not used again.
    HostServices::setInstance(std::move(replacement));
    EXPECT_EQ(HostServices::getInstance()->getUUID(), "replaced");

    HostServices::destroyInstance();
    // A new host is built on demand after the destruction, and the id "replaced" is not carried
    // over to it.
    EXPECT_EQ(HostServices::getInstance()->getUUID(), "");
}

TEST_F(HostServicesTest, JvmHostWithoutAJvmIsNotAvailableEverywhere) {
    // The machine is removed and the bridge reset before the host is built, so nothing found by an
    // earlier test can be used here.
    JavaEnv::setJavaVM(nullptr);
    JniBridge::reset();
    JniHostServices host;
    testutil::LogCapture log;
    callEverything(host);
    EXPECT_EQ(host.getUUID(), "");
    EXPECT_FALSE(host.login(1));
    EXPECT_TRUE(log.contains("host: rtnActivity not available"));
    EXPECT_TRUE(log.contains("host: openAddressByUrl not available"));
    EXPECT_EQ(JavaEnv::getEnv(), nullptr);
}

TEST(JniBridgeTest, ActivityClassNameComesFromTheEnvironmentSetting) {
    const char* saved = getenv(JniBridge::kActivityClassVariable);
    // Copied at once, because changing the variable below may invalidate the text getenv points
    // to. Afterwards the pointer only tells whether the variable was set.
    std::string savedText = saved != nullptr ? saved : "";

    struct Case {
        const char* setting;  // null: unset
        const char* expected;
    };
    // Dots become slashes, the form in which JNI looks up classes; a name already written with
    // slashes passes unchanged.
    const Case cases[] = {
        {nullptr, "org/courtclub/game/Hoopmaster"},
        {"", "org/courtclub/game/Hoopmaster"},
        {"com.example.app.Hoopmaster", "com/example/app/Hoopmaster"},
        {"com/example/Other", "com/example/Other"},
    };
    for (const Case& c : cases) {
        if (c.setting == nullptr) {
            unsetenv(JniBridge::kActivityClassVariable);
        } else {
            // The last argument, 1, lets each row overwrite the value left by the row before.
            setenv(JniBridge::kActivityClassVariable, c.setting, 1);
        }
        EXPECT_EQ(JniBridge::activityClassName(), c.expected) << (c.setting ? c.setting : "(unset)");
    }

    // The environment belongs to the whole process, so the earlier state is put back, including
    // the state of not being set.
    if (saved != nullptr) {
        setenv(JniBridge::kActivityClassVariable, savedText.c_str(), 1);
    } else {
        unsetenv(JniBridge::kActivityClassVariable);
    }
}

}  // namespace
