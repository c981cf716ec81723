/*
 * The wait state is not stored but read from the screen: waiting means a child with the wait tag
 * exists. The network warning reports back through its delegate, the game.
 */
#include "modes/SignleGamePollingUi.h"

#include "public/toolkit/CCDialog.h"

bool SignleGamePollingUi::isWaiting(engine::Node* screen) { return screen->getChildByTag(kTagWaitLayer) != nullptr; }

void SignleGamePollingUi::removeWaitLayer(engine::Node* screen) { screen->removeChildByTag(kTagWaitLayer, true); }

void SignleGamePollingUi::showNetworkErrorDialog(engine::Node* screen) {
    if (CCDialog* dialog = CCDialog::creatWithModel(networkErrorText(), CCDialog::DIALOG_SHOWMODE_WARN)) {
        dialog->pDelegate = &game;
        screen->addChild(dialog, kZNetworkDialog, kTagNetworkDialog);
    }
}
