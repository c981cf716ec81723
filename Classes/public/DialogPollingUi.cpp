#include "public/DialogPollingUi.h"

#include "public/CCDialog.h"

void DialogPollingUi::install() {
    static DialogPollingUi ui;
    PollingUi::setStandard(&ui);
}

const char* DialogPollingUi::sessionText(int reason) {
    return reason == kReasonBanned ? "您的账号因异常操作已被封号。" : "您的登录已过期,请重新登录";
}

void DialogPollingUi::showSessionDialog(engine::Node* screen, int reason) {
    // GameUtil::showTokenWrong opens this same dialog for the screens that
    // meet a 10100 outside the convention; once it is in, this calls it.
    if (CCDialog* dialog = CCDialog::creatWithModel(sessionText(reason), CCDialog::DIALOG_SHOWMODE_SESSION)) {
        screen->addChild(dialog, kZSessionDialog);
    }
}

void DialogPollingUi::showNetworkErrorDialog(engine::Node* screen) {
    if (CCDialog* dialog = CCDialog::creatWithModel(networkErrorText(), CCDialog::DIALOG_SHOWMODE_WARN)) {
        screen->addChild(dialog, kZNetworkDialog, kTagNetworkDialog);
    }
}
