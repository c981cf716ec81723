/*
 * Widens the inherited wait test, so that a handbook reply already in the queue counts as waiting
 * by itself.
 */
#include "more/MenuPollingUi.h"

#include "net/CCQueue.h"

MenuPollingUi& MenuPollingUi::menu() {
    static MenuPollingUi ui;
    return ui;
}

bool MenuPollingUi::isWaiting(engine::Node* screen) {
    return PollingUi::isWaiting(screen) || CCQueue::shareCCQueue()->getMsgById(kHandbookReply) != nullptr;
}
