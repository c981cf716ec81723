/*
 * Asks the map first, since reportMatchLost shows its own dialog and returns true; otherwise a
 * tagged network warning is added.
 */
#include "modes/MainGamePollingUi.h"

#include "modes/MainGameScene.h"
#include "public/toolkit/CCDialog.h"

void MainGamePollingUi::showNetworkErrorDialog(engine::Node* screen) {
    if (map.reportMatchLost(screen, kZDialog)) return;
    if (CCDialog* dialog = CCDialog::creatWithModel(networkErrorText(), CCDialog::DIALOG_SHOWMODE_WARN)) {
        screen->addChild(dialog, kZDialog, kTagNetworkDialog);
    }
}
