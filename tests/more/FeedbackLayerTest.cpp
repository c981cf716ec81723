/*
 * Drives the feedback dialog through a running host with scripted touches and typing: the length
 * limit, the rise above the keyboard, the empty text, and the request with its reply. Each test
 * opens the menu, taps through to the dialog and then works on it by tag lookups, which start
 * again from the running scene at each call, so no node pointer is kept. Tests with several rows
 * tear down the runner and the director between rows, so each row starts from a fresh menu.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MoreFixture.h"
#include "more/FeedbackLayer.h"
#include "more/MoreScene.h"
#include "platform/MessageBox.h"
#include "public/toolkit/MyTextFiledTTF.h"

namespace {

using moretest::Bytes;
using moretest::MoreTest;

class FeedbackLayerTest : public MoreTest {
protected:
    void openDialog() {
        open([] { return MoreScene::scene(); });
        tap("9999999/1000/1001/" + std::to_string(MoreScene::kTagFeedback));
        ASSERT_NE(dialog(), nullptr);
    }
    FeedbackLayer* dialog() const { return childOf<FeedbackLayer>(findInScene<MoreScene>({MoreScene::kTag})); }
    engine::Node* panel() const { return dialog() ? dialog()->getChildByTag(FeedbackLayer::kTagPanel) : nullptr; }
    MyTextFiledTTF* field() const { return find<MyTextFiledTTF>(panel(), {FeedbackLayer::kTagField}); }
    void typeIn(const std::string& text) { ASSERT_TRUE(play("type " + text + "\n")); }
    void pressSend() { tapNode(find<engine::Node>(panel(), {FeedbackLayer::kTagMenu, FeedbackLayer::kTagSend})); }
    bool warned() const { return dialog() && shows("最多输入140字符"); }
};

TEST_F(FeedbackLayerTest, TheLengthLimitLetsTheLastCharacterInAndRefusesLongPastes) {
    struct Row {
        const char* name;
        std::vector<std::string> insertions;  // each one insertion: typed or pasted
        size_t bytes;
        bool warned;
    };
    // A Chinese character takes three bytes in UTF-8. With 139 bytes held it still goes in, giving
    // 142, while at 140 one more letter is refused and the warning shows. A refused insertion adds
    // nothing at all: the long paste leaves 0 bytes, not its first 140.
    const Row rows[] = {
        {"139 bytes, then a character of three bytes", {std::string(139, 'a'), "中"}, 142, false},
        {"140 bytes, then one letter more", {std::string(140, 'a'), "b"}, 140, true},
        {"a paste of 1,000 bytes at once", {std::string(1000, 'a')}, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        openDialog();
        tapNode(field());
        for (const std::string& text : row.insertions) typeIn(text);
        EXPECT_EQ(field()->getString().size(), row.bytes);
        EXPECT_EQ(warned(), row.warned);
        runner.reset();
        engine::Director::destroyInstance();
    }
}

TEST_F(FeedbackLayerTest, ThePanelRisesWhileTheKeyboardIsUp) {
    openDialog();
    // Read before the first tap, as the later checks are offsets from the resting height: up by
    // kRise, still one kRise after a second tap, then back.
    const float rest = panel()->getPositionY();
    tapNode(field());
    settle();
    EXPECT_FLOAT_EQ(panel()->getPositionY(), rest + FeedbackLayer::kRise);
    tapNode(field());
    settle();
    EXPECT_FLOAT_EQ(panel()->getPositionY(), rest + FeedbackLayer::kRise) << "a second tap in the field";
    touch(engine::Vec2(100, 40), engine::Vec2(100, 40));
    settle();
    EXPECT_FLOAT_EQ(panel()->getPositionY(), rest);
    EXPECT_FALSE(field()->hasKeyboard());
}

TEST_F(FeedbackLayerTest, AnEmptyTextAsksForOneAndSendsNothing) {
    engine::MessageBox::reset();
    openDialog();
    pressSend();
    const std::vector<engine::MessageBox::Call> asked = {{"请输入您的意见", "提示"}};
    EXPECT_EQ(engine::MessageBox::calls(), asked);
    EXPECT_EQ(dialog()->getChildByTag(21000), nullptr);
}

TEST_F(FeedbackLayerTest, TheTextGoesOutAs30000AndTheReplyIsShown) {
    struct Row {
        unsigned result;
        const char* shown;
    };
    const Row rows[] = {{0, "反馈成功"}, {1, "请稍后再次提交反馈"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shown);
        serve([&row](unsigned id, const Bytes&) { return FrameBuilder(uint16_t(id)).u8(row.result).frame(); });
        openDialog();
        tapNode(field());
        typeIn("很好玩");
        // With the gate shut the server holds its answer, so the wait layer with tag 21000 is
        // still there to be seen. Once the gate opens, the reply comes and the layer must go.
        gate.shut();
        pressSend();
        ASSERT_NE(dialog()->getChildByTag(21000), nullptr);
        gate.open();
        until("the feedback reply", [this] { return dialog()->getChildByTag(21000) == nullptr; });
        EXPECT_TRUE(shows(row.shown)) << dump();

        ASSERT_EQ(server->requests().size(), 1u);
        const Bytes request = server->requests()[0];
        EXPECT_EQ(moretest::idOf(request), 30000u);
        // Bytes 2 and 3 carry the id, the next 32 the session key, and the payload starts at 36.
        EXPECT_EQ(std::string(request.begin() + 4, request.begin() + 36), moretest::kKey);
        const std::string text = "很好玩";
        const Bytes expected = FrameBuilder(0).text16(text).payload();
        EXPECT_EQ(moretest::payloadOf(request), expected);
        testutil::waitFor("the request to end", [this] { return idle(); });
        runner.reset();
        server.reset();
        engine::Director::destroyInstance();
    }
}

}  // namespace
