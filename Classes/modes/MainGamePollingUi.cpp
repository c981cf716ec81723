#include "modes/MainGamePollingUi.h"

#include "modes/MainGameScene.h"
#include "public/toolkit/CCDialog.h"

void MainGamePollingUi::showNetworkErrorDialog(engine::Node* screen) {
    if (map.bMatchPending) {
        map.bMatchPending = false;
        map.iErrorCode = 2;
        if (CCDialog* dialog = CCDialog::creatWithModel(kMatchLostText, CCDialog::DIALOG_SHOWMODE_WARN)) {
            dialog->pDelegate = &map;
            screen->addChild(dialog, kZDialog);
        }
        return;
    }
    if (CCDialog* dialog = CCDialog::creatWithModel(networkErrorText(), CCDialog::DIALOG_SHOWMODE_WARN)) {
        screen->addChild(dialog, kZDialog, kTagNetworkDialog);
    }
}
