/*
 * Routes a polling network failure to the result screen's own dialog.
 */
#include "game/results/WinOrOverPollingUi.h"

#include "game/results/WinOrOverScene.h"

void WinOrOverPollingUi::showNetworkErrorDialog(engine::Node* /*screen*/) {
    m_screen.showNetworkFailure();
}
