#pragma once

#include "node/Node.h"

// What the reply-polling convention does to a screen, in one replaceable
// place: the wait layer (tag 21000), the session-end dialog and the
// network-error dialog (tag 1234567).
//
// This base knows only the tags. The dialogs belong to the UI toolkit, which
// installs its form with setStandard at start-up; until one is installed the
// two dialogs are only logged, so the convention still clears the wait layer
// and the failure flag.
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
    // Whether the failure flag is the screen's to clear now. A screen that
    // takes its replies without a wait layer answers no while nothing of its
    // own is out, so the flag stays for the screen that is waiting.
    virtual bool watchesFailure(engine::Node* /*screen*/) { return true; }

    // The form every screen uses: the installed one, else this base.
    static PollingUi& standard();
    // Installs the form (not owned: it must outlive its use; the toolkit's is
    // a static). Null brings back the base.
    static void setStandard(PollingUi* ui);
};
