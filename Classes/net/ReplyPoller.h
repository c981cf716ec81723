#pragma once

#include <memory>
#include <vector>

#include "net/records/MSG_HEAD.h"
#include "net/PollingUi.h"

// The reply-polling convention, once for every screen. Call it from the
// screen's per-frame draw step with the ids the screen awaits. While the
// screen shows its wait layer, in this order:
//   1. the oldest queued record with an awaited id, wherever it stands, is
//      taken: the wait layer goes and the record is returned; the screen owns
//      it (deletes it or hands it to GameApp);
//   2. else a queued 10100 (session invalid) is taken and deleted, the wait
//      layer goes and the session dialog opens with the record's reason;
//   3. else, when the failure flag is up, it is cleared, the wait layer goes
//      and the network-error dialog opens unless one is already open.
// Records with other ids stay for their owners. Without a wait layer nothing
// is touched. A screen that chains requests adds a new wait layer when it
// sends the next one.
class ReplyPoller {
public:
    static constexpr int kSessionInvalidId = 10100;

    static std::unique_ptr<MSG_HEAD> poll(engine::Node* screen, const std::vector<int>& awaited,
                                          PollingUi& ui = PollingUi::standard());

    // The reason byte of a 10100 record (0 when it has none).
    static int sessionReason(const MSG_HEAD& record);
};
