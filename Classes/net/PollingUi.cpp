/*
 * Gives the polling convention a working default: the wait layer and the error dialog are looked
 * up by tag, and the dialogs are only logged. standard() prefers an installed form over this base.
 */
#include "net/PollingUi.h"

#include <atomic>

#include "base/Log.h"

namespace {
std::atomic<PollingUi*> s_installed{nullptr};
}  // namespace

bool PollingUi::isWaiting(engine::Node* screen) {
    return screen->getChildByTag(kTagWaitLayer) != nullptr;
}

void PollingUi::removeWaitLayer(engine::Node* screen) {
    screen->removeChildByTag(kTagWaitLayer, true);
}

void PollingUi::showSessionDialog(engine::Node* /*screen*/, int reason) {
    engine::log("net: the session ended (reason %d); no dialog form is installed", reason);
}

bool PollingUi::hasNetworkErrorDialog(engine::Node* screen) {
    // The base adds no such node itself, so this is true only when other code has put one under
    // the tag.
    return screen->getChildByTag(kTagNetworkDialog) != nullptr;
}

void PollingUi::showNetworkErrorDialog(engine::Node* /*screen*/) {
    engine::log("net: the network failed; no dialog form is installed");
}

PollingUi& PollingUi::standard() {
    static PollingUi base;
    // Loaded once, so the null test and the dereference see the same pointer even if setStandard
    // runs in between.
    PollingUi* installed = s_installed.load();
    return installed != nullptr ? *installed : base;
}

void PollingUi::setStandard(PollingUi* ui) { s_installed.store(ui); }
