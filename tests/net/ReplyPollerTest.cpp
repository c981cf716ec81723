#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "LoopbackServer.h"
#include "WaitFor.h"
#include "NetFixture.h"
#include "app/GameApp.h"
#include "base/FramePool.h"
#include "base/Retained.h"
#include "net/CCQueue.h"
#include "net/PollingDialog.h"
#include "net/records/ReplyDecoder.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "node/Node.h"

namespace {

using Bytes = LoopbackServer::Bytes;

constexpr int kAwaited = 51048;  // plain records in the reply table
constexpr int kStray = 55012;

// A screen as the convention sees it: a node that may hold the wait layer.
class PollingScreen : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        screen = engine::Retained<engine::Node>(engine::Node::create());
    }
    void TearDown() override {
        screen.reset();
        engine::FramePool::getInstance().clear();
        NetFixture::TearDown();
    }

    void addWaitLayer() { screen->addChild(engine::Node::create(), 5, PollingUi::kTagWaitLayer); }
    bool waiting() const { return screen->getChildByTag(PollingUi::kTagWaitLayer) != nullptr; }

    void push(const Bytes& frame) {
        for (auto& record : decodeReplyFrame(frame.data(), frame.size())) queue->pushMsg(std::move(record));
    }
    static Bytes sessionInvalid(unsigned char reason) {
        return LoopbackServer::frame(ReplyPoller::kSessionInvalidId, Bytes{reason});
    }

    std::vector<PollingDialog*> dialogs() const {
        std::vector<PollingDialog*> found;
        for (engine::Node* child : screen->getChildren()) {
            if (auto* d = dynamic_cast<PollingDialog*>(child)) found.push_back(d);
        }
        return found;
    }

    engine::Retained<engine::Node> screen;
    CCQueue* queue = CCQueue::shareCCQueue();
};

TEST_F(PollingScreen, FollowsTheConventionInItsOrder) {
    struct Row {
        const char* name;
        bool waitLayer;
        std::vector<Bytes> queued;  // oldest first
        bool failed;
        int taken;                  // id of the returned record, 0 for none
        bool waitLayerAfter;
        size_t queuedAfter;
        bool failedAfter;
        const char* dialogText;     // null: no dialog
        int dialogModel;
    };
    const Bytes awaited = LoopbackServer::frame(kAwaited, {7});
    const Bytes stray = LoopbackServer::frame(kStray, {8});
    const std::string banned = PollingUi::sessionText(2);
    const std::string expired = PollingUi::sessionText(1);
    const Row rows[] = {
        {"awaited reply", true, {awaited}, false, kAwaited, false, 0, false, nullptr, 0},
        {"a newer stray reply does not hide it", true, {awaited, stray}, false, kAwaited, false, 1, false, nullptr, 0},
        {"someone else's reply is left", true, {stray}, false, 0, true, 1, false, nullptr, 0},
        {"session banned", true, {sessionInvalid(2)}, false, 0, false, 0, false, banned.c_str(), 3000},
        {"session expired", true, {sessionInvalid(1)}, false, 0, false, 0, false, expired.c_str(), 3000},
        {"session invalid behind a stray", true, {sessionInvalid(0), stray}, false, 0, false, 1, false,
         PollingUi::sessionText(0), 3000},
        {"the awaited reply comes before 10100", true, {sessionInvalid(2), awaited}, false, kAwaited, false, 1, false,
         nullptr, 0},
        {"10100 comes before the failure", true, {sessionInvalid(2)}, true, 0, false, 0, true, banned.c_str(), 3000},
        {"network failure", true, {}, true, 0, false, 0, false, PollingUi::networkErrorText(), 1000},
        {"network failure behind a stray", true, {stray}, true, 0, false, 1, false, PollingUi::networkErrorText(),
         1000},
        {"no wait layer: the failure waits", false, {}, true, 0, false, 0, true, nullptr, 0},
        {"no wait layer: 10100 stays", false, {sessionInvalid(2)}, false, 0, false, 1, false, nullptr, 0},
        {"no wait layer: the reply stays", false, {awaited}, false, 0, false, 1, false, nullptr, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        queue->reset();
        screen = engine::Retained<engine::Node>(engine::Node::create());
        if (row.waitLayer) addWaitLayer();
        for (const Bytes& frame : row.queued) push(frame);
        queue->setBeFailed(row.failed);

        std::unique_ptr<MSG_HEAD> taken = ReplyPoller::poll(screen.get(), {kAwaited, 11000});
        EXPECT_EQ(taken ? taken->getMsId() : 0, row.taken);
        EXPECT_EQ(waiting(), row.waitLayerAfter);
        EXPECT_EQ(queue->size(), row.queuedAfter);
        EXPECT_EQ(queue->getBeFailed(), row.failedAfter);
        std::vector<PollingDialog*> shown = dialogs();
        if (row.dialogText == nullptr) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0]->getText(), row.dialogText);
            EXPECT_EQ(shown[0]->getModel(), row.dialogModel);
            bool network = row.dialogModel == PollingDialog::kModelWarn;
            EXPECT_EQ(shown[0]->getTag() == PollingUi::kTagNetworkDialog, network);
            EXPECT_EQ(shown[0]->getZOrder(), network ? PollingUi::kZNetworkDialog : PollingUi::kZSessionDialog);
        }
    }
}

TEST_F(PollingScreen, SecondFailureDoesNotOpenASecondDialog) {
    for (int failure = 0; failure < 2; ++failure) {
        addWaitLayer();
        queue->setBeFailed(true);
        ReplyPoller::poll(screen.get(), {kAwaited});
        EXPECT_FALSE(queue->getBeFailed());
        EXPECT_FALSE(waiting());
    }
    EXPECT_EQ(dialogs().size(), 1u);
}

// The whole road: request, loopback reply, the screen's per-frame polls.
TEST_F(PollingScreen, TakesARealReplyAndReportsARealFailure) {
    struct Row {
        const char* name;
        LoopbackServer::Reply reply;
        bool expectRecord;
    };
    const Row rows[] = {
        {"reply", LoopbackServer::whole(LoopbackServer::frame(kAwaited, {1, 2})), true},
        {"server drops the connection", LoopbackServer::closeAfter(LoopbackServer::frame(kAwaited, {1, 2}), 3), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LoopbackServer::Reply reply = row.reply;
        LoopbackServer server([reply](const Bytes&) { return reply; });
        GameApp::getInstance()->setServer("127.0.0.1", server.port());
        screen = engine::Retained<engine::Node>(engine::Node::create());
        addWaitLayer();
        SocketClient::sendInfoById(20000);
        std::unique_ptr<MSG_HEAD> record;
        testutil::waitFor("the screen to stop waiting", [&] {
            record = ReplyPoller::poll(screen.get(), {kAwaited});
            return !waiting();
        });
        EXPECT_EQ(SocketClient::sockClient(), nullptr);  // the screen may send again
        EXPECT_EQ(record != nullptr, row.expectRecord);
        EXPECT_EQ(dialogs().size(), row.expectRecord ? 0u : 1u);
        ASSERT_TRUE(waitIdle());
        queue->reset();
    }
}

}  // namespace
