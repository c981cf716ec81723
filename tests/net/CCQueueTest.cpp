#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "net/CCQueue.h"
#include "net/SocketClient.h"

namespace {

std::unique_ptr<MSG_HEAD> record(uint16_t id) {
    auto r = std::make_unique<MSG_HEAD>();
    r->id = id;
    r->length = 4;
    return r;
}

class CCQueueTest : public ::testing::Test {
protected:
    void SetUp() override { queue->reset(); }
    void TearDown() override { queue->reset(); }
    CCQueue* queue = CCQueue::shareCCQueue();
};

TEST_F(CCQueueTest, EmptyQueueAnswersNone) {
    EXPECT_EQ(queue->getCurrentMsg(), nullptr);
    EXPECT_EQ(queue->popMsg(), nullptr);
    EXPECT_EQ(queue->getMsgById(20000), nullptr);
    EXPECT_EQ(queue->getMsgByIdAndPop(20000), nullptr);
    EXPECT_FALSE(queue->getBeFailed());
    EXPECT_EQ(queue, CCQueue::shareCCQueue());
}

TEST_F(CCQueueTest, LookUpsByAgeAndId) {
    queue->pushMsg(record(20000));
    queue->pushMsg(record(11000));
    queue->pushMsg(record(20000));
    MSG_HEAD* first = queue->getMsgById(20000);
    MSG_HEAD* newest = queue->getCurrentMsg();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, newest);
    EXPECT_EQ(newest->getMsId(), 20000);

    std::unique_ptr<MSG_HEAD> middle = queue->getMsgByIdAndPop(11000);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->getMsId(), 11000);
    EXPECT_EQ(queue->size(), 2u);
    EXPECT_EQ(queue->getMsgById(20000), first);
    EXPECT_EQ(queue->popMsg().get(), newest);
    EXPECT_EQ(queue->getCurrentMsg(), first);
}

// A reply pushed between the look-up and the take must not be taken instead.
TEST_F(CCQueueTest, TakesExactlyTheInspectedRecord) {
    queue->pushMsg(record(20000));
    MSG_HEAD* inspected = queue->getCurrentMsg();
    queue->pushMsg(record(11000));  // arrives in between
    std::unique_ptr<MSG_HEAD> taken = queue->popMsg(inspected);
    EXPECT_EQ(taken.get(), inspected);
    ASSERT_NE(queue->getCurrentMsg(), nullptr);
    EXPECT_EQ(queue->getCurrentMsg()->getMsId(), 11000);
    EXPECT_EQ(queue->popMsg(inspected), nullptr);  // no longer queued
}

TEST_F(CCQueueTest, EmptyingDeletesRecordsAndKeepsTheFlag) {
    queue->pushMsg(record(1));
    queue->pushMsg(record(2));
    queue->setBeFailed(true);
    queue->removeAllMsg();
    EXPECT_EQ(queue->size(), 0u);
    EXPECT_TRUE(queue->getBeFailed());
    queue->setBeFailed(false);
    EXPECT_FALSE(queue->getBeFailed());
}

TEST_F(CCQueueTest, InFlightConnectionIsNeverADestroyedOne) {
    EXPECT_EQ(queue->currentConnection(), nullptr);
    auto older = std::make_shared<SocketClient>();
    auto newer = std::make_shared<SocketClient>();
    queue->beginRequest(older);
    queue->beginRequest(newer);
    EXPECT_EQ(queue->currentConnection(), newer);
    EXPECT_EQ(queue->requestsInFlight(), 2);
    newer.reset();  // destroyed: no longer current, the older one is
    EXPECT_EQ(queue->currentConnection(), older);

    // An answered request is no longer current, though its threads still end.
    auto answered = std::make_shared<SocketClient>();
    queue->beginRequest(answered);
    std::vector<std::unique_ptr<MSG_HEAD>> reply;
    reply.push_back(record(20000));
    queue->finishRequest(std::move(reply), false, answered.get());
    EXPECT_EQ(queue->size(), 1u);
    EXPECT_EQ(queue->currentConnection(), older);
    EXPECT_EQ(queue->requestsInFlight(), 2);
    answered.reset();
    older.reset();
    EXPECT_EQ(queue->currentConnection(), nullptr);
    EXPECT_EQ(queue->requestsInFlight(), 0);
}

TEST_F(CCQueueTest, ARequestDeliversOneOutcome) {
    // A reset peer fails both the send and the read of one request. The
    // screen takes the first failure; the second must not stay raised for
    // whatever request comes next.
    auto connection = std::make_shared<SocketClient>();
    queue->beginRequest(connection);
    queue->finishRequest({}, true, connection.get());
    ASSERT_TRUE(queue->getBeFailed());
    queue->setBeFailed(false);
    queue->finishRequest({}, true, connection.get());
    EXPECT_FALSE(queue->getBeFailed());

    // Nor does a failure after the reply was queued, or a late reply.
    auto answered = std::make_shared<SocketClient>();
    queue->beginRequest(answered);
    std::vector<std::unique_ptr<MSG_HEAD>> reply;
    reply.push_back(record(20000));
    queue->finishRequest(std::move(reply), false, answered.get());
    queue->finishRequest({}, true, answered.get());
    std::vector<std::unique_ptr<MSG_HEAD>> late;
    late.push_back(record(20001));
    queue->finishRequest(std::move(late), false, answered.get());
    EXPECT_FALSE(queue->getBeFailed());
    EXPECT_EQ(queue->size(), 1u);

    // Failures not tied to a request (it never started) still count.
    queue->finishRequest({}, true, nullptr);
    EXPECT_TRUE(queue->getBeFailed());
}

}  // namespace
