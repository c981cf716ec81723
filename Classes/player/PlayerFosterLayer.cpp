/*
 * Runs the development hub: it picks a tab, checks the club level, builds that tab's layer and
 * steers the beginner's guide around it. The static scene functions turn their arguments into a
 * preset, which waits in m_preset until chgTab() hands it to the next tab it builds. Button taps
 * go through doMenu(), where guideFilter() may refuse them or act on them itself before chgTab()
 * or close() is reached. The guide step lives in GameApp, while the tabs report their own progress
 * through setGuideMark().
 */
#include "player/PlayerFosterLayer.h"

#include <array>

#include "app/GameApp.h"
#include "director/Director.h"
#include "home/HomePageScene.h"
#include "menu/Menu.h"
#include "more/MoreSceneFrame.h"
#include "net/records/CardRecords.h"
#include "node/Scene.h"
#include "player/DevelopmentTab.h"
#include "player/PlayerUpLayer.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/MyMenuItem.h"

using engine::Vec2;

namespace {

constexpr int kZTab = 1;
constexpr int kZToast = 5;
constexpr int kGuideLevelUp = 1, kGuideAfterLevelUp = 2;
constexpr int kGuideEvolve = 5, kGuideAfterEvolve = 6;
constexpr int kGuideSynthesis = 11, kGuideStrengthen = 12;

// The array is a local static, built on the first call, so a registration made during static
// initialisation of another source still finds it ready.
std::array<PlayerFosterLayer::TabFactory, PlayerFosterLayer::kTabs>& tabFactories() {
    static std::array<PlayerFosterLayer::TabFactory, PlayerFosterLayer::kTabs> factories;
    return factories;
}

// Tab 0 is built here and takes the card out of the preset, giving up the hub's ownership. The
// other tabs get the preset by pointer and may leave parts of it; the caller frees what remains.
engine::Layer* buildTab(int tab, DevelopmentHub* hub, FosterPreset* preset) {
    if (tab == 0) {
        PlayerUpLayer* up = PlayerUpLayer::create();
        if (!up) return nullptr;
        up->hub = hub;
        if (preset && preset->card) up->doChosePlayByMsg(preset->card.release());
        return up;
    }
    const PlayerFosterLayer::TabFactory& factory = tabFactories()[size_t(tab)];
    // An empty std::function tests false; calling it would throw.
    if (factory) return factory(hub, preset);
    // Not built yet: the tab shows nothing.
    return engine::Layer::create();
}

}  // namespace

// Between the two levels a button is visible but only raises its toast: at level 45 "合成" is shown
// and refuses, at level 50 it opens.
const PlayerFosterLayer::TabRow PlayerFosterLayer::kTabTable[kTabs] = {
    {"升级", 0, 0, nullptr},
    {"进化", 0, 0, nullptr},
    {"技能", 0, 0, nullptr},
    {"分解", 0, 0, nullptr},
    {"合成", 40, 50, "合成功能50级开放！"},
    {"强化", 50, 60, "强化功能60级开放！"},
};

void PlayerFosterLayer::setTabFactory(int tab, TabFactory factory) {
    // Index 0 is refused because buildTab() never looks up a factory for it.
    if (tab < 1 || tab >= kTabs) return;
    tabFactories()[size_t(tab)] = std::move(factory);
}

PlayerFosterLayer* PlayerFosterLayer::create() { return engine::createAutoreleased<PlayerFosterLayer>(); }

engine::Scene* PlayerFosterLayer::scene() { return MoreSceneFrame::sceneWith(create(), kTagLayer); }

engine::Scene* PlayerFosterLayer::sceneOn(int tab, FosterPreset preset) {
    PlayerFosterLayer* hub = create();
    engine::Scene* scene = engine::Scene::create();
    if (!hub) return scene;
    // The preset must be stored before chgTab(), which consumes it. Choosing the tab before the
    // hub enters also keeps onEnter() from building tab 0. If the level gate refuses the tab,
    // iCurTab stays -1, the preset stays stored, and onEnter() opens tab 0 with it.
    hub->m_preset = std::move(preset);
    hub->chgTab(tab);
    scene->addChild(hub, 0, kTagLayer);
    return scene;
}

engine::Scene* PlayerFosterLayer::sceneWithTab(int tab, const MSG_CARDINFO_RESPONSE* card) {
    FosterPreset preset;
    // 102 becomes tab 2 and drops the card even if one is given; 1 with a card opens tab 1 on a
    // copy, so the caller keeps its own. 107 becomes 7, which is out of range and falls back to 0.
    if (tab >= kNoCardBase) {
        tab -= kNoCardBase;
    } else if (card) {
        preset.card = std::make_unique<MSG_CARDINFO_RESPONSE>(*card);
    }
    if (tab < 0 || tab >= kTabs) tab = 0;
    return sceneOn(tab, std::move(preset));
}

engine::Scene* PlayerFosterLayer::sceneWithTab(int tab, const int* blueprint) {
    FosterPreset preset;
    if (tab >= kNoCardBase) tab -= kNoCardBase;
    if (tab < 0 || tab >= kTabs) tab = 0;
    // A null pointer leaves hasBlueprint false, whereas a pointer to -1 sets it and passes the -1
    // on.
    if (blueprint) {
        preset.hasBlueprint = true;
        preset.blueprintId = *blueprint;
    }
    return sceneOn(tab, std::move(preset));
}

