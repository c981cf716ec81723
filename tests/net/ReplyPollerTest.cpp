/*
 * Drives ReplyPoller::poll against the shared reply queue and a form that notes dialogs, and
 * checks after a poll which record came back, whether the wait layer is still on the screen, what
 * the queue holds and which dialog was asked for. The first two tests set the queue or its failure
 * flag by hand, while the last one sends a real request to a loopback server and polls until the
 * screen stops waiting. The queue is shared by everything that asks for it, so the table loops
 * reset it for each row.
 */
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
#include "net/records/ReplyDecoder.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "node/Node.h"

namespace {

using Bytes = LoopbackServer::Bytes;

constexpr int kAwaited = 51048;  // plain records in the reply table
// No poll here waits for this id, so a record that carries it must stay in the queue.
constexpr int kStray = 55012;

// The dialog form the convention is given: it notes which dialog it was
// asked for ("session 2", "network") and, like a real form, leaves a node of
// the network dialog's tag, by which the convention sees one is open.
class NotingUi : public PollingUi {
public:
    void showSessionDialog(engine::Node* /*screen*/, int reason) override {
        shown.push_back("session " + std::to_string(reason));
    }
    void showNetworkErrorDialog(engine::Node* screen) override {
        shown.push_back("network");
        screen->addChild(engine::Node::create(), kZNetworkDialog, kTagNetworkDialog);
    }
    std::vector<std::string> shown;
};

// A screen as the convention sees it: a node that may hold the wait layer.
class PollingScreen : public NetFixture {
protected:
    // A plain pointer to the member ui is registered, so TearDown has to withdraw it before the
    // fixture goes away. The screen starts without a wait layer.
    void SetUp() override {
        NetFixture::SetUp();
        screen = engine::Retained<engine::Node>(engine::Node::create());
        PollingUi::setStandard(&ui);
    }
    // Undoes SetUp in reverse: the form is withdrawn while ui still exists, and the frame pool is
    // cleared only after the screen's own reference is gone.
    void TearDown() override {
        PollingUi::setStandard(nullptr);
        screen.reset();
        engine::FramePool::getInstance().clear();
        NetFixture::TearDown();
    }

    void addWaitLayer() { screen->addChild(engine::Node::create(), 5, PollingUi::kTagWaitLayer); }
    bool waiting() const { return screen->getChildByTag(PollingUi::kTagWaitLayer) != nullptr; }

    // A frame may decode to more than one record. Each is moved into the queue in decode order, so
    // the queue owns them afterwards.
    void push(const Bytes& frame) {
        for (auto& record : decodeReplyFrame(frame.data(), frame.size())) queue->pushMsg(std::move(record));
    }
    // The payload is the single reason byte, which the dialog text repeats: sessionInvalid(2) has
    // to end in "session 2".
    static Bytes sessionInvalid(unsigned char reason) {
        return LoopbackServer::frame(ReplyPoller::kSessionInvalidId, Bytes{reason});
    }

    const std::vector<std::string>& dialogs() const { return ui.shown; }

