/*
 * Runs the trainer page, a hub with six tabs of which one at a time exists as a child under
 * kTagTab. chgTab removes the old tab and builds the new one, but only once the trainer list is
 * held by GameApp; until then it requests the list and leaves the place empty. update picks up the
 * replies, stores them in GameApp and builds the tab chosen by then. Tabs 1 to 5 come from
 * factories registered through setTabFactory, so registration must precede the building of a tab.
 */
#include "trainer/PlayerTrainerFoster.h"

#include <array>

#include "app/GameApp.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "more/MoreSceneFrame.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "node/Scene.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"
#include "trainer/PlayerTrainerLayer.h"

namespace {

constexpr int kZTab = 1;

// A function-local static is constructed on first use, so factories can be registered even during
// static initialisation of other files.
std::array<PlayerTrainerFoster::TabFactory, PlayerTrainerFoster::kTabs>& tabFactories() {
    static std::array<PlayerTrainerFoster::TabFactory, PlayerTrainerFoster::kTabs> factories;
    return factories;
}

}  // namespace

const PlayerTrainerFoster::TabRow PlayerTrainerFoster::kTabTable[kTabs] = {
    {"教练", false}, {"升级", true}, {"进化", true}, {"强化", true}, {"战术", true}, {"卡库", false},
};

// Tab 0 is refused because buildTab creates it directly. A later registration replaces the earlier
// one and affects tabs built from then on, not one already on screen.
void PlayerTrainerFoster::setTabFactory(int tab, TabFactory factory) {
    if (tab < 1 || tab >= kTabs) return;
    tabFactories()[size_t(tab)] = std::move(factory);
}

PlayerTrainerFoster* PlayerTrainerFoster::create() { return createOn(0); }

PlayerTrainerFoster* PlayerTrainerFoster::createOn(int tab) {
    return engine::createInitialised<PlayerTrainerFoster>([tab](PlayerTrainerFoster* hub) {
        // Must be set before init, which opens this tab at its end.
        hub->iFirstTab = tab;
        return hub->init();
    });
}

engine::Scene* PlayerTrainerFoster::scene() { return MoreSceneFrame::sceneWith(create(), kTagLayer); }

engine::Scene* PlayerTrainerFoster::sceneWithTab(int tab, const MSG_CARDINFO_RESPONSE* card) {
    // Checked before kTabTable is indexed below; the fallback tab 0 takes no preset, so the card
    // is then ignored.
    if (tab < 0 || tab >= kTabs) tab = 0;
    engine::Scene* scene = engine::Scene::create();
    // The copy goes in before the first tab is built, so a tab built at
    // once takes it, and one built when the list arrives takes it then.
    PlayerTrainerFoster* hub = engine::createInitialised<PlayerTrainerFoster>([tab, card](PlayerTrainerFoster* h) {
        h->iFirstTab = tab;
        if (card && kTabTable[tab].takesPreset) {
            // The hub keeps its own copy, so the caller's record may go away while the trainer
            // list is still on its way.
            h->m_preset = std::make_unique<MSG_CARDINFO_RESPONSE>(*card);
            h->iPresetTab = tab;
        }
        return h->init();
    });
    // If the hub fails to initialise, the scene is still returned, without it.
    if (hub) scene->addChild(hub);
    return scene;
}

bool PlayerTrainerFoster::init() {
    if (!engine::Layer::init()) return false;
    pApp = GameApp::getInstance();
    // No tab has this index, so the first chgTab sees a change and marks its button.
    iCurTab = -1;
    // The top bar needs the buff list. When it is not cached yet, the bar appears later, from
    // update.
    if (pApp->buffTeamList) {
        showTopBar();
    } else {
        getBuffList();
    }
    MoreSceneFrame::addBackdrop(this);
    engine::Menu* menu = MoreSceneFrame::addMenuWithClose(this, this, MENU_HANDLER(PlayerTrainerFoster::doMenu));
    for (int i = 0; i < kTabs; ++i)
        MoreSceneFrame::addTab(menu, i, kTabTable[i].caption, this, MENU_HANDLER(PlayerTrainerFoster::doMenu));
    MoreSceneFrame::takeTouches(this, true);
    // Comes last because it marks a button added above. It also follows getBuffList on purpose:
    // that one adds a wait layer only if none is up, while getTrainerList adds one regardless, so
    // two requests end up with two layers.
    chgTab(iFirstTab);
    return true;
}

