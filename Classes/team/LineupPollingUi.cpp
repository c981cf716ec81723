/*
 * Widens the wait test and the clearing of wait layers from a screen to its parent, if any,
 * through one instance created on first use.
 */
#include "team/LineupPollingUi.h"

LineupPollingUi& LineupPollingUi::shared() {
    static LineupPollingUi ui;
    return ui;
}

bool LineupPollingUi::isWaiting(engine::Node* screen) {
    engine::Node* parent = screen->getParent();
    return PollingUi::isWaiting(screen) || (parent && PollingUi::isWaiting(parent));
}

void LineupPollingUi::removeWaitLayer(engine::Node* screen) {
    PollingUi::removeWaitLayer(screen);
    if (engine::Node* parent = screen->getParent()) PollingUi::removeWaitLayer(parent);
}
