#include "net/PollingUi.h"

#include "net/PollingDialog.h"

bool PollingUi::isWaiting(engine::Node* screen) {
    return screen->getChildByTag(kTagWaitLayer) != nullptr;
}

void PollingUi::removeWaitLayer(engine::Node* screen) {
    screen->removeChildByTag(kTagWaitLayer, true);
}

void PollingUi::showSessionDialog(engine::Node* screen, int reason) {
    if (PollingDialog* dialog = PollingDialog::create(sessionText(reason), PollingDialog::kModelSession)) {
        screen->addChild(dialog, kZSessionDialog);
    }
}

bool PollingUi::hasNetworkErrorDialog(engine::Node* screen) {
    return screen->getChildByTag(kTagNetworkDialog) != nullptr;
}

void PollingUi::showNetworkErrorDialog(engine::Node* screen) {
    if (PollingDialog* dialog = PollingDialog::create(networkErrorText(), PollingDialog::kModelWarn)) {
        screen->addChild(dialog, kZNetworkDialog, kTagNetworkDialog);
    }
}

const char* PollingUi::sessionText(int reason) {
    return reason == kReasonBanned ? "您的账号因异常操作已被封号。" : "您的登录已过期,请重新登录";
}

const char* PollingUi::networkErrorText() {
    return "请检查网络环境";
}

PollingUi& PollingUi::standard() {
    static PollingUi ui;
    return ui;
}