// Replies are polled only while the page is on stage, between onEnter and onExit.
void PlayerTrainerFoster::onEnter() {
    engine::Layer::onEnter();
    scheduleUpdate();
}

void PlayerTrainerFoster::onExit() {
    unscheduleUpdate();
    engine::Layer::onExit();
}

bool PlayerTrainerFoster::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void PlayerTrainerFoster::chgTab(int tab) {
    if (tab != iCurTab) {
        // Stored before the list is checked: if the user switches tabs during the wait, the reply
        // builds the latest choice.
        iCurTab = tab;
        MoreSceneFrame::markTab(this, kTabs, tab);
    }
    // Also the current tab: choosing it again drops its unsaved choices.
    removeChildByTag(kTagTab, true);
    if (!pApp->trainerList) {
        getTrainerList();
        return;
    }
    if (engine::Layer* layer = buildTab(iCurTab)) addChild(layer, kZTab, kTagTab);
}

// Hands out the preset at most once. After sceneWithTab(2, card) the first build of tab 2 receives
// the card; choosing tab 2 again moves from an empty m_preset and gets null. While the list is
// missing chgTab does not come here, so the preset survives the wait.
engine::Layer* PlayerTrainerFoster::buildTab(int tab) {
    if (tab < 0 || tab >= kTabs) return nullptr;
    // The preset belongs to the tab it was opened for; any other tab built
    // first means the user went elsewhere, and it is dropped.
    std::unique_ptr<MSG_CARDINFO_RESPONSE> preset = std::move(m_preset);
    if (tab != iPresetTab) preset.reset();
    iPresetTab = -1;
    if (tab == 0) {
        PlayerTrainerLayer* choice = PlayerTrainerLayer::create();
        if (choice) choice->hub = this;
        return choice;
    }
    const TabFactory& factory = tabFactories()[size_t(tab)];
    if (factory) return factory(this, std::move(preset));
    // Not built yet: the tab shows nothing.
    return engine::Layer::create();
}

// Serves the close button and the tabs alike: a tag other than kTagClose is taken as a tab index.
// If no home scene can be made, the page stays.
void PlayerTrainerFoster::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    if (button->getTag() == kTagClose) {
        if (engine::Scene* home = JumpLayer::scene(JumpTable::kHomeHub)) engine::Director::getInstance()->replaceScene(home);
        return;
    }
    chgTab(button->getTag());
}

void PlayerTrainerFoster::addWaitLayer() {
    if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, kZWait, LoadingLayer::kTag);
}

void PlayerTrainerFoster::getTrainerList() {
    addWaitLayer();
    SocketClient::sendInfoById(kRequestTrainers);
}

void PlayerTrainerFoster::getBuffList() {
    if (!getChildByTag(LoadingLayer::kTag)) addWaitLayer();
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(unsigned(kRequestBuffs), 2);
    SocketClient::addSessionKey(*request);
    request->addBytes(0, 4);
    // The length is measured after the id, session key and four zero bytes are in, and before the
    // length field itself is added, so this has to stay the last step.
    request->addHeadLength(static_cast<unsigned>(request->getLength()), 2);
    SocketClient::sendData(std::move(request));
}

// Each reply takes one wait layer; the poller looks only while one is up,
// so a list reply sent for someone else stays queued for them.
void PlayerTrainerFoster::update(float) {
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kRequestTrainers, kRequestBuffs});
    if (!reply) return;
    if (auto* trainers = dynamic_cast<MSG_TRAINER_LIST*>(reply.get())) {
        // The tab goes before the list it may still write its marks into.
        removeChildByTag(kTagTab, true);
        pApp->cleanTrainerCard();
        // Ownership moves from reply to GameApp; without the release both would delete the same
        // list.
        reply.release();
        pApp->trainerList.reset(trainers);
        // Same tab as before, so the marks stay and just the content is built, now that the list
        // is there.
        chgTab(iCurTab);
    } else if (auto* buffs = dynamic_cast<MSG_BUFFTEAM_LIST*>(reply.get())) {
        reply.release();
        pApp->buffTeamList.reset(buffs);
        showTopBar();
    }
}

void PlayerTrainerFoster::showTopBar() { createTopInfo(true, false, false, true); }

void PlayerTrainerFoster::createTopInfo(bool coins, bool diamonds, bool salary, bool power) {
    GameUtil::createTopInfo(this, coins, diamonds, salary, power);
}

void PlayerTrainerFoster::chgTopInfo() { GameUtil::changeTopInfo(this); }
