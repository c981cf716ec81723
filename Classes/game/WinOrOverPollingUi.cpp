/*
 * Passes a network error on to m_screen, whatever node is given.
 */
#include "game/WinOrOverPollingUi.h"

#include "game/WinOrOverScene.h"

void WinOrOverPollingUi::showNetworkErrorDialog(engine::Node* /*screen*/) {
    m_screen.showNetworkFailure();
}
