/*
 * Passes a match report from a polled reply to a new intro layer, with `started` as the latch
 * against a second intro.
 */
#include "modes/ModeMatchStart.h"

#include "game/replay/VsLayer.h"
#include "net/records/MatchRecords.h"
#include "node/Node.h"

bool ModeMatchStart::handOver(engine::Node* screen, std::unique_ptr<MSG_HEAD>& reply, int matchKind, bool& started) {
    if (screen == nullptr || started || !reply) return false;
    auto* report = dynamic_cast<MSG_GAMEINFO_RESPONSE_LIST*>(reply.get());
    if (report == nullptr) return false;
    report->bPvp = matchKind;
    // `report` points at the same object, so releasing here leaves `owned` as its one owner.
    reply.release();
    std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> owned(report);
    VsLayer* intro = VsLayer::createWithReport(std::move(owned));
    if (intro == nullptr) return false;
    started = true;
    screen->addChild(intro, kZIntro);
    return true;
}
