#pragma once

#include "public/toolkit/DialogPollingUi.h"

// The polling form of the screens that take their replies whether or not a
// wait layer is up (first team creation, the bag's skill tab, the rename
// screen): every awaited record is taken, but a lost connection is shown
// only while a request of the screen's own is out, so a screen that sent
// nothing never pops the network error.
class AlwaysPollingUi : public DialogPollingUi {
public:
    static AlwaysPollingUi& shared();

    bool isWaiting(engine::Node* screen) override;
    bool hasNetworkErrorDialog(engine::Node* screen) override;

private:
    bool m_requestOut = false;
};
