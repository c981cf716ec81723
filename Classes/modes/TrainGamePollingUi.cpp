/*
 * Notes whether a wait layer is up before the base class removes it, since the later error dialog
 * depends on that.
 */
#include "modes/TrainGamePollingUi.h"

bool TrainGamePollingUi::isWaiting(engine::Node*) { return true; }

void TrainGamePollingUi::removeWaitLayer(engine::Node* screen) {
    bHadWaitLayer = screen->getChildByTag(kTagWaitLayer) != nullptr;
    DialogPollingUi::removeWaitLayer(screen);
}

void TrainGamePollingUi::showNetworkErrorDialog(engine::Node* screen) {
    if (bHadWaitLayer) DialogPollingUi::showNetworkErrorDialog(screen);
}
