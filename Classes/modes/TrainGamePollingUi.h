#pragma once

#include "public/toolkit/DialogPollingUi.h"

// The polling convention as the shooting training's entry uses it: the
// entry takes its replies whether or not its wait layer (tag 21000) is up,
// so it always counts as waiting; a lost connection says so only when a
// wait layer was up, that is when the entry was waiting for an answer.
class TrainGamePollingUi : public DialogPollingUi {
public:
    bool isWaiting(engine::Node* screen) override;
    void removeWaitLayer(engine::Node* screen) override;
    void showNetworkErrorDialog(engine::Node* screen) override;

private:
    bool bHadWaitLayer = false;  // at the last removeWaitLayer
};
