/*
 * Collects a screen's reply from the shared CCQueue, one outcome at most per call: an awaited
 * record, a session dialog or a handled network failure.
 */
#include "net/ReplyPoller.h"

#include <algorithm>

#include "net/CCQueue.h"
#include "net/records/MSG_BASE.h"
#include "net/records/RawRecords.h"

int ReplyPoller::sessionReason(const MSG_HEAD& record) {
    if (const auto* validate = dynamic_cast<const MSG_VALIDATE_RESPONSE*>(&record)) return validate->getValidate();
    if (const auto* base = dynamic_cast<const MSG_BASE*>(&record)) {
        // Index 4 is the fifth byte, so a length of 5 is the least that holds it; a shorter record
        // gives 0.
        if (base->data != nullptr && base->getMsLength() >= 5) return base->data->getBuffer()[4];
    }
    return 0;
}

std::unique_ptr<MSG_HEAD> ReplyPoller::poll(engine::Node* screen, const std::vector<int>& awaited, PollingUi& ui) {
    if (screen == nullptr || !ui.isWaiting(screen)) return nullptr;
    CCQueue* queue = CCQueue::shareCCQueue();

    MSG_HEAD* inspected = queue->findOldest(
        [&awaited](int id) { return std::find(awaited.begin(), awaited.end(), id) != awaited.end(); });
    if (inspected != nullptr) {
        ui.removeWaitLayer(screen);
        return queue->popMsg(inspected);
    }

    if (MSG_HEAD* invalid = queue->getMsgById(kSessionInvalidId)) {
        std::unique_ptr<MSG_HEAD> record = queue->popMsg(invalid);
        int reason = record ? sessionReason(*record) : 0;
        ui.removeWaitLayer(screen);
        ui.showSessionDialog(screen, reason);
        return nullptr;
    }

    // The flag is cleared only for a screen that watches failures; for others it stays up for a
    // later poll.
    if (queue->getBeFailed() && ui.watchesFailure(screen)) {
        queue->setBeFailed(false);
        ui.removeWaitLayer(screen);
        if (!ui.hasNetworkErrorDialog(screen)) ui.showNetworkErrorDialog(screen);
    }
    return nullptr;
}
