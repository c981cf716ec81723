#pragma once

#include "public/toolkit/DialogPollingUi.h"

class CCDialogDelegate;

// The polling convention as the shooting game shows it: its wait layer is
// tag 10000 (the end of the game and the auto-training wait under it), and
// the network dialog tells the game when it is closed, so that a game that
// has ended can leave.
class SignleGamePollingUi : public DialogPollingUi {
public:
    static constexpr int kTagWaitLayer = 10000;

    explicit SignleGamePollingUi(CCDialogDelegate& game) : game(game) {}

    bool isWaiting(engine::Node* screen) override;
    void removeWaitLayer(engine::Node* screen) override;
    void showNetworkErrorDialog(engine::Node* screen) override;

private:
    CCDialogDelegate& game;
};
