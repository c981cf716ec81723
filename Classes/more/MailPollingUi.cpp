/*
 * Shares one instance, made on first use, whose wait test ignores the screen it is given and whose
 * cleanup also covers that screen's parent, if it has one.
 */
#include "more/MailPollingUi.h"

MailPollingUi& MailPollingUi::list() {
    static MailPollingUi ui;
    return ui;
}

bool MailPollingUi::isWaiting(engine::Node*) { return true; }

void MailPollingUi::removeWaitLayer(engine::Node* screen) {
    PollingUi::removeWaitLayer(screen);
    if (engine::Node* parent = screen->getParent()) PollingUi::removeWaitLayer(parent);
}
