#pragma once

#include <functional>

#include "node/Layer.h"

namespace engine {
class Node;
class RefCounted;
class Scene;
}  // namespace engine

// The "更多" menu: rankings, handbooks, settings, feedback, the diamond
// recharge panel, the FAQ script, logout and quitting. It is also where
// the FAQ script comes back to, and it takes the handbook record (21000)
// for whichever screen over it asked, then opens the player book.
class MoreScene : public engine::Layer {
public:
    static constexpr int kTag = 9999999;
    static constexpr int kTagPanel = 1000;
    static constexpr int kTagMenu = 1001;
    static constexpr int kTagClose = 1002;
    static constexpr int kTagRankings = 1004;
    static constexpr int kTagHandbooks = 1005;
    static constexpr int kTagSettings = 1006;
    static constexpr int kTagLogout = 1007;
    static constexpr int kTagRecharge = 1008;
    static constexpr int kTagFeedback = 1009;
    static constexpr int kTagQuit = 1010;
    static constexpr int kTagFaq = 1011;
    // The recharge panel and the feedback dialog sit over the menu.
    static constexpr int kTagRechargePanel = 10000;
    static constexpr int kZOverlay = 5;
    // Who opened the recharge panel: the more menu.
    static constexpr int kRechargeOpener = 2;
    static constexpr const char* kFaqScript = "FAQLayer.lua";

    // The recharge panel, made with the opener code; the store fills it in.
    // Without one the button only logs.
    using RechargeFactory = std::function<engine::Node*(int opener)>;
    static void setRechargeFactory(RechargeFactory factory);

    static engine::Scene* scene();
    static MoreScene* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    const char* describe() const override { return "MoreScene"; }

    void doMenu(engine::RefCounted* sender);

private:
    // Back from a script screen: drops the script runtime; false when the
    // login expired meanwhile and the login scene takes over.
    bool returnFromScript();
    void logout();
    void openFaq();
};
