#pragma once

#include "node/Layer.h"

namespace engine {
class RefCounted;
class Scene;
}  // namespace engine

// The mail screen: its one tab ("系统") over the system mail list.
class MailScene : public engine::Layer {
public:
    static constexpr int kTagMenu = 1001;
    static constexpr int kTagClose = 1002;
    static constexpr int kTagContent = 1000;

    static engine::Scene* scene();
    static MailScene* create();

    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    const char* describe() const override { return "MailScene"; }

    void chgTab(int tab);
    void doMenu(engine::RefCounted* sender);

private:
    int iCurTab = -1;
};
