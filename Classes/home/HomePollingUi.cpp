/*
 * Hangs the network error dialog on a given screen through one shared instance; without a dialog,
 * nothing changes.
 */
#include "home/HomePollingUi.h"

#include "public/toolkit/CCDialog.h"

HomePollingUi& HomePollingUi::hub() {
    static HomePollingUi ui;
    return ui;
}

void HomePollingUi::showNetworkErrorDialog(engine::Node* screen) {
    if (CCDialog* dialog = CCDialog::creatWithModel(networkErrorText(), CCDialog::DIALOG_SHOWMODE_WARN)) {
        screen->addChild(dialog, kZNetworkDialog, kTagNetworkDialog);
    }
}
