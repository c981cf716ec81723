/*
 * Carries a match report from the pre-match screen to the match scene. The report is either owned
 * by the layer or only peeked at while the reply queue keeps it; startGame passes the layer on as
 * a MatchIntro, and takeReport gives the report up.
 */
#include "game/VsLayer.h"

#include "director/Director.h"
#include "game/GameScene.h"
#include "net/CCQueue.h"
#include "net/records/MatchRecords.h"
#include "node/Scene.h"

// Defined here because deleting the owned report needs its full type from MatchRecords.h.
VsLayer::VsLayer() = default;
VsLayer::~VsLayer() = default;

VsLayer* VsLayer::createWithReport(std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> report) {
    return engine::createInitialised<VsLayer>(
        [&report](VsLayer* layer) { return layer->initWithMsg(std::move(report)); });
}

VsLayer* VsLayer::createByLua() {
    return engine::createInitialised<VsLayer>([](VsLayer* layer) { return layer->initWithMsg(); });
}

bool VsLayer::initWithMsg() {
    if (!init()) return false;
    peekedReport = CCQueue::shareCCQueue()->getCurrentMsg();
    return true;
}

bool VsLayer::initWithMsg(std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> report) {
    if (!init()) return false;
    ownedReport = std::move(report);
    return true;
}

const MSG_GAMEINFO_RESPONSE_LIST* VsLayer::report() const {
    if (ownedReport) return ownedReport.get();
    return dynamic_cast<const MSG_GAMEINFO_RESPONSE_LIST*>(peekedReport);
}

void VsLayer::startGame() {
    if (engine::Scene* next = GameScene::scene(static_cast<MatchIntro*>(this))) {
        engine::Director::getInstance()->replaceScene(next);
    }
}

std::unique_ptr<MSG_HEAD> VsLayer::takeReport() {
    if (ownedReport) return std::move(ownedReport);
    if (!peekedReport) return nullptr;
    const MSG_HEAD* inspected = peekedReport;
    // Cleared before the pop, so a second call returns null and report() can't reach a record that
    // left the queue.
    peekedReport = nullptr;
    return CCQueue::shareCCQueue()->popMsg(inspected);
}
