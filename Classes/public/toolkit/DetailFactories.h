#pragma once

#include <functional>
#include <vector>

namespace engine {
class Node;
}
struct MSG_CARDINFO_RESPONSE;
class PlayerEvaluationLayerDelegate;

// The card detail screen's destinations that take arguments, beside the
// router's table: each row names the screen's creator, and the subsystem that
// owns the screen registers the factory at start-up, so the detail screen
// never includes a screen's header. A row with nothing registered opens
// nothing (logged).
//
// Render thread only.
class DetailFactories {
public:
    enum Destination {
        kPlayerFoster = 0,   // PlayerFosterLayer::sceneWithTab (tab, card): a scene
        kTrainerFoster,      // PlayerTrainerFoster::sceneWithTab (tab, card): a scene
        kLineupByCard,       // LineupTabLayer::sceneWithCardID (card): a scene
        kRoleInfoBuff,       // RoleInfoTabLayer::sceneShowBuff (team id, model id): a scene
        kPlayerEvaluation,   // PlayerEvaluationScene::createWithID (model id, delegate): a layer
        kCareerNationalInfo, // CareerInfoTabLayer::createWithNationalID (card id, period, tab): a layer
        kDestinations
    };

    struct Args {
        int a = 0;
        int b = 0;
        int c = 0;
        const MSG_CARDINFO_RESPONSE* card = nullptr;   // borrowed for the call
        PlayerEvaluationLayerDelegate* delegate = nullptr;
    };
    // A new node (autoreleased): a scene for the scene rows, a layer otherwise.
    using Factory = std::function<engine::Node*(const Args&)>;

    struct Row {
        Destination destination;
        const char* name;
        bool scene;  // replaces the running scene; else added over the opener
    };
    static const std::vector<Row>& rows();

    static void setFactory(Destination destination, Factory factory);
    static void clear();
    // The node of that row, or null when nothing is registered.
    static engine::Node* create(Destination destination, const Args& args);
};
