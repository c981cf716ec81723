/*
 * Runs ReplyPoller::poll against a screen with the dialog-based polling UI installed and checks
 * which CCDialog appears. A test puts up the wait layer, feeds the shared queue with either a
 * failure flag or a decoded reply frame, then polls once and inspects the screen's children. In
 * both cases the wait layer has to be gone after the poll.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "ToolkitFixture.h"
#include "label/TextLabel.h"
#include "net/ReplyPoller.h"
#include "net/records/ReplyDecoder.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/DialogPollingUi.h"
#include "public/toolkit/LoadingLayer.h"

namespace {

using Bytes = LoopbackServer::Bytes;

class DialogPollingUiTest : public toolkittest::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        image("dialog_bg.png", 600, 400);
        image("sort_btn.png", 200, 80);
        start();
        // Makes PollingUi::standard() the dialog version, which the first test confirms by its
        // type.
        DialogPollingUi::install();
    }
    // Decodes raw bytes as a reply from the server would be and moves the resulting records into
    // the queue that poll() reads.
    void push(const Bytes& frame) {
        for (auto& record : decodeReplyFrame(frame.data(), frame.size())) CCQueue::shareCCQueue()->pushMsg(std::move(record));
    }
    void wait() { screen->addChild(LoadingLayer::createLoading(), 5, LoadingLayer::kTag); }
    std::vector<CCDialog*> dialogs() const {
        std::vector<CCDialog*> found;
        for (engine::Node* child : screen->getChildren()) {
            if (auto* dialog = dynamic_cast<CCDialog*>(child)) found.push_back(dialog);
        }
        return found;
    }
    // Takes the first label directly in the background. Button captions lie deeper, under the
    // menu, and are not picked up.
    static std::string textOf(CCDialog* dialog) {
        for (engine::Node* child : dialog->getChildByTag(CCDialog::kTagBackground)->getChildren()) {
            if (auto* label = dynamic_cast<engine::TextLabel*>(child)) return label->getString();
        }
        return "";
    }
};

TEST_F(DialogPollingUiTest, TheNetworkErrorDialogIsAMessageAddedOnce) {
    EXPECT_EQ(&PollingUi::standard(), &PollingUi::standard());
    EXPECT_NE(dynamic_cast<DialogPollingUi*>(&PollingUi::standard()), nullptr);
    // The first dialog is left standing, so the second failure must find it and add no other,
    // while still clearing its own wait layer.
    for (int failure = 0; failure < 2; ++failure) {
        wait();
        CCQueue::shareCCQueue()->setBeFailed(true);
        ReplyPoller::poll(screen, {11000});
        EXPECT_EQ(screen->getChildByTag(LoadingLayer::kTag), nullptr);
    }
    std::vector<CCDialog*> shown = dialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->iShowMode, CCDialog::DIALOG_SHOWMODE_WARN);
    EXPECT_EQ(shown[0]->getTag(), CCDialog::TAG_DIALOG);
    EXPECT_EQ(shown[0]->getZOrder(), 4);
    EXPECT_EQ(textOf(shown[0]), "请检查网络环境");
}

TEST_F(DialogPollingUiTest, TheSessionDialogTellsItsReason) {
    struct Row {
        unsigned char reason;
        const char* text;
    };
    // Only reason 2 reports a banned account; 0, 1 and the unlisted 3 share the text about an
    // expired login.
    const Row rows[] = {
        {2, "您的账号因异常操作已被封号。"},
        {1, "您的登录已过期,请重新登录"},
        {0, "您的登录已过期,请重新登录"},
        {3, "您的登录已过期,请重新登录"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.reason));
        wait();
        push(LoopbackServer::frame(ReplyPoller::kSessionInvalidId, Bytes{row.reason}));
        EXPECT_EQ(ReplyPoller::poll(screen, {11000}), nullptr);
        std::vector<CCDialog*> shown = dialogs();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->iShowMode, CCDialog::DIALOG_SHOWMODE_SESSION);
        EXPECT_EQ(shown[0]->getZOrder(), 99);
        EXPECT_NE(shown[0]->getTag(), CCDialog::TAG_DIALOG);
        EXPECT_EQ(textOf(shown[0]), row.text);
        EXPECT_EQ(screen->getChildByTag(LoadingLayer::kTag), nullptr);
        // Clears the screen for the next row, which again expects exactly one dialog.
        shown[0]->removeFromParent();
    }
}

}  // namespace
