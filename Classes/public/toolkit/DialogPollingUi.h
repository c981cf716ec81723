#pragma once

#include "net/PollingUi.h"

// The polling convention's dialogs as the game shows them: the network
// error as a CCDialog message (tag 1234567, z 4), the end of the session as
// the session-over dialog (z 99). Installed once at start-up.
class DialogPollingUi : public PollingUi {
public:
    static void install();

    void showSessionDialog(engine::Node* screen, int reason) override;
    void showNetworkErrorDialog(engine::Node* screen) override;

    // The texts they show.
    static const char* sessionText(int reason);
    static const char* networkErrorText() { return "请检查网络环境"; }
};
