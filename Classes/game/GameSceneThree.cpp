/*
 * Creates the scene around one GameSceneThree layer, which takes the match report over from the
 * MatchIntro passed as sender. The cast from void* is unchecked, so sender must be a MatchIntro or
 * null.
 */
#include "game/GameSceneThree.h"

#include "game/MatchIntro.h"
#include "net/records/MatchRecords.h"
#include "node/Scene.h"

engine::Scene* GameSceneThree::scene(void* sender) {
    engine::Scene* root = engine::Scene::create();
    if (!root) return nullptr;
    GameSceneThree* layer = engine::createInitialised<GameSceneThree>(
        [sender](GameSceneThree* created) { return created->initWithSender(sender); });
    if (!layer) return nullptr;
    root->addChild(layer);
    root->setTag(kSceneTag);
    return root;
}

bool GameSceneThree::initWithSender(void* sender) {
    if (!GameClass::initWithSender(sender)) return false;
    if (auto* intro = static_cast<MatchIntro*>(sender)) {
        std::unique_ptr<MSG_HEAD> record = intro->takeReport();
        if (auto* report = dynamic_cast<MSG_GAMEINFO_RESPONSE_LIST*>(record.get())) {
            // Ownership moves to setReport; a record of another type is deleted here instead.
            record.release();
            setReport(std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST>(report));
        }
    }
    return true;
}
