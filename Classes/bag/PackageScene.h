#pragma once

#include <functional>

#include "node/Layer.h"

class GameApp;
namespace engine {
class Scene;
}

// The bag: a tab bar over one list tab at a time ("道具", "技能", "碎片";
// the career bag has the first two, on the career lists). It slides in
// from below and leaves for the hub of the current mode, or back to the
// script screen that pushed it.
class PackageScene : public engine::Layer {
public:
    static constexpr int kTagLayer = 10000;
    static constexpr int kTagTab = 1000;
    static constexpr int kTagMenu = 1001;
    static constexpr int kTagClose = 1002;
    // The value scripts read with GameApp::getInt once the bag pops back.
    static constexpr int kReturnFlag = 8;

    // What the career change items open: the career wizard of that mode and
    // step. The career subsystem fills it at start-up.
    using CareerWizard = std::function<engine::Scene*(int mode, int step)>;

    static engine::Scene* scene();
    static engine::Scene* sceneCareer();
    static PackageScene* create();
    // The tab argument is not used: the bag always opens on its first tab.
    static PackageScene* createCareerWithTab(int tab);

    static void setCareerWizard(CareerWizard wizard);
    // The wizard's scene, or null (logged) while none is set.
    static engine::Scene* careerWizard(int mode, int step);

    bool init() override;
    const char* describe() const override { return "PackageScene"; }
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void chgTab(int tab);
    void doMenu(engine::RefCounted* sender);

    int iTabNum = 3;
    int iCurTab = -1;
    int bCareer = 0;

private:
    void close();

    GameApp* pApp = nullptr;
};
