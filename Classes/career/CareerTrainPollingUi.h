#pragma once

#include "public/toolkit/DialogPollingUi.h"

class CCDialogDelegate;

// The polling convention as the treadmill game uses it: the network-error
// dialog reports to the game, which goes back to the lobby when it closes,
// because the game has no other way out once a request of it is lost.
class CareerTrainPollingUi : public DialogPollingUi {
public:
    explicit CareerTrainPollingUi(CCDialogDelegate* delegate) : m_delegate(delegate) {}

    void showNetworkErrorDialog(engine::Node* screen) override;

private:
    CCDialogDelegate* m_delegate;  // not owned: the game that holds this
};
