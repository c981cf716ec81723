#pragma once

#include "public/toolkit/DialogPollingUi.h"

// How the mail list polls: its replies are taken whether or not a wait
// layer is up (the claim's wait layer sits on the mail screen, the list's
// on the list), and a failure takes down both wait layers so that the user
// can try again.
class MailPollingUi : public DialogPollingUi {
public:
    static MailPollingUi& list();

    bool isWaiting(engine::Node* screen) override;
    void removeWaitLayer(engine::Node* screen) override;
};
