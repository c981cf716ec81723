/*
 * Plugs the game's own dialogs into the shared polling code, delegating session endings to
 * GameUtil and building the network message here.
 */
#include "public/toolkit/DialogPollingUi.h"

#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"

void DialogPollingUi::install() {
    // Static because setStandard is given its address, which must stay valid after install
    // returns.
    static DialogPollingUi ui;
    PollingUi::setStandard(&ui);
}

const char* DialogPollingUi::sessionText(int reason) {
    return GameUtil::tokenWrongText(reason);
}

// The same dialog every screen opens for a 10100 it meets itself.
void DialogPollingUi::showSessionDialog(engine::Node* screen, int reason) {
    GameUtil::showTokenWrong(screen, reason);
}

void DialogPollingUi::showNetworkErrorDialog(engine::Node* screen) {
    if (CCDialog* dialog = CCDialog::creatWithModel(networkErrorText(), CCDialog::DIALOG_SHOWMODE_WARN)) {
        screen->addChild(dialog, kZNetworkDialog, kTagNetworkDialog);
    }
}
