/*
 * Supplies the two dialogs shown when polling finds a lost network or an ended session. Two shared
 * instances differ in their z orders and in how they show a session's end.
 */
#include "login/LoginPollingUi.h"

#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"

LoginPollingUi& LoginPollingUi::scene() {
    static LoginPollingUi ui(999, kZSessionDialog, false);
    return ui;
}

LoginPollingUi& LoginPollingUi::account() {
    static LoginPollingUi ui(4, 5, true);
    return ui;
}

void LoginPollingUi::showSessionDialog(engine::Node* screen, int reason) {
    // The scene form passes the reason on; the account form ignores it and shows one fixed text.
    if (!m_alwaysExpired) {
        GameUtil::showTokenWrong(screen, reason);
        return;
    }
    if (CCDialog* dialog = CCDialog::creatWithModel("您的登录已过期,请重新登录", CCDialog::DIALOG_SHOWMODE_SESSION)) {
        screen->addChild(dialog, m_sessionZ);
    }
}

void LoginPollingUi::showNetworkErrorDialog(engine::Node* screen) {
    if (CCDialog* dialog = CCDialog::creatWithModel(networkErrorText(), CCDialog::DIALOG_SHOWMODE_WARN)) {
        screen->addChild(dialog, m_networkZ, kTagNetworkDialog);
    }
}
