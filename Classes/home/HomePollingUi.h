#pragma once

#include "public/toolkit/DialogPollingUi.h"

// The polling convention's dialogs as the home hub places them: the network
// error above everything the hub holds (its pop-ups sit up to z 10).
class HomePollingUi : public DialogPollingUi {
public:
    static constexpr int kZNetworkDialog = 99;

    static HomePollingUi& hub();
    void showNetworkErrorDialog(engine::Node* screen) override;
};
