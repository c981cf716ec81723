#include "modes/ModePollingUi.h"

#include "public/toolkit/CCDialog.h"

void ModePollingUi::showNetworkErrorDialog(engine::Node* node) {
    if (!matchPending) {
        DialogPollingUi::showNetworkErrorDialog(node);
        return;
    }
    matchPending = false;
    reaction = lostReaction;
    if (CCDialog* dialog = CCDialog::creatWithModel(kMatchLostText, CCDialog::DIALOG_SHOWMODE_WARN)) {
        dialog->pDelegate = &screen;
        node->addChild(dialog, kZMatchLost, kTagNetworkDialog);
    }
}
