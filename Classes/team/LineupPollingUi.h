#pragma once

#include "public/toolkit/DialogPollingUi.h"

// How the line-up editor polls: its own requests wait on the editor, the
// save and the line-up re-read on the tab frame around it, so a reply is
// taken while either wait layer is up and a lost connection takes both down.
class LineupPollingUi : public DialogPollingUi {
public:
    static LineupPollingUi& shared();

    bool isWaiting(engine::Node* screen) override;
    void removeWaitLayer(engine::Node* screen) override;
};
