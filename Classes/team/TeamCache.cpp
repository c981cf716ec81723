#include "team/TeamCache.h"

#include "app/GameApp.h"
#include "modes/ModeRequests.h"
#include "net/CCMutableData.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"

namespace {

// Moves the reply into `slot` when it is a T.
template <typename T>
bool take(std::unique_ptr<MSG_HEAD>& reply, std::unique_ptr<T>& slot) {
    auto* record = dynamic_cast<T*>(reply.get());
    if (!record) return false;
    reply.release();
    slot.reset(record);
    return true;
}

}  // namespace

bool TeamCache::takeCardList(std::unique_ptr<MSG_HEAD>& reply) {
    GameApp* app = GameApp::getInstance();
    if (!dynamic_cast<MSG_CARDINFO_LIST*>(reply.get())) return false;
    // What goes with the old list (the handbook record, the guide card) goes too.
    app->cleanCardList();
    return take(reply, app->allCardList);
}

bool TeamCache::takeLineList(std::unique_ptr<MSG_HEAD>& reply) {
    GameApp* app = GameApp::getInstance();
    if (!dynamic_cast<MSG_CARDINFO_LIST*>(reply.get())) return false;
    app->cleanLineList();
    return take(reply, app->lineList);
}

bool TeamCache::takeTrainingList(std::unique_ptr<MSG_HEAD>& reply) {
    return take(reply, GameApp::getInstance()->buffTeamList);
}

bool TeamCache::askTrainingListIfMissing(engine::Node* screen) {
    if (GameApp::getInstance()->buffTeamList) return false;
    std::unique_ptr<CCMutableData> request = ModeRequests::start(kRequestTraining);
    request->addBytes(0, 4);  // the own club
    ModeRequests::send(screen, std::move(request));
    return true;
}
