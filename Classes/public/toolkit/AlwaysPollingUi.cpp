/*
 * The answer of hasNetworkErrorDialog depends on the latest isWaiting call, for whichever screen,
 * since the shared instance keeps one m_requestOut.
 */
#include "public/toolkit/AlwaysPollingUi.h"

AlwaysPollingUi& AlwaysPollingUi::shared() {
    static AlwaysPollingUi ui;
    return ui;
}

bool AlwaysPollingUi::isWaiting(engine::Node* screen) {
    m_requestOut = PollingUi::isWaiting(screen);
    return true;
}

bool AlwaysPollingUi::hasNetworkErrorDialog(engine::Node* screen) {
    return !m_requestOut || DialogPollingUi::hasNetworkErrorDialog(screen);
}
