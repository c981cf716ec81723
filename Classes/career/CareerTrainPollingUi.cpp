/*
 * Shows the network-error text in a warning dialog that reports to the delegate given at
 * construction.
 */
#include "career/CareerTrainPollingUi.h"

#include "public/toolkit/CCDialog.h"

void CareerTrainPollingUi::showNetworkErrorDialog(engine::Node* screen) {
    if (CCDialog* dialog = CCDialog::creatWithModel(networkErrorText(), CCDialog::DIALOG_SHOWMODE_WARN)) {
        dialog->pDelegate = m_delegate;
        screen->addChild(dialog, kZNetworkDialog, kTagNetworkDialog);
    }
}