bool PlayerFosterLayer::init() {
    if (!engine::Layer::init()) return false;
    MoreSceneFrame::addBackdrop(this);
    engine::Menu* menu = MoreSceneFrame::addMenuWithClose(this, this, MENU_HANDLER(PlayerFosterLayer::doMenu));
    const int level = GameApp::getInstance()->getLv();
    for (int i = 0; i < kTabs; ++i) {
        // A skipped row doesn't shift the others, since each button's tag is its table index;
        // doMenu() relies on that.
        if (level < kTabTable[i].shownFrom) continue;
        MoreSceneFrame::addTab(menu, i, kTabTable[i].caption, this, MENU_HANDLER(PlayerFosterLayer::doMenu));
    }
    MoreSceneFrame::takeTouches(this, true);
    return true;
}

void PlayerFosterLayer::onEnter() {
    engine::Layer::onEnter();
    // A scene built by sceneWithTab has its tab already; the others open on 0.
    if (iCurTab < 0) chgTab(0);
    showHelp();
}

void PlayerFosterLayer::onExit() { engine::Layer::onExit(); }

bool PlayerFosterLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void PlayerFosterLayer::chgTab(int tab) {
    if (tab < 0 || tab >= kTabs) return;
    // Asking for the current tab skips the gate and the marking but still rebuilds the layer.
    if (tab != iCurTab) {
        const TabRow& row = kTabTable[tab];
        if (GameApp::getInstance()->getLv() < row.usableFrom) {
            if (CCDialog* dialog = CCDialog::creatWithModel(row.gateText, CCDialog::DIALOG_SHOWMODE_TOAST))
                addChild(dialog, kZToast);
            return;
        }
        iCurTab = tab;
        MoreSceneFrame::markTab(this, kTabs, tab);
    }
    removeChildByTag(kTagTab, true);
    // The bar is cleared before the new tab is built, so that the tab can switch on what it needs.
    createTopInfo(false, false, false, false);
    FosterPreset preset = std::move(m_preset);
    // Moving empties the card pointer but merely copies the blueprint fields, so they are reset
    // here; otherwise a later tab would receive the blueprint again.
    m_preset = FosterPreset();
    if (engine::Layer* layer = buildTab(iCurTab, this, &preset)) addChild(layer, kZTab, kTagTab);
}

// True when the guide lets the button through; the guide's own moves
// (step changes, leaving) are made here.
bool PlayerFosterLayer::guideFilter(int tag) {
    GameApp* app = GameApp::getInstance();
    const int step = app->guideStep;
    const int level = app->getLv();
    // Mark 0 blocks every button and mark 1 all but close. Later marks let a tab through and end
    // the step.
    if (step == kGuideLevelUp) {
        if (iGuideMark == 0) return false;
        if (tag == kTagClose) {
            app->guideStep = kGuideAfterLevelUp;
            close();
            // The hub has already been left here, so false keeps doMenu() from closing it a second
            // time.
            return false;
        }
        if (iGuideMark == 1) return false;
        app->guideStep = kGuideAfterLevelUp;
        return true;
    }
    // Mark 0 admits only the evolve tab, mark 1 nothing, mark 2 only close, which also advances
    // the step. Other marks aren't filtered.
    if (step == kGuideEvolve && iGuideMark >= 0 && iGuideMark <= 2) {
        if (iGuideMark == 0) return tag == kTabEvolve;
        if (iGuideMark == 1) return false;
        if (tag == kTagClose) {
            app->guideStep = kGuideAfterEvolve;
            close();
        }
        return false;
    }
    // The last two steps restrict taps only while the arrow is on screen; tapping the right tab
    // removes it and so lifts the restriction.
    const bool arrow = getChildByTag(kTagArrow) != nullptr;
    if (step == kGuideSynthesis && level >= kTabTable[kTabSynthesis].usableFrom && arrow) {
        if (tag != kTabSynthesis) return false;
        removeChildByTag(kTagArrow, true);
        return true;
    }
    if (step == kGuideStrengthen && level >= kTabTable[kTabStrengthen].usableFrom && arrow) {
        if (tag != kTabStrengthen) return false;
        removeChildByTag(kTagArrow, true);
        return true;
    }
    return true;
}

void PlayerFosterLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    if (!guideFilter(tag)) return;
    if (tag == kTagClose) {
        close();
        return;
    }
    chgTab(tag);
}

void PlayerFosterLayer::close() {
    // With no scene to return to, the hub simply stays.
    if (engine::Scene* next = JumpLayer::scene(kReturnCode)) engine::Director::getInstance()->replaceScene(next);
}

void PlayerFosterLayer::showHelp() {
    GameApp* app = GameApp::getInstance();
    if (!HomePageScene::showHelping(app)) return;
    // Removed first because showHelp() runs again on every refresh and would otherwise stack
    // arrows.
    removeChildByTag(kTagArrow, true);
    const int step = app->guideStep;
    const int level = app->getLv();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    Vec2 at;
    if (step == kGuideEvolve && iGuideMark == 0) {
        at = Vec2(199.5f, win.height / 2 + 175);
    } else if ((step == kGuideSynthesis && level >= kTabTable[kTabSynthesis].usableFrom) ||
               (step == kGuideStrengthen && level >= kTabTable[kTabStrengthen].usableFrom)) {
        engine::Node* menu = getChildByTag(kTagMenu);
        engine::Node* tab = menu ? menu->getChildByTag(step == kGuideSynthesis ? kTabSynthesis : kTabStrengthen) : nullptr;
        if (!tab) return;
        // 100 below the button's lower edge: a button centred at y = 595 and 60 high gives 595 -
        // 30 - 100 = 465.
        at = Vec2(tab->getPosition().x, tab->getPosition().y - tab->getContentSize().height / 2 - 100);
    } else {
        return;
    }
    DevelopmentTab::addGuideArrow(this, at, true);
}

void PlayerFosterLayer::createTopInfo(bool coins, bool diamonds, bool salary, bool power) {
    GameUtil::createTopInfo(this, coins, diamonds, salary, power);
}

void PlayerFosterLayer::chgTopInfo() { GameUtil::changeTopInfo(this); }
