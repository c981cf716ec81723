/*
 * Checks that message boxes are recorded in order and go either to the log or to an installed
 * sink. The record and the sink are shared by the process, so the fixture resets both before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformTestUtil.h"
#include "platform/MessageBox.h"

namespace {

using engine::MessageBox;

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { MessageBox::reset(); }
    void TearDown() override { MessageBox::reset(); }
};

TEST_F(MessageBoxTest, CallsAreRecordedInOrderAndLoggedByDefault) {
    testutil::LogCapture log;
    MessageBox::show("您的登录已过期,请重新登录", "提醒");
    MessageBox::show("检查更新错误,请检查网络连接", "提示");
    const std::vector<MessageBox::Call> expected = {
        {"您的登录已过期,请重新登录", "提醒"},
        {"检查更新错误,请检查网络连接", "提示"},
    };
    EXPECT_EQ(MessageBox::calls(), expected);
    EXPECT_TRUE(log.contains("您的登录已过期,请重新登录"));
}

TEST_F(MessageBoxTest, AnInstalledSinkReceivesTheBoxInsteadOfTheLog) {
    std::vector<std::string> printed;
    // The sink refers to a local vector, so it has to be replaced before the test ends; the reset
    // below does that.
    MessageBox::setSink([&](const std::string& text, const std::string& title) { printed.push_back(title + ":" + text); });
    testutil::LogCapture log;
    MessageBox::show("text", "title");
    EXPECT_EQ(printed, std::vector<std::string>{"title:text"});
    EXPECT_TRUE(log.lines().empty());
    // The call is recorded even when a sink takes the box.
    EXPECT_EQ(MessageBox::calls().size(), 1u);

    MessageBox::reset();
    EXPECT_TRUE(MessageBox::calls().empty());
    MessageBox::show("again", "t");
    EXPECT_EQ(printed.size(), 1u);  // reset restored the default sink
}

}  // namespace