    NotingUi ui;
    engine::Retained<engine::Node> screen;
    CCQueue* queue = CCQueue::shareCCQueue();
};

// Each row builds one state and polls once. Together they fix the order: an awaited record wins
// over the session-invalid record, which wins over the failure flag, and without a wait layer poll
// changes nothing. With sessionInvalid(2) and awaited queued, poll returns 51048, leaves one
// record and shows no dialog.
TEST_F(PollingScreen, FollowsTheConventionInItsOrder) {
    struct Row {
        const char* name;
        bool waitLayer;
        std::vector<Bytes> queued;  // oldest first
        bool failed;
        int taken;                  // id of the returned record, 0 for none
        bool waitLayerAfter;
        size_t queuedAfter;
        // Still true when the session dialog came first, since that poll does not use up the flag.
        bool failedAfter;
        const char* dialog;         // null: none
    };
    const Bytes awaited = LoopbackServer::frame(kAwaited, {7});
    const Bytes stray = LoopbackServer::frame(kStray, {8});
    const Row rows[] = {
        {"awaited reply", true, {awaited}, false, kAwaited, false, 0, false, nullptr},
        {"a newer stray reply does not hide it", true, {awaited, stray}, false, kAwaited, false, 1, false, nullptr},
        {"someone else's reply is left", true, {stray}, false, 0, true, 1, false, nullptr},
        {"session banned", true, {sessionInvalid(2)}, false, 0, false, 0, false, "session 2"},
        {"session expired", true, {sessionInvalid(1)}, false, 0, false, 0, false, "session 1"},
        {"session invalid behind a stray", true, {sessionInvalid(0), stray}, false, 0, false, 1, false, "session 0"},
        {"the awaited reply comes before 10100", true, {sessionInvalid(2), awaited}, false, kAwaited, false, 1, false,
         nullptr},
        {"10100 comes before the failure", true, {sessionInvalid(2)}, true, 0, false, 0, true, "session 2"},
        {"network failure", true, {}, true, 0, false, 0, false, "network"},
        {"network failure behind a stray", true, {stray}, true, 0, false, 1, false, "network"},
        {"no wait layer: the failure waits", false, {}, true, 0, false, 0, true, nullptr},
        {"no wait layer: 10100 stays", false, {sessionInvalid(2)}, false, 0, false, 1, false, nullptr},
        {"no wait layer: the reply stays", false, {awaited}, false, 0, false, 1, false, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        queue->reset();
        ui.shown.clear();
        // A new screen for each row: the network dialog's node left by one row would otherwise
        // keep the next network failure from showing its dialog.
        screen = engine::Retained<engine::Node>(engine::Node::create());
        if (row.waitLayer) addWaitLayer();
        for (const Bytes& frame : row.queued) push(frame);
        queue->setBeFailed(row.failed);

        std::unique_ptr<MSG_HEAD> taken = ReplyPoller::poll(screen.get(), {kAwaited, 11000});
        EXPECT_EQ(taken ? taken->getMsId() : 0, row.taken);
        EXPECT_EQ(waiting(), row.waitLayerAfter);
        EXPECT_EQ(queue->size(), row.queuedAfter);
        EXPECT_EQ(queue->getBeFailed(), row.failedAfter);
        if (row.dialog == nullptr) {
            EXPECT_TRUE(dialogs().empty());
        } else {
            EXPECT_EQ(dialogs(), std::vector<std::string>{row.dialog});
        }
    }
}

// The screen stays the same in both rounds, so the first dialog's node is still on it in the
// second. That failure must still clear the flag and remove the wait layer; only the dialog is
// left out.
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
    // The whole frame has 6 bytes: 2 of head, 2 of id and 2 of payload. Cut after 3, the head is
    // complete but the frame is not.
    const Row rows[] = {
        {"reply", LoopbackServer::whole(LoopbackServer::frame(kAwaited, {1, 2})), true},
        {"server drops the connection", LoopbackServer::closeAfter(LoopbackServer::frame(kAwaited, {1, 2}), 3), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ui.shown.clear();
        LoopbackServer::Reply reply = row.reply;
        LoopbackServer server([reply](const Bytes&) { return reply; });
        GameApp::getInstance()->setServer("127.0.0.1", server.port());
        screen = engine::Retained<engine::Node>(engine::Node::create());
        // Needed before the first poll, which does nothing on a screen without a wait layer.
        addWaitLayer();
        SocketClient::sendInfoById(20000);
        std::unique_ptr<MSG_HEAD> record;
        // Both outcomes remove the wait layer, so the loop ends for a reply and for a failure
        // alike. record keeps the result of the last poll, the one that ended the wait.
        testutil::waitFor("the screen to stop waiting", [&] {
            record = ReplyPoller::poll(screen.get(), {kAwaited});
            return !waiting();
        });
        EXPECT_EQ(SocketClient::sockClient(), nullptr);  // the screen may send again
        EXPECT_EQ(record != nullptr, row.expectRecord);
        EXPECT_EQ(dialogs().size(), row.expectRecord ? 0u : 1u);
        // The request has to be over before the reset, or a late record or flag could reach the
        // next row.
        ASSERT_TRUE(waitIdle());
        queue->reset();
    }
}

}  // namespace
