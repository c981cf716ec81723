/*
 * Holds the bag's tab bar and swaps the list tab beneath it. Both the normal and the career bag
 * pass through init, which builds iTabNum tabs and opens the first through chgTab; taps arrive in
 * doMenu and end in chgTab or close. Just one tab layer exists at a time, found by kTagTab, so a
 * tab's own state is lost on a change.
 */
#include "bag/PackageScene.h"

#include "app/GameApp.h"
#include "bag/CareerEquipLayer.h"
#include "bag/EquipLayer.h"
#include "bag/JokerLayer.h"
#include "bag/SkillLayer.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "more/MoreSceneFrame.h"
#include "node/Scene.h"
#include "base/Log.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"

namespace {

// The order must match the cases in chgTab; the career bag uses the first two entries.
const char* const kTabCaptions[] = {"道具", "技能", "碎片"};
constexpr int kCareerTabs = 2;

// A local static is built on first use, so a wizard can be registered at start-up whatever the
// order of static initialisation.
PackageScene::CareerWizard& wizardHook() {
    static PackageScene::CareerWizard wizard;
    return wizard;
}

}  // namespace

engine::Scene* PackageScene::scene() { return MoreSceneFrame::sceneWith(create(), kTagLayer); }

engine::Scene* PackageScene::sceneCareer() { return MoreSceneFrame::sceneWith(createCareerWithTab(0), kTagLayer); }

PackageScene* PackageScene::create() { return engine::createAutoreleased<PackageScene>(); }

// The tab count and career flag are set before init, which already reads both to build the bar and
// open the first tab.
PackageScene* PackageScene::createCareerWithTab(int) {
    auto* layer = new PackageScene();
    layer->iTabNum = kCareerTabs;
    layer->bCareer = 1;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void PackageScene::setCareerWizard(CareerWizard wizard) { wizardHook() = std::move(wizard); }

engine::Scene* PackageScene::careerWizard(int mode, int step) {
    if (!wizardHook()) {
        engine::log("PackageScene: no career wizard registered (mode %d, step %d)", mode, step);
        return nullptr;
    }
    return wizardHook()(mode, step);
}

bool PackageScene::init() {
    if (!engine::Layer::init()) return false;
    pApp = GameApp::getInstance();
    // With 0 here, chgTab(0) below would take the tab as already open and show nothing.
    iCurTab = -1;
    MoreSceneFrame::addBackdrop(this);
    engine::Menu* menu = MoreSceneFrame::addMenuWithClose(this, this, MENU_HANDLER(PackageScene::doMenu));
    for (int i = 0; i < iTabNum; ++i) MoreSceneFrame::addTab(menu, i, kTabCaptions[i], this, MENU_HANDLER(PackageScene::doMenu));
    chgTab(0);
    MoreSceneFrame::takeTouches(this, true);
    return true;
}

bool PackageScene::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void PackageScene::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    if (button->getTag() == kTagClose) {
        close();
    } else if (button->getTag() >= 0 && button->getTag() < iTabNum) {
        chgTab(button->getTag());
    }
}

void PackageScene::chgTab(int tab) {
    if (tab == iCurTab) return;
    iCurTab = tab;
    MoreSceneFrame::markTab(this, iTabNum, tab);
    // The old layer goes before the new one takes the same tag.
    removeChildByTag(kTagTab, true);
    engine::Layer* layer = nullptr;
    switch (tab) {
    case 0:
        layer = bCareer ? static_cast<engine::Layer*>(CareerEquipLayer::create()) : EquipLayer::create();
        break;
    case 1: layer = SkillLayer::createWithFrom(bCareer); break;
    case 2: layer = JokerLayer::create(); break;
    default: break;
    }
    if (layer) addChild(layer, 1, kTagTab);
}

void PackageScene::close() {
    engine::Director* director = engine::Director::getInstance();
    if (pApp->luaScreenRunning) {
        // The script screen still lies below on the scene stack, so the bag is popped, not
        // replaced.
        director->popScene();
        pApp->setIntValue(kReturnFlag, 1);
        return;
    }
    if (engine::Scene* next = JumpLayer::scene(JumpTable::kModeHub)) director->replaceScene(next);
}
