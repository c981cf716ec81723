#pragma once

#include "node/Node.h"

// What the reply-polling convention does to a screen, in one replaceable
// place: the wait layer (tag 21000), the session-end dialog and the
// network-error dialog (tag 1234567). The standard form works on those tags
// with plain engine nodes; when the real wait layer, dialog and session-end
// service exist, standard() is pointed at them and no screen changes.
class PollingUi {
public:
    static constexpr int kTagWaitLayer = 21000;
    static constexpr int kTagNetworkDialog = 1234567;
    static constexpr int kZNetworkDialog = 4;
    static constexpr int kZSessionDialog = 99;
    static constexpr int kReasonBanned = 2;

    virtual ~PollingUi() = default;

    virtual bool isWaiting(engine::Node* screen);
    virtual void removeWaitLayer(engine::Node* screen);
    // The session is over: banned for reason 2, expired for any other.
    virtual void showSessionDialog(engine::Node* screen, int reason);
    virtual bool hasNetworkErrorDialog(engine::Node* screen);
    virtual void showNetworkErrorDialog(engine::Node* screen);

    // The texts the dialogs show.
    static const char* sessionText(int reason);
    static const char* networkErrorText();

    // The form every screen uses (stateless).
    static PollingUi& standard();
};
