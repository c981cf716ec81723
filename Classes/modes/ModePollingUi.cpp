/*
 * Chooses between the usual network dialog and a lost-match warning by the screen's pending flag.
 */
#include "modes/ModePollingUi.h"

#include "public/toolkit/CCDialog.h"

void ModePollingUi::showNetworkErrorDialog(engine::Node* screen) {
    if (!matchPending) {
        DialogPollingUi::showNetworkErrorDialog(screen);
        return;
    }
    // Lowered through the reference, so a further loss gets the usual dialog.
    matchPending = false;
    if (matchLost) matchLost();
    if (CCDialog* dialog = CCDialog::creatWithModel(kMatchLostText, CCDialog::DIALOG_SHOWMODE_WARN)) {
        dialog->pDelegate = &errorListener;
        screen->addChild(dialog, kZMatchLost, kTagNetworkDialog);
    }
}
